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

// What an option handler and the scanner report. The numbers are those the internal
// commands' statuses have always carried, so a status passed on as a command's stays the
// same.
enum class OptionStatus : int16_t {
    Ok = 0,
    Failed = 1,
    NoMemory = 4,
    // The start-up options /C and /K: the rest of the line is the command.
    StopCommand = 6,
    // The option stays among the arguments, for the command to read in place.
    Keep = 8,
    HelpShown = 13,
    // From scan_one_option only: the word does not begin with a slash.
    NotAnOption = -1,
};

// The status as an internal command's status.
constexpr uint16_t command_status(OptionStatus status) { return uint16_t(status); }

// Called once per option with: the name as typed (without the slash, the signs and the
// value); the name's character upper-cased when the name is one character long, else 0;
// the sign (+1 for "+", -1 for "-", 0 for none); the text after the first "=" or ":", or
// nothing when there is none. Whatever else a handler needs it captures.
using OptionHandler = std::function<OptionStatus(DialogueContext& shell, std::string_view name, char letter,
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
OptionStatus scan_options(DialogueContext& shell, const OptionHandler& handler, WordVector& words,
                          size_t& option_count);
OptionStatus scan_one_option(DialogueContext& shell, const OptionHandler& handler, std::string_view word);
// Takes options from the front of the text and advances it to the first word that is not
// an option (or to its end).
OptionStatus scan_leading_options(DialogueContext& shell, const char*& text, const OptionHandler& handler);
// Reads the options of an option variable's value (DIRCMD, COPYCMD) with the command's
// handler, before the command line is scanned with the same handler; words that are not
// options are ignored.
OptionStatus scan_option_variable(DialogueContext& shell, const char* value, const OptionHandler& handler);

OptionStatus opt_bool(DialogueContext& shell, std::string_view name, int sign,
                      std::optional<std::string_view> value, bool& flag);
// A value of decimal digits up to 65535; message 4 without a value, 5 for anything else.
OptionStatus opt_number(DialogueContext& shell, std::string_view name, int sign,
                        std::optional<std::string_view> value, uint16_t& number);
OptionStatus opt_string(DialogueContext& shell, std::string_view name, int sign,
                        std::optional<std::string_view> value, std::optional<std::string>& setting);

}  // namespace zorvane::shell
