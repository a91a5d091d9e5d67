// The extended memory blocks of the XMS driver: a bounded handle table over a pool of the
// guest's extended memory. A block's bytes are guest bytes at the physical address its lock
// returns, so protected-mode code reaches them there. Moves check every range before a
// byte is copied.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/machine/guest_memory.hpp"
#include "platform/xms/xms_move_block.hpp"

namespace zorvane {

// XMS 3.0 error codes, as the driver returns them in BL. (Overlapping moves are always
// carried out correctly, so the driver never answers A8h "invalid overlap".)
enum class XmsError : uint8_t {
    None = 0x00,
    NotImplemented = 0x80,
    HmaMissing = 0x90,
    A20StillEnabled = 0x94,
    OutOfMemory = 0xA0,
    OutOfHandles = 0xA1,
    InvalidHandle = 0xA2,
    InvalidSourceHandle = 0xA3,
    InvalidSourceOffset = 0xA4,
    InvalidDestHandle = 0xA5,
    InvalidDestOffset = 0xA6,
    InvalidLength = 0xA7,
    BlockNotLocked = 0xAA,
    BlockLocked = 0xAB,
    LockOverflow = 0xAC,
};

// The XMS move structure (function 0Bh). A handle of 0 names conventional memory; its
// offset is then segment:offset with the offset in the low word.
struct XmsMove {
    uint32_t length = 0;
    uint16_t source_handle = 0;
    uint32_t source_offset = 0;
    uint16_t dest_handle = 0;
    uint32_t dest_offset = 0;
};
inline constexpr size_t XMS_MOVE_SIZE = xms_move_block::SIZE;

// Reads a move structure from its 16 little-endian bytes.
XmsMove parse_xms_move(std::span<const uint8_t, XMS_MOVE_SIZE> bytes);

// The lowest physical address of the XMS pool: extended memory above the high memory area.
inline constexpr uint32_t XMS_EXTENDED_BASE = GuestMemory::REAL_MODE_END;

class XmsBlocks {
public:
    static constexpr size_t MAX_HANDLES = 64;
    static constexpr uint8_t MAX_LOCKS = 255;

    // The pool: total_kib KiB of physical memory from `base`, which must lie in memory.
    XmsBlocks(GuestMemory& memory, uint32_t base, uint32_t total_kib);

    struct Allocation {
        XmsError error;
        uint16_t handle;  // 0 on failure
    };
    Allocation allocate(uint32_t kib);
    XmsError free(uint16_t handle);
    // Grows or shrinks a block, keeping its contents (as far as they fit); a locked block
    // cannot change size.
    XmsError reallocate(uint16_t handle, uint32_t kib);
    // The block's physical address in *address; the lock count goes up.
    XmsError lock(uint16_t handle, uint32_t* address);
    XmsError unlock(uint16_t handle);

    struct HandleInfo {
        XmsError error;
        uint8_t lock_count;
        uint8_t free_handles;
        uint32_t size_kib;
    };
    HandleInfo info(uint16_t handle) const;

    // What the handle's slot holds (handles 1 to MAX_HANDLES).
    struct Slot {
        bool used;
        uint8_t locks;
        uint32_t base_kib;
        uint32_t size_kib;
    };
    Slot slot(uint16_t handle) const;

    uint32_t largest_free_kib() const;
    uint32_t total_free_kib() const;
    uint32_t total_kib() const { return total_kib_; }
    uint32_t base() const { return base_; }

    // Copies between blocks and real-mode memory (handle 0, as A20 on reaches it). Nothing
    // is copied unless the whole move is valid; overlapping ranges copy as if through a
    // buffer.
    XmsError move(const XmsMove& move);

    // A copy of a block's bytes (empty for an unknown handle), for inspection.
    std::vector<uint8_t> contents(uint16_t handle) const;

private:
    struct Block {
        bool used = false;
        uint32_t base_kib = 0;  // KiB from the pool's base
        uint32_t size_kib = 0;
        uint8_t locks = 0;
    };
    uint32_t physical(const Block& b) const { return base_ + b.base_kib * 1024; }
    Block* find(uint16_t handle);
    const Block* find(uint16_t handle) const;
    // The lowest base of a free gap of at least kib, ignoring `except`; false if none.
    bool find_gap(uint32_t kib, const Block* except, uint32_t* base) const;

    GuestMemory& memory_;
    uint32_t base_;
    uint32_t total_kib_;
    std::vector<Block> blocks_;
};

}  // namespace zorvane
