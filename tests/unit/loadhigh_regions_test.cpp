// LOADHIGH's survey of the memory chain: conventional memory is region 0, up to the system
// block over the gap; each stretch of upper memory between system blocks is a region; an
// upper area announced by a "UMB" header block is taken as the header gives it.
#include <gtest/gtest.h>

#include "shell/commands/loadhigh.hpp"
#include "shell/dos/memory_services.hpp"
#include "test_machine.hpp"

namespace zorvane {
namespace {

using namespace shell;

TEST(LoadHighRegions, ConventionalMemoryThenTheUpperArea) {
    test::Machine pc;
    pc.run([&](Shell& sh) {
        RegionTable t = build_region_table(sh);
        EXPECT_EQ(t.status, 0);
        ASSERT_EQ(t.regions.size(), 2u);
        EXPECT_EQ(t.regions[0].start, 0x0050);
        EXPECT_EQ(t.regions[0].end, 0x9FFE);  // before the system block at 9FFFh
        EXPECT_EQ(t.regions[1].start, 0xD000);
        EXPECT_EQ(t.regions[1].end, 0xEFFF);  // the last block's last paragraph
        for (const MemoryRegion& r : t.regions) {
            EXPECT_TRUE(r.enabled);
            EXPECT_EQ(r.min_size, 0xFFFF);
        }
    });
}

TEST(LoadHighRegions, WithoutUpperMemoryOnlyRegionZero) {
    test::Machine pc(test::MachineOptions{.upper_memory = false});
    pc.run([&](Shell& sh) {
        RegionTable t = build_region_table(sh);
        EXPECT_EQ(t.status, 0);
        ASSERT_EQ(t.regions.size(), 1u);
        EXPECT_EQ(t.regions[0].start, 0x0050);
        EXPECT_EQ(t.regions[0].end, 0x9FFF);  // the last block's last paragraph
    });
}

TEST(LoadHighRegions, AUmbHeaderGivesTheAreaAndABrokenChainIsRefused) {
    test::Machine pc;
    pc.run([&](Shell& sh) {
        GuestMemory& m = sh.memory();
        // A provider's header in the paragraph before the upper area, the last of its
        // kind ("Z"), naming 1000h paragraphs from D000h.
        GuestAddress header{0xCFFF, 0};
        m.write8(header, 'Z');
        m.write16(header.plus(1), 0xD000);
        m.write16(header.plus(3), 0x1000);
        const char name[] = "UMB     ";
        for (uint16_t i = 0; i < 8; ++i) m.write8(header.plus(uint16_t(8 + i)), uint8_t(name[i]));
        RegionTable t = build_region_table(sh);
        EXPECT_EQ(t.status, 0);
        ASSERT_EQ(t.regions.size(), 2u);
        EXPECT_EQ(t.regions[1].start, 0xD000);
        EXPECT_EQ(t.regions[1].end, 0xDFFF);
        m.write8(header, 0);

        // A conventional block whose type byte is neither M nor Z: not the chain expected.
        uint16_t first = first_memory_block(sh);
        uint8_t type = m.read8(GuestAddress{first, 0});
        m.write8(GuestAddress{first, 0}, '?');
        EXPECT_EQ(build_region_table(sh).status, 7);
        m.write8(GuestAddress{first, 0}, type);
    });
}

}  // namespace
}  // namespace zorvane
