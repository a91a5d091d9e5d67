// Reading one line of a batch file as a DOS text stream reads it (carriage returns dropped,
// a Ctrl-Z ends the file), and the small text rules of batch lines: labels and the "@"
// prefix. Pure functions over bytes, so that odd files can be tested without a disk.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zorvane::shell {

// The main loop's line buffer holds 256 bytes; a line read into it keeps one for the line
// end, so a batch line holds at most 254 characters before its line end.
inline constexpr size_t BATCH_LINE_BUFFER = 256;
inline constexpr size_t MAX_BATCH_LINE = BATCH_LINE_BUFFER - 2;

// Fills the span with the next bytes of the file and returns how many it got (0 at the
// end of the file or on a read error).
using ReadBytes = std::function<size_t(std::span<uint8_t>)>;

struct TextLine {
    enum class Kind : uint8_t {
        Line,       // text holds the line, its line end removed
        EndOfFile,  // nothing more to read (end of data, a read error or a Ctrl-Z)
        TooLong,    // the line does not fit the buffer
    };
    Kind kind = Kind::EndOfFile;
    std::string text;
    uint32_t consumed = 0;  // bytes of the file taken, so the next read starts after them
};

// Reads one line from the bytes that read_more gives, starting at the read position. A
// line feed ends a line, carriage returns do not count, a Ctrl-Z ends the file (the bytes
// before it on its line are a last line without a line end), and a NUL ends the text that
// the line yields as it ends a C string. At most max_length characters may precede the
// line end.
TextLine read_text_line(const ReadBytes& read_more, size_t max_length = MAX_BATCH_LINE);

// The label of a label line's text after its colon: past any blanks, tabs, "=", "," and
// ";", the run of characters from "!" to "~".
std::string_view label_of(std::string_view after_colon);

}  // namespace zorvane::shell
