// INT 1Ah over the virtual clock: BCD conversions, reading and setting the clock, and the
// tick count in the BIOS data area.
#include <gtest/gtest.h>

#include "platform/bios/bios_time.hpp"
#include "platform/machine/bios_data.hpp"

namespace zorvane {
namespace {

TEST(Bcd, Conversions) {
    struct Case {
        uint8_t bcd;
        int number;
    };
    // A byte is valid only if both of its digits are 0 to 9: 0Ah fails on the low digit, A0h on
    // the high one, and both give -1.
    const Case cases[] = {{0x00, 0},  {0x09, 9},  {0x10, 10}, {0x59, 59},
                          {0x99, 99}, {0x0A, -1}, {0xA0, -1}, {0xFF, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(bcd_to_number(c.bcd), c.number) << int(c.bcd);
        // The way back is checked for valid bytes only, since -1 has no BCD form.
        if (c.number >= 0) {
            EXPECT_EQ(number_to_bcd(c.number), c.bcd);
        }
    }
}

struct Int1a : ::testing::Test {
    GuestMemory memory;
    VirtualClock clock;
    // Built from memory and clock, so it must stay declared after them: members are constructed in
    // declaration order.
    BiosTime bios{memory, clock};

    Registers call(uint8_t ah, uint16_t cx = 0, uint16_t dx = 0) {
        Registers r;
        r.set_ah(ah);
        r.cx = cx;
        r.dx = dx;
        bios.int1a(r);
        return r;
    }
};

TEST_F(Int1a, SetAndReadTheRealTimeClock) {
    // Dates and times are BCD: CX = 2031h is the year 2031 and DX = 1231h is month 12, day 31.
    ASSERT_FALSE(call(0x05, 0x2031, 0x1231).carry());  // 2031-12-31
    Registers d = call(0x04);
    EXPECT_EQ(d.cx, 0x2031);
    EXPECT_EQ(d.dx, 0x1231);
    ASSERT_FALSE(call(0x03, 0x2359, 0x5800).carry());  // 23:59:58
    Registers t = call(0x02);
    EXPECT_EQ(t.cx, 0x2359);
    // The clock keeps running between the two calls, so one second of progress is allowed.
    EXPECT_TRUE(t.dh() == 0x58 || t.dh() == 0x59);
    EXPECT_TRUE(call(0x03, 0x2400, 0x0000).carry());  // hour 24
    EXPECT_TRUE(call(0x03, 0x1A00, 0x0000).carry());  // not BCD
    EXPECT_TRUE(call(0x05, 0x2023, 0x0229).carry());  // no 29 February in 2023
    EXPECT_TRUE(call(0x05, 0x1979, 0x0101).carry());  // before 1980
    EXPECT_EQ(call(0x04).cx, 0x2031);                 // unchanged by the refusals
}

TEST_F(Int1a, TickCountFollowsTheClock) {
    // 786539 ticks are 12:00:01.
    call(0x01, 0x000C, 0x006B);
    // 000Ch:006Bh is 12 * 65536 + 107 = 786539 ticks, at about 18.2 ticks a second.
    DateTime now = clock.now();
    EXPECT_EQ(now.hour, 12);
    EXPECT_EQ(now.minute, 0);
    Registers r = call(0x00);
    uint32_t ticks = uint32_t(r.cx) << 16 | r.dx;
    EXPECT_GE(ticks, 786539u);
    // Leaves roughly five seconds for the clock to move on since it was set.
    EXPECT_LT(ticks, 786539u + 18 * 5);
    EXPECT_EQ(r.al(), 0);
    uint32_t in_memory = memory.read32(GuestAddress{0x40, bios_data::TIMER_TICKS});
    EXPECT_EQ(in_memory, ticks);
    // A tick count of a day or more is refused.
    call(0x01, 0x0018, 0x00B0);
    // 001800B0h is 1573040 ticks; had it been accepted, the hour would no longer be 12.
    EXPECT_EQ(clock.now().hour, 12);
}

TEST_F(Int1a, MidnightSetsTheFlagOnce) {
    ASSERT_TRUE(clock.set_date(2024, 2, 28));
    // Leaves about ten milliseconds of the day, so the wait of 50 ms below crosses midnight.
    ASSERT_TRUE(clock.set_time(23, 59, 59, 99));
    bios.refresh_tick_count();
    clock.set_fast_waits(true);
    clock.wait_milliseconds(50);
    EXPECT_EQ(call(0x00).al(), 1);
    // Reading the count also clears the midnight flag, so a second read no longer reports the new
    // day.
    EXPECT_EQ(call(0x00).al(), 0);
    // 2024 is a leap year: the day after 28 February is the 29th, not 1 March.
    EXPECT_EQ(clock.now().day, 29);
}

}  // namespace
}  // namespace zorvane
