// The console device's ANSI escape sequences on a small text screen: what each leaves on
// the screen, where the cursor ends, which attribute the text gets, and what is typed back.
#include <gtest/gtest.h>

#include <string>

#include "platform/bios/ansi_output.hpp"
#include "platform/bios/headless_backend.hpp"
#include "platform/machine/bios_data.hpp"

namespace zorvane {
namespace {

struct Host : AnsiHost {
    std::string modes, typed;
    void set_text_mode(uint8_t mode) override { modes += char('0' + mode); }
    void type_reply(std::string_view keys) override { typed += keys; }
};

struct Ansi : ::testing::Test {
    GuestMemory memory;
    TextScreen screen{memory};
    Host host;
    AnsiOutput ansi{screen, host};
    void SetUp() override {
        bios_data::initialise(memory, bios_data::Coprocessor::Present);
        screen.set_size(10, 4);
        screen.reset(3, true);
    }
    void write(const std::string& s) { ansi.write({reinterpret_cast<const uint8_t*>(s.data()), s.size()}); }
    std::string text() { return screen_text(screen, CODE_PAGE_US); }
    uint8_t attribute_at(int column, int row) {
        return uint8_t(screen.read_cell(0, {uint8_t(column), uint8_t(row)}) >> 8);
    }
};

TEST_F(Ansi, SequencesLeaveTheScreenAndCursorAsTheDriverDoes) {
    struct Case {
        std::string in, screen;
        int column, row;
    };
    const Case cases[] = {
        {"ab\x1b[3;5Hc", "ab\n\n    c\n", 5, 2},          // position, 1-based
        {"\x1b[2;2fx\x1b[Hy", "y\n x\n", 1, 0},           // f is the same; no numbers: home
        {"\x1b[9;99Hz", "\n\n         z\n", 0, 3},        // clamped to the screen; z wraps and scrolls
        {"abcd\x1b[2D\x1b[Ay", "abyd\n", 3, 0},           // back; up stops at the top row
        {"\x1b[3Bq\x1b[1Cr", "\n\n\nq r\n", 3, 3},        // down, then forward
        {"one\x1b[sxx\r\n\x1b[utwo", "onetwo\n", 6, 0},   // save and restore the cursor
        {"abcdef\x1b[3D\x1b[K", "abc\n", 3, 0},           // erase to the end of the line
        {"abcdef\x1b[3D\x1b[1K", "    ef\n", 3, 0},       // erase from the line's start
        {"a\r\nb\r\nc\x1b[2J", "", 0, 0},                 // erase the screen: the cursor goes home
        {"a\r\nbcd\x1b[D\x1b[J", "a\nbc\n", 2, 1},        // erase from the cursor to the end
        {"\x1b[1;33mhi\x1b[0m", "hi\n", 2, 0},            // colours leave no text
        {"\x1b[0;59;\"dir\";13px", "x\n", 1, 0},          // key reassignment is refused
        {"a\x1bxb", "a\x1bxb\n", 4, 0},                   // ESC without [ is a character
        {"a\x1b[1\r\nb", "a\nb\n", 1, 1},                 // a control character ends a sequence
        {"\x1b[?7labcdefghijklm", "abcdefghim\n", 9, 0},  // no wrap: the last column is overwritten
    };
    for (const auto& c : cases) {
        screen.reset(3, true);
        AnsiOutput fresh{screen, host};
        fresh.write({reinterpret_cast<const uint8_t*>(c.in.data()), c.in.size()});
        std::string got = screen_text(screen, CODE_PAGE_US);
        if (c.in == "a\x1bxb") {
            EXPECT_EQ(got, "a\u2190xb\n") << "ESC without [";
        } else {
            EXPECT_EQ(got, c.screen) << c.in;
        }
        EXPECT_EQ(screen.cursor(0).column, c.column) << c.in;
        EXPECT_EQ(screen.cursor(0).row, c.row) << c.in;
    }
}

TEST_F(Ansi, ColoursAndAttributesBecomeTheCellsAttribute) {
    struct Case {
        std::string sgr;
        uint8_t attribute;
    };
    const Case cases[] = {
        {"0", 0x07},     {"1;33", 0x0E}, {"31;44", 0x14}, {"1;37;41", 0x4F},
        {"7", 0x70},     {"5;32", 0x82}, {"8;46", 0x33},  {"1;7;34", 0x18},
        {"36;22", 0x03}, {"", 0x07},     {"92;49", 0x0A}, {"1;31;39", 0x0F},
    };
    for (const auto& c : cases) {
        screen.reset(3, true);
        AnsiOutput fresh{screen, host};
        std::string in = "\x1b[" + c.sgr + "mX";
        fresh.write({reinterpret_cast<const uint8_t*>(in.data()), in.size()});
        EXPECT_EQ(attribute_at(0, 0), c.attribute) << c.sgr;
    }
}

TEST_F(Ansi, TextKeepsTheCellsColoursUntilAColourIsChosen) {
    screen.scroll(0, {0, 0}, {9, 3}, 0, 0x1E, true);  // a program's yellow on blue
    write("ab");
    EXPECT_EQ(attribute_at(0, 0), 0x1E);
    write("\x1b[0mc");
    EXPECT_EQ(attribute_at(2, 0), 0x07);
    write("\x1b[44m\x1b[2J");
    EXPECT_EQ(attribute_at(5, 2), 0x17) << "the screen is erased in the current colours";
}

TEST_F(Ansi, ASequenceCutBetweenWritesGoesOn) {
    for (char c : std::string("x\x1b[2;3Hy\x1b[1;31mz")) write(std::string(1, c));
    EXPECT_EQ(text(), "x\n  yz\n");
    EXPECT_EQ(attribute_at(3, 1), 0x0C);
}

TEST_F(Ansi, ModeSetAndTheCursorReport) {
    write("\x1b[=1h\x1b[=3l\x1b[=13h\x1b[4h");
    EXPECT_EQ(host.modes, "13") << "text modes are set, graphics modes refused";
    write("ab\r\nc\x1b[6n");
    EXPECT_EQ(host.typed, "\x1b[02;02R");
}

}  // namespace
}  // namespace zorvane
