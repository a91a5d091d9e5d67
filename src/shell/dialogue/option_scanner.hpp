// The option scanner every internal command shares: options handed one by one to the
// command's handler, and setters for boolean, numeric and string options that report a
// bad option with its message.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/dialogue/dialogue_context.hpp"
#include "shell/text/words.hpp"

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
using OptionHandler = std::function<int16_t(DialogueContext& shell, std::string_view name, char letter,
                                            int sign, std::optional<std::string_view> value)>;

struct ScannedLine {
    WordVector arguments;
    size_t option_count = 0;
};
// The arguments with the options taken out. Nothing when memory ran out (message 17 shown
// here), an option was refused, or help was shown. A null handler: the command takes no
// options.
std::optional<ScannedLine> scan_command_line(DialogueContext& shell, const char* text,
                                             const OptionHandler& handler);
int16_t scan_options(DialogueContext& shell, const OptionHandler& handler, WordVector& words,
                     size_t& option_count);
int16_t scan_one_option(DialogueContext& shell, const OptionHandler& handler, std::string_view word);
// Takes options from the front of the text and advances it to the first word that is not
// an option (or to its end).
int16_t scan_leading_options(DialogueContext& shell, const char*& text, const OptionHandler& handler);
// Reads the options of an option variable's value (DIRCMD, COPYCMD) with the command's
// handler, before the command line is scanned with the same handler; words that are not
// options are ignored.
int16_t scan_option_variable(DialogueContext& shell, const char* value, const OptionHandler& handler);

int16_t opt_bool(DialogueContext& shell, std::string_view name, int sign,
                 std::optional<std::string_view> value, bool& flag);
// A value of decimal digits up to 65535; message 4 without a value, 5 for anything else.
int16_t opt_number(DialogueContext& shell, std::string_view name, int sign,
                   std::optional<std::string_view> value, uint16_t& number);
int16_t opt_string(DialogueContext& shell, std::string_view name, int sign,
                   std::optional<std::string_view> value, std::optional<std::string>& setting);

}  // namespace zorvane::shell
