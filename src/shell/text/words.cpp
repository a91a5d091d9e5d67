// Words of a command line and the small readers built on them.
#include "shell/text/words.hpp"

#include <algorithm>
#include <cstring>
#include <new>

#include "shell/text/ascii.hpp"

namespace zorvane::shell {

namespace {

bool is_control(char c) {
    // Unsigned, so that bytes above 127 don't turn negative. Zero is left out because it ends the
    // text.
    unsigned char u = static_cast<unsigned char>(c);
    return (u >= 1 && u <= 31) || u == 127;
}
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_punctuation(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return (u >= 33 && u <= 47) || (u >= 58 && u <= 64) || (u >= 91 && u <= 96) || (u >= 123 && u <= 126);
}

}  // namespace

bool is_white_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_delimiter(char c) { return is_white_space(c) || is_control(c) || c == ',' || c == ';' || c == '='; }

const char* skip_delimiters(const char* p) {
    while (*p != 0 && is_delimiter(*p)) ++p;
    return p;
}

const char* skip_word(const char* p) {
    // A word that starts with "/" is an option and keeps commas, semicolons and equals signs:
    // "/A:1,2" is one word, "a,b" is two. The leading slashes are stepped over first, or the word
    // would end at once.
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
            // A later "/" ends both kinds of word, so "DIR/W" gives "DIR" and "/W".
            if (is_white_space(*p) || is_control(*p) || *p == '/') break;
        } else if (is_delimiter(*p) || *p == '/') {
            break;
        }
    }
    return p;
}

std::string unquote_copy(const char* start, const char* end) {
    std::string out;
    const char* p = start;
    while (p < end) {
        const char* open = static_cast<const char*>(std::memchr(p, '"', size_t(end - p)));
        if (open == nullptr) {
            out.append(p, end);
            break;
        }
        // Text around and inside quotes is joined without a break: a"b c"d becomes ab cd.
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
    // Null text is an empty list of words, not a failure.
    if (text == nullptr) return words;
    try {
        const char* p = skip_delimiters(text);
        while (*p != 0) {
            // Here p stands on a character that is neither the end nor a delimiter, so skip_word
            // moves at least one character and the loop must finish.
            const char* e = skip_word(p);
            words.push_back(unquote_copy(p, e));
            p = skip_delimiters(e);
        }
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    return words;
}

std::optional<WordVector> split_for_set(const char* text) {
    WordVector elements;
    if (text == nullptr) return elements;
    try {
        std::string element;
        bool started = false, quoted = false;
        auto finish = [&] {
            if (started) elements.push_back(std::move(element));
            element.clear();
            started = false;
        };
        for (const char* p = text; *p != 0; ++p) {
            if (*p == '"') {
                quoted = !quoted;
                started = true;
            } else if (quoted) {
                element.push_back(*p);
            } else if (is_delimiter(*p)) {
                finish();
            } else if (*p == '/') {
                finish();
                if (p[1] != 0 && !is_delimiter(p[1])) {
                    elements.emplace_back(1, *++p);
                }
            } else {
                element.push_back(*p);
                started = true;
            }
        }
        finish();
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    return elements;
}

int match_keyword(const char*& text, const char* keyword, size_t length) {
    const char* p = text;
    for (size_t i = 0; i < length; ++i) {
        // Testing for the end of the text first keeps the comparison from reading past it when the
        // text is shorter than the keyword.
        if (p[i] == 0 || ascii_upper(p[i]) != ascii_upper(keyword[i])) return 0;
    }
    p += length;
    if (*p != 0) {
        // "offset" doesn't match "off". The caller's pointer is moved only on success, so another
        // keyword can be tried from the same place.
        if (!is_delimiter(*p)) return 0;
        p = skip_delimiters(p);
    }
    text = p;
    return 1;
}

OnOff parse_on_off(const char* text) {
    if (text == nullptr) return OnOff::Missing;
    const char* p = skip_delimiters(text);
    if (*p == 0) return OnOff::Empty;
    OnOff result;
    if (match_keyword(p, "off", 3))
        result = OnOff::Off;
    else if (match_keyword(p, "on", 2))
        result = OnOff::On;
    else
        return OnOff::Other;
    // A keyword with more text behind it, as in "off x", is Other.
    return *skip_delimiters(p) == 0 ? result : OnOff::Other;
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
            // The value is tested, not the digits, so leading zeros don't count. 99999 gets
            // through, as 9999 before its last digit; 100000 fails at its sixth digit. Numbers
            // read earlier are then already stored and counted.
            if (value >= 10000) return nullptr;
            value = value * 10 + uint32_t(*p - '0');
            ++p;
        }
        // Five digits can exceed 16 bits; the largest word stands for them, so that range
        // checks refuse the number instead of meeting its remainder.
        values[count++] = uint16_t(std::min<uint32_t>(value, 0xFFFF));
        *count_out = count;
        // The separator is stepped over only while there is room for another number: "1-2-3" with
        // room for two returns "-3".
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
    // A null and an empty separator both mean that a delimiter ends the word.
    size_t separator_length = separator ? std::strlen(separator) : 0;
    bool quoted = false;
    const char* p = text;
    for (; *p != 0; ++p) {
        if (*p == '"') {
            quoted = !quoted;
            continue;
        }
        if (quoted) continue;
        if (separator_length != 0) {
            // The whole separator must match, and the result points at it, not past it. Unlike in
            // skip_word, "/" doesn't end a word here.
            if (std::strncmp(p, separator, separator_length) == 0) break;
        } else if (is_delimiter(*p)) {
            break;
        }
    }
    return p;
}

size_t file_name_part(std::string_view path) {
    size_t cut = path.find_last_of("\\/:");
    // For a path ending in a separator this is the path's length, an empty name; "C:A.TXT" gives
    // 2.
    return cut == std::string_view::npos ? 0 : cut + 1;
}

}  // namespace zorvane::shell
