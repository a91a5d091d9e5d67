// COPY's words into groups of items.
#include "shell/commands/copy_arguments.hpp"

namespace zorvane::shell {

namespace {

struct GrammarState {
    CopyArguments out;
    bool plus_pending = false;
    // Items are only ever added at the end of the last group, so that group's last item is
    // the one made last.
    CopyItem* last_item() { return out.groups.empty() ? nullptr : &out.groups.back().items.back(); }
};

// A name word, cut at every "+" (empty pieces are skipped, so a "+" at the end of a word
// does not join the next word).
bool add_name_word(GrammarState& state, std::string_view word, uint8_t mode) {
    bool join = state.plus_pending;
    state.plus_pending = false;
    size_t start = 0;
    while (start <= word.size()) {
        size_t plus = word.find('+', start);
        if (plus == std::string_view::npos) plus = word.size();
        std::string_view piece = word.substr(start, plus - start);
        start = plus + 1;
        if (piece.empty()) continue;
        if (join) {
            if (state.last_item() == nullptr) {
                state.out.error = CopyGrammarError::NothingBeforePlus;
                return false;
            }
        } else {
            state.out.groups.emplace_back();
            join = true;
        }
        state.out.groups.back().items.push_back(CopyItem{std::string(piece), mode});
    }
    return true;
}

}  // namespace

CopyArguments parse_copy_words(const std::vector<std::string>& words, uint8_t initial_mode,
                               const CopyModeApplier& apply_mode) {
    GrammarState state;
    uint8_t mode = initial_mode;
    size_t end = words.size();
    // Trailing mode words, the last one first, so that the first one typed wins.
    while (end > 0 && !words[end - 1].empty() && words[end - 1][0] == '/') {
        auto applied = apply_mode(words[end - 1]);
        if (!applied) {
            state.out.error = CopyGrammarError::ModeRefused;
            return std::move(state.out);
        }
        mode = *applied;
        --end;
    }
    for (size_t i = 0; i < end; ++i) {
        std::string_view word = words[i];
        if (!word.empty() && word[0] == '/') {
            auto applied = apply_mode(word);
            if (!applied) {
                state.out.error = CopyGrammarError::ModeRefused;
                return std::move(state.out);
            }
            mode = *applied;
            if (CopyItem* last = state.last_item()) last->mode = mode;
            continue;
        }
        if (!word.empty() && word[0] == '+') {
            state.plus_pending = true;
            size_t rest = word.find_first_not_of('+');
            word.remove_prefix(rest == std::string_view::npos ? word.size() : rest);
            if (word.empty()) continue;
        }
        if (!add_name_word(state, word, mode)) return std::move(state.out);
    }
    if (state.plus_pending)
        state.out.error = CopyGrammarError::NothingAfterPlus;
    else if (state.out.groups.empty())
        state.out.error = CopyGrammarError::NoSource;
    return std::move(state.out);
}

Destination take_destination(std::vector<CopyGroup>& groups) {
    if (groups.size() < 2) return {".\\*.*", DestinationError::None};
    if (groups.back().items.size() > 1) return {{}, DestinationError::Concatenation};
    Destination d{std::move(groups.back().items.front().name), DestinationError::None};
    groups.pop_back();
    return d;
}

}  // namespace zorvane::shell
