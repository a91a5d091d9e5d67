// The 16-byte move block of XMS function 0Bh (move extended memory block) at DS:SI. A
// handle of 0 names conventional memory, whose offset is then a far pointer.
#pragma once

#include <cstdint>

namespace zorvane::xms_move_block {

inline constexpr uint16_t LENGTH = 0;               // dword: bytes, even
inline constexpr uint16_t SOURCE_HANDLE = 4;        // word
inline constexpr uint16_t SOURCE_OFFSET = 6;        // dword
inline constexpr uint16_t DESTINATION_HANDLE = 10;  // word
inline constexpr uint16_t DESTINATION_OFFSET = 12;  // dword
inline constexpr uint16_t SIZE = 16;

}  // namespace zorvane::xms_move_block
