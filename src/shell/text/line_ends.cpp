// Text-mode line ends.
#include "shell/text/line_ends.hpp"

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
