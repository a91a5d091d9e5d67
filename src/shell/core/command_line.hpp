// Reading the command line at the prompt, and the history that lasts between runs.
#pragma once

#include <cstddef>
#include <string>

#include "shell/core/shell.hpp"

namespace zorvane::shell {

// Whether the shell reads its lines from the keyboard: the console takes keys from a user
// (not a pipe), and standard input is the console device.
bool reads_from_keyboard(Shell& shell);

// Reads one line of standard input, without its line end (CR and NUL are dropped), at most
// `room` characters of it. A line that came as data from the console is shown, as the
// console shows a line typed.
enum class InputLine {
    Line,      // a line and its line end
    LastLine,  // a line the input ended in, without a line end
    Ended,     // nothing: the input has ended
};
InputLine read_input_line(Shell& shell, std::string& line, size_t room);

// Reads one command line after the prompt: with the editor from the keyboard, else a plain
// line from standard input. false when the input has ended and nothing was read.
bool read_command_line(Shell& shell, std::string& line);

// An interactive first shell loads the history that lasts into the history; one that cannot
// be loaded is skipped with a notice and left alone.
void load_lasting_history(Shell& shell);

}  // namespace zorvane::shell
