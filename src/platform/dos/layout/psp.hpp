// The program segment prefix: 256 bytes in front of every program, laid out as DOS does.
#pragma once

#include <cstdint>

namespace zorvane::psp {

inline constexpr uint16_t INT20 = 0x00;             // CD 20
inline constexpr uint16_t MEMORY_TOP = 0x02;        // first segment behind the program's block
inline constexpr uint16_t CPM_CALL = 0x05;          // CALL FAR to the CP/M-style entry
inline constexpr uint16_t CPM_CALL_OFFSET = 0x06;   // word: bytes the program's segment offers
inline constexpr uint16_t CPM_CALL_SEGMENT = 0x08;  // word: with the offset, reaches CPM_ENTRY_WRAPPED
inline constexpr uint16_t TERMINATE_VECTOR = 0x0A;  // INT 22h at start
inline constexpr uint16_t BREAK_VECTOR = 0x0E;      // INT 23h at start
inline constexpr uint16_t CRITICAL_VECTOR = 0x12;   // INT 24h at start
inline constexpr uint16_t PARENT = 0x16;
inline constexpr uint16_t HANDLES = 0x18;  // job file table, 20 bytes, FFh = unused
inline constexpr uint16_t ENVIRONMENT = 0x2C;
inline constexpr uint16_t SAVED_STACK = 0x2E;  // SS:SP at the last INT 21h call
inline constexpr uint16_t HANDLE_COUNT = 0x32;
inline constexpr uint16_t HANDLE_TABLE = 0x34;  // far pointer to the job file table
inline constexpr uint16_t PREVIOUS_PSP = 0x38;
inline constexpr uint16_t DOS_VERSION = 0x40;
inline constexpr uint16_t DOS_CALL = 0x50;  // INT 21h, RETF
inline constexpr uint16_t FCB1 = 0x5C;
inline constexpr uint16_t FCB2 = 0x6C;
inline constexpr uint16_t TAIL = 0x80;  // count byte, text, CR

// A program finds the size of its segment in the offset word of the far call at 05h: its
// block (at most 64 KiB) less the PSP and one paragraph, in whole paragraphs. The segment
// word makes the address reach linear C0h by wrap-around past 1 MiB, so it names
// FFFF:00D0 in the high memory area while A20 is on, where the entry's far jump lies.
inline constexpr uint16_t CPM_SEGMENT_RESERVE = 0x110;
inline constexpr uint32_t CPM_ENTRY_WRAPPED = 0x1000C0;

inline constexpr uint16_t SIZE = 0x100;
inline constexpr uint16_t PARAGRAPHS = 0x10;
inline constexpr uint8_t DEFAULT_HANDLES = 20;
inline constexpr uint8_t UNUSED_HANDLE = 0xFF;

}  // namespace zorvane::psp
