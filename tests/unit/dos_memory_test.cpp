// The shell's DOS memory services: allocation modes, strategy and link restoring, owner
// names, and the fatal chain and heap checks.
#include "shell/dos/int21.hpp"
#include "shell/dos/memory_services.hpp"

#include <gtest/gtest.h>

#include "platform/dos/layout/mcb.hpp"

#include "test_machine.hpp"

namespace zorvane::shell {
namespace {

using test::Machine;
using test::MachineOptions;

// The block is named by its data segment; its control block lies one paragraph below. An owner of
// 0 marks a free block.
uint16_t mcb_owner(Shell& sh, uint16_t block) { return sh.memory().read16(mcb::of_block(block, mcb::OWNER)); }
// Reads all eight bytes, including those behind a terminating zero, so comparing two names
// compares the whole field.
std::string mcb_name(Shell& sh, uint16_t block) {
    std::string n;
    for (uint16_t i = 0; i < 8; ++i)
        n += char(sh.memory().read8(mcb::of_block(block, uint16_t(mcb::NAME + i))));
    return n;
}

TEST(DosMemory, ModesPlaceBlocksAndRestoreSettings) {
    Machine pc;
    pc.run([&](Shell& sh) {
        // The program's own block carries the name "T"; the shell's blocks get the same.
        uint16_t first = dos_alloc_block(sh, 0x10, ALLOC_FIRST_FIT);
        uint16_t last = dos_alloc_block(sh, 0x10, ALLOC_LAST_FIT);
        ASSERT_NE(first, 0);
        ASSERT_NE(last, 0);
        EXPECT_LT(first, last);
        // The last block starts at 0x9FEF, and its 0x10 paragraphs end at 0x9FFF.
        EXPECT_EQ(last + 0x10, 0x9FFF);                        // top of conventional memory
        // The fallback is a value the check rejects, so a failing DOS call fails the test as well.
        // The link checks below choose theirs the same way.
        EXPECT_EQ(dos::get_strategy(sh).value_or(0xFFFF), 0);  // first fit, as before the calls
        EXPECT_EQ(mcb_owner(sh, first), sh.psp);
        EXPECT_EQ(mcb_name(sh, first), mcb_name(sh, sh.psp));
        EXPECT_EQ(mcb_name(sh, first).substr(0, 1), "T");

        // Upper memory first: the block lands in upper memory, and the link is undone.
        uint16_t high = dos_alloc_block(sh, 0x10, ALLOC_UPPER_FIRST | ALLOC_LAST_FIT);
        EXPECT_GE(high, 0xD000);
        EXPECT_EQ(dos::get_umb_link(sh).value_or(true), false);
        // Linked by the user: stays linked.
        EXPECT_TRUE(dos::set_umb_link(sh, true));
        uint16_t high2 = dos_alloc_block(sh, 0x10, ALLOC_UPPER_ONLY);
        EXPECT_GE(high2, 0xD000);
        EXPECT_EQ(dos::get_umb_link(sh).value_or(false), true);
        // With the link off again, the last fit below is looked for in conventional memory only.
        EXPECT_TRUE(dos::set_umb_link(sh, false));

        // Keep-strategy mode neither reads nor changes it: a last-fit setting takes effect.
        EXPECT_TRUE(dos::set_strategy(sh, ALLOC_LAST_FIT));
        uint16_t kept = dos_alloc_block(sh, 0x10, ALLOC_KEEP_STRATEGY);
        // The segment last - 1 holds the control block of the earlier block, so the new one ends
        // exactly there: 0x9FDE + 0x10 = 0x9FEE.
        EXPECT_EQ(kept + 0x10, last - 1);
        EXPECT_EQ(dos::get_strategy(sh).value_or(0xFFFF), ALLOC_LAST_FIT);
        EXPECT_TRUE(dos::set_strategy(sh, ALLOC_FIRST_FIT));

        EXPECT_EQ(dos_alloc_block(sh, 0, ALLOC_FIRST_FIT), 0);
        uint16_t largest = dos_alloc_block(sh, 0, ALLOC_QUERY_LARGEST);
        // A query ignores the paragraph count and allocates nothing, so asking again gives the
        // same size.
        EXPECT_EQ(dos_alloc_block(sh, 5, ALLOC_QUERY_LARGEST), largest);
        EXPECT_GT(largest, 0x1000);
        // One paragraph more than the largest free block cannot be had, and 0 reports that.
        EXPECT_EQ(dos_alloc_block(sh, uint16_t(largest + 1), ALLOC_FIRST_FIT), 0);

        // Resizing returns 0 for success and 1 for failure, the opposite sense to allocating,
        // where 0 is the failure. Segment 0 is refused.
        EXPECT_EQ(dos_resize_block(sh, 0, 5), 1);
        EXPECT_EQ(dos_resize_block(sh, first, 0x08), 0);
        EXPECT_EQ(dos_resize_block(sh, first, 0xF000), 1);
        dos_free_block(sh, first);
        EXPECT_EQ(mcb_owner(sh, first), 0);
        // Both checks come back only while the structures are sound; damage would end the shell
        // and set the fatal status tested below.
        check_memory_chain(sh);
        check_heap(sh);
    });
    EXPECT_FALSE(pc.fatal_status);
}

TEST(DosMemory, WithoutUpperMemoryGoesConventional) {
    Machine pc(MachineOptions{.upper_memory = false});
    pc.run([&](Shell& sh) {
        // The upper-first mode falls back to conventional memory, below 0xA000, and must put the
        // strategy back on this path too.
        uint16_t seg = dos_alloc_block(sh, 0x10, ALLOC_UPPER_FIRST | ALLOC_LAST_FIT);
        ASSERT_NE(seg, 0);
        EXPECT_LT(seg, 0xA000);
        EXPECT_EQ(dos::get_strategy(sh).value_or(0xFFFF), 0);
    });
}

TEST(DosMemory, DamagedChainEndsTheShell) {
    Machine pc;
    // The key that answers the prompt to press any key. It has to be waiting before the shell
    // runs.
    pc.console().input = "x";
    int code = pc.run([&](Shell& sh) {
        uint16_t seg = dos_alloc_block(sh, 0x10, ALLOC_FIRST_FIT);
        // A control block's type is 'M', or 'Z' for the last one in the chain, so 'Q' breaks the
        // walk.
        sh.memory().write8(mcb::of_block(seg, mcb::TYPE), 'Q');
        check_memory_chain(sh);
        // Reached only if the check returns, which it must not do on a damaged chain.
        ADD_FAILURE() << "check_memory_chain returned";
    });
    EXPECT_EQ(code, 124);
    EXPECT_EQ(pc.fatal_status, 124);
    EXPECT_NE(pc.console().output.find("Memory Chain corrupted!"), std::string::npos);
}

TEST(DosMemory, BlockRunningPastTheTopIsDamage) {
    Machine pc;
    pc.console().input = "x";
    int code = pc.run([&](Shell& sh) {
        uint16_t seg = dos_alloc_block(sh, 0x10, ALLOC_FIRST_FIT);
        // The type stays valid and only the size is wrong. The next control block would be at seg
        // - 1 + size + 1, which is 0x10000 here and wraps to 0 in 16 bits.
        sh.memory().write16(mcb::of_block(seg, mcb::SIZE), uint16_t(0xFFFF - (seg - 1)));
        // This form reports the damage as a value and lets the shell go on; check_memory_chain
        // ends it.
        EXPECT_FALSE(memory_chain_sound(sh));
        // A check within a check does not walk.
        sh.memory_checks.chain_check_nesting = 2;
        // At nesting 2 the call returns despite the damage and leaves the count as it was. At 1 it
        // walks the chain and ends the shell with 124.
        check_memory_chain(sh);
        EXPECT_EQ(sh.memory_checks.chain_check_nesting, 2);
        sh.memory_checks.chain_check_nesting = 1;
        check_memory_chain(sh);
    });
    EXPECT_EQ(code, 124);
}

TEST(DosMemory, DamagedGuardEndsTheShell) {
    struct Case {
        const char* what;
        int damage_offset;  // from the start of the guarded area; -1: after the end
    };
    const Case cases[] = {{"low guard", 3}, {"high guard", -1}};
    for (const Case& c : cases) {
        // Each case ends its shell, so each needs a machine of its own.
        Machine pc;
        pc.console().input = "x";
        int code = pc.run([&](Shell& sh) {
            EXPECT_TRUE(heap_sound(sh));
            GuestAddress a = sh.memory_checks.guarded_area;
            // The offset -1 picks the last byte but one of the guarded area, which belongs to the
            // high guard.
            uint16_t off = c.damage_offset >= 0 ? uint16_t(c.damage_offset)
                                                : uint16_t(sh.memory_checks.guarded_size - 2);
            sh.memory().write8(a.plus(off), 0);
            check_heap(sh);
        });
        EXPECT_EQ(code, 124) << c.what;
        const std::string& out = pc.console().output;
        // The message must appear twice, first with the prompt and then again. The second search
        // starts five characters in, so it cannot find the first match again.
        size_t notice = out.find("\r\nHeap corrupted\r\nPress any key to terminate application\r\n");
        EXPECT_NE(notice, std::string::npos) << c.what;
        EXPECT_NE(out.find("\r\nHeap corrupted\r\n", notice + 5), std::string::npos) << c.what;
    }
}

TEST(DosMemory, ScratchMovedOutOfItsBlockIsDamage) {
    Machine pc;
    pc.run([&](Shell& sh) {
        EXPECT_TRUE(heap_sound(sh));
        // A single byte too many is enough to be damage. The size is put back afterwards so that
        // the last check can fail only because of the freed block.
        sh.scratch_size = uint16_t(sh.scratch_size + 1);
        EXPECT_FALSE(heap_sound(sh));
        sh.scratch_size = uint16_t(sh.scratch_size - 1);
        // The block that holds the area freed: no longer the shell's.
        dos_free_block(sh, sh.memory_checks.guarded_area.segment);
        EXPECT_FALSE(heap_sound(sh));
    });
}

}  // namespace
}  // namespace zorvane::shell
