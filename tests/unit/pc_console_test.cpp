// The console as the shell's line editor and DOS use it, driven by headless key scripts:
// key codes, cursor, screen size, cursor shapes, line input and the end of input.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/bios/headless_backend.hpp"
#include "platform/bios/pc_console.hpp"
#include "platform/machine/bios_data.hpp"
#include "test_cpu_engine.hpp"

namespace zorvane {
namespace {

struct Console {
    GuestMemory memory;
    Cpu cpu{memory, test_cpu_engine()};
    VirtualClock clock;
    std::unique_ptr<HeadlessBackend> backend;
    std::unique_ptr<PcConsole> console;

    explicit Console(const std::string& script, int columns = 80, int rows = 25) {
        bios_data::initialise(memory, bios_data::Coprocessor::Present);
        clock.set_fast_waits(true);
        std::string error;
        auto keys = parse_key_script(script, CODE_PAGE_US, &error);
        EXPECT_TRUE(keys.has_value()) << error;
        backend =
            std::make_unique<HeadlessBackend>(columns, rows, keys.value_or(std::vector<KeyEvent>{}), "");
        console = std::make_unique<PcConsole>(memory, cpu, clock, *backend);
        console->install({ScreenSizing::Fixed, columns, rows, Ansi::On});
    }
    std::string screen() { return screen_text(console->screen(), CODE_PAGE_US); }
};

TEST(PcConsole, ExtendedKeysReadAsZeroThenTheirScanCode) {
    Console c("a{F3}{Up}{Del}{Ctrl-C}\xc3\xa9");
    std::vector<int> got;
    for (;;) {
        ConsoleChar k = c.console->read_char(KeyWait::Wait, BreakCheck::Off);
        if (k.kind != ConsoleChar::Kind::Char) break;
        got.push_back(k.value);
    }
    EXPECT_EQ(got, (std::vector<int>{0x61, 0, 0x3D, 0, 0x48, 0, 0x53, 0x03, 0x82}));
}

TEST(PcConsole, CursorSizeAndShapesLiveInTheDataArea) {
    Console c("", 40, 12);
    TextScreen& screen = c.console->screen();
    EXPECT_EQ(screen.columns(), 40);
    EXPECT_EQ(screen.rows(), 12);
    screen.set_cursor(0, {7, 3});
    EXPECT_EQ(c.memory.read16(GuestAddress{0x40, bios_data::CURSOR_POSITIONS}), 0x0307);
    screen.set_cursor_shape(CURSOR_SOLID);
    EXPECT_EQ(c.memory.read16(GuestAddress{0x40, bios_data::CURSOR_SHAPE}), CURSOR_SOLID);
    screen.set_cursor_shape(CURSOR_NORMAL);
    EXPECT_EQ(c.memory.read16(GuestAddress{0x40, bios_data::CURSOR_SHAPE}), CURSOR_NORMAL);
    // The size a program sees is the data area's.
    EXPECT_EQ(c.memory.read16(GuestAddress{0x40, bios_data::SCREEN_COLUMNS}), 40);
    EXPECT_EQ(c.memory.read8(GuestAddress{0x40, bios_data::SCREEN_ROWS_MINUS_ONE}), 11);
}

TEST(PcConsole, CookedReadsEchoLinesAndEndWithNothing) {
    Console c("dix{Backspace}r{Enter}ab");
    std::string got;
    while (auto b = c.console->read()) got.push_back(char(*b));
    EXPECT_EQ(got, "dir\r\nab");
    EXPECT_EQ(c.screen(), "dir\nab\n");
    EXPECT_TRUE(c.console->input_ended());
    EXPECT_EQ(c.console->read_char(KeyWait::Wait, BreakCheck::Off).value, 0x1A);
}

TEST(PcConsole, LineEditingKeysWorkOnTheTemplate) {
    Console c("hello world{Enter}{F1}{Right}y{F3}{Enter}ab{F5}x{F3}{Enter}");
    EXPECT_EQ(c.console->read_line(100).text, "hello world");
    EXPECT_EQ(c.console->read_line(100).text, "heylo world");
    EXPECT_EQ(c.console->read_line(100).text, "xb");
    // Each line ends with CR only, as DOS echoes it: the next line writes over it.
    EXPECT_EQ(c.screen(), "ab@lo world\nxb\n");
}

TEST(PcConsole, F6TypesTheCtrlZThatEndsAFileTypedAtTheConsole) {
    Console c("abc{F6}{Enter}");
    EXPECT_EQ(c.console->read_line(100).text, "abc\x1A");
    EXPECT_EQ(c.screen(), "abc^Z\n");
}

TEST(PcConsole, CtrlCInALineIsABreak) {
    Console c("ab{Ctrl-C}x{Enter}");
    EXPECT_FALSE(c.console->read().has_value());
    EXPECT_TRUE(c.console->take_break_request());
    EXPECT_FALSE(c.console->take_break_request());
    EXPECT_EQ(c.console->read(), std::optional<uint8_t>('x'));
    EXPECT_EQ(c.screen(), "ab^C\nx\n");
}

TEST(PcConsole, TypeAheadCtrlCIsFoundByTheBreakCheck) {
    Console c("{Ctrl-C}z");
    EXPECT_TRUE(c.console->check_break());
    EXPECT_FALSE(c.console->check_break());
    ConsoleChar next = c.console->read_char(KeyWait::Wait, BreakCheck::On);
    EXPECT_EQ(next.kind, ConsoleChar::Kind::Char);
    EXPECT_EQ(next.value, 'z');
}

TEST(PcConsole, KeyboardBufferIsGuestMemory) {
    Console c("");
    EXPECT_TRUE(c.console->store_key(0x1E61));
    EXPECT_EQ(c.memory.read16(GuestAddress{0x40, bios_data::KEYBOARD_BUFFER}), 0x1E61);
    // A program may put keys in the buffer itself.
    c.memory.write16(GuestAddress{0x40, uint16_t(bios_data::KEYBOARD_BUFFER + 2)}, 0x3062);
    c.memory.write16(GuestAddress{0x40, bios_data::KEYBOARD_TAIL}, uint16_t(bios_data::KEYBOARD_BUFFER + 4));
    EXPECT_EQ(c.console->take_key(), std::optional<uint16_t>(0x1E61));
    EXPECT_EQ(c.console->take_key(), std::optional<uint16_t>(0x3062));
    EXPECT_FALSE(c.console->take_key().has_value());
    // 15 keys fill the 16-word ring; the 16th does not fit.
    for (int i = 0; i < 15; ++i) EXPECT_TRUE(c.console->store_key(uint16_t(0x1E61 + i)));
    EXPECT_FALSE(c.console->store_key(0x1E61));
    // Pointers a program broke are put right instead of read through.
    c.memory.write16(GuestAddress{0x40, bios_data::KEYBOARD_HEAD}, 0x0001);
    EXPECT_FALSE(c.console->peek_key().has_value());
}

TEST(PcConsole, WaitsAndTonesTakeVirtualTime) {
    Console c("");
    int64_t before = c.clock.local_microseconds();
    c.console->beep(900, 400);
    c.console->wait_milliseconds(100);
    int64_t passed = c.clock.local_microseconds() - before;
    EXPECT_GE(passed, 500000);
    EXPECT_LT(passed, 2000000);
    // A BEL written to the console sounds the bell tone, which takes its time too.
    before = c.clock.local_microseconds();
    const uint8_t bel[] = {'a', 0x07, 'b'};
    c.console->write(bel);
    EXPECT_GE(c.clock.local_microseconds() - before, int64_t(BELL_MILLISECONDS) * 1000);
    EXPECT_EQ(c.screen(), "ab\n");
    // The tick count in the data area moved with it (about 9 ticks for half a second).
    uint32_t ticks = c.memory.read32(GuestAddress{0x40, bios_data::TIMER_TICKS});
    EXPECT_EQ(ticks, c.clock.ticks_since_midnight());
}

}  // namespace
}  // namespace zorvane
