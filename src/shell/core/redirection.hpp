// Redirection and pipes for the command executor: standard input and output pointed at
// files for the length of a line, and pipe stages run one after the other through
// temporary files, which are deleted once read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shell/core/redirection_syntax.hpp"
#include "shell/core/shell.hpp"

namespace zorvane::shell {

enum class RedirectOpen { Read, Write, Append };

// Runs a line with its redirections and pipe stages, each stage through dispatch_command,
// and puts the standard handles back afterwards.
void run_redirected_line(Shell& shell, std::string_view line);

// Installs the handles held in saved_stdin and saved_stdout as standard input and output,
// closes them and empties the slots.
void restore_standard_handles(Shell& shell);

// Opens a device for reading and writing (CON: is CON) for CTTY; the handle, or nothing
// when it cannot be opened.
std::optional<uint16_t> open_device(Shell& shell, std::string name);

// Opens a redirection's file (a device name may end with a colon, PRN: is PRN) and puts
// it on the given handle; false when it cannot be opened. Append opens an existing file
// and creates a missing one; neither moves the file position.
bool open_redirection(Shell& shell, std::string name, RedirectOpen mode, uint16_t handle);

// A new, empty, closed file for a pipe stage's output in the first temporary directory
// that takes one; nothing after message 7 when none does.
std::optional<std::string> make_pipe_file(Shell& shell);

// A new, empty, closed file named CMD<counter in hex><suffix> in a directory; nothing when
// the directory does not take one. It goes when the host process ends (on a signal too)
// before it was deleted.
std::optional<std::string> create_temp_file(Shell& shell, std::string_view directory,
                                            std::string_view suffix);

// Deletes a pipe file and empties the name; an empty name does nothing.
void remove_pipe_file(Shell& shell, std::string& name);

// The device information word of a handle (INT 21h 4400h); 0 when DOS reports an error.
uint16_t device_info(Shell& shell, uint16_t handle);
// Whether a handle is a character device.
bool is_device_handle(Shell& shell, uint16_t handle);

}  // namespace zorvane::shell
