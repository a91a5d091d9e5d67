// The shared option scanner.
#include "commands/option_scanner.hpp"

#include <algorithm>
#include <cstring>
#include <new>

#include "messages/catalogue.hpp"
#include "messages/message_ids.hpp"

namespace zorvane::shell {

namespace {

// Cuts command text into words, picks out those that start with a slash and passes them to a
// handler supplied by the command. Text goes through skip_delimiters, skip_word and unquote_copy
// to become words, and scan_one_option then splits an option into name, sign and value.
// scan_options removes accepted options from a word list, while scan_leading_options works on the
// text itself and stops at the first ordinary word. Handlers can finish in opt_bool, opt_number or
// opt_string, which report a bad value themselves and return the status that decides whether
// scanning goes on.
bool is_control(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return (u >= 1 && u <= 31) || u == 127;
}
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_punctuation(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return (u >= 33 && u <= 47) || (u >= 58 && u <= 64) || (u >= 91 && u <= 96) || (u >= 123 && u <= 126);
}
char ascii_upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

}  // namespace

bool is_white_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The terminating 0 is not a delimiter, because is_control starts at 1, so a loop looking for a
// delimiter needs its own test for the end of the text.
bool is_delimiter(char c) { return is_white_space(c) || is_control(c) || c == ',' || c == ';' || c == '='; }

const char* skip_delimiters(const char* p) {
    while (*p != 0 && is_delimiter(*p)) ++p;
    return p;
}

// Option words end by looser rules than plain ones: comma, semicolon and equals sign stay inside,
// so "/d=a,b" is one word. A slash ends both kinds, so "copy/y" gives "copy" and "/y".
const char* skip_word(const char* p) {
    // Read before the leading slashes are skipped. Without that skip the loop would stop on the
    // first slash, and callers that loop over words would never advance.
    bool option = *p == '/';
    while (*p == '/') ++p;
    bool quoted = false;
    for (; *p != 0; ++p) {
        if (*p == '"') {
            quoted = !quoted;
            continue;
        }
        if (quoted) continue;
        if (option) {
            if (is_white_space(*p) || is_control(*p) || *p == '/') break;
        } else if (is_delimiter(*p) || *p == '/') {
            break;
        }
    }
    return p;
}

// Drops quotes in pairs and joins what is left, so a"b c"d becomes ab cd.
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
            out.append(open + 1, end);  // a lone quote is dropped
            break;
        }
        out.append(open + 1, close);
        p = close + 1;
    }
    return out;
}

std::optional<WordVector> split_words(const char* text) {
    WordVector words;
    // Null text is an empty list, which callers can tell from the empty optional that means memory
    // ran out.
    if (text == nullptr) return words;
    try {
        const char* p = skip_delimiters(text);
        while (*p != 0) {
            const char* e = skip_word(p);
            words.push_back(unquote_copy(p, e));
            p = skip_delimiters(e);
        }
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    return words;
}

int16_t scan_one_option(Shell& shell, const OptionHandler& handler, std::string_view word) {
    if (word.empty() || word[0] != '/') return OPT_NOT_AN_OPTION;
    // A lone slash counts as accepted, so scan_options removes it and adds it to the count.
    if (word.size() == 1) return OPT_OK;
    int sign = 0;
    std::string_view name = word.substr(1);
    if (name[0] == '+' || name[0] == '-') {
        sign = name[0] == '+' ? 1 : -1;
        name.remove_prefix(1);
    }
    // For "/+" the name is empty by now, and the 0 chosen here fails the range test below. That
    // test also keeps 0 away from strchr, which would match it against the terminator.
    unsigned char first = name.empty() ? 0 : static_cast<unsigned char>(ascii_upper(name[0]));
    if (first < 32 || first > 126 || std::strchr("-+=:", first) != nullptr) {
        error_message(shell, MSG_MALFORMED_OPTION, word);
        return OPT_FAILED;
    }
    // Tested before the handler, so "/?" also works for a command without options. With no help
    // message set, the question mark goes on like an ordinary option name.
    if (first == '?' && shell.command_help_id != 0) {
        print_message(shell, shell.command_help_id);
        return OPT_HELP_SHOWN;
    }
    std::optional<std::string_view> value;
    // The value is cut off before the trailing sign is looked for, so "/n+=5" yields name "n",
    // sign +1 and value "5".
    size_t mark = name.find_first_of("=:");
    if (mark != std::string_view::npos) {
        value = name.substr(mark + 1);
        name = name.substr(0, mark);
    }
    // A trailing sign overrides a leading one: "/-s+" ends with sign +1.
    if (!name.empty() && (name.back() == '+' || name.back() == '-')) {
        sign = name.back() == '+' ? 1 : -1;
        name.remove_suffix(1);
    }
    if (!handler) {
        error_message(shell, MSG_UNKNOWN_OPTION, name);
        return OPT_FAILED;
    }
    char letter = name.size() == 1 ? ascii_upper(name[0]) : 0;
    // Name and value are views into the caller's word, so a handler that keeps them must copy
    // them, as opt_string does.
    return handler(shell, name, letter, sign, value);
}

int16_t scan_options(Shell& shell, const OptionHandler& handler, WordVector& words, size_t& option_count) {
    option_count = 0;
    int16_t status = OPT_OK;
    for (size_t i = 0; i < words.size();) {
        if (words[i].empty() || words[i][0] != '/') {
            ++i;
            continue;
        }
        status = scan_one_option(shell, handler, words[i]);
        if (status == OPT_OK) {
            // Erasing moves the next word to index i, so i stays put here. With all options
            // accepted, "/s", "a", "/p" leaves "a" and a count of 2.
            words.erase(words.begin() + std::ptrdiff_t(i));
            ++option_count;
        } else if (status == OPT_KEEP) {
            // A kept option stays among the arguments and is not counted.
            ++i;
        } else {
            return status;
        }
    }
    // The last option may have returned OPT_KEEP, which callers testing for OPT_OK would take for
    // a failure.
    return status == OPT_KEEP ? OPT_OK : status;
}

std::optional<ScannedLine> scan_command_line(Shell& shell, const char* text, const OptionHandler& handler) {
    auto words = split_words(text);
    if (!words) {
        error_message(shell, MSG_OUT_OF_MEMORY);
        return std::nullopt;
    }
    ScannedLine line{std::move(*words), 0};
    if (scan_options(shell, handler, line.arguments, line.option_count) != OPT_OK) return std::nullopt;
    return line;
}

int16_t scan_leading_options(Shell& shell, const char*& text, const OptionHandler& handler) {
    static const char EMPTY[] = "";
    // The caller's pointer is replaced too, so it can be read after the return; the static storage
    // keeps it valid.
    if (text == nullptr) text = EMPTY;
    int16_t status = OPT_OK;
    const char* p = text;
    for (;;) {
        p = skip_delimiters(p);
        if (*p == 0) break;
        const char* e = skip_word(p);
        std::string word;
        try {
            word = unquote_copy(p, e);
        } catch (const std::bad_alloc&) {
            error_message(shell, MSG_OUT_OF_MEMORY);
            // The caller's text has not been moved at this point, even if earlier options were
            // already handled.
            return OPT_NO_MEMORY;
        }
        if (word.empty() || word[0] != '/') {
            // Points at the start of the raw word, quotes included, since the unquoted copy is
            // used just for the test. "/s /p file" leaves the text at "file".
            text = p;
            return status;
        }
        int16_t s = scan_one_option(shell, handler, word);
        if (s != OPT_OK && s != OPT_KEEP) {
            // On refusal or help the text stops at the option concerned.
            text = p;
            return s;
        }
        // A kept option is not an error for the caller.
        status = OPT_OK;
        p = e;
    }
    text = p;
    return status;
}

int16_t scan_option_variable(Shell& shell, const char* value, const OptionHandler& handler) {
    auto words = split_words(value);
    if (!words) {
        error_message(shell, MSG_OUT_OF_MEMORY);
        return OPT_NO_MEMORY;
    }
    size_t options = 0;
    return scan_options(shell, handler, *words, options);
}

int16_t opt_bool(Shell& shell, std::string_view name, int sign, std::optional<std::string_view> value,
                 bool& flag) {
    if (value) {
        error_message(shell, MSG_OPTION_TAKES_NO_VALUE, name);
        return OPT_FAILED;
    }
    // Without a sign the option flips the current state, so the result depends on the value the
    // flag had before. A refused value returns earlier and leaves the flag alone.
    flag = sign < 0 ? false : sign > 0 ? true : !flag;
    return OPT_OK;
}

int16_t opt_number(Shell& shell, std::string_view name, int, std::optional<std::string_view> value,
                   uint16_t& number) {
    if (!value || value->empty()) {
        error_message(shell, MSG_OPTION_NEEDS_VALUE, name);
        return OPT_FAILED;
    }
    // Digits are gathered in a local, so a bad character midway, as in "12x", leaves the caller's
    // number unchanged.
    uint16_t n = 0;
    for (char c : *value) {
        if (!is_digit(c)) {
            error_message(shell, MSG_OPTION_VALUE_NOT_NUMBER, name);
            return OPT_FAILED;
        }
        n = uint16_t(n * 10 + (c - '0'));
    }
    number = n;
    return OPT_OK;
}

int16_t opt_string(Shell& shell, std::string_view name, int, std::optional<std::string_view> value,
                   std::optional<std::string>& setting) {
    // An empty value is accepted here, unlike in opt_number: "/x=" stores an empty string.
    if (!value) {
        error_message(shell, MSG_OPTION_NEEDS_VALUE, name);
        return OPT_FAILED;
    }
    // The old setting is released first, so it is gone if the copy then runs out of memory.
    setting.reset();
    try {
        setting = std::string(*value);
    } catch (const std::bad_alloc&) {
        error_message(shell, MSG_OUT_OF_MEMORY);
        return OPT_NO_MEMORY;
    }
    return OPT_OK;
}

int match_keyword(const char*& text, const char* keyword, size_t length) {
    const char* p = text;
    for (size_t i = 0; i < length; ++i) {
        // Testing for 0 first stops the comparison at the end of a text shorter than the keyword.
        if (p[i] == 0 || ascii_upper(p[i]) != ascii_upper(keyword[i])) return 0;
    }
    p += length;
    if (*p != 0) {
        // Demands a whole word: "office" does not match "off", and the caller's text stays where
        // it was.
        if (!is_delimiter(*p)) return 0;
        p = skip_delimiters(p);
    }
    text = p;
    return 1;
}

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
    // match_keyword has already skipped the delimiters, so anything left is a second word: " on "
    // gives 2, but "on off" gives 4.
    return *skip_delimiters(p) == 0 ? result : 4;
}

const char* parse_number_list(const char* text, int max_count, int* count_out, uint16_t* values) {
    if (text == nullptr || count_out == nullptr || values == nullptr || max_count <= 0) return nullptr;
    int count = 0;
    *count_out = 0;
    const char* p = text;
    while (is_white_space(*p)) ++p;
    while (is_digit(*p)) {
        uint32_t value = 0;
        while (is_digit(*p)) {
            // Checked before a further digit is added, so 99999 passes and is stored as 65535,
            // while a sixth digit fails the call.
            if (value >= 10000) return nullptr;
            value = value * 10 + uint32_t(*p - '0');
            ++p;
        }
        // Five digits can exceed 16 bits; the largest word stands for them, so that range
        // checks refuse the number instead of meeting its remainder.
        values[count++] = uint16_t(std::min<uint32_t>(value, 0xFFFF));
        *count_out = count;
        // At the limit the punctuation is left unread for the caller. Below it "12:30" gives 12
        // and 30, and a text without a leading digit gives a count of 0, not null.
        if (!is_punctuation(*p) || count >= max_count) break;
        ++p;
    }
    while (is_white_space(*p)) ++p;
    return p;
}

void trim_trailing_delimiters(std::string& text) {
    while (!text.empty() && is_delimiter(text.back())) text.pop_back();
}

void trim_trailing_spaces(std::string& text) {
    while (!text.empty() && is_white_space(text.back())) text.pop_back();
}

const char* find_word_end(const char* text, const char* separator) {
    size_t separator_length = separator ? std::strlen(separator) : 0;
    bool quoted = false;
    const char* p = text;
    for (; *p != 0; ++p) {
        if (*p == '"') {
            quoted = !quoted;
            continue;
        }
        if (quoted) continue;
        // A separator replaces the delimiters altogether, so spaces no longer end the word. An
        // empty separator acts like null.
        if (separator_length != 0) {
            if (std::strncmp(p, separator, separator_length) == 0) break;
        } else if (is_delimiter(*p)) {
            break;
        }
    }
    return p;
}

int16_t opt_bool(Shell& shell, std::string_view name, int sign, std::optional<std::string_view> value,
                 uint16_t& flag) {
    bool b = flag != 0;
    int16_t status = opt_bool(shell, name, sign, value, b);
    // Written back even after a refusal, so a nonzero flag such as 5 becomes 1 either way.
    flag = b ? 1 : 0;
    return status;
}

}  // namespace zorvane::shell
