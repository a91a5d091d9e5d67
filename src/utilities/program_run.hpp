// Running another program from a utility (HELP, LOADFIX): EXEC through DOS with a command
// tail, and the environment variables the program was given.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "utilities/utility.hpp"

namespace zorvane::utilities {

// The value of a variable of the program's own environment (the name in upper case).
std::optional<std::string> environment_value(UtilityContext& u, std::string_view name);

// Runs a program (INT 21h 4B00h) with the command tail given (at most 126 characters) and
// the program's own environment; its exit code, or the DOS error of the EXEC.
DosResult<uint8_t> run_program(UtilityContext& u, std::string_view path, std::string_view tail);

}  // namespace zorvane::utilities
