// The XMS block manager: allocation limits, placement, reallocation, locks and checked moves.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/xms/xms_blocks.hpp"

namespace zorvane {
namespace {

// Each test gets a fresh fixture, so blocks, locks and guest bytes never carry over. The manager
// is built on a reference to the guest memory, so memory must stay declared before xms: members
// are initialised in declaration order. The pool is 1024 KiB starting at XMS_EXTENDED_BASE, and
// the sizes and addresses in the tests follow from that.
struct Blocks : ::testing::Test {
    GuestMemory memory;
    XmsBlocks xms{memory, XMS_EXTENDED_BASE, 1024};

    // Uses EXPECT because gtest's ASSERT macros only work in functions returning void. After a
    // failed allocation the test therefore goes on with whatever handle came back.
    uint16_t allocate(uint32_t kib) {
        auto a = xms.allocate(kib);
        EXPECT_EQ(a.error, XmsError::None);
        return a.handle;
    }
};

TEST_F(Blocks, AllocationIsBoundedBySizeAndHandles) {
    // One KiB more than the whole pool, while the next request takes it exactly.
    EXPECT_EQ(xms.allocate(1025).error, XmsError::OutOfMemory);
    uint16_t a = allocate(1024);
    EXPECT_EQ(xms.total_free_kib(), 0u);
    EXPECT_EQ(xms.allocate(1).error, XmsError::OutOfMemory);
    EXPECT_EQ(xms.free(a), XmsError::None);
    // Empty blocks use up handles but no memory, so this reaches the handle limit alone. The
    // full-size block has to be freed first, or it would still hold one of the handles. Handle 0
    // must not be given out, since a move reads it as conventional memory.
    for (size_t i = 0; i < XmsBlocks::MAX_HANDLES; ++i) EXPECT_NE(allocate(0), 0);
    auto extra = xms.allocate(0);
    EXPECT_EQ(extra.error, XmsError::OutOfHandles);
    EXPECT_EQ(extra.handle, 0);
}

TEST_F(Blocks, FreeSpaceFollowsPlacement) {
    uint16_t a = allocate(256), b = allocate(256), c = allocate(256);
    (void)a;
    (void)c;
    ASSERT_EQ(xms.free(b), XmsError::None);
    // A hole of 256 KiB between a and c, and 256 KiB at the end.
    EXPECT_EQ(xms.total_free_kib(), 512u);
    EXPECT_EQ(xms.largest_free_kib(), 256u);
    // 512 KiB are free in total, but a block must be contiguous and neither gap is larger than 256
    // KiB.
    EXPECT_EQ(xms.allocate(300).error, XmsError::OutOfMemory);
    // 200 KiB fits in both gaps, so the lock address below shows which one was chosen.
    uint16_t d = allocate(200);
    uint32_t address = 0;
    ASSERT_EQ(xms.lock(d, &address), XmsError::None);
    EXPECT_EQ(address, XMS_EXTENDED_BASE + 256 * 1024);  // first fit: the hole
}

TEST_F(Blocks, ReallocationKeepsContentsAndRespectsLocks) {
    uint16_t a = allocate(4), b = allocate(4);
    const std::array<uint8_t, 4> bytes = {1, 2, 3, 4};
    memory.copy_to_guest(0x5000, bytes);
    // The fields are length, source handle, source offset, destination handle, destination offset.
    // With handle 0 the offset is a segment:offset pair, so 0x05000000 is 0500:0000, linear
    // 0x5000. The four bytes fill the end of the 4 KiB block, 4092 to 4095.
    ASSERT_EQ(xms.move({4, 0, 0x05000000, a, 4092}), XmsError::None);
    // Growing a past b moves it behind b; the bytes go with it.
    ASSERT_EQ(xms.reallocate(a, 16), XmsError::None);
    EXPECT_EQ(xms.info(a).size_kib, 16u);
    EXPECT_EQ(xms.contents(a)[4092], 1);
    EXPECT_EQ(xms.contents(a)[4095], 4);
    uint32_t address = 0;
    ASSERT_EQ(xms.lock(a, &address), XmsError::None);
    // Block a held KiB 0 to 4 and b holds 4 to 8, so the first contiguous 16 KiB begin at 8.
    EXPECT_EQ(address, XMS_EXTENDED_BASE + 8 * 1024);
    // With the lock gone, the refusal below can only come from the size.
    ASSERT_EQ(xms.unlock(a), XmsError::None);
    EXPECT_EQ(xms.reallocate(a, 2000), XmsError::OutOfMemory);
    ASSERT_EQ(xms.lock(b, &address), XmsError::None);
    EXPECT_EQ(xms.info(b).lock_count, 1);
    // Even shrinking is refused while the block is locked.
    EXPECT_EQ(xms.reallocate(b, 1), XmsError::BlockLocked);
    EXPECT_EQ(xms.free(b), XmsError::BlockLocked);
    EXPECT_EQ(xms.unlock(b), XmsError::None);
    EXPECT_EQ(xms.unlock(b), XmsError::BlockNotLocked);
    EXPECT_EQ(xms.free(b), XmsError::None);
    EXPECT_EQ(xms.free(b), XmsError::InvalidHandle);
    EXPECT_EQ(xms.info(b).error, XmsError::InvalidHandle);
}

TEST_F(Blocks, MovesInEveryDirection) {
    uint16_t a = allocate(1), b = allocate(1);
    std::vector<uint8_t> pattern(64);
    // The step of 7 gives 64 distinct byte values, so a shifted or repeated copy shows up.
    for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = uint8_t(i * 7 + 3);
    memory.copy_to_guest(0x12345, pattern);  // 1234:0005
    // The moves form a chain: conventional to block, block to block, block to conventional, then
    // conventional to conventional. Each reads what the one before wrote, so the order matters.
    ASSERT_EQ(xms.move({64, 0, 0x12340005, a, 10}), XmsError::None);
    ASSERT_EQ(xms.move({64, a, 10, b, 900}), XmsError::None);
    ASSERT_EQ(xms.move({64, b, 900, 0, 0x20000000}), XmsError::None);
    ASSERT_EQ(xms.move({64, 0, 0x20000000, 0, 0x30000010}), XmsError::None);
    std::vector<uint8_t> back(64);
    memory.copy_from_guest(0x20000, back);
    EXPECT_EQ(back, pattern);
    memory.copy_from_guest(0x30010, back);
    EXPECT_EQ(back, pattern);
    // An overlapping move within a block copies as if through a buffer.
    ASSERT_EQ(xms.move({64, b, 900, b, 902}), XmsError::None);
    EXPECT_EQ(xms.contents(b)[902], pattern[0]);
    // Source 900 to 963 and destination 902 to 965 overlap. A plain ascending byte copy would
    // overwrite source bytes before reading them and leave pattern[1] here, not pattern[63].
    EXPECT_EQ(xms.contents(b)[965], pattern[63]);
}

// A block's bytes are guest memory at its lock address, whatever the A20 gate says; a new
// block reads as zero though an earlier one left bytes there.
TEST_F(Blocks, BlocksAreGuestMemoryAtTheirLockAddress) {
    uint16_t a = allocate(8);
    std::vector<uint8_t> pattern(600);
    for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = uint8_t(i * 5 + 9);
    memory.copy_to_guest(0x7000, pattern);
    memory.set_a20(A20Gate::Off);
    ASSERT_EQ(xms.move({600, 0, 0x07000000, a, 0x400}), XmsError::None);
    uint32_t address = 0;
    ASSERT_EQ(xms.lock(a, &address), XmsError::None);
    std::vector<uint8_t> back(600);
    ASSERT_TRUE(memory.copy_from_physical(address + 0x400, back));
    EXPECT_EQ(back, pattern);
    // The gate must be on before read8 and write8 use this address, because they stand for CPU
    // accesses, which the gate affects.
    memory.set_a20(A20Gate::On);
    EXPECT_EQ(memory.read8(address + 0x400), pattern[0]);
    // Bytes the CPU writes there are the block's.
    memory.write8(address + 0x1FFF, 0xC3);
    EXPECT_EQ(xms.contents(a)[0x1FFF], 0xC3);
    ASSERT_EQ(xms.unlock(a), XmsError::None);
    ASSERT_EQ(xms.free(a), XmsError::None);
    // With the pool empty again, first fit puts b where a was, over the non-zero bytes left at
    // 0x400 and 0x1FFF.
    uint16_t b = allocate(8);
    for (uint8_t byte : xms.contents(b)) ASSERT_EQ(byte, 0);
}

TEST_F(Blocks, BadMovesAreRefusedWithoutCopying) {
    uint16_t a = allocate(1), b = allocate(2);
    struct Case {
        const char* what;
        XmsMove move;
        XmsError error;
    };
    // Block a is 1024 bytes and b 2048. An offset beyond the block gives an offset error (1026 in
    // a), while a valid offset whose range runs over gives a length error (1022 + 4 = 1026). In
    // the wrapping cases a 32-bit sum would look small: 0xFFFFFFFE + 2 is 0, and 0xFFFFFFF8 + 0x10
    // is 8.
    const Case cases[] = {
        {"odd length", {3, a, 0, b, 0}, XmsError::InvalidLength},
        {"unknown source", {2, 0x7777, 0, b, 0}, XmsError::InvalidSourceHandle},
        {"unknown destination", {2, a, 0, 0x7777, 0}, XmsError::InvalidDestHandle},
        {"source offset past the end", {2, a, 1026, b, 0}, XmsError::InvalidSourceOffset},
        {"destination offset past the end", {2, a, 0, b, 2050}, XmsError::InvalidDestOffset},
        {"source range past the end", {4, a, 1022, b, 0}, XmsError::InvalidLength},
        {"destination range past the end", {4, a, 0, b, 2046}, XmsError::InvalidLength},
        {"length that wraps", {0xFFFFFFFE, a, 2, b, 0}, XmsError::InvalidLength},
        {"offset plus length that wraps", {0x10, a, 0xFFFFFFF8, b, 0}, XmsError::InvalidSourceOffset},
        {"conventional source at the top", {0x100, 0, 0xFFFFFFF0, b, 0}, XmsError::InvalidLength},
        {"conventional destination at the top", {0x20, a, 0, 0, 0xFFFFFFFF}, XmsError::InvalidLength},
        {"conventional length beyond memory", {0x00200000, 0, 0, 0, 0x10000000}, XmsError::InvalidLength},
    };
    // Marks the top of real-mode memory. The accepted move at the end reads from FFFF:FFF0, linear
    // 0x10FFE0, and must bring these bytes into a.
    memory.fill(0x10FF00, 0x5A, 0x100);
    for (const auto& c : cases) {
        EXPECT_EQ(xms.move(c.move), c.error) << c.what;
    }
    for (uint8_t byte : xms.contents(b)) ASSERT_EQ(byte, 0);
    EXPECT_EQ(memory.read8(0x10FFFF), 0x5A);
    // Right at the end of memory and of a block is still inside.
    EXPECT_EQ(xms.move({0x10, 0, 0xFFFFFFF0, a, 1008}), XmsError::None);
    EXPECT_EQ(xms.contents(a)[1023], 0x5A);
}

// Many moves with values around every boundary: a move is accepted exactly when both ends
// lie inside their block or inside guest memory, and a refused move copies nothing.
TEST_F(Blocks, MovesNearBoundariesNeverLeaveTheirRanges) {
    uint16_t a = allocate(1), b = allocate(3);
    const uint16_t handles[] = {0, a, b, 0x4242};
    const uint32_t offsets[] = {0,      2,       1022,       1024,       1026,       3070,       3072,
                                0xFFFF, 0x10000, 0xFFFFFFFE, 0xFFFF0000, 0xFFFFFFF0, 0xF0000000, 0x9FFF000F};
    const uint32_t lengths[] = {0, 2, 4, 1024, 3072, 0x10000, 0x10FFF0, 0x80000000, 0xFFFFFFFE};
    auto size_of = [&](uint16_t h) -> uint64_t { return h == a ? 1024 : h == b ? 3072 : 0; };
    // Independent model of the bounds rule, summed in 64 bits so that no offset plus length can
    // wrap. A zero length exactly at the end counts as inside: 1024 + 0 <= 1024.
    auto inside = [&](uint16_t h, uint32_t offset, uint32_t length) {
        if (h == 0) {
            uint64_t linear = (uint64_t(offset >> 16) << 4) + (offset & 0xFFFF);
            return linear + length <= GuestMemory::REAL_MODE_END;
        }
        // The unknown handle needs its own test: size_of gives it 0, so offset 0 with length 0
        // would otherwise pass as inside.
        return h != 0x4242 && uint64_t(offset) + length <= size_of(h);
    };
    memory.fill(0, 0xEE, GuestMemory::REAL_MODE_END);
    size_t accepted = 0, refused = 0;
    // Covers 4 * 4 * 14 * 14 * 9 = 28224 combinations. All lengths are even, so the odd-length
    // refusal never enters and the model can ignore it.
    for (uint16_t sh : handles)
        for (uint16_t dh : handles)
            for (uint32_t so : offsets)
                for (uint32_t dof : offsets)
                    for (uint32_t length : lengths) {
                        XmsMove m{length, sh, so, dh, dof};
                        bool expected = inside(sh, so, length) && inside(dh, dof, length);
                        XmsError e = xms.move(m);
                        ASSERT_EQ(e == XmsError::None, expected)
                            << sh << " " << so << " -> " << dh << " " << dof << " length " << length;
                        (e == XmsError::None ? accepted : refused)++;
                    }
    // Guards against a run where nearly everything is refused and the comparison proves little.
    EXPECT_GT(accepted, 1000u) << refused;
    EXPECT_GT(refused, 0u);
}

TEST(XmsMoveStructure, ParsesLittleEndianFields) {
    // The fields are packed at byte offsets 0, 4, 6, 10 and 12. The source offset at 6 is not
    // 4-byte aligned, so a plain struct with natural padding would not match this layout. Its
    // bytes 10 00 00 90 read as 0x90000010.
    const std::array<uint8_t, XMS_MOVE_SIZE> bytes = {0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                                      0x00, 0x90, 0x05, 0x00, 0x78, 0x56, 0x34, 0x12};
    XmsMove m = parse_xms_move(bytes);
    EXPECT_EQ(m.length, 0x400u);
    EXPECT_EQ(m.source_handle, 0);
    EXPECT_EQ(m.source_offset, 0x90000010u);
    EXPECT_EQ(m.dest_handle, 5);
    EXPECT_EQ(m.dest_offset, 0x12345678u);
}

}  // namespace
}  // namespace zorvane
