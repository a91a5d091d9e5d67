// The FCB name parser of INT 21h 29h.
#include "platform/dos/fcb_name.hpp"

#include <cctype>
#include <cstring>

namespace zorvane {

namespace {

// strchr also matches the string's closing NUL, so a zero byte has to be ruled out separately.
bool is_separator(uint8_t c) { return std::strchr(":.;,=+", c) != nullptr && c != 0; }
bool is_blank(uint8_t c) { return c == ' ' || c == '\t'; }
// The first test takes in control characters, tab, space and zero, so a blank ends a name just as
// punctuation does.
bool is_terminator(uint8_t c) {
    return c < 0x21 || (c != 0 && std::strchr(".\"/\\[]:|<>+=;,", c) != nullptr);
}

// Fills a field from the input: up to `width` name characters, "*" fills the rest with
// "?". Returns whether a wildcard appeared.
bool take_field(std::string_view in, size_t& pos, uint8_t* field, size_t width) {
    bool wild = false;
    size_t n = 0;
    std::memset(field, ' ', width);
    while (pos < in.size() && !is_terminator(uint8_t(in[pos]))) {
        uint8_t c = uint8_t(in[pos]);
        if (c == '*') {
            while (n < width) field[n++] = '?';
            wild = true;
        } else if (n < width) {
            // A "?" past the field's width is dropped like any other surplus character and does
            // not count as a wildcard.
            if (c == '?') wild = true;
            field[n++] = uint8_t(std::toupper(c));
        }
        ++pos;
    }
    return wild;
}

}  // namespace

FcbParse parse_fcb_name(std::string_view in, uint8_t control, bool (*drive_valid)(uint8_t, void*),
                        void* context) {
    FcbParse out;
    size_t pos = 0;
    while (pos < in.size() && is_blank(uint8_t(in[pos]))) ++pos;
    if ((control & FCB_PARSE_SKIP_SEPARATOR) && pos < in.size() && is_separator(uint8_t(in[pos]))) {
        ++pos;
        while (pos < in.size() && is_blank(uint8_t(in[pos]))) ++pos;
    }
    // The drive has to be taken before the name, because take_field stops at a colon.
    if (pos + 1 < in.size() && in[pos + 1] == ':' && std::isalpha(uint8_t(in[pos]))) {
        out.has_drive = true;
        out.drive = uint8_t(std::toupper(uint8_t(in[pos])) - 'A' + 1);
        // An invalid drive does not end the parse: the name and extension are still filled in and
        // consumed.
        if (drive_valid != nullptr && !drive_valid(out.drive, context)) out.result = 0xFF;
        pos += 2;
    }
    size_t start = pos;
    bool wild = take_field(in, pos, out.name.data(), out.name.size());
    // Input such as ".TXT" leaves this false, with the name field all blanks.
    out.has_name = pos > start;
    if (pos < in.size() && in[pos] == '.') {
        ++pos;
        wild |= take_field(in, pos, out.extension.data(), out.extension.size());
        out.has_extension = true;  // a dot names an extension, even an empty one
    } else {
        std::memset(out.extension.data(), ' ', out.extension.size());
    }
    // FFh for a bad drive takes precedence over 1 for wildcards.
    if (out.result != 0xFF && wild) out.result = 1;
    out.consumed = pos;
    return out;
}

}  // namespace zorvane
