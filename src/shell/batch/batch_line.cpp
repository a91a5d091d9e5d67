// Batch lines from file bytes, read as a DOS text stream.
#include "shell/batch/batch_line.hpp"

#include <array>

namespace zorvane::shell {

namespace {

constexpr uint8_t CTRL_Z = 0x1A;
constexpr size_t CHUNK = 256;

}  // namespace

TextLine read_text_line(const ReadBytes& read_more, size_t max_length) {
    TextLine line;
    std::string text;
    size_t length = 0;  // characters the stream delivers, NULs included, CRs not
    bool any = false;   // a byte of this line was taken
    bool cut_at_nul = false;
    auto finish = [&](TextLine::Kind kind) {
        line.kind = kind;
        line.text = std::move(text);
        return line;
    };
    std::array<uint8_t, CHUNK> chunk{};
    for (;;) {
        size_t got = read_more(chunk);
        if (got == 0) break;
        for (size_t i = 0; i < got; ++i) {
            uint8_t c = chunk[i];
            // The file ends at a Ctrl-Z; the position stays on it, so every later read ends too.
            if (c == CTRL_Z) return finish(any ? TextLine::Kind::Line : TextLine::Kind::EndOfFile);
            ++line.consumed;
            any = true;
            if (c == '\n') return finish(TextLine::Kind::Line);
            if (c == '\r') continue;
            if (++length > max_length) return finish(TextLine::Kind::TooLong);
            if (c == 0) cut_at_nul = true;
            if (!cut_at_nul) text.push_back(char(c));
        }
    }
    return finish(any ? TextLine::Kind::Line : TextLine::Kind::EndOfFile);
}

std::string_view label_of(std::string_view after_colon) {
    // Blanks, tabs and the separators "=", "," and ";" after the colon only set the label
    // off, as in ":== here ==".
    size_t start = after_colon.find_first_not_of(" \t=,;");
    if (start == std::string_view::npos) return {};
    after_colon.remove_prefix(start);
    size_t n = 0;
    while (n < after_colon.size() && after_colon[n] >= '!' && after_colon[n] <= '~') ++n;
    return after_colon.substr(0, n);
}

}  // namespace zorvane::shell
