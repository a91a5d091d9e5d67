// The console device's ANSI escape sequences, carried out on the text screen.
#include "platform/bios/ansi_output.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace zorvane {

namespace {

// Splits the console's byte stream into plain text and escape sequences and carries both out on
// the active page of the text screen. write() is a state machine whose state lives in members, so
// a sequence may be split over several calls. It hands runs of text to text() and gathers
// parameters in sequence_, which perform() reads through parameter() once the final byte comes.
// Colour sequences change separate colours and flags that are folded into attribute_, which later
// text and erasures use. Mode changes and cursor reports go out through host_.
constexpr uint8_t ESC = 0x1B;
// A sequence longer than this is not one the driver knows: it is dropped.
constexpr size_t MAX_SEQUENCE = 200;
// ANSI colour numbers (red, green, yellow, ...) to the adapter's (blue, green, cyan, ...).
constexpr uint8_t CGA_COLOUR[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

void AnsiOutput::write(std::span<const uint8_t> bytes) {
    size_t run = 0;  // start of the plain text not written yet
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (state_ == State::Text) {
            // Plain text up to the next ESC is passed over in one search.
            const void* esc = std::memchr(bytes.data() + i, ESC, bytes.size() - i);
            // No ESC is left, so everything from run onwards is text; the line after the loop
            // writes it in one piece.
            if (esc == nullptr) break;
            i = size_t(static_cast<const uint8_t*>(esc) - bytes.data());
        }
        uint8_t c = bytes[i];
        switch (state_) {
            case State::Text:
                if (c == ESC) {
                    text(bytes.subspan(run, i - run));
                    state_ = State::Escape;
                }
                break;
            case State::Escape:
                if (c == '[') {
                    state_ = State::Sequence;
                    sequence_.clear();
                } else {
                    // Not a sequence: the ESC is shown as a character, the byte after it
                    // is text again.
                    const uint8_t esc = ESC;
                    text({&esc, 1});
                    state_ = State::Text;
                    run = i;
                    // Steps back so that the loop's ++i lands on this byte again, now as text; a
                    // second ESC thus starts a sequence of its own. At i = 0 the unsigned index
                    // wraps and the increment brings it back to 0.
                    --i;
                    continue;
                }
                break;
            case State::Sequence: {
                // An odd number of quotes so far means a string is open, where even a letter is
                // data and not the final byte.
                bool quoted = std::count(sequence_.begin(), sequence_.end(), '"') % 2 == 1;
                if (quoted || (c >= 0x20 && c <= 0x3F)) {
                    // Parameters, and the quoted strings of a key reassignment.
                    if (sequence_.size() < MAX_SEQUENCE) sequence_.push_back(char(c));
                    break;
                }
                state_ = State::Text;
                if (c >= 0x40 && c <= 0x7E) {
                    // A full buffer may have lost bytes, so its final byte is swallowed without
                    // effect; 199 stored bytes are the most that are carried out.
                    if (sequence_.size() < MAX_SEQUENCE) perform(c);
                    run = i + 1;
                } else {
                    // A control character cuts the sequence off and is itself text.
                    run = i;
                    --i;
                    continue;
                }
                break;
            }
        }
        // Bytes taken by a sequence must not be shown, so the next run of text starts after them.
        if (state_ != State::Text) run = i + 1;
    }
    if (state_ == State::Text && run < bytes.size()) text(bytes.subspan(run));
}

void AnsiOutput::text(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return;
    uint8_t page = screen_.active_page();
    if (wrap_) {
        screen_.teletype(page, bytes, Tabs::Expand, attribute_);
        return;
    }
    // Without line wrap, characters at the last column all land on it.
    const int last = screen_.columns() - 1;
    size_t i = 0;
    while (i < bytes.size()) {
        // Control characters go one at a time, since they can move the cursor and the room left on
        // the line has to be worked out afresh after each.
        if (bytes[i] < 0x20) {
            screen_.teletype(page, bytes.subspan(i, 1), Tabs::Expand, attribute_);
            ++i;
            continue;
        }
        size_t end = i;
        while (end < bytes.size() && bytes[end] >= 0x20) ++end;
        int column = screen_.cursor(page).column;
        size_t room = size_t(std::max(0, last - column));
        size_t fits = std::min(room, end - i);
        if (fits > 0) screen_.teletype(page, bytes.subspan(i, fits), Tabs::AsIs, attribute_);
        // Only the last byte of the overflow would stay visible, so only that one is written. With
        // 80 columns and the cursor at 77, ABCDE puts A at 77, B at 78 and E at 79.
        if (i + fits < end) screen_.write_repeated(page, bytes[end - 1], attribute_, 1);
        i = end;
    }
}

// Finds the parameter by counting semicolons, after skipping a leading = or ?. One that is missing
// or has no digits gives the fallback, so callers choose their own default.
int AnsiOutput::parameter(size_t index, int fallback) const {
    size_t start = sequence_.empty() || (sequence_[0] != '=' && sequence_[0] != '?') ? 0 : 1;
    for (size_t n = 0; n < index; ++n) {
        size_t semicolon = sequence_.find(';', start);
        if (semicolon == std::string::npos) return fallback;
        start = semicolon + 1;
    }
    int value = 0;
    bool any = false;
    for (size_t i = start; i < sequence_.size() && sequence_[i] >= '0' && sequence_[i] <= '9'; ++i) {
        // The cap keeps a long row of digits from overflowing the int.
        value = std::min(value * 10 + (sequence_[i] - '0'), 9999);
        any = true;
    }
    return any ? value : fallback;
}

void AnsiOutput::perform(uint8_t final_byte) {
    const uint8_t page = screen_.active_page();
    TextScreen::Position at = screen_.cursor(page);
    const int columns = screen_.columns(), rows = screen_.rows();
    // Clamping comes before the narrowing to uint8_t, so a far-off target stops at the edge: on 80
    // by 25, ESC[99;200H goes to column 79, row 24.
    auto move = [&](int column, int row) {
        screen_.set_cursor(
            page, {uint8_t(std::clamp(column, 0, columns - 1)), uint8_t(std::clamp(row, 0, rows - 1))});
    };
    const bool private_mode = !sequence_.empty() && (sequence_[0] == '=' || sequence_[0] == '?');
    switch (final_byte) {
        case 'H':  // cursor position: row;column, 1-based
        case 'f': move(parameter(1, 1) - 1, parameter(0, 1) - 1); break;
        // For the four relative moves a count of 0 or none means one step.
        case 'A': move(at.column, at.row - std::max(1, parameter(0, 1))); break;
        case 'B': move(at.column, at.row + std::max(1, parameter(0, 1))); break;
        case 'C': move(at.column + std::max(1, parameter(0, 1)), at.row); break;
        case 'D': move(at.column - std::max(1, parameter(0, 1)), at.row); break;
        case 's': saved_ = at; break;
        // Goes through move() because the screen may have become smaller since the position was
        // saved.
        case 'u': move(saved_.column, saved_.row); break;
        case 'J': erase_in_display(parameter(0, 0)); break;
        case 'K': erase_in_line(parameter(0, 0)); break;
        case 'm': select_graphic_rendition(); break;
        case 'h':
        case 'l': {
            // Mode 7 works with or without the prefix, while a screen mode needs = or ?. The
            // fallback of -1 makes a sequence without a number do nothing.
            int mode = parameter(0, -1);
            if (mode == 7) {
                wrap_ = final_byte == 'h';
            } else if (private_mode && mode >= 0 && mode <= 3) {
                host_.set_text_mode(uint8_t(mode));
            }
            break;
        }
        case 'n':
            if (parameter(0, 0) == 6) {
                char reply[16];
                // The reply counts from 1: row 4, column 9 is reported as ESC[05;10R.
                std::snprintf(reply, sizeof reply, "\x1b[%02d;%02dR", at.row + 1, at.column + 1);
                host_.type_reply(reply);
            }
            break;
        case 'p': break;  // keyboard reassignment: refused
        default: break;   // sequences the driver does not know do nothing
    }
}

void AnsiOutput::select_graphic_rendition() {
    for (size_t i = 0;; ++i) {
        // A bare ESC[m reads as 0 and resets everything; past the first parameter the fallback of
        // -1 ends the loop.
        int n = parameter(i, i == 0 ? 0 : -1);
        if (n < 0) break;
        if (n == 0) {
            foreground_ = 7, background_ = 0;
            bold_ = blink_ = reverse_ = concealed_ = false;
        } else if (n == 1) {
            bold_ = true;
        } else if (n == 2 || n == 22) {
            bold_ = false;
        } else if (n == 5 || n == 6) {
            blink_ = true;
        } else if (n == 25) {
            blink_ = false;
        } else if (n == 7) {
            reverse_ = true;
        } else if (n == 27) {
            reverse_ = false;
        } else if (n == 8) {
            concealed_ = true;
        } else if (n == 28) {
            concealed_ = false;
        } else if (n >= 30 && n <= 37) {
            foreground_ = CGA_COLOUR[n - 30];
        } else if (n == 39) {
            foreground_ = 7;
        } else if (n >= 40 && n <= 47) {
            background_ = CGA_COLOUR[n - 40];
        } else if (n == 49) {
            background_ = 0;
        } else if (n >= 90 && n <= 97) {
            foreground_ = CGA_COLOUR[n - 90];
            // The bright colours are the basic eight plus the intensity bit: 91 gives colour 4
            // with bold, foreground 12.
            bold_ = true;
        }
        // Others (underline on a colour screen among them) change nothing.
    }
    uint8_t fg = foreground_, bg = background_;
    // Works on copies, so that 27 and 28 can bring the chosen colours back. Conceal follows the
    // swap in order to match the background actually shown.
    if (reverse_) std::swap(fg, bg);
    if (concealed_) fg = bg;
    // Foreground in bits 0-2, intensity in bit 3, background in bits 4-6, blink in bit 7.
    // ESC[1;33;44m gives 6 + 8 + 0x10 = 0x1E.
    attribute_ = (fg & 7) | (bold_ ? 0x08 : 0) | ((bg & 7) << 4) | (blink_ ? 0x80 : 0);
}

void AnsiOutput::erase_in_line(int how) {
    const uint8_t page = screen_.active_page();
    TextScreen::Position at = screen_.cursor(page);
    const int columns = screen_.columns();
    const int attr = attribute_ < 0 ? DEFAULT_ATTRIBUTE : attribute_;
    int from = how == 0 ? at.column : 0;
    // Both ends are included, the cursor's own cell too: at column 10 of 80, how 0 blanks 70
    // cells, 1 blanks 11 and anything else all 80.
    int to = how == 1 ? at.column : columns - 1;
    screen_.set_cursor(page, {uint8_t(from), at.row});
    screen_.write_repeated(page, ' ', attr, to - from + 1);
    screen_.set_cursor(page, at);
}

void AnsiOutput::erase_in_display(int how) {
    const uint8_t page = screen_.active_page();
    TextScreen::Position at = screen_.cursor(page);
    const uint8_t last_column = uint8_t(screen_.columns() - 1), last_row = uint8_t(screen_.rows() - 1);
    const uint8_t attr = uint8_t(attribute_ < 0 ? DEFAULT_ATTRIBUTE : attribute_);
    switch (how) {
        case 0:  // from the cursor to the end
            erase_in_line(0);
            // On the last row there is nothing below, and the window would start past the screen.
            if (at.row < last_row)
                screen_.scroll(page, {0, uint8_t(at.row + 1)}, {last_column, last_row}, 0, attr, true);
            break;
        case 1:  // from the start to the cursor
            // Without the test, row 0 would make at.row - 1 wrap to 255.
            if (at.row > 0) screen_.scroll(page, {0, 0}, {last_column, uint8_t(at.row - 1)}, 0, attr, true);
            erase_in_line(1);
            break;
        default:  // the whole screen, and the cursor goes home
            screen_.scroll(page, {0, 0}, {last_column, last_row}, 0, attr, true);
            screen_.set_cursor(page, {0, 0});
            break;
    }
}

}  // namespace zorvane
