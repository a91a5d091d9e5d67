// Text-mode line ends.
#include "shell/text/line_ends.hpp"

namespace zorvane::shell {

// Expects bare line feeds: a text that already has CR LF would come out with two carriage returns.
std::string text_line_ends(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

TextPiece text_mode_copy(std::string_view bytes) {
    constexpr char CTRL_Z = '\x1A';
    TextPiece piece;
    piece.text.reserve(bytes.size() + bytes.size() / 8);
    for (char c : bytes) {
        if (c == CTRL_Z) {
            piece.ended = true;
            break;
        }
        // Dropping the carriage returns first keeps CR LF from doubling, while a lone line feed
        // still gains one.
        if (c == '\r') continue;
        if (c == '\n') piece.text += '\r';
        piece.text += c;
    }
    return piece;
}

}  // namespace zorvane::shell
