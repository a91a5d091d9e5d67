// The header of a utility's start stub (utility_stub.asm), which the stub passes to the
// native entry in DS:SI: which utility the program is and where its image ends, so that
// the entry knows what to run and where the program's own memory starts to be free.
#pragma once

#include <cstdint>

namespace zorvane::utility_stub {

inline constexpr uint16_t MAGIC = 0x555A;  // "ZU"
inline constexpr uint16_t VERSION = 1;

// Offsets in the header.
inline constexpr uint16_t HEADER_MAGIC = 0x00;      // word
inline constexpr uint16_t HEADER_VERSION = 0x02;    // word
inline constexpr uint16_t HEADER_IMAGE_END = 0x04;  // word: offset after the stub and its stack
inline constexpr uint16_t HEADER_NAME = 0x06;       // the utility's name, ASCIIZ
inline constexpr uint16_t NAME_SIZE = 9;            // eight characters and the zero
inline constexpr uint16_t HEADER_SIZE = HEADER_NAME + NAME_SIZE;

}  // namespace zorvane::utility_stub
