// The XMS block manager: allocation in the pool of extended memory, and checked moves.
#include "platform/xms/xms_blocks.hpp"

#include <algorithm>

namespace zorvane {

namespace {

// Hands out blocks from a pool of extended memory through a fixed handle table, and copies bytes
// between blocks and real-mode memory. Handles become table slots through find, and bases and
// sizes are kept in KiB from the pool's base until physical turns them into addresses. Used blocks
// never overlap: find_gap picks places for allocate and reallocate from the table itself, so there
// is no separate free list to keep in step. A move starts as 16 raw bytes decoded by
// parse_xms_move; move then checks both ends before it copies.
uint32_t le32(std::span<const uint8_t, XMS_MOVE_SIZE> b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t le16(std::span<const uint8_t, XMS_MOVE_SIZE> b, size_t at) {
    // The bytes 34h 12h give 1234h. Two bytes fit in the promoted int, while le32 must widen first
    // because a high byte shifted by 24 can overflow it.
    return uint16_t(b[at] | b[at + 1] << 8);
}

// One end of a move, resolved: a block, or real-mode memory when there is none.
struct MoveEnd {
    uint32_t block_physical = 0;
    // 64 bits wide, so the range sums in move are not done in 32 bits.
    uint64_t block_size = 0;
    bool in_block = false;
    uint64_t start = 0;  // physical address of the first byte
};

}  // namespace

// Decodes only; handles, offsets and the even length are checked later by move.
XmsMove parse_xms_move(std::span<const uint8_t, XMS_MOVE_SIZE> b) {
    XmsMove m;
    m.length = le32(b, xms_move_block::LENGTH);
    m.source_handle = le16(b, xms_move_block::SOURCE_HANDLE);
    m.source_offset = le32(b, xms_move_block::SOURCE_OFFSET);
    m.dest_handle = le16(b, xms_move_block::DESTINATION_HANDLE);
    m.dest_offset = le32(b, xms_move_block::DESTINATION_OFFSET);
    return m;
}

XmsBlocks::XmsBlocks(GuestMemory& memory, uint32_t base, uint32_t total_kib)
    : memory_(memory), base_(base), total_kib_(total_kib), blocks_(MAX_HANDLES) {}

XmsBlocks::Block* XmsBlocks::find(uint16_t handle) {
    // Handle 1 is slot 0, so 0 stays free to mean no block.
    if (handle == 0 || handle > blocks_.size() || !blocks_[handle - 1].used) return nullptr;
    return &blocks_[handle - 1];
}

const XmsBlocks::Block* XmsBlocks::find(uint16_t handle) const {
    return const_cast<XmsBlocks*>(this)->find(handle);
}

// First fit: walks the used blocks by rising base and tests the hole before each, then the tail of
// the pool. With 100 KiB and blocks at 0-10 and 30-50, a request for 20 gets base 10 and one for
// 30 gets base 50.
bool XmsBlocks::find_gap(uint32_t kib, const Block* except, uint32_t* base) const {
    std::vector<const Block*> used;
    // Empty blocks take no room and may share a base with another block, so they are left out.
    for (const auto& b : blocks_)
        if (b.used && &b != except && b.size_kib != 0) used.push_back(&b);
    std::sort(used.begin(), used.end(),
              [](const Block* a, const Block* b) { return a->base_kib < b->base_kib; });
    uint32_t at = 0;
    for (const Block* b : used) {
        if (b->base_kib - at >= kib) {
            *base = at;
            return true;
        }
        at = b->base_kib + b->size_kib;
    }
    if (total_kib_ - at < kib) return false;
    *base = at;
    return true;
}

// Unlike find, this reports a free slot too, with used false.
XmsBlocks::Slot XmsBlocks::slot(uint16_t handle) const {
    if (handle == 0 || handle > blocks_.size()) return {false, 0, 0, 0};
    const Block& b = blocks_[handle - 1];
    return {b.used, b.locks, b.base_kib, b.size_kib};
}

uint32_t XmsBlocks::largest_free_kib() const {
    std::vector<const Block*> used;
    for (const auto& b : blocks_)
        if (b.used && b.size_kib != 0) used.push_back(&b);
    std::sort(used.begin(), used.end(),
              [](const Block* a, const Block* b) { return a->base_kib < b->base_kib; });
    uint32_t at = 0, largest = 0;
    for (const Block* b : used) {
        largest = std::max(largest, b->base_kib - at);
        at = b->base_kib + b->size_kib;
    }
    // The space after the last block counts as a gap as well; with no blocks it is the whole pool.
    return std::max(largest, total_kib_ - at);
}

// The sum of all gaps, so with blocks at 0-10 and 30-50 of 100 KiB it is 70, though the largest
// single gap is 50.
uint32_t XmsBlocks::total_free_kib() const {
    uint32_t used = 0;
    for (const auto& b : blocks_)
        if (b.used) used += b.size_kib;
    return total_kib_ - used;
}

XmsBlocks::Allocation XmsBlocks::allocate(uint32_t kib) {
    auto slot = std::find_if(blocks_.begin(), blocks_.end(), [](const Block& b) { return !b.used; });
    if (slot == blocks_.end()) return {XmsError::OutOfHandles, 0};
    uint32_t base = 0;
    // The slot is filled in only after a gap is found, so a failure leaves the table unchanged. A
    // size of 0 succeeds and uses up a handle.
    if (!find_gap(kib, nullptr, &base)) return {XmsError::OutOfMemory, 0};
    slot->used = true;
    slot->base_kib = base;
    slot->size_kib = kib;
    slot->locks = 0;
    // A new block reads as zero, whatever an earlier one left there.
    memory_.clear_physical(physical(*slot), size_t(kib) * 1024);
    return {XmsError::None, uint16_t(slot - blocks_.begin() + 1)};
}

XmsError XmsBlocks::free(uint16_t handle) {
    Block* b = find(handle);
    if (b == nullptr) return XmsError::InvalidHandle;
    // A lock has given out the block's physical address, so the block must stay where it is until
    // the count is back to 0.
    if (b->locks != 0) return XmsError::BlockLocked;
    *b = Block{};
    return XmsError::None;
}

XmsError XmsBlocks::reallocate(uint16_t handle, uint32_t kib) {
    Block* b = find(handle);
    if (b == nullptr) return XmsError::InvalidHandle;
    if (b->locks != 0) return XmsError::BlockLocked;
    if (kib > b->size_kib) {
        // Grow in place when no block lies in the way, else move the block to a gap.
        bool in_place = uint64_t(b->base_kib) + kib <= total_kib_;
        for (const auto& other : blocks_) {
            if (!other.used || &other == b || other.size_kib == 0) continue;
            // A block at 10 growing to 20 KiB needs 10-30, so another at 25 forces a move. An
            // equal base counts too, since an empty block can share its base with a used one.
            if (other.base_kib >= b->base_kib && other.base_kib < b->base_kib + kib) in_place = false;
        }
        uint32_t base = b->base_kib;
        // The block's own place counts as free here, and on failure it keeps its base, size and
        // contents.
        if (!in_place && !find_gap(kib, b, &base)) return XmsError::OutOfMemory;
        uint32_t old_physical = physical(*b);
        b->base_kib = base;
        // The contents go with the block (the gap may overlap its old place), and the part
        // it grew by reads as zero.
        if (physical(*b) != old_physical)
            memory_.copy_within_physical(physical(*b), old_physical, size_t(b->size_kib) * 1024);
        memory_.clear_physical(physical(*b) + b->size_kib * 1024, size_t(kib - b->size_kib) * 1024);
    }
    // Set last, because the copy and the clearing above need the old size. Shrinking changes
    // nothing else; the bytes cut off are cleared when they are next allocated.
    b->size_kib = kib;
    return XmsError::None;
}

XmsError XmsBlocks::lock(uint16_t handle, uint32_t* address) {
    Block* b = find(handle);
    if (b == nullptr) return XmsError::InvalidHandle;
    // Checked before counting, as the 8-bit count would wrap to 0 and make a locked block look
    // free to move.
    if (b->locks == MAX_LOCKS) return XmsError::LockOverflow;
    ++b->locks;
    *address = physical(*b);
    return XmsError::None;
}

XmsError XmsBlocks::unlock(uint16_t handle) {
    Block* b = find(handle);
    if (b == nullptr) return XmsError::InvalidHandle;
    if (b->locks == 0) return XmsError::BlockNotLocked;
    --b->locks;
    return XmsError::None;
}

XmsBlocks::HandleInfo XmsBlocks::info(uint16_t handle) const {
    const Block* b = find(handle);
    if (b == nullptr) return {XmsError::InvalidHandle, 0, 0, 0};
    size_t free_handles =
        size_t(std::count_if(blocks_.begin(), blocks_.end(), [](const Block& x) { return !x.used; }));
    return {XmsError::None, b->locks, uint8_t(std::min<size_t>(free_handles, 255)), b->size_kib};
}

std::vector<uint8_t> XmsBlocks::contents(uint16_t handle) const {
    const Block* b = find(handle);
    if (b == nullptr) return {};
    std::vector<uint8_t> bytes(size_t(b->size_kib) * 1024);
    memory_.copy_from_physical(physical(*b), bytes);
    return bytes;
}

XmsError XmsBlocks::move(const XmsMove& m) {
    MoveEnd source, dest;
    auto resolve = [&](MoveEnd& end, uint16_t handle) {
        // Handle 0 leaves in_block false, which makes place read the offset as segment:offset.
        if (handle == 0) return true;
        Block* b = find(handle);
        if (b == nullptr) return false;
        end.in_block = true;
        end.block_physical = physical(*b);
        end.block_size = uint64_t(b->size_kib) * 1024;
        return true;
    };
    if (!resolve(source, m.source_handle)) return XmsError::InvalidSourceHandle;
    if (!resolve(dest, m.dest_handle)) return XmsError::InvalidDestHandle;
    if (m.length % 2 != 0) return XmsError::InvalidLength;

    // Each end must hold the whole length: 64-bit sums cannot wrap.
    auto place = [&](MoveEnd& end, uint32_t offset, XmsError bad_offset) -> XmsError {
        uint64_t at, limit;
        if (end.in_block) {
            at = offset;
            limit = end.block_size;
        } else {
            // 12340005h is 1234:0005, so 12340h + 5 = 12345h.
            at = (uint64_t(offset >> 16) << 4) + (offset & 0xFFFF);
            limit = GuestMemory::REAL_MODE_END;
        }
        // An offset right at the end passes, so a zero-length move there is valid; any longer one
        // fails the next test with InvalidLength.
        if (at > limit) return bad_offset;
        if (at + m.length > limit) return XmsError::InvalidLength;
        end.start = end.in_block ? end.block_physical + at : at;
        return XmsError::None;
    };
    if (XmsError e = place(source, m.source_offset, XmsError::InvalidSourceOffset); e != XmsError::None)
        return e;
    if (XmsError e = place(dest, m.dest_offset, XmsError::InvalidDestOffset); e != XmsError::None) return e;
    // Returns only after the checks, so an empty move still reports bad handles and offsets.
    if (m.length == 0) return XmsError::None;

    // The ranges were checked above, so the copy cannot refuse. It tells the code-change
    // listeners, as the bytes moved may be code.
    bool ok = memory_.copy_within_physical(uint32_t(dest.start), uint32_t(source.start), m.length);
    return ok ? XmsError::None : XmsError::InvalidLength;
}

}  // namespace zorvane
