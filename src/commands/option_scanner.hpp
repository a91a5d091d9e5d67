// The option scanner every internal command shares: words of a command line (delimiters,
// double-quoted stretches, slashes that start options), options handed one by one to the
// command's handler, setters for boolean, numeric and string options, and the small word
// and number readers other commands build on.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/shell.hpp"

namespace zorvane::shell {

// Statuses of option handlers and of the scanner (internal commands use the same values).
inline constexpr int16_t OPT_OK = 0;
inline constexpr int16_t OPT_FAILED = 1;
inline constexpr int16_t OPT_NO_MEMORY = 4;
inline constexpr int16_t OPT_KEEP = 8;
inline constexpr int16_t OPT_HELP_SHOWN = 13;
// From scan_one_option only: the word does not begin with a slash.
inline constexpr int16_t OPT_NOT_AN_OPTION = -1;

// Called once per option with: the name as typed (without the slash, the signs and the
// value); the name's character upper-cased when the name is one character long, else 0;
// the sign (+1 for "+", -1 for "-", 0 for none); the text after the first "=" or ":", or
// nothing when there is none. Whatever else a handler needs it captures.
using OptionHandler = std::function<int16_t(Shell& shell, std::string_view name, char letter, int sign,
                                            std::optional<std::string_view> value)>;

// Words of a command line, each unquoted, in the order typed.
using WordVector = std::vector<std::string>;

bool is_delimiter(char c);
bool is_white_space(char c);

const char* skip_delimiters(const char* p);
const char* skip_word(const char* p);
std::string unquote_copy(const char* start, const char* end);

// Nothing only when memory runs out (no message is shown).
std::optional<WordVector> split_words(const char* text);

struct ScannedLine {
    WordVector arguments;
    size_t option_count = 0;
};
// The arguments with the options taken out. Nothing when memory ran out (message 17 shown
// here), an option was refused, or help was shown. A null handler: the command takes no
// options.
std::optional<ScannedLine> scan_command_line(Shell& shell, const char* text, const OptionHandler& handler);
int16_t scan_options(Shell& shell, const OptionHandler& handler, WordVector& words, size_t& option_count);
int16_t scan_one_option(Shell& shell, const OptionHandler& handler, std::string_view word);
// Takes options from the front of the text and advances it to the first word that is not
// an option (or to its end).
int16_t scan_leading_options(Shell& shell, const char*& text, const OptionHandler& handler);
// Reads the options of an option variable's value (DIRCMD, COPYCMD) with the command's
// handler, before the command line is scanned with the same handler; words that are not
// options are ignored.
int16_t scan_option_variable(Shell& shell, const char* value, const OptionHandler& handler);

int16_t opt_bool(Shell& shell, std::string_view name, int sign, std::optional<std::string_view> value,
                 bool& flag);
// The same for a 16-bit flag word, as the shell keeps its flags: 0 or 1 afterwards.
int16_t opt_bool(Shell& shell, std::string_view name, int sign, std::optional<std::string_view> value,
                 uint16_t& flag);
int16_t opt_number(Shell& shell, std::string_view name, int sign, std::optional<std::string_view> value,
                   uint16_t& number);
int16_t opt_string(Shell& shell, std::string_view name, int sign, std::optional<std::string_view> value,
                   std::optional<std::string>& setting);

// 0 empty text, 1 null text, 2 "ON", 3 "OFF", 4 anything else.
int parse_on_off(const char* text);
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

}  // namespace zorvane::shell
