// Guest memory: its size, the A20 gate's wrap in the view the CPU sees, the physical view
// the XMS driver moves through, and the code-change notices both give.
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/machine/guest_memory.hpp"

namespace zorvane {
namespace {

constexpr uint32_t MIB = GuestMemory::MIB;

TEST(GuestMemory, SizeIsWholeMegabytesInRange) {
    GuestMemory standard;
    EXPECT_EQ(standard.size(), 16 * MIB);
    GuestMemory small(2);
    EXPECT_EQ(small.size(), 2 * MIB);
    EXPECT_THROW(GuestMemory(1), std::invalid_argument);
    EXPECT_THROW(GuestMemory(GuestMemory::MAX_MIB + 1), std::invalid_argument);
    // The last byte is memory; the one behind it reads as an empty bus.
    small.write8(2 * MIB - 1, 0x42);
    EXPECT_EQ(small.read8(2 * MIB - 1), 0x42);
    EXPECT_EQ(small.read8(2 * MIB), 0xFF);
    EXPECT_FALSE(small.copy_within_physical(2 * MIB - 2, 0, 4));
}

// With A20 off every odd megabyte shows the even one below it, to the CPU and to native
// code alike; turning it on again brings back the bytes that were there.
TEST(GuestMemory, A20OffWrapsEveryOddMegabyte) {
    GuestMemory memory(8);
    EXPECT_EQ(memory.a20(), A20Gate::On);
    const std::array<uint32_t, 5> starts = {0, MIB, 2 * MIB, 6 * MIB, 7 * MIB};
    for (uint32_t s : starts) memory.write16(s + 0x1234, uint16_t(0xA000 + s / MIB));
    memory.set_a20(A20Gate::Off);
    EXPECT_EQ(memory.read16(MIB + 0x1234), 0xA000);      // megabyte 1 shows megabyte 0
    EXPECT_EQ(memory.read16(7 * MIB + 0x1234), 0xA006);  // megabyte 7 shows megabyte 6
    EXPECT_EQ(memory.read16(2 * MIB + 0x1234), 0xA002);  // even megabytes are themselves
    EXPECT_EQ(memory.engine_buffer()[MIB + 0x1234], 0x00);
    // A write through the wrap lands in the even megabyte.
    memory.write8(MIB + 0x10, 0x77);
    EXPECT_EQ(memory.read8(0x10), 0x77);
    // The physical view does not wrap.
    std::array<uint8_t, 2> bytes{};
    ASSERT_TRUE(memory.copy_from_physical(MIB + 0x1234, bytes));
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 0xA001);
    memory.set_a20(A20Gate::On);
    EXPECT_EQ(memory.read16(MIB + 0x1234), 0xA001);
    EXPECT_EQ(memory.read16(7 * MIB + 0x1234), 0xA007);
    EXPECT_EQ(memory.read8(MIB + 0x10), 0x00);
}

TEST(GuestMemory, PhysicalCopiesAndClearsIgnoreTheGate) {
    GuestMemory memory(4);
    memory.set_a20(A20Gate::Off);
    std::vector<uint8_t> pattern(5000);
    for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = uint8_t(i * 13 + 1);
    ASSERT_TRUE(memory.copy_to_guest(0x8000, pattern));
    // Into the odd megabyte the CPU cannot see now, and back out.
    ASSERT_TRUE(memory.copy_within_physical(MIB + 0x3001, 0x8000, pattern.size()));
    EXPECT_EQ(memory.read8(MIB + 0x3001), 0x00);  // the CPU sees linear 3001h there
    std::vector<uint8_t> back(pattern.size());
    ASSERT_TRUE(memory.copy_from_physical(MIB + 0x3001, back));
    EXPECT_EQ(back, pattern);
    // A clear over partial pages at both ends and whole pages between zeroes just the range.
    ASSERT_TRUE(memory.clear_physical(MIB + 0x3002, pattern.size() - 2));
    ASSERT_TRUE(memory.copy_from_physical(MIB + 0x3001, back));
    EXPECT_EQ(back.front(), pattern.front());
    EXPECT_EQ(back.back(), pattern.back());
    for (size_t i = 1; i + 1 < back.size(); ++i) ASSERT_EQ(back[i], 0) << i;
    memory.set_a20(A20Gate::On);
    EXPECT_EQ(memory.read8(MIB + 0x3001), pattern.front());
}

// Decoded code must hear of every change of the bytes an address shows: a write (and,
// with A20 off, the address a megabyte away that shows the same byte), and the gate
// itself, which changes what the odd megabytes show.
TEST(GuestMemory, CodeChangeNoticesCoverEveryAddressThatChanged) {
    GuestMemory memory(4);
    std::vector<std::pair<uint32_t, size_t>> told;
    memory.add_code_change_listener(
        [&](uint32_t linear, size_t length) { told.emplace_back(linear, length); });
    const std::array<uint8_t, 4> four = {1, 2, 3, 4};
    memory.copy_to_guest(0x500, four);
    EXPECT_EQ(told, (std::vector<std::pair<uint32_t, size_t>>{{0x500, 4}}));
    told.clear();
    memory.set_a20(A20Gate::Off);
    EXPECT_EQ(told, (std::vector<std::pair<uint32_t, size_t>>{{MIB, MIB}, {3 * MIB, MIB}}));
    told.clear();
    // Across the end of megabyte 0: each piece at its partner too.
    memory.copy_to_guest(MIB - 2, four);
    EXPECT_EQ(told, (std::vector<std::pair<uint32_t, size_t>>{{MIB - 2, 4}, {2 * MIB - 2, 2}, {0, 2}}));
    told.clear();
    memory.copy_within_physical(0x600, 0x500, 4);
    EXPECT_EQ(told, (std::vector<std::pair<uint32_t, size_t>>{{0x600, 4}, {MIB + 0x600, 4}}));
}

}  // namespace
}  // namespace zorvane
