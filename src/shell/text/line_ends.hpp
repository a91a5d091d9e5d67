// Text as a DOS C program's text-mode streams write and read it: every line feed goes out
// as carriage return and line feed (messages and formats of the shell are written this way),
// and reading drops carriage returns and ends at the first Ctrl-Z (TYPE and COPY /A).
#pragma once

#include <string>
#include <string_view>

namespace zorvane::shell {

std::string text_line_ends(std::string_view text);

// A piece of a file read in text mode and written in text mode: carriage returns dropped,
// line feeds written as CR LF, and nothing from the first Ctrl-Z on.
struct TextPiece {
    std::string text;
    bool ended = false;  // a Ctrl-Z was met: the file ends here
};
TextPiece text_mode_copy(std::string_view bytes);

}  // namespace zorvane::shell
