// The BIOS data area at 0040:0000 and the ROM bytes programs look at.
#pragma once

#include <cstdint>

#include "platform/machine/guest_memory.hpp"

namespace zorvane::bios_data {

inline constexpr uint16_t EQUIPMENT = 0x10;        // word
inline constexpr uint16_t MEMORY_KB = 0x13;        // word: conventional memory in KiB
inline constexpr uint16_t KEYBOARD_FLAGS = 0x17;   // byte
inline constexpr uint16_t KEYBOARD_HEAD = 0x1A;    // word
inline constexpr uint16_t KEYBOARD_TAIL = 0x1C;    // word
inline constexpr uint16_t KEYBOARD_BUFFER = 0x1E;  // 32 bytes
inline constexpr uint16_t KEYBOARD_BUFFER_BYTES = 32;
inline constexpr uint16_t VIDEO_MODE = 0x49;             // byte
inline constexpr uint16_t SCREEN_COLUMNS = 0x4A;         // word
inline constexpr uint16_t PAGE_SIZE = 0x4C;              // word: bytes per video page
inline constexpr uint16_t PAGE_OFFSET = 0x4E;            // word
inline constexpr uint16_t CURSOR_POSITIONS = 0x50;       // 8 words: column, row per page
inline constexpr uint16_t CURSOR_SHAPE = 0x60;           // word: end line, start line
inline constexpr uint16_t ACTIVE_PAGE = 0x62;            // byte
inline constexpr uint16_t CRTC_PORT = 0x63;              // word
inline constexpr uint16_t TIMER_TICKS = 0x6C;            // dword: ticks since midnight
inline constexpr uint16_t TIMER_OVERFLOW = 0x70;         // byte: midnight passed
inline constexpr uint16_t KEYBOARD_BUFFER_START = 0x80;  // word: offset of the key buffer
inline constexpr uint16_t KEYBOARD_BUFFER_END = 0x82;    // word: offset just behind it
inline constexpr uint16_t SCREEN_ROWS_MINUS_ONE = 0x84;  // byte
inline constexpr uint16_t CHARACTER_HEIGHT = 0x85;       // word

// Fills the BIOS data area for an 80x25 colour text screen and 640 KiB of memory, and the
// ROM model byte and date.
// Whether the equipment word reports a math coprocessor (its bit 1).
enum class Coprocessor : bool { Absent, Present };

void initialise(GuestMemory& memory, Coprocessor coprocessor);

}  // namespace zorvane::bios_data
