// Words of a command line: delimiters, double-quoted stretches, slashes that start options,
// and the small word and number readers the commands build on. Pure text, no DOS.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvane::shell {

// Words of a command line, each unquoted, in the order typed.
using WordVector = std::vector<std::string>;

// Delimiters are white space, control characters, ",", ";" and "=".
bool is_delimiter(char c);
bool is_white_space(char c);

const char* skip_delimiters(const char* p);
const char* skip_word(const char* p);
std::string unquote_copy(const char* start, const char* end);

// Nothing only when memory runs out.
std::optional<WordVector> split_words(const char* text);
// The elements of a FOR set: words as split_words gives them, except that a slash outside
// double quotes ends the element before it and the character after it is an element on its
// own ("/abc" gives "a" and "bc"), which is how batch files take a switch apart. Nothing
// only when memory runs out.
std::optional<WordVector> split_for_set(const char* text);

// What an ON/OFF argument says: nothing after the delimiters, no text at all, the word ON
// or OFF alone (any case, delimiters around it), or anything else.
enum class OnOff : uint8_t { Empty = 0, Missing = 1, On = 2, Off = 3, Other = 4 };
OnOff parse_on_off(const char* text);
// 1, with the text advanced past the keyword and the delimiters after it, when the text
// starts with the keyword as a whole word (ignoring ASCII case); 0 otherwise.
int match_keyword(const char*& text, const char* keyword, size_t length);
// Decimal numbers (at most five digits each) separated by single punctuation characters.
// Returns the text after the list and its trailing white space; null on bad arguments or a
// number that is too long.
const char* parse_number_list(const char* text, int max_count, int* count_out, uint16_t* values);
void trim_trailing_delimiters(std::string& text);
void trim_trailing_spaces(std::string& text);
// Where a word ends: at the separator (when one is given) or at the first delimiter,
// outside double-quoted stretches; or at the end of the text.
const char* find_word_end(const char* text, const char* separator);

// Offset of the file-name part of a path: just after the last backslash, slash or colon.
size_t file_name_part(std::string_view path);

}  // namespace zorvane::shell
