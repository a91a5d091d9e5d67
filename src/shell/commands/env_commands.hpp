// SET, PATH and PROMPT: the internal commands that list and change the shell's environment.
#pragma once

#include <cstdint>

#include <string_view>

#include "shell/core/shell.hpp"

namespace zorvane::shell {

// SET [/C] [/P] [/I] [name=[value]]: 0 done, 1 syntax error or /I, 3 break at the /P
// prompt, 4 out of memory or environment full, 10 no environment.
uint16_t set_command(Shell& shell, std::string_view arguments);
// PATH, PATH ;, PATH dirs.
uint16_t path_command(Shell& shell, std::string_view arguments);
// PROMPT [=][text]; no text deletes PROMPT.
uint16_t prompt_command(Shell& shell, std::string_view arguments);

}  // namespace zorvane::shell
