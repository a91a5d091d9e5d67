// A row of the internal command table: the name, the rule for the character after the
// name, the handler and the number of the command's help message. The dispatcher runs
// commands from the table the shell was given; the commands themselves sit above it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace zorvane::shell {

struct Shell;

// Follower rules (bits 0 and 1 of the flags).
inline constexpr uint16_t CMD_FOLLOW_STANDARD = 0;
inline constexpr uint16_t CMD_FOLLOW_ANY = 1;
inline constexpr uint16_t CMD_FOLLOW_PATH = 2;
inline constexpr uint16_t CMD_FOLLOW_MASK = 3;
// Set on CALL, GOTO and SHIFT; the dispatcher does not look at it.
inline constexpr uint16_t CMD_BATCH_FLOW = 4;

// Every handler takes the argument text and returns a status nothing above it uses.
using CommandHandler = uint16_t (*)(Shell& shell, std::string_view arguments);

struct InternalCommand {
    const char* name;
    uint16_t flags;
    CommandHandler handler;
    uint16_t help_message;
};

// The row of an upper-case name, or null.
inline const InternalCommand* find_internal_command(std::span<const InternalCommand> table,
                                                    std::string_view name) {
    for (const InternalCommand& row : table)
        if (name == row.name) return &row;
    return nullptr;
}

}  // namespace zorvane::shell
