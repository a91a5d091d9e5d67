// The DOS memory arena: the chain of memory control blocks in guest memory (laid out as
// layout/mcb.hpp says), allocation with the DOS 5 strategies, and the upper-memory area
// that can be linked into the chain.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/dos/dos_error.hpp"
#include "platform/dos/layout/mcb.hpp"
#include "platform/machine/guest_memory.hpp"

namespace zorvane {

// INT 21h 5801h strategy word.
inline constexpr uint16_t STRATEGY_FIRST_FIT = 0x00;
inline constexpr uint16_t STRATEGY_BEST_FIT = 0x01;
inline constexpr uint16_t STRATEGY_LAST_FIT = 0x02;
inline constexpr uint16_t STRATEGY_HIGH_ONLY = 0x40;
inline constexpr uint16_t STRATEGY_HIGH_FIRST = 0x80;

struct ArenaLayout {
    uint16_t first_mcb;         // segment of the first MCB
    uint16_t conventional_end;  // first segment behind conventional memory
    bool upper_memory;          // whether an upper-memory area exists
    uint16_t umb_first_mcb;     // its first MCB
    uint16_t umb_end;           // first segment behind it
};

struct McbView {
    uint16_t segment;  // of the MCB itself; the block is at segment + 1
    uint8_t type;
    uint16_t owner;
    uint16_t size;
};

class MemoryArena {
public:
    MemoryArena(GuestMemory& memory, ArenaLayout layout);

    // Writes the initial chain: one free conventional block, and with upper memory the "SC"
    // block over the gap and one free upper block. Upper memory starts unlinked.
    void initialise();

    struct Allocation {
        DosError error = DosError::None;
        uint16_t segment = 0;  // of the block (the MCB is the paragraph before it)
        uint16_t largest = 0;  // on InsufficientMemory: the largest block that would fit
    };

    Allocation allocate(uint16_t paragraphs, uint16_t owner, uint16_t strategy);
    DosError free(uint16_t block_segment);
    // On InsufficientMemory, `largest` is the most the block could grow to.
    Allocation resize(uint16_t block_segment, uint16_t paragraphs);

    // Gives `owner` every free block of conventional memory, or the part of one, that lies
    // below the segment `limit`, so that a block allocated while they are held lies above
    // it; returns their segments, for freeing.
    std::vector<uint16_t> hold_free_below(uint16_t limit, uint16_t owner);

    // Frees every block the owner holds (a program's end).
    void free_owned_by(uint16_t owner);
    void set_owner(uint16_t block_segment, uint16_t owner);
    void set_name(uint16_t block_segment, std::string_view name);

    bool upper_memory_present() const { return layout_.upper_memory; }
    bool upper_memory_linked() const;
    DosError link_upper_memory(bool linked);

    // Walks the chain from the first MCB; false when it is damaged.
    bool chain_valid() const;
    std::optional<McbView> mcb(uint16_t segment) const;
    uint16_t first_mcb() const { return layout_.first_mcb; }
    uint16_t umb_first_mcb() const { return layout_.upper_memory ? layout_.umb_first_mcb : 0xFFFF; }

private:
    // The MCB at 9FFFh that covers the gap to upper memory.
    uint16_t gap_mcb() const { return uint16_t(layout_.conventional_end - 1); }
    bool in_upper(uint16_t mcb_segment) const;
    void write_mcb(uint16_t segment, uint8_t type, uint16_t owner, uint16_t size);
    void merge_free(uint16_t from, uint16_t end);
    std::optional<uint16_t> pick(uint16_t paragraphs, uint16_t fit, bool upper, uint16_t* largest);
    uint16_t take(uint16_t mcb_segment, uint16_t paragraphs, uint16_t owner, bool from_top);

    GuestMemory& memory_;
    ArenaLayout layout_;
};

}  // namespace zorvane
