// The parse of FOR lines.
#include "shell/batch/for_parse.hpp"

#include "shell/messages/message_ids.hpp"
#include "shell/text/words.hpp"

namespace zorvane::shell {

namespace {

// Records where each part of a FOR line lies as offsets into the caller's text instead of copying
// the parts out. parse_for moves one position from left to right through variable, IN, set, DO and
// command, and returns at the first part that is missing, so the error names the leftmost fault.
// The keyword helper moves that position only on success. after_for_keyword supplies the offset at
// which parse_for's text begins.
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool ends_word(char c) { return c == 0 || is_delimiter(c); }

// The keyword (any case) with at least one blank or delimiter after it; the position moves
// past them.
bool keyword_then_delimiter(const std::string& text, size_t& at, const char* keyword) {
    size_t i = at;
    for (const char* k = keyword; *k != 0; ++k, ++i) {
        // Clearing bit 0x20 turns "i" (0x69) into "I" (0x49), so the keyword passed in must be in
        // capitals.
        if (i >= text.size() || (text[i] & ~0x20) != *k) return false;
    }
    if (i >= text.size() || !is_delimiter(text[i])) return false;
    at = size_t(skip_delimiters(text.c_str() + i) - text.c_str());
    return true;
}

size_t skip_delimiters_at(const std::string& text, size_t at) {
    return size_t(skip_delimiters(text.c_str() + at) - text.c_str());
}

}  // namespace

uint16_t for_syntax_message(ForSyntax error) {
    switch (error) {
        case ForSyntax::Ok: return 0;
        case ForSyntax::BadVariable: return MSG_FOR_BAD_VARIABLE;
        case ForSyntax::NoIn: return MSG_FOR_NO_IN;
        case ForSyntax::NoSet: return MSG_FOR_NO_SET;
        case ForSyntax::NoDo: return MSG_FOR_NO_DO;
        case ForSyntax::NoCommand: return MSG_FOR_NO_COMMAND;
    }
    // Reached only by a value outside the enumeration.
    return 0;
}

ForParse parse_for(const std::string& text) {
    ForParse r;
    size_t p = 0;
    if (p >= text.size() || text[p] != '%') return {ForSyntax::BadVariable};
    while (p < text.size() && text[p] == '%') ++p;
    if (p >= text.size() || !is_letter(text[p])) return {ForSyntax::BadVariable};
    ++p;
    if (p >= text.size() || !is_delimiter(text[p])) return {ForSyntax::BadVariable};
    // The variable starts at offset 0, the field's default, so only its end is stored: 2 for "%f",
    // 3 for "%%f".
    r.variable_end = p;
    p = skip_delimiters_at(text, p);
    if (!keyword_then_delimiter(text, p, "IN")) return {ForSyntax::NoIn};
    if (p >= text.size() || text[p] != '(') return {ForSyntax::NoSet};
    r.set = ++p;
    // The set ends at the first ")" outside quotes that ends a word.
    bool quoted = false;
    // In "%f IN (a.txt b.txt) DO echo %f" set is 7, set_end 18 and command 23. An unclosed quote
    // hides every later ")" and ends in NoSet, while "()" passes as an empty set.
    for (;; ++p) {
        if (p >= text.size()) return {ForSyntax::NoSet};
        if (text[p] == '"') {
            quoted = !quoted;
        } else if (!quoted && text[p] == ')' && ends_word(p + 1 < text.size() ? text[p + 1] : 0)) {
            break;
        }
    }
    r.set_end = p;
    p = skip_delimiters_at(text, p + 1);
    if (!keyword_then_delimiter(text, p, "DO")) return {ForSyntax::NoDo};
    if (p >= text.size()) return {ForSyntax::NoCommand};
    r.command = p;
    return r;
}

std::optional<size_t> after_for_keyword(const std::string& line) {
    size_t at = 0;
    // "FOR %f" gives 4; "FORMAT" gives nothing, because "M" is no delimiter.
    if (!keyword_then_delimiter(line, at, "FOR")) return std::nullopt;
    return at;
}

}  // namespace zorvane::shell
