// The 43-byte find record that find first/next (INT 21h 4Eh, 4Fh) fill in the DTA. Bytes
// 0-20 belong to DOS: this kernel keeps its search state there.
#pragma once

#include <cstdint>

namespace zorvane::find_record {

// The kernel's search state.
inline constexpr uint16_t DRIVE = 0;         // byte: drive + 1 (0: no search)
inline constexpr uint16_t TEMPLATE = 1;      // 11 bytes: the FCB template
inline constexpr uint16_t SEARCH_ATTR = 12;  // byte: the search attribute
// 24 bits: the next candidate (0 the label, 1 ".", 2 "..", 3 + n entry n)
inline constexpr uint16_t INDEX = 13;
inline constexpr uint32_t INDEX_MASK = 0xFFFFFF;
inline constexpr uint16_t DIRECTORY = 16;  // word: the kernel's number of the directory searched
inline constexpr uint16_t SLOT = 18;       // byte: the native search slot
inline constexpr uint16_t TAG = 19;        // byte: the low byte of the slot's tag
inline constexpr uint16_t SIGNATURE = 20;  // byte: MAGIC while the state is the kernel's
inline constexpr uint8_t MAGIC = 'Z';

// What a program reads.
inline constexpr uint16_t ATTRIBUTE = 21;  // byte
inline constexpr uint16_t TIME = 22;       // word, DOS time
inline constexpr uint16_t DATE = 24;       // word, DOS date
inline constexpr uint16_t FILE_SIZE = 26;  // dword
inline constexpr uint16_t NAME = 30;       // 13 bytes: NAME.EXT, 0-terminated
inline constexpr uint16_t NAME_SIZE = 13;

inline constexpr uint16_t SIZE = 43;

// This kernel's own variant of find first: with this bit in the high byte of CX (which DOS
// leaves unused), the search reports names and the attributes a directory listing gives
// (directory, hidden, archive) without looking at each file: no read-only bit, and time,
// date and size 0. A listing of names alone costs no host call per entry so.
inline constexpr uint16_t NAMES_ONLY = 0x8000;

}  // namespace zorvane::find_record
