// The MCB chain and the DOS 5 allocation strategies, all over guest memory.
#include "platform/dos/memory_arena.hpp"

#include <algorithm>
#include <vector>

#include "platform/dos/layout/mcb.hpp"

namespace zorvane {

namespace {

// Bounds every chain walk that counts steps. Each step moves at least one paragraph up or absorbs
// an MCB, so an intact chain of 16-bit segments ends well inside it.
constexpr int MAX_CHAIN_STEPS = 0x10000;

uint32_t mcb_linear(uint16_t segment) { return uint32_t(segment) << 4; }

}  // namespace

// Keeps a reference, so the guest memory must outlive the arena. Nothing is written here; the
// chain exists only after initialise().
MemoryArena::MemoryArena(GuestMemory& memory, ArenaLayout layout) : memory_(memory), layout_(layout) {}

// Also zeroes bytes 5 to 15, which hold the owner's name, so set_name() has to come after this
// call.
void MemoryArena::write_mcb(uint16_t segment, uint8_t type, uint16_t owner, uint16_t size) {
    uint32_t p = mcb_linear(segment);
    memory_.write8(p + mcb::TYPE, type);
    memory_.write16(p + mcb::OWNER, owner);
    memory_.write16(p + mcb::SIZE, size);
    for (uint32_t i = mcb::SIZE + 2; i < 16; ++i) memory_.write8(p + i, 0);
}

void MemoryArena::initialise() {
    if (!layout_.upper_memory) {
        // The MCB itself takes one paragraph: with the first MCB at 1000h and the end at A000h the
        // block has 8FFFh paragraphs.
        write_mcb(layout_.first_mcb, mcb::TYPE_LAST, mcb::OWNER_FREE,
                  uint16_t(layout_.conventional_end - layout_.first_mcb - 1));
        return;
    }
    write_mcb(layout_.first_mcb, mcb::TYPE_MIDDLE, mcb::OWNER_FREE,
              uint16_t(gap_mcb() - layout_.first_mcb - 1));
    // The gap's size already leads to the first upper MCB although its type ends the chain.
    // Linking therefore only has to change the type byte.
    write_mcb(gap_mcb(), mcb::TYPE_LAST, mcb::OWNER_DOS, uint16_t(layout_.umb_first_mcb - gap_mcb() - 1));
    set_name(uint16_t(gap_mcb() + 1), "SC");
    write_mcb(layout_.umb_first_mcb, mcb::TYPE_LAST, mcb::OWNER_FREE,
              uint16_t(layout_.umb_end - layout_.umb_first_mcb - 1));
}

// Returns a snapshot: after a write to the MCB the caller must read it again. The type byte alone
// decides whether there is a result.
std::optional<McbView> MemoryArena::mcb(uint16_t segment) const {
    uint32_t p = mcb_linear(segment);
    uint8_t type = memory_.read8(p);
    if (type != mcb::TYPE_MIDDLE && type != mcb::TYPE_LAST) return std::nullopt;
    return McbView{segment, type, memory_.read16(p + mcb::OWNER), memory_.read16(p + mcb::SIZE)};
}

bool MemoryArena::in_upper(uint16_t mcb_segment) const {
    return layout_.upper_memory && mcb_segment >= layout_.umb_first_mcb;
}

bool MemoryArena::upper_memory_linked() const {
    // The link state has no variable of its own. It is the type of the gap's MCB in guest memory,
    // so a change made there by a program counts too.
    return layout_.upper_memory && memory_.read8(mcb_linear(gap_mcb())) == mcb::TYPE_MIDDLE;
}

DosError MemoryArena::link_upper_memory(bool linked) {
    if (!layout_.upper_memory) return DosError::InvalidFunction;
    if (!mcb(gap_mcb()) || !chain_valid()) return DosError::ArenaTrashed;
    memory_.write8(mcb_linear(gap_mcb()), linked ? mcb::TYPE_MIDDLE : mcb::TYPE_LAST);
    return DosError::None;
}

bool MemoryArena::chain_valid() const {
    uint16_t seg = layout_.first_mcb;
    for (int steps = 0; steps < MAX_CHAIN_STEPS; ++steps) {
        auto m = mcb(seg);
        if (!m) return false;
        // Computed in 32 bits so that a damaged size shows: FFFFh at segment 1000h gives 11000h
        // and is rejected, where 16 bits would wrap back to 1000h.
        uint32_t next = uint32_t(seg) + m->size + 1;
        if (m->type == mcb::TYPE_LAST) {
            // An unlinked upper area is a chain of its own.
            if (layout_.upper_memory && seg == gap_mcb()) {
                seg = layout_.umb_first_mcb;
                // Even while unlinked, the gap must lead exactly to the upper chain, because a
                // later link makes walks follow its size.
                if (next != seg) return false;
                continue;
            }
            return next <= (in_upper(seg) ? layout_.umb_end : layout_.conventional_end);
        }
        if (next >= 0x10000) return false;
        seg = uint16_t(next);
    }
    return false;
}

// Joins each free block with the free blocks right behind it, from `from` up to the MCB at
// `end` (exclusive), or to the end of that part of the chain.
void MemoryArena::merge_free(uint16_t from, uint16_t end) {
    uint16_t seg = from;
    for (int steps = 0; steps < MAX_CHAIN_STEPS; ++steps) {
        auto m = mcb(seg);
        if (!m) return;
        if (m->type == mcb::TYPE_LAST) return;
        uint32_t next_seg = uint32_t(seg) + m->size + 1;
        // Stopping in front of `end` keeps the MCB there from being absorbed, even if it is free.
        if (next_seg >= end || next_seg >= 0x10000) return;
        if (m->owner == mcb::OWNER_FREE) {
            auto n = mcb(uint16_t(next_seg));
            if (!n) return;
            if (n->owner == mcb::OWNER_FREE) {
                // The joined block inherits the neighbour's type, so the end mark survives when
                // the last block is absorbed. The neighbour's MCB becomes usable space: 10h and
                // 20h paragraphs make 31h. Staying on the same MCB afterwards lets a longer run
                // collapse into one block.
                memory_.write8(mcb_linear(seg), n->type);
                memory_.write16(mcb_linear(seg) + mcb::SIZE, uint16_t(m->size + n->size + 1));
                continue;
            }
        }
        seg = uint16_t(next_seg);
    }
}

std::optional<uint16_t> MemoryArena::pick(uint16_t paragraphs, uint16_t fit, bool upper, uint16_t* largest) {
    uint16_t start = upper ? layout_.umb_first_mcb : layout_.first_mcb;
    // A linked chain continues from conventional into upper memory; a low search over it
    // sees both, as a walk of the chain does.
    bool whole_chain = !upper && upper_memory_linked();
    // FFFFh leaves it to the last MCB's type to end the walk. An unlinked low search stops at the
    // gap instead.
    uint16_t stop = upper || whole_chain || !layout_.upper_memory ? 0xFFFF : gap_mcb();
    // free() only clears the owner, so neighbouring free blocks are joined here, before sizes are
    // compared.
    merge_free(start, stop);
    if (whole_chain) merge_free(layout_.umb_first_mcb, 0xFFFF);

    std::optional<uint16_t> chosen;
    uint16_t chosen_size = 0;
    uint16_t seg = start;
    for (int steps = 0; steps < MAX_CHAIN_STEPS; ++steps) {
        if (seg >= stop) break;
        auto m = mcb(seg);
        if (!m) return std::nullopt;
        if (m->owner == mcb::OWNER_FREE) {
            *largest = std::max(*largest, m->size);
            if (m->size >= paragraphs) {
                // For 10h paragraphs and free blocks of 40h, 18h, 18h and 30h in chain order,
                // first fit takes the 40h, best fit the lower 18h (equal sizes do not replace it)
                // and last fit the 30h.
                bool better = !chosen || fit == STRATEGY_LAST_FIT ||
                              (fit == STRATEGY_BEST_FIT && m->size < chosen_size);
                if (better) {
                    chosen = seg;
                    chosen_size = m->size;
                }
                // Leaving early means `largest` may not cover the whole chain; allocate() resets
                // it to 0 on success.
                if (fit == STRATEGY_FIRST_FIT) break;
            }
        }
        if (m->type == mcb::TYPE_LAST) break;
        uint32_t next = uint32_t(seg) + m->size + 1;
        if (next >= 0x10000) break;
        seg = uint16_t(next);
    }
    return chosen;
}

std::vector<uint16_t> MemoryArena::hold_free_below(uint16_t limit, uint16_t owner) {
    std::vector<uint16_t> held;
    if (!chain_valid()) return held;
    for (uint16_t seg = layout_.first_mcb;;) {
        auto m = mcb(seg);
        if (!m || in_upper(seg) || uint16_t(seg + 1) >= limit) break;
        if (m->owner == mcb::OWNER_FREE && m->size != 0) {
            // Paragraphs from the block's start up to the limit: with the MCB at 1000h and the
            // limit at 1800h that is 7FFh, and the split puts the remainder's MCB exactly at
            // 1800h.
            uint16_t below = uint16_t(limit - seg - 1);
            held.push_back(take(seg, std::min(m->size, below), owner, false));
            // take() may have shortened the block, so the step to the next MCB needs the new size.
            m = mcb(seg);
        }
        if (m->type == mcb::TYPE_LAST) break;
        seg = uint16_t(seg + m->size + 1);
    }
    return held;
}

// Gives `paragraphs` of the free block at `mcb_segment` to `owner`, splitting off the rest:
// behind the allocation normally, in front of it for last fit.
uint16_t MemoryArena::take(uint16_t mcb_segment, uint16_t paragraphs, uint16_t owner, bool from_top) {
    // The caller must pass an existing MCB whose block has at least `paragraphs`; neither is
    // checked here.
    auto m = *mcb(mcb_segment);
    if (m.size == paragraphs) {
        memory_.write16(mcb_linear(mcb_segment) + mcb::OWNER, owner);
        return uint16_t(mcb_segment + 1);
    }
    // The split costs one paragraph for the second MCB: 40h out of 100h leaves BFh. A block just
    // one paragraph too large leaves a free block of size 0.
    uint16_t rest = uint16_t(m.size - paragraphs - 1);
    if (from_top) {
        uint16_t block_mcb = uint16_t(mcb_segment + 1 + rest);
        write_mcb(mcb_segment, mcb::TYPE_MIDDLE, mcb::OWNER_FREE, rest);
        // The upper part takes over the old type, since it now stands where the chain went on or
        // ended. With the MCB at 2000h and the sizes above, this one lies at 20C0h and still leads
        // to 2101h.
        write_mcb(block_mcb, m.type, owner, paragraphs);
        return uint16_t(block_mcb + 1);
    }
    write_mcb(mcb_segment, mcb::TYPE_MIDDLE, owner, paragraphs);
    write_mcb(uint16_t(mcb_segment + 1 + paragraphs), m.type, mcb::OWNER_FREE, rest);
    return uint16_t(mcb_segment + 1);
}

MemoryArena::Allocation MemoryArena::allocate(uint16_t paragraphs, uint16_t owner, uint16_t strategy) {
    Allocation result;
    if (!chain_valid()) {
        result.error = DosError::ArenaTrashed;
        return result;
    }
    uint16_t fit = strategy & 0x03;
    // The fit value 3 is treated as last fit.
    if (fit > STRATEGY_LAST_FIT) fit = STRATEGY_LAST_FIT;
    bool linked = upper_memory_linked();
    std::vector<bool> tiers;  // true = the upper area alone
    // The high-memory bits count only while upper memory is linked; otherwise the search is a
    // plain low one. With both bits set, high only wins.
    if (linked && (strategy & STRATEGY_HIGH_ONLY)) {
        tiers = {true};
    } else if (linked && (strategy & STRATEGY_HIGH_FIRST)) {
        // The second pass walks the whole linked chain from the first MCB, not conventional memory
        // alone.
        tiers = {true, false};
    } else {
        tiers = {false};
    }
    for (bool upper : tiers) {
        uint16_t largest = 0;
        auto chosen = pick(paragraphs, fit, upper, &largest);
        result.largest = std::max(result.largest, largest);
        if (chosen) {
            auto m = *mcb(*chosen);
            bool split = m.size > paragraphs;
            result.segment = take(*chosen, paragraphs, owner, fit == STRATEGY_LAST_FIT && split);
            result.largest = 0;
            return result;
        }
    }
    result.error = DosError::InsufficientMemory;
    return result;
}

DosError MemoryArena::free(uint16_t block_segment) {
    auto m = mcb(uint16_t(block_segment - 1));
    // Segment 0 has no paragraph in front of it; the subtraction would wrap to FFFFh.
    if (block_segment == 0 || !m) return DosError::InvalidBlock;
    // A block whose size (or any block's) no longer leads to the next MCB is not freed.
    if (!chain_valid()) return DosError::ArenaTrashed;
    memory_.write16(mcb_linear(uint16_t(block_segment - 1)) + mcb::OWNER, mcb::OWNER_FREE);
    return DosError::None;
}

MemoryArena::Allocation MemoryArena::resize(uint16_t block_segment, uint16_t paragraphs) {
    Allocation result;
    uint16_t mcb_seg = uint16_t(block_segment - 1);
    auto m = block_segment == 0 ? std::nullopt : mcb(mcb_seg);
    if (!m) {
        result.error = DosError::InvalidBlock;
        return result;
    }
    if (!chain_valid()) {
        result.error = DosError::ArenaTrashed;
        return result;
    }
    // The most the block can hold: itself and the free blocks right behind it. The gap block
    // and the end of an area bound it.
    uint16_t available = m->size;
    uint8_t last_type = m->type;
    uint32_t next = uint32_t(mcb_seg) + m->size + 1;
    while (last_type == mcb::TYPE_MIDDLE && next < 0x10000 && uint16_t(next) != gap_mcb()) {
        auto n = mcb(uint16_t(next));
        if (!n || n->owner != mcb::OWNER_FREE) break;
        // Each absorbed block also yields its MCB: 20h followed by free blocks of 10h and 8h can
        // grow to 3Ah. The sum is capped at FFFFh.
        available = uint16_t(std::min<uint32_t>(0xFFFF, uint32_t(available) + n->size + 1));
        last_type = n->type;
        next += n->size + 1;
    }
    // Nothing has been written yet, so a refused request leaves the chain as it was.
    if (paragraphs > available) {
        result.error = DosError::InsufficientMemory;
        result.largest = available;
        return result;
    }
    uint32_t end = uint32_t(mcb_seg) + available + 1;  // first segment behind the merged run
    if (paragraphs == available) {
        memory_.write8(mcb_linear(mcb_seg), last_type);
        memory_.write16(mcb_linear(mcb_seg) + mcb::SIZE, available);
    } else {
        memory_.write8(mcb_linear(mcb_seg), mcb::TYPE_MIDDLE);
        memory_.write16(mcb_linear(mcb_seg) + mcb::SIZE, paragraphs);
        uint16_t rest_seg = uint16_t(mcb_seg + paragraphs + 1);
        // Serves shrinking and growing alike, as the remainder takes in all free blocks behind.
        // With the MCB at 2000h, 3Ah available and 20h wanted, the new MCB lies at 2021h with 19h
        // paragraphs.
        write_mcb(rest_seg, last_type, mcb::OWNER_FREE, uint16_t(end - rest_seg - 1));
    }
    // The block is resized in place and never moves, so its segment stays valid.
    result.segment = block_segment;
    return result;
}

void MemoryArena::free_owned_by(uint16_t owner) {
    uint16_t seg = layout_.first_mcb;
    for (int steps = 0; steps < MAX_CHAIN_STEPS; ++steps) {
        auto m = mcb(seg);
        if (!m) return;
        if (m->owner == owner) memory_.write16(mcb_linear(seg) + mcb::OWNER, mcb::OWNER_FREE);
        uint32_t next = uint32_t(seg) + m->size + 1;
        if (m->type == mcb::TYPE_LAST) {
            // Crosses the gap even when upper memory is unlinked, so the owner's upper blocks are
            // freed as well.
            if (layout_.upper_memory && seg == gap_mcb()) {
                seg = layout_.umb_first_mcb;
                continue;
            }
            return;
        }
        if (next >= 0x10000) return;
        seg = uint16_t(next);
    }
}

void MemoryArena::set_owner(uint16_t block_segment, uint16_t owner) {
    if (mcb(uint16_t(block_segment - 1)))
        memory_.write16(mcb_linear(uint16_t(block_segment - 1)) + mcb::OWNER, owner);
}

void MemoryArena::set_name(uint16_t block_segment, std::string_view name) {
    uint32_t p = mcb_linear(uint16_t(block_segment - 1)) + 8;
    // Longer names are cut at 8 characters, and a name of exactly 8 has no terminating zero.
    for (size_t i = 0; i < 8; ++i) memory_.write8(p + uint32_t(i), i < name.size() ? uint8_t(name[i]) : 0);
}

}  // namespace zorvane
