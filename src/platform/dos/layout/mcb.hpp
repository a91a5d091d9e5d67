// The memory control block: the paragraph in front of every DOS memory block.
#pragma once

#include <cstdint>

#include "platform/machine/guest_memory.hpp"

namespace zorvane::mcb {

inline constexpr uint16_t TYPE = 0;   // byte: TYPE_MIDDLE, or TYPE_LAST for the last block
inline constexpr uint16_t OWNER = 1;  // word: the owner's PSP segment, OWNER_FREE, OWNER_DOS
inline constexpr uint16_t SIZE = 3;   // word: paragraphs of the block, the MCB not counted
inline constexpr uint16_t NAME = 8;   // 8 bytes: the owner's program name, 0-padded
inline constexpr uint16_t NAME_LENGTH = 8;

inline constexpr uint8_t TYPE_MIDDLE = 'M';
inline constexpr uint8_t TYPE_LAST = 'Z';
inline constexpr uint16_t OWNER_FREE = 0x0000;
inline constexpr uint16_t OWNER_DOS = 0x0008;

// A field of the MCB of the block at block_segment.
constexpr GuestAddress of_block(uint16_t block_segment, uint16_t field) {
    return {uint16_t(block_segment - 1), field};
}

}  // namespace zorvane::mcb
