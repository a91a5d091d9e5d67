// Starting a batch file found by the program search.
#pragma once

#include <string>
#include <string_view>

#include "shell/core/shell.hpp"

namespace zorvane::shell {

// path: the batch file's full path; program: the word as typed; arguments: the rest of
// the line. Batch files cannot run in this build: it says so on the error stream.
void batch_start(Shell& shell, const std::string& path, const std::string& program,
                 std::string_view arguments);

}  // namespace zorvane::shell
