// Word boundaries, unquoting and option scanning over 0-terminated command text.
#include "core/shell_scan.hpp"

#include <cstring>

#include "core/shell_messages.hpp"

namespace zorvane::shell {

namespace {

// Splits command text into words and turns its leading slash words into option calls. The
// leading-option scan skips delimiters, finds the end of a word, removes its quotes and hands it
// to the single-option scan, which separates name, sign and value and calls the command's handler.
// The opt_ functions store a sign or value in a setting, or show an error and return a failure
// that stops the scan. The keyword functions at the end read on and off arguments with the same
// delimiter rules. Scanning moves a pointer through the caller's text, which stays unchanged and
// must end in 0.
bool is_space_or_control(uint8_t c) { return (c >= 1 && c <= 32) || c == 127; }

uint8_t ascii_upper(uint8_t c) { return (c >= 'a' && c <= 'z') ? uint8_t(c - 32) : c; }

}  // namespace

bool is_delimiter(uint8_t c) { return is_space_or_control(c) || c == ',' || c == ';' || c == '='; }

const char* skip_delimiters(const char* p) {
    while (*p != 0 && is_delimiter(uint8_t(*p))) ++p;
    return p;
}

const char* skip_word(const char* p) {
    // A word that starts with a slash keeps commas, semicolons and equals signs, so "/x=5,6" stays
    // whole, while "a,b" ends at the comma. A later slash ends either kind: "/a/b" is two words.
    bool option = *p == '/';
    while (*p == '/') ++p;
    bool quoted = false;
    for (; *p != 0; ++p) {
        uint8_t c = uint8_t(*p);
        // Quotes are only toggled here and stay in the word; between them, spaces and slashes do
        // not end it. An unclosed quote runs to the end of the text.
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (quoted) continue;
        if (is_space_or_control(c) || c == '/') break;
        if (!option && (c == ',' || c == ';' || c == '=')) break;
    }
    return p;
}

// Copies the stretches between quotes and drops the quotes themselves, so a"b c"d gives ab cd.
// After an unclosed quote the rest is taken as it stands.
std::string unquote_copy(const char* start, const char* end) {
    std::string out;
    const char* p = start;
    while (p < end) {
        const char* open = static_cast<const char*>(std::memchr(p, '"', size_t(end - p)));
        if (open == nullptr) {
            out.append(p, end);
            break;
        }
        out.append(p, open);
        const char* close = static_cast<const char*>(std::memchr(open + 1, '"', size_t(end - open - 1)));
        if (close == nullptr) {
            out.append(open + 1, end);
            break;
        }
        out.append(open + 1, close);
        p = close + 1;
    }
    return out;
}

int scan_one_option(Shell& shell, OptionHandler handler, void* context, const std::string& word) {
    if (word.empty() || word[0] != '/') return OPT_NOT_AN_OPTION;
    if (word.size() == 1) return OPT_OK;
    int sign = 0;
    size_t start = 1;
    if (word[1] == '+' || word[1] == '-') {
        sign = word[1] == '+' ? 1 : -1;
        start = 2;
    }
    uint8_t first = start < word.size() ? ascii_upper(uint8_t(word[start])) : 0;
    // The zero that stands for a missing name, as in "/-", is caught by the lower bound, so the
    // search below never matches its own terminator.
    if (first < 32 || first > 126 || std::strchr("-+=:", first) != nullptr) {
        shell_error(shell, msg::MALFORMED_OPTION, {word});
        return OPT_FAILED;
    }
    if (first == '?' && shell.command_help_id != 0) {
        shell_print(shell, shell.command_help_id);
        return OPT_HELP_SHOWN;
    }
    std::string name = word.substr(start);
    std::optional<std::string> value;
    // The value is cut off before the trailing sign is looked for, so a sign at the end of a value
    // stays part of it: "/x=a-" has the value "a-" and no sign.
    if (size_t cut = name.find_first_of("=:"); cut != std::string::npos) {
        value = name.substr(cut + 1);
        name.resize(cut);
    }
    // A trailing sign replaces a leading one: "/+x-" arrives with sign -1.
    if (!name.empty() && (name.back() == '+' || name.back() == '-')) {
        sign = name.back() == '+' ? 1 : -1;
        name.pop_back();
    }
    if (handler == nullptr) {
        shell_error(shell, msg::UNKNOWN_OPTION, {name});
        return OPT_FAILED;
    }
    // The letter is the upper-cased name when that is one character long, otherwise 0. The value
    // pointer is null without a separator but points to an empty string for "/x=", and it is valid
    // only during the handler call.
    char letter = name.size() == 1 ? char(ascii_upper(uint8_t(name[0]))) : 0;
    return handler(shell, name, letter, sign, value ? &*value : nullptr, context);
}

int scan_leading_options(Shell& shell, const char*& text, OptionHandler handler, void* context) {
    static const char EMPTY[] = "";
    if (text == nullptr) text = EMPTY;
    int status = OPT_OK;
    for (;;) {
        const char* p = skip_delimiters(text);
        if (*p == 0) {
            text = p;
            return status;
        }
        const char* end = skip_word(p);
        std::string word = unquote_copy(p, end);
        if (word.empty() || word[0] != '/') {
            text = p;
            return status;
        }
        status = scan_one_option(shell, handler, context, word);
        if (status == OPT_KEEP) status = OPT_OK;
        if (status != OPT_OK) {
            // On a stop the caller's pointer stays at the option that caused it, not after it.
            text = p;
            return status;
        }
        // Only a handled option moves the pointer on. With "/a/b file" the loop handles "/a", then
        // "/b", and returns with the pointer at "file".
        text = end;
    }
}

int opt_bool(Shell& shell, const std::string& name, int sign, const std::string* value, uint16_t* flag) {
    if (value != nullptr) {
        shell_error(shell, msg::OPTION_TAKES_NO_VALUE, {name});
        return OPT_FAILED;
    }
    // Without a sign the option toggles, so giving it twice restores a flag that was 0 or 1.
    if (sign < 0)
        *flag = 0;
    else if (sign > 0)
        *flag = 1;
    else
        *flag = *flag ? 0 : 1;
    return OPT_OK;
}

int opt_number(Shell& shell, const std::string& name, int, const std::string* value, uint16_t* number) {
    if (value == nullptr || value->empty()) {
        shell_error(shell, msg::OPTION_NEEDS_VALUE, {name});
        return OPT_FAILED;
    }
    uint16_t n = 0;
    for (char c : *value) {
        if (c < '0' || c > '9') {
            shell_error(shell, msg::OPTION_NOT_A_NUMBER, {name});
            return OPT_FAILED;
        }
        n = uint16_t(n * 10 + (c - '0'));
    }
    *number = n;
    return OPT_OK;
}

int opt_string(Shell& shell, const std::string& name, int, const std::string* value,
               std::optional<std::string>* setting) {
    // Unlike a number, a string may be empty: "/x=" stores an empty string, which differs from a
    // setting that was never given.
    if (value == nullptr) {
        shell_error(shell, msg::OPTION_NEEDS_VALUE, {name});
        return OPT_FAILED;
    }
    *setting = *value;
    return OPT_OK;
}

// The keyword must be followed by a delimiter or the end of the text, so "offer" does not match
// "off". The pointer moves to the next argument on a match and is left alone otherwise, which lets
// a caller try several keywords in turn.
bool match_keyword(const char*& text, const char* keyword, size_t length) {
    for (size_t i = 0; i < length; ++i)
        if (text[i] == 0 || ascii_upper(uint8_t(text[i])) != ascii_upper(uint8_t(keyword[i]))) return false;
    const char* p = text + length;
    if (*p != 0) {
        if (!is_delimiter(uint8_t(*p))) return false;
        p = skip_delimiters(p);
    }
    text = p;
    return true;
}

// Returns 1 for null text, 0 for empty text or delimiters alone, 2 for on, 3 for off and 4 for
// anything else. Further text after the keyword also gives 4, as in "on x", but trailing
// delimiters do not.
int parse_on_off(const char* text) {
    if (text == nullptr) return 1;
    const char* p = skip_delimiters(text);
    if (*p == 0) return 0;
    int result = 4;
    if (match_keyword(p, "off", 3))
        result = 3;
    else if (match_keyword(p, "on", 2))
        result = 2;
    else
        return 4;
    return *p == 0 ? result : 4;
}

}  // namespace zorvane::shell
