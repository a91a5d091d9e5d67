// Words and options of a command line: delimiters, word ends, unquoting, and options with
// a slash handed one by one to an OptionHandler. The shell core's own start-up options, VER,
// BREAK, VERIFY and ECHO use these.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/shell.hpp"

namespace zorvane::shell {

// Option handler statuses.
inline constexpr int OPT_OK = 0;
inline constexpr int OPT_FAILED = 1;
inline constexpr int OPT_NO_MEMORY = 4;
inline constexpr int OPT_KEEP = 8;
inline constexpr int OPT_HELP_SHOWN = 13;
inline constexpr int OPT_NOT_AN_OPTION = -1;

// Called once per option: the name as typed (without slash, sign and value), the upper-cased
// letter when the name is one character long (else 0), the sign (+1, -1, 0), the value after
// "=" or ":" (null when none), and the caller's context.
using OptionHandler = int (*)(Shell& shell, std::string& name, char letter, int sign,
                              const std::string* value, void* context);

// White space, a control character, or one of ",;=".
bool is_delimiter(uint8_t c);
const char* skip_delimiters(const char* p);
const char* skip_word(const char* p);
std::string unquote_copy(const char* start, const char* end);

int scan_one_option(Shell& shell, OptionHandler handler, void* context, const std::string& word);
// Takes options from the front of `text` and leaves it at the first word that is not an
// option, or at the word whose option ended the scan.
int scan_leading_options(Shell& shell, const char*& text, OptionHandler handler, void* context);

int opt_bool(Shell& shell, const std::string& name, int sign, const std::string* value, uint16_t* flag);
int opt_number(Shell& shell, const std::string& name, int sign, const std::string* value, uint16_t* number);
int opt_string(Shell& shell, const std::string& name, int sign, const std::string* value,
               std::optional<std::string>* setting);

// 0 empty text, 1 null text, 2 ON, 3 OFF, 4 anything else.
int parse_on_off(const char* text);
bool match_keyword(const char*& text, const char* keyword, size_t length);

}  // namespace zorvane::shell
