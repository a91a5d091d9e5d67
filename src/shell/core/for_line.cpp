// FOR lines from the main loop.
#include "shell/core/for_line.hpp"

#include "shell/dialogue/catalogue.hpp"
#include "shell/messages/message_ids.hpp"

namespace zorvane::shell {

namespace {

constexpr size_t MAX_EXPANDED_LINE = 254;  // characters of an expanded line

// The set as its elements are taken from it. Variable expansion is not part of this build:
// the set stands as written, within the limit of an expanded line.
std::optional<std::string> expand_set(std::string_view set) {
    if (set.size() > MAX_EXPANDED_LINE) return std::nullopt;
    return std::string(set);
}

}  // namespace

int start_for_line(Shell& shell, const std::string& text, const ForParse& parse) {
    auto set = expand_set(parse.set_of(text));
    if (!set) {
        error_message(shell, MSG_LINE_TOO_LONG);
        return 1;
    }
    return start_for(shell, parse.variable_of(text), parse.command_of(text), *set);
}

bool try_for_line(Shell& shell, const char* line) {
    std::string text = line;
    auto at = after_for_keyword(text);
    if (!at) return false;
    text.erase(0, *at);
    ForParse parse = parse_for(text);
    if (parse.error != ForSyntax::Ok) return false;
    start_for_line(shell, text, parse);
    return true;
}

}  // namespace zorvane::shell
