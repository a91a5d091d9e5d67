// FOR lines as the main loop and the FOR command meet them: the set expanded, then the
// loop started on the batch stack.
#pragma once

#include <string>

#include "shell/batch/for_parse.hpp"
#include "shell/core/shell.hpp"

namespace zorvane::shell {

// Starts the loop of a parsed FOR line (the text after the word FOR): its set is expanded
// (message 35 when that makes it too long), its command and variable are kept as written.
// 0 on success, 1 on failure (reported).
int start_for_line(Shell& shell, const std::string& text, const ForParse& parse);

// Takes a FOR line before its variables are expanded: true when the line was a well-formed
// FOR command and has been consumed; false leaves it to the normal way, where the FOR
// command reports what is wrong.
bool try_for_line(Shell& shell, const char* line);

}  // namespace zorvane::shell
