// The MCB chain: strategies, upper memory, resizing and a damaged chain.
#include <gtest/gtest.h>

#include "platform/dos/memory_arena.hpp"
#include "platform/machine/layout.hpp"

namespace zorvane {
namespace {

// The flag decides if the arena is given an upper memory area; the other bounds stay the same, so
// the tests with and without upper memory run on the same conventional layout.
ArenaLayout standard(bool umb) {
    return ArenaLayout{layout::FIRST_MCB_SEGMENT, layout::CONVENTIONAL_END_SEGMENT, umb,
                       layout::UMB_FIRST_MCB_SEGMENT, layout::UMB_END_SEGMENT};
}

// Member order matters: arena is constructed over memory, so memory must be declared first. SetUp
// writes the chain before each test body, and googletest builds a new fixture per test, so a chain
// damaged in one test does not reach the next.
struct Arena : ::testing::Test {
    GuestMemory memory;
    MemoryArena arena{memory, standard(true)};
    void SetUp() override { arena.initialise(); }
};

TEST_F(Arena, InitialChainLayout) {
    auto first = arena.mcb(layout::FIRST_MCB_SEGMENT);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->type, 'M');
    EXPECT_EQ(first->owner, mcb::OWNER_FREE);
    // A header takes one paragraph, so segment + size + 1 is where the next header lies. The first
    // free block therefore ends right below the system block at 9FFFh.
    EXPECT_EQ(first->segment + first->size + 1, 0x9FFF);
    auto gap = arena.mcb(0x9FFF);
    ASSERT_TRUE(gap);
    EXPECT_EQ(gap->type, 'Z');  // upper memory starts unlinked
    EXPECT_EQ(gap->owner, mcb::OWNER_DOS);
    // Segment times 16 is the linear address, and the name field starts at byte 8 of the header:
    // 9FFF0h + 8 = 9FFF8h.
    EXPECT_EQ(memory.read8(uint32_t(0x9FFF) * 16 + 8), 'S');
    EXPECT_EQ(memory.read8(uint32_t(0x9FFF) * 16 + 9), 'C');
    EXPECT_TRUE(arena.chain_valid());
}

TEST_F(Arena, HeldMemoryBelowALimitSendsAllocationsAbove) {
    // A used block and a hole below 1000h, then the rest of memory.
    auto low = arena.allocate(0x100, 0x50, STRATEGY_FIRST_FIT);
    // Without this used block the freed one would lie next to the rest of free memory, and there
    // would be one hole to hold instead of two.
    auto used = arena.allocate(0x10, 0x50, STRATEGY_FIRST_FIT);
    ASSERT_EQ(arena.free(low.segment), DosError::None);
    auto held = arena.hold_free_below(0x1000, mcb::OWNER_DOS);
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0], low.segment);
    // The used block has 10h paragraphs and the next header takes one more, so the following data
    // starts 11h further on.
    EXPECT_EQ(held[1], used.segment + 0x11);
    // The size is read from the header one paragraph below the data. The held block fills memory
    // exactly up to 1000h, where the next header lies, so the program's data starts at 1001h.
    EXPECT_EQ(arena.mcb(uint16_t(held[1] - 1))->size, 0x1000 - held[1]);
    auto program = arena.allocate(0x200, 0x60, STRATEGY_FIRST_FIT);
    ASSERT_EQ(program.error, DosError::None);
    EXPECT_EQ(program.segment, 0x1001);
    // Held blocks are ordinary allocations to the arena: whoever asked for them gives them back
    // with free.
    for (uint16_t h : held) EXPECT_EQ(arena.free(h), DosError::None);
    EXPECT_TRUE(arena.chain_valid());
    // The memory below is free again, for the program to use.
    auto again = arena.allocate(0x100, 0x60, STRATEGY_FIRST_FIT);
    EXPECT_EQ(again.segment, low.segment);
}

TEST_F(Arena, StrategiesPickDifferentBlocks) {
    // Holes of 0x100 and 0x80 paragraphs, kept apart by used blocks.
    auto a = arena.allocate(0x100, 0x50, STRATEGY_FIRST_FIT);
    // b and d stay allocated so that the two freed holes cannot merge with each other or with the
    // free memory above.
    auto b = arena.allocate(0x10, 0x50, STRATEGY_FIRST_FIT);
    auto c = arena.allocate(0x80, 0x50, STRATEGY_FIRST_FIT);
    auto d = arena.allocate(0x10, 0x50, STRATEGY_FIRST_FIT);
    ASSERT_EQ(d.error, DosError::None);
    ASSERT_EQ(arena.free(a.segment), DosError::None);
    ASSERT_EQ(arena.free(c.segment), DosError::None);
    EXPECT_EQ(arena.allocate(0x40, 0x60, STRATEGY_FIRST_FIT).segment, a.segment);
    // Taking 40h paragraphs and a header from a's hole leaves BFh, so c's hole of 80h is now the
    // tightest fit.
    EXPECT_EQ(arena.allocate(0x40, 0x60, STRATEGY_BEST_FIT).segment, c.segment);
    auto last = arena.allocate(0x40, 0x60, STRATEGY_LAST_FIT);
    EXPECT_EQ(last.segment + 0x40, 0x9FFF);  // the top of the last free conventional block
    EXPECT_TRUE(arena.chain_valid());
    (void)b;
}

TEST_F(Arena, FailureReportsLargest) {
    auto all = arena.allocate(0xFFFF, 0x50, STRATEGY_FIRST_FIT);
    EXPECT_EQ(all.error, DosError::InsufficientMemory);
    // One paragraph is taken off for the free block's own header.
    EXPECT_EQ(all.largest, 0x9FFF - layout::FIRST_MCB_SEGMENT - 1);
}

TEST_F(Arena, UpperMemoryOnlyWhenLinked) {
    auto high = arena.allocate(0x100, 0x50, STRATEGY_HIGH_ONLY);
    EXPECT_LT(high.segment, 0xA000);  // unlinked: the high bits are ignored
    ASSERT_EQ(arena.link_upper_memory(true), DosError::None);
    EXPECT_EQ(arena.mcb(0x9FFF)->type, 'M');
    auto up = arena.allocate(0x100, 0x50, STRATEGY_HIGH_ONLY);
    ASSERT_EQ(up.error, DosError::None);
    EXPECT_EQ(up.segment, layout::UMB_FIRST_MCB_SEGMENT + 1);
    // 3000h paragraphs do not fit in the upper area. The high-only strategy must then fail,
    // although conventional memory has the room that the high-first request gets next.
    auto too_big = arena.allocate(0x3000, 0x50, STRATEGY_HIGH_ONLY);
    EXPECT_EQ(too_big.error, DosError::InsufficientMemory);
    auto first_high = arena.allocate(0x3000, 0x50, STRATEGY_HIGH_FIRST);
    EXPECT_EQ(first_high.error, DosError::None);
    EXPECT_LT(first_high.segment, 0xA000);  // fell back to low memory
    EXPECT_TRUE(arena.chain_valid());
}

TEST_F(Arena, ResizeGrowsIntoFreeNeighbourAndShrinks) {
    auto a = arena.allocate(0x100, 0x50, STRATEGY_FIRST_FIT);
    auto b = arena.allocate(0x100, 0x50, STRATEGY_FIRST_FIT);
    ASSERT_EQ(arena.free(b.segment), DosError::None);
    // Growing from 100h to 180h needs the space freed by b, which lies directly behind a.
    EXPECT_EQ(arena.resize(a.segment, 0x180).error, DosError::None);
    EXPECT_EQ(arena.mcb(uint16_t(a.segment - 1))->size, 0x180);
    EXPECT_EQ(arena.resize(a.segment, 0x20).error, DosError::None);
    EXPECT_EQ(arena.mcb(uint16_t(a.segment - 1))->size, 0x20);
    auto huge = arena.resize(a.segment, 0xF000);
    EXPECT_EQ(huge.error, DosError::InsufficientMemory);
    // The largest possible size counts from the block's data to the header at 9FFFh, so it takes
    // in both the block itself and the free space behind it.
    EXPECT_EQ(huge.largest, 0x9FFF - a.segment);
    EXPECT_TRUE(arena.chain_valid());
}

TEST_F(Arena, DamagedChainAndBadBlocks) {
    EXPECT_EQ(arena.free(0x1234), DosError::InvalidBlock);
    // The type byte must be M or Z. With X in the first header even a one-paragraph request
    // reports a damaged chain, not a lack of memory.
    memory.write8(uint32_t(layout::FIRST_MCB_SEGMENT) * 16, 'X');
    EXPECT_FALSE(arena.chain_valid());
    EXPECT_EQ(arena.allocate(1, 0x50, STRATEGY_FIRST_FIT).error, DosError::ArenaTrashed);
}

// With no upper area there is nothing to link, so the request is refused and the first block stays
// the last of the chain (Z).
TEST(ArenaWithoutUpperMemory, LinkIsRefused) {
    GuestMemory memory;
    MemoryArena arena(memory, standard(false));
    arena.initialise();
    EXPECT_EQ(arena.link_upper_memory(true), DosError::InvalidFunction);
    EXPECT_EQ(arena.mcb(layout::FIRST_MCB_SEGMENT)->type, 'Z');
    EXPECT_TRUE(arena.chain_valid());
}

}  // namespace
}  // namespace zorvane
