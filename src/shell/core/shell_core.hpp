// The shell's life: its process from the start stub's call, start-up with its options, the
// main loop and the dispatcher, and its end.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/cpu/registers.hpp"
#include "shell/core/shell.hpp"

namespace zorvane::shell {

// The shell's process, from the start stub's call to its termination. regs are those of
// the call: DS:SI names the resident directory. Returns when the process has ended.
void run_shell_process(Shell& shell, const Registers& regs);

// A fatal condition: start-up or the main loop is abandoned and the shell ends (or, when
// permanent, refuses to).
struct FatalUnwind {};

// Start-up and end.
inline constexpr int OPT_STOP_COMMAND = 6;
int shell_main(Shell& shell);
int shell_init(Shell& shell);
int16_t shell_option_handler(Shell& shell, std::string_view name, char letter, int sign,
                             std::optional<std::string_view> value);
// The command tail of the shell's PSP; a tail longer than 126 bytes is reported and ignored.
std::string read_command_tail(Shell& shell);
void locate_shell_file(Shell& shell, int verbose, const std::string& text);
void shell_cleanup(Shell& shell);
// Ends the shell's process with INT 21h 4Ch; never returns (throws ProcessUnwound).
[[noreturn]] void shell_exit(Shell& shell, int status);
[[noreturn]] void refuse_termination(Shell& shell);
void print_banner(Shell& shell);

// Whether this shell is the PC's first program (the one that reports to the host).
bool is_first_shell(Shell& shell);

// The resident byte may_exit: 1 the shell may end, 0 it is permanent.
uint8_t may_exit(Shell& shell);
void set_may_exit(Shell& shell, uint8_t value);

// The main loop, the executor and the dispatcher.
int main_loop(Shell& shell, bool once, const std::optional<std::string>& initial_line);
void execute_line(Shell& shell, std::string& line, bool redirect);
uint16_t dispatch_command(Shell& shell, const std::string& line);
int check_installable_command(Shell& shell, std::string& name, std::string& line);

// An internal command's status as the line's host status: 0 leaves it, a failure makes
// it HOST_STATUS_FAILED (a break that stopped the command makes the line interrupted when
// the line ends).
void note_command_status(Shell& shell, uint16_t status);

void print_prompt(Shell& shell);

// Runs the named internal command with an argument text, as start-up does with DATE,
// TIME and CTTY.
uint16_t run_internal_command(Shell& shell, std::string_view name, std::string_view arguments);

}  // namespace zorvane::shell
