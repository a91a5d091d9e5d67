// The internal command table of this shell and the handlers of the commands it runs.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "shell/core/internal_command.hpp"
#include "shell/core/shell.hpp"

namespace zorvane::shell {

// The table in its documented order.
std::span<const InternalCommand> internal_commands();

// Pushes a placeholder context before it runs the line, so that a batch file started there takes
// that over and the caller stays below it. Once the options are accepted it returns 0, whatever
// the line did.
uint16_t call_command(Shell& shell, std::string_view arguments);
uint16_t echo_command(Shell& shell, std::string_view arguments);
uint16_t for_command(Shell& shell, std::string_view arguments);
// Pops the FOR loops first, so a GOTO inside a loop ends the loop. It only stores the label and
// sets restart; it does not look for the label itself.
uint16_t goto_command(Shell& shell, std::string_view arguments);
uint16_t if_command(Shell& shell, std::string_view arguments);
// "down" stops at a shift of 0.
uint16_t shift_command(Shell& shell, std::string_view arguments);
uint16_t rem_command(Shell& shell, std::string_view arguments);
// Only sets a flag in the session; the call itself returns normally.
uint16_t exit_command(Shell& shell, std::string_view arguments);
// Returns 3 when the break check after the key reports a break, otherwise 0.
uint16_t pause_command(Shell& shell, std::string_view arguments);
uint16_t beep_command(Shell& shell, std::string_view arguments);
uint16_t break_command(Shell& shell, std::string_view arguments);
uint16_t verify_command(Shell& shell, std::string_view arguments);
uint16_t cls_command(Shell& shell, std::string_view arguments);
uint16_t ver_command(Shell& shell, std::string_view arguments);
uint16_t command_summary(Shell& shell, std::string_view arguments);
// Serves both DEL and ERASE, and no parameter tells it which word was typed.
uint16_t del_command(Shell& shell, std::string_view arguments);
uint16_t ren_command(Shell& shell, std::string_view arguments);
uint16_t md_command(Shell& shell, std::string_view arguments);
uint16_t rd_command(Shell& shell, std::string_view arguments);
uint16_t cd_command(Shell& shell, std::string_view arguments);
uint16_t cdd_command(Shell& shell, std::string_view arguments);
uint16_t type_command(Shell& shell, std::string_view arguments);
uint16_t truename_command(Shell& shell, std::string_view arguments);
uint16_t which_command(Shell& shell, std::string_view arguments);
uint16_t dir_command(Shell& shell, std::string_view arguments);
uint16_t vol_command(Shell& shell, std::string_view arguments);
uint16_t copy_command(Shell& shell, std::string_view arguments);
uint16_t ctty_command(Shell& shell, std::string_view arguments);

}  // namespace zorvane::shell
