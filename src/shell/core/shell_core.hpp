// The shell's life: its process from the start stub's call, start-up with its options, the
// main loop and the dispatcher, and its end.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/cpu/registers.hpp"
#include "shell/core/shell.hpp"
#include "shell/dialogue/option_scanner.hpp"

namespace zorvane::shell {

// The shell's process, from the start stub's call to its termination. regs are those of
// the call: DS:SI names the resident directory. Returns when the process has ended.
void run_shell_process(Shell& shell, const Registers& regs);

// A fatal condition: start-up or the main loop is abandoned and the shell ends (or, when
// permanent, refuses to).
struct FatalUnwind {};

// Start-up and end.
int shell_main(Shell& shell);
int shell_init(Shell& shell);
OptionStatus shell_option_handler(Shell& shell, std::string_view name, char letter, int sign,
                                  std::optional<std::string_view> value);
// The command tail of the shell's PSP; a tail longer than 126 bytes is reported and ignored.
std::string read_command_tail(Shell& shell);
// Whether locate_shell_file says what it did and why it failed (a name on the command
// line), or is silent (the name its parent passed in the environment).
enum class LocateReport : uint8_t { Silent, Verbose };
void locate_shell_file(Shell& shell, LocateReport report, const std::string& text);
void shell_cleanup(Shell& shell);
// Ends the shell's process with INT 21h 4Ch; never returns (throws ProcessUnwound).
[[noreturn]] void shell_exit(Shell& shell, int status);
// Ends the shell's process as shell_exit does, and returns once it has ended (for the
// shell's entry, the one caller with no shell frames to unwind above it).
void shell_end(Shell& shell, int status);
[[noreturn]] void refuse_termination(Shell& shell);
void print_banner(Shell& shell);

// Whether this shell is the PC's first program (the one that reports to the host).
bool is_first_shell(Shell& shell);

// The resident byte may_exit, with the values the resident block uses: Yes the shell may
// end, No it is permanent. (A value guest code stored there is neither.)
enum class MayExit : uint8_t { No = 0, Yes = 1 };
MayExit may_exit(Shell& shell);
void set_may_exit(Shell& shell, MayExit value);

// The main loop, the executor and the dispatcher.
// How long the main loop runs: Once runs the initial line and the batch files it starts,
// then returns; Interactive goes on to read lines until EXIT or the end of input.
enum class LoopMode : uint8_t { Once, Interactive };
void main_loop(Shell& shell, LoopMode mode, const std::optional<std::string>& initial_line);
// Apply takes the line's redirections and pipes here; Keep runs the line as it stands,
// leaving them to its command (a CALL, and the command of an IF whose command is FOR).
enum class LineRedirections : uint8_t { Apply, Keep };
void execute_line(Shell& shell, std::string& line, LineRedirections redirections);
uint16_t dispatch_command(Shell& shell, const std::string& line);
// Offers the command to the installable-command handlers (INT 2Fh AEh): true when one ran
// it; otherwise the name and line are the ones a handler may have changed.
bool check_installable_command(Shell& shell, std::string& name, std::string& line);

// An internal command's status as the line's host status: 0 leaves it, a failure makes
// it HOST_STATUS_FAILED (a break that stopped the command makes the line interrupted when
// the line ends).
void note_command_status(Shell& shell, uint16_t status);

void print_prompt(Shell& shell);

// Runs the named internal command with an argument text, as start-up does with DATE,
// TIME and CTTY.
uint16_t run_internal_command(Shell& shell, std::string_view name, std::string_view arguments);

}  // namespace zorvane::shell
