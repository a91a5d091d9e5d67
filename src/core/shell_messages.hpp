// The shell core's one way to show numbered messages. Every numbered text goes through
// these few functions, so that they can be pointed at the message catalogue in one place;
// without a catalogue a message is shown as "String #" and its number on its stream.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/shell.hpp"

namespace zorvane::shell {

// Message numbers used by the shell core.
namespace msg {
inline constexpr uint16_t UNKNOWN_OPTION = 1;
inline constexpr uint16_t MALFORMED_OPTION = 2;
inline constexpr uint16_t OPTION_TAKES_NO_VALUE = 3;
inline constexpr uint16_t OPTION_NEEDS_VALUE = 4;
inline constexpr uint16_t OPTION_NOT_A_NUMBER = 5;
inline constexpr uint16_t TOO_MANY_PARAMETERS = 8;
inline constexpr uint16_t FILE_NOT_FOUND = 13;
inline constexpr uint16_t COMMAND_NOT_FOUND = 16;
inline constexpr uint16_t OUT_OF_MEMORY = 17;
inline constexpr uint16_t ENVIRONMENT_FULL = 24;
inline constexpr uint16_t NO_ENVIRONMENT = 26;
inline constexpr uint16_t SYNTAX_ERROR = 31;
inline constexpr uint16_t LINE_TOO_LONG = 35;
inline constexpr uint16_t ON_OR_OFF_EXPECTED = 41;
inline constexpr uint16_t OPTION_L_GIVEN = 56;
inline constexpr uint16_t OPTION_U_GIVEN = 57;
inline constexpr uint16_t CANNOT_OPEN_FILE = 60;
inline constexpr uint16_t TAIL_TOO_LONG = 75;
inline constexpr uint16_t QUOTED_COMMAND_OPTION = 76;
inline constexpr uint16_t SHELL_PATH_COMPLETED = 77;
inline constexpr uint16_t PAUSE_PROMPT = 92;
inline constexpr uint16_t ECHO_STATE = 95;
inline constexpr uint16_t VERIFY_STATE = 96;
inline constexpr uint16_t BREAK_STATE = 99;
inline constexpr uint16_t TRACE_CONFIRM = 110;
inline constexpr uint16_t SUMMARY_HEADING = 146;
inline constexpr uint16_t SUMMARY_FEATURES_FIRST = 147;
inline constexpr uint16_t SUMMARY_FEATURES_2 = 148;
inline constexpr uint16_t SUMMARY_FEATURES_3 = 149;
inline constexpr uint16_t SUMMARY_FEATURES_4 = 150;
inline constexpr uint16_t SUMMARY_FEATURES_5 = 151;
inline constexpr uint16_t SUMMARY_FEATURES_6 = 154;
inline constexpr uint16_t SUMMARY_FEATURES_7 = 156;
inline constexpr uint16_t SUMMARY_SWAP = 157;
inline constexpr uint16_t SUMMARY_FEATURES_8 = 158;
inline constexpr uint16_t SUMMARY_FEATURES_9 = 159;
inline constexpr uint16_t SUMMARY_FEATURES_LAST = 160;
inline constexpr uint16_t AUTOEXEC_SKIPPED = 163;
inline constexpr uint16_t DOS_VERSION = 164;
inline constexpr uint16_t KERNEL_NO_REVISION = 165;
inline constexpr uint16_t KERNEL_REVISION = 166;
inline constexpr uint16_t VER_TEXT_W = 167;
inline constexpr uint16_t VER_TEXT_D = 168;
inline constexpr uint16_t VER_TEXT_C = 169;
inline constexpr uint16_t SHELL_USAGE = 192;
}  // namespace msg

// One argument of a message, as the printf format of the catalogue takes it.
struct MessageArgument {
    enum class Kind { Text, Number, LongNumber, Character } kind;
    std::string text;
    uint32_t number = 0;

    MessageArgument(std::string_view s) : kind(Kind::Text), text(s) {}
    MessageArgument(const char* s) : kind(Kind::Text), text(s) {}
    MessageArgument(const std::string& s) : kind(Kind::Text), text(s) {}
    MessageArgument(uint16_t n) : kind(Kind::Number), number(n) {}
    MessageArgument(uint32_t n) : kind(Kind::LongNumber), number(n) {}
    MessageArgument(char c) : kind(Kind::Character), number(uint8_t(c)) {}
};

// Shows message `number` with its arguments on standard output (print) or standard error
// (error).
void show_message(Shell& shell, uint16_t handle, uint16_t number,
                  std::initializer_list<MessageArgument> args);
inline void shell_print(Shell& shell, uint16_t number, std::initializer_list<MessageArgument> args = {}) {
    show_message(shell, 1, number, args);
}
inline void shell_error(Shell& shell, uint16_t number, std::initializer_list<MessageArgument> args = {}) {
    show_message(shell, 2, number, args);
}

// Asks a choice message and returns the answer; 0 when the message cannot be fetched
// (without a catalogue no choice message can), which no caller takes as consent.
uint16_t shell_ask_choice(Shell& shell, uint16_t number);

}  // namespace zorvane::shell
