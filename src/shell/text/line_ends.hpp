// Text as a DOS C program's text-mode streams write it: every line feed goes out as
// carriage return and line feed. Messages and formats of the shell are written this way.
#pragma once

#include <string>
#include <string_view>

namespace zorvane::shell {

std::string text_line_ends(std::string_view text);

}  // namespace zorvane::shell
