// The internal command table: one row per command name, with the rule for the character
// after the name, the handler and the number of the command's help message.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/shell.hpp"

namespace zorvane::shell {

// Follower rules (bits 0 and 1 of the flags).
inline constexpr uint16_t CMD_FOLLOW_STANDARD = 0;
inline constexpr uint16_t CMD_FOLLOW_ANY = 1;
inline constexpr uint16_t CMD_FOLLOW_PATH = 2;
inline constexpr uint16_t CMD_FOLLOW_MASK = 3;
// Set on CALL, GOTO and SHIFT; the dispatcher does not look at it.
inline constexpr uint16_t CMD_BATCH_FLOW = 4;

// Every handler takes the argument text and returns a status nothing above it uses.
using CommandHandler = uint16_t (*)(Shell& shell, const char* arguments);

struct InternalCommand {
    const char* name;
    uint16_t flags;
    CommandHandler handler;
    uint16_t help_message;
};

// The table in its documented order, ended by a row with a null name.
extern const InternalCommand INTERNAL_COMMANDS[];

// The row of an upper-case name, or null.
const InternalCommand* find_internal_command(std::string_view name);

// Handlers of the commands this shell runs today.
uint16_t echo_command(Shell& shell, const char* arguments);
uint16_t rem_command(Shell& shell, const char* arguments);
uint16_t exit_command(Shell& shell, const char* arguments);
uint16_t pause_command(Shell& shell, const char* arguments);
uint16_t beep_command(Shell& shell, const char* arguments);
uint16_t break_command(Shell& shell, const char* arguments);
uint16_t verify_command(Shell& shell, const char* arguments);
uint16_t cls_command(Shell& shell, const char* arguments);
uint16_t ver_command(Shell& shell, const char* arguments);
uint16_t command_summary(Shell& shell, const char* arguments);
uint16_t ctty_command(Shell& shell, const char* arguments);

// Says plainly that a command of the table cannot run in this build; status 1.
uint16_t command_not_available(Shell& shell, const char* name);

}  // namespace zorvane::shell
