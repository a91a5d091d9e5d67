// Variable and alias expansion for the running shell: the lookups of the expansion engine
// answered from the batch contexts, the environment block, the error level, the current
// directory and the context store.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "shell/core/expansion.hpp"
#include "shell/core/shell.hpp"

namespace zorvane::shell {

// The line with its %-references replaced. A TooLong result is the caller's to report
// (message 35); NoDirectory has been reported already.
ExpandedLine expand_variables(Shell& shell, std::string_view source);

// Expands an alias at the start of the line, in place; a result that would not fit in
// size - 1 characters stops the expansion with message 34.
void expand_aliases(Shell& shell, std::string& line, size_t size);

}  // namespace zorvane::shell
