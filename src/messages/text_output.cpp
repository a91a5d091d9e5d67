// Text-mode output of the shell's messages.
#include "messages/text_output.hpp"

#include "core/shell_io.hpp"

namespace zorvane::shell {

std::string text_line_ends(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}


}  // namespace zorvane::shell
