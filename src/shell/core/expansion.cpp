// Variable and alias expansion.
#include "shell/core/expansion.hpp"

#include <vector>

#include "shell/text/words.hpp"

namespace zorvane::shell {

namespace {

// A name in percent signs is the keyword when it is the keyword alone or followed by
// delimiters (and anything after those), in any case.
bool names_keyword(const std::string& name, const char* keyword, size_t length) {
    const char* p = name.c_str();
    return match_keyword(p, keyword, length) == 1;
}

}  // namespace

// The scan goes once from left to right over the source, and substituted text goes straight to the
// output, so a percent sign inside a value is never expanded again.
ExpandedLine expand_variables(std::string_view source, VariableSource& values) {
    ExpandedLine out;
    std::string& w = out.text;
    // Appends a substitution unless the line would reach the limit.
    auto append = [&](std::string_view text) {
        // A substitution goes in whole or not at all: at 250 characters, 4 more still fit and 5
        // are refused.
        if (w.size() + text.size() > MAX_EXPANDED_LINE) return false;
        w.append(text);
        return true;
    };
    size_t i = 0;
    const size_t n = source.size();
    while (i < n) {
        // Reached only while source is left, so a result of exactly 254 characters is Done if the
        // source ends there. This check also bounds the single characters pushed below, which
        // bypass append.
        if (w.size() >= MAX_EXPANDED_LINE) {
            out.status = ExpandStatus::TooLong;
            return out;
        }
        char c = source[i];
        if (c != '%') {
            w.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 == n) {
            w.push_back('%');
            ++i;
            continue;
        }
        char next = source[i + 1];
        if (next == '%') {
            w.push_back('%');
            i += 2;
            continue;
        }
        // Digits are tested before the search for a closing sign, so %1ABC% is parameter 1
        // followed by the plain text ABC%.
        if (next >= '0' && next <= '9') {
            if (auto t = values.batch_param(next - '0')) {
                if (!append(*t)) {
                    out.status = ExpandStatus::TooLong;
                    return out;
                }
                i += 2;
            } else {
                // Only the sign is consumed here; the next turn copies the digit as ordinary text.
                w.push_back('%');
                ++i;
            }
            continue;
        }
        size_t close = source.find('%', i + 1);
        if (close == std::string_view::npos) {
            ++i;  // an unclosed reference: the sign is dropped
            continue;
        }
        std::string name(source.substr(i + 1, close - i - 1));
        i = close + 1;
        std::optional<std::string> value = values.environment(name);
        if (!value) {
            if (names_keyword(name, "ERRORLEVEL", 10)) {
                value = std::to_string(values.error_level());
            } else if (names_keyword(name, "_CWD", 4)) {
                value = values.current_directory();
                if (!value) {
                    out.status = ExpandStatus::NoDirectory;
                    return out;
                }
            }
        }
        // An undefined name leaves value empty and adds nothing: A%NOPE%B becomes AB.
        if (value && !append(*value)) {
            out.status = ExpandStatus::TooLong;
            return out;
        }
    }
    return out;
}

AliasStatus expand_aliases(std::string& line, size_t size, AliasSource& aliases) {
    // Every further turn needs an entry not yet listed here, which is what ends aliases that name
    // each other.
    std::vector<uint16_t> used;
    for (;;) {
        const char* start = skip_delimiters(line.c_str());
        size_t p = size_t(start - line.c_str());
        if (p < line.size() && line[p] == '*') {
            // The star is looked for on every turn, so an alias text can end the expansion too:
            // with dir defined as "*dir /w", "dir x" becomes "*dir /w x" and then "dir /w x".
            line.erase(0, p + 1);
            return AliasStatus::Done;
        }
        size_t end = p;
        while (end < line.size() && (aliases.is_filename_char(uint8_t(line[end])) || line[end] == '.')) ++end;
        if (end == p) return AliasStatus::Done;
        if (end < line.size() && (line[end] == '\\' || line[end] == ':' || line[end] == '"'))
            return AliasStatus::Done;
        auto entry = aliases.find_alias(std::string_view(line).substr(p, end - p));
        if (!entry) return AliasStatus::Done;
        for (uint16_t offset : used)
            if (offset == entry->offset) return AliasStatus::Done;
        used.push_back(entry->offset);
        // This view points into line, so the new text must be built in full before line is
        // assigned. Delimiters ahead of the word are dropped.
        std::string_view rest = std::string_view(line).substr(end);
        if (entry->text.size() + rest.size() >= size) return AliasStatus::TooLong;
        line = entry->text + std::string(rest);
    }
}

}  // namespace zorvane::shell
