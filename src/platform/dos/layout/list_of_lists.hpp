// The list of lists (ES:BX of INT 21h 52h): offsets from the address DOS returns.
#pragma once

#include <cstdint>

#include "platform/machine/guest_memory.hpp"

namespace zorvane::list_of_lists {

inline constexpr uint16_t MAX_SECTOR = 0x10;     // word: 512
inline constexpr uint16_t BLOCK_DEVICES = 0x20;  // byte
inline constexpr uint16_t LAST_DRIVE = 0x21;     // byte
inline constexpr uint16_t NUL_DEVICE = 0x22;     // the 18-byte NUL device header
inline constexpr uint16_t FIRST_UMB_MCB = 0x66;  // word: the first upper-memory MCB, FFFFh if none

// The word in front of the list: the segment of the first MCB.
constexpr GuestAddress first_mcb_word(GuestAddress list) { return {list.segment, uint16_t(list.offset - 2)}; }

}  // namespace zorvane::list_of_lists
