// The shell's BIOS calls: video (INT 10h), the system wait (INT 15h) and the keyboard
// (INT 16h), each typed, through the vectors as a program would call them. Like the DOS
// calls, a call during which the shell's process ends throws ProcessUnwound.
#pragma once

#include <cstdint>
#include <optional>

#include "shell/dos/dos_context.hpp"

namespace zorvane::shell::bios {

// Video.
void teletype(DosContext& dos, uint8_t character);  // AH=0Eh, page 0
struct CursorPosition {
    uint8_t column = 0;
    uint8_t row = 0;
};
// The cursor's shape: the scan lines it covers, from start_line to end_line.
void set_cursor_shape(DosContext& dos, uint8_t start_line, uint8_t end_line);  // AH=01h
void set_cursor(DosContext& dos, uint8_t page, CursorPosition at);             // AH=02h
struct Cursor {
    CursorPosition position;
    uint8_t start_line = 0;
    uint8_t end_line = 0;
};
Cursor get_cursor(DosContext& dos, uint8_t page);  // AH=03h
// Scrolls the window [top_left, bottom_right] up by `lines` (0 blanks it) and fills with the
// attribute.
void scroll_up(DosContext& dos, uint8_t lines, uint8_t attribute, CursorPosition top_left,
               CursorPosition bottom_right);  // AH=06h

// The screen as the BIOS data area describes it.
struct ScreenShape {
    uint16_t columns = 80;
    uint8_t rows = 25;
    uint8_t active_page = 0;
};
ScreenShape screen_shape(DosContext& dos);
// Conventional memory in KiB, as the BIOS data area gives it (what INT 12h reports).
uint16_t conventional_memory_kib(DosContext& dos);

// Waits; false when the BIOS does not offer the wait.
bool wait_milliseconds(DosContext& dos, uint32_t milliseconds);  // INT 15h AH=86h

// Keyboard: the character (0 or E0h for an extended key) and the scan code.
struct Key {
    uint8_t character = 0;
    uint8_t scan = 0;
};
Key read_key(DosContext& dos);                 // INT 16h AH=10h: waits
std::optional<Key> peek_key(DosContext& dos);  // INT 16h AH=11h: nothing when no key waits
uint8_t shift_flags(DosContext& dos);          // INT 16h AH=02h
// Puts a key into the keyboard buffer as if typed; false when the buffer is full.
bool store_key(DosContext& dos, Key key);  // INT 16h AH=05h

// The bell through the teletype, then the tone's length and a short pause.
void beep(DosContext& dos);

}  // namespace zorvane::shell::bios
