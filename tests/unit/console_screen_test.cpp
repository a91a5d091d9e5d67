// The text screen in video memory, the terminal renderer's diffing, screen dumps and the
// stream's host text.
#include <gtest/gtest.h>

#include <unistd.h>

#include <span>
#include <string>
#include <vector>

#include "platform/bios/headless_backend.hpp"
#include "platform/bios/stream_backend.hpp"
#include "platform/bios/terminal_backend.hpp"
#include "platform/bios/text_screen.hpp"
#include "platform/machine/bios_data.hpp"

namespace zorvane {
namespace {

struct Screen : ::testing::Test {
    GuestMemory memory;
    TextScreen screen{memory};
    void SetUp() override {
        bios_data::initialise(memory, bios_data::Coprocessor::Present);
        screen.set_size(10, 3);
        screen.reset(3, true);
    }
    void type(const std::string& s, Tabs tabs = Tabs::Expand) {
        screen.teletype(0, {reinterpret_cast<const uint8_t*>(s.data()), s.size()}, tabs);
    }
    std::string text() { return screen_text(screen, CODE_PAGE_US); }
};

TEST_F(Screen, TeletypeWrapsAndScrolls) {
    // The first ten digits fill row 0 and "ab" wraps to row 1. "line2" lands on the last row, then
    // the two further line feeds scroll twice, so the digits and "ab" are gone.
    type("0123456789ab\r\nline2\r\nline3\r\nend");
    EXPECT_EQ(text(), "line2\nline3\nend\n");
    // "end" leaves the cursor after its third letter on the bottom row. The data area packs this
    // into one word, row in the high byte and column in the low byte: 0x0203.
    auto c = screen.cursor(0);
    EXPECT_EQ(c.column, 3);
    EXPECT_EQ(c.row, 2);
    // The cursor lives in the BIOS data area.
    EXPECT_EQ(memory.read16(GuestAddress{0x40, bios_data::CURSOR_POSITIONS}), 0x0203);
}

// Counts the whole-page scrolls the screen reports.
struct ScrollCounter : ScreenListener {
    int before = 0, after = 0;
    void before_scroll() override { ++before; }
    void scrolled_up(int lines) override { after += lines; }
};

TEST_F(Screen, WritesInPlaceAndThroughThePageCopyAgree) {
    // A write that scrolls at most twice goes to the cells in place, a longer one through
    // a copy of the page; written a byte at a time, every write goes in place. Both ways
    // must leave the same cells, cursor and scroll reports.
    const std::string cases[] = {
        "one\r\ntwo\r\nthree\r\n",
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\nend",
        "a\nb\nc\nd\ne\nf\bF\rG",
        "full row!!\r\nrow\r\n\r\n",
    };
    for (int attribute : {-1, 0x1F}) {
        for (const std::string& text : cases) {
            std::vector<uint8_t> cells[2];
            TextScreen::Position cursor[2];
            int scrolls[2][2];
            for (int way = 0; way < 2; ++way) {
                screen.reset(3, true);
                type("top\r\nmiddle\r\nbottom");
                ScrollCounter counter;
                screen.set_listener(&counter);
                const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
                if (way == 0) {
                    screen.teletype(0, {bytes, text.size()}, Tabs::Expand, attribute);
                } else {
                    for (size_t i = 0; i < text.size(); ++i)
                        screen.teletype(0, {bytes + i, 1}, Tabs::Expand, attribute);
                }
                screen.set_listener(nullptr);
                cells[way] = screen.page_cells(0);
                cursor[way] = screen.cursor(0);
                scrolls[way][0] = counter.before;
                scrolls[way][1] = counter.after;
            }
            EXPECT_EQ(cells[0], cells[1]) << text << " " << attribute;
            EXPECT_EQ(cursor[0].column, cursor[1].column) << text;
            EXPECT_EQ(cursor[0].row, cursor[1].row) << text;
            EXPECT_EQ(scrolls[0][0], scrolls[1][0]) << text;
            EXPECT_EQ(scrolls[0][1], scrolls[1][1]) << text;
        }
    }
    // One of them, as it reads: the attribute reaches the characters written, and a row
    // scrolled in takes the attribute of the cell at the cursor (the x's, for the last).
    screen.reset(3, true);
    type("top\r\nmiddle\r\nbottom");
    screen.teletype(0, std::span(reinterpret_cast<const uint8_t*>("\r\nx\r\n"), 5), Tabs::Expand, 0x1F);
    EXPECT_EQ(text(), "bottom\nx\n");
    EXPECT_EQ(screen.read_cell(0, {0, 1}), 0x1F00 | 'x');
    EXPECT_EQ(screen.read_cell(0, {0, 2}), 0x1F00 | ' ');
    EXPECT_EQ(screen.read_cell(0, {5, 1}), 0x0700 | ' ');
}

TEST_F(Screen, TabsBackspaceAndCarriageReturn) {
    // The tab moves from column 1 to the stop at column 8. Backspace moves without erasing: from
    // column 3 back to 1, Q replaces y and z stays. The lone CR returns to column 0, where W
    // replaces x.
    type("a\tb\r\nxyz\b\bQ\rW");
    EXPECT_EQ(text(), "a       b\nWQz\n");
}

TEST_F(Screen, ScrollsAWindowDown) {
    type("aaa\r\nbbb\r\nccc");
    // Corners are column then row, both inclusive. Rows 1 and 2 move down one: bbb replaces ccc,
    // row 1 becomes blank, and row 0 lies outside the window.
    screen.scroll(0, {0, 1}, {9, 2}, 1, 0x07, false);
    EXPECT_EQ(text(), "aaa\n\nbbb\n");
    // A count of 0 blanks the whole window instead of moving it.
    screen.scroll(0, {0, 0}, {9, 2}, 0, 0x07, true);
    EXPECT_EQ(text(), "");
}

TEST_F(Screen, DirectVideoWritesArePartOfTheScreen) {
    // Each cell takes two bytes, so column 2 of row 1 is at (10 + 2) * 2 = 24. The low byte C9h is
    // the character, the high byte 1Fh its attribute.
    memory.write16(GuestAddress{0xB800, uint16_t((1 * 10 + 2) * 2)}, 0x1FC9);
    EXPECT_EQ(screen.read_cell(0, {2, 1}), 0x1FC9);
    EXPECT_EQ(text(), "\n  \u2554\n");
}

TEST_F(Screen, SizesAreClampedToWhatTheDataAreaAndVideoMemoryHold) {
    struct Case {
        int columns, rows, want_columns, want_rows;
    };
    // Both sizes are at least 1 and columns stop at 255. Rows are limited by 32768 bytes of video
    // memory: 32768 / (255 * 2) gives 64 rows, 32768 / (80 * 2) gives 204.
    const Case cases[] = {
        {1, 1, 1, 1}, {0, 0, 1, 1}, {500, 100, 255, 64}, {80, 1000, 80, 204}, {-5, 25, 1, 25}};
    for (const auto& c : cases) {
        screen.set_size(c.columns, c.rows);
        EXPECT_EQ(screen.columns(), c.want_columns) << c.columns << "x" << c.rows;
        EXPECT_EQ(screen.rows(), c.want_rows) << c.columns << "x" << c.rows;
        EXPECT_EQ(memory.read16(GuestAddress{0x40, bios_data::SCREEN_COLUMNS}), c.want_columns);
        EXPECT_EQ(memory.read8(GuestAddress{0x40, bios_data::SCREEN_ROWS_MINUS_ONE}), c.want_rows - 1);
        // Has no expectation of its own: wrapping, scrolling and tabs must simply cope with each
        // size, down to a single cell.
        type("typing on any size of screen\r\n\tworks");
    }
}

TEST_F(Screen, ResizeKeepsTheTextNearTheCursor) {
    type("one\r\ntwo\r\nthree");
    // The cursor is on the third row, so the top row is given up. Rows are cut at the new width,
    // not wrapped: "three" becomes "thre".
    screen.set_size(4, 2);
    EXPECT_EQ(text(), "two\nthre\n");
}

TEST(ScreenRenderer, WritesOnlyWhatChanged) {
    ScreenRenderer r;
    r.reset(4, 2);
    std::vector<uint8_t> cells(4 * 2 * 2);
    for (size_t i = 0; i < cells.size(); i += 2) cells[i] = ' ', cells[i + 1] = 0x07;
    std::string out;
    // After reset the renderer takes the terminal to show blanks with attribute 07h, so these
    // cells equal what it remembers.
    r.render(cells, 4, 2, 0, 0, CURSOR_NORMAL, out);
    EXPECT_EQ(out, "\x1b[?25h\x1b[4 q\x1b[1;1H");  // nothing but the cursor
    cells[(1 * 4 + 2) * 2] = 'x';
    cells[(1 * 4 + 2) * 2 + 1] = 0x1E;  // yellow on blue
    out.clear();
    // Terminal positions count from 1, so column 2 of row 1 is 2;3. Writing x moves the terminal's
    // cursor to the wanted column 3, so no second move is sent.
    r.render(cells, 4, 2, 3, 1, CURSOR_NORMAL, out);
    EXPECT_EQ(out, "\x1b[2;3H\x1b[0;93;44mx");
    out.clear();
    r.render(cells, 4, 2, 3, 1, CURSOR_SOLID, out);
    EXPECT_EQ(out, "\x1b[2 q");
    cells[0] = 0xC9;
    out.clear();
    r.render(cells, 4, 2, 1, 0, CURSOR_SOLID, out);
    EXPECT_EQ(out, "\x1b[1;1H\x1b[0m\u2554");
}

TEST(ScreenRenderer, ScrollingMovesWhatIsShown) {
    ScreenRenderer r;
    r.reset(3, 2);
    std::vector<uint8_t> cells = {'a', 7, 'b', 7, 'c', 7, 'd', 7, 'e', 7, ' ', 7};
    std::string out;
    r.render(cells, 3, 2, 2, 1, CURSOR_NORMAL, out);
    out.clear();
    // A line feed on the bottom row makes the terminal scroll. The renderer shifts its remembered
    // cells too and knows the cursor is now at the start of row 2, which is why "f" needs no
    // positioning below.
    r.scroll_up(1, out);
    EXPECT_EQ(out, "\x1b[2;1H\n");
    // The terminal scrolled with the PC: only the new bottom row needs writing.
    std::vector<uint8_t> after = {'d', 7, 'e', 7, ' ', 7, 'f', 7, ' ', 7, ' ', 7};
    out.clear();
    r.render(after, 3, 2, 1, 1, CURSOR_NORMAL, out);
    EXPECT_EQ(out, "f");
}

TEST(ScreenRenderer, PlacesTheScreenAtTheCursorWhereItFits) {
    struct Case {
        int terminal_rows, pc_rows, cursor_row;
        ScreenPlacement want;
    };
    const Case cases[] = {
        {40, 25, 3, {3, 0, 0}},     // room below the cursor: the screen starts there
        {40, 25, 30, {15, 0, 15}},  // no room: it starts as low as it fits, the cursor inside
        {25, 25, 10, {0, 0, 10}},   // the same size: the cursor row is the PC's
        {24, 25, 23, {0, 1, 24}},   // one row short: the bottom rows are shown
        {10, 50, 0, {0, 40, 40}},
    };
    for (const auto& c : cases) {
        ScreenPlacement p = place_screen(c.terminal_rows, c.pc_rows, c.cursor_row);
        EXPECT_EQ(p.origin, c.want.origin) << c.terminal_rows << " " << c.pc_rows << " " << c.cursor_row;
        EXPECT_EQ(p.view_top, c.want.view_top) << c.terminal_rows << " " << c.pc_rows << " " << c.cursor_row;
        EXPECT_EQ(p.start_row, c.want.start_row)
            << c.terminal_rows << " " << c.pc_rows << " " << c.cursor_row;
    }
}

TEST(ScreenRenderer, ASmallerScreenIsDrawnInItsPlaceAndMovesDownAsItScrolls) {
    // A 3x2 PC screen in a 6x4 terminal, from terminal row 1 on.
    ScreenRenderer r;
    r.start(6, 4, 3, 2, place_screen(4, 2, 1));
    std::vector<uint8_t> cells = {'a', 7, 'b', 7, 'c', 7, 'd', 7, ' ', 7, ' ', 7};
    std::string out;
    r.render(cells, 3, 2, 1, 1, CURSOR_NORMAL, out);
    EXPECT_EQ(out, "\x1b[2;1H\x1b[0mabc\x1b[3;1Hd\x1b[?25h\x1b[4 q");
    // Scrolling moves the screen down a row while the terminal has room: nothing is
    // written for it, and the old top row stays above.
    out.clear();
    r.scroll_up(1, out);
    EXPECT_EQ(out, "");
    EXPECT_EQ(r.origin(), 2);
    std::vector<uint8_t> after = {'d', 7, ' ', 7, ' ', 7, 'e', 7, ' ', 7, ' ', 7};
    out.clear();
    r.render(after, 3, 2, 1, 1, CURSOR_NORMAL, out);
    EXPECT_EQ(out, "\x1b[4;1He  \x1b[4;2H");
    // At the terminal's bottom the terminal scrolls with it.
    out.clear();
    r.scroll_up(1, out);
    EXPECT_EQ(out, "\x1b[4;1H\n");
    EXPECT_EQ(r.origin(), 2);
    // A clear writes the PC's cells again, blanks too, and nothing beyond its 3 columns.
    out.clear();
    r.cleared(out);
    r.render(after, 3, 2, 0, 0, CURSOR_NORMAL, out);
    EXPECT_EQ(out, "\x1b[3;1Hd  \x1b[4;1He  \x1b[3;1H");
}

TEST(ScreenRenderer, ALargerScreenShowsTheRowsAroundTheCursor) {
    // A 2x4 PC screen in a 2x2 terminal: the view follows the cursor.
    ScreenRenderer r;
    r.start(2, 2, 2, 4, place_screen(2, 4, 1));
    EXPECT_EQ(r.view_top(), 2);
    std::vector<uint8_t> cells = {'a', 7, ' ', 7, 'b', 7, ' ', 7, 'c', 7, ' ', 7, 'd', 7, ' ', 7};
    std::string out;
    r.render(cells, 2, 4, 0, 3, CURSOR_NORMAL, out);
    EXPECT_EQ(out, "\x1b[1;1H\x1b[0mc\x1b[2;1Hd\x1b[?25h\x1b[4 q\x1b[2;1H");
    out.clear();
    r.render(cells, 2, 4, 0, 0, CURSOR_NORMAL, out);
    EXPECT_EQ(r.view_top(), 0);
    EXPECT_EQ(out, "\x1b[1;1Ha \x1b[2;1Hb \x1b[1;1H");
}

TEST(StreamText, LineEndsAndCodePageCharacters) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"a\r\nb", "a\nb"},         {"a\rb", "a\rb"},
        {"bell\x07!", "bell!"},     {"\xc9\xcd\xbb", "\u2554\u2550\u2557"},
        {"tab\there", "tab\there"},
    };
    for (const auto& c : cases) {
        std::string out;
        // A CR is held here until the next byte shows whether it begins a CR LF pair. Alone it is
        // passed on; as part of a pair only the LF is written.
        bool pending = false;
        append_host_text(out, {reinterpret_cast<const uint8_t*>(c.in.data()), c.in.size()}, CODE_PAGE_US,
                         &pending);
        if (pending) out.push_back('\r');
        EXPECT_EQ(out, c.out) << c.in;
    }
    // A CR at the end of one write and the LF at the start of the next are one line end.
    std::string out;
    bool pending = false;
    const uint8_t cr[] = {'x', '\r'}, lf[] = {'\n'};
    append_host_text(out, cr, CODE_PAGE_US, &pending);
    append_host_text(out, lf, CODE_PAGE_US, &pending);
    EXPECT_EQ(out, "x\n");
    // Every byte of 80h-FFh, in both code pages, after a CR held back from before: the
    // glyph of each, one by one.
    for (uint16_t code_page : {uint16_t(437), uint16_t(850)}) {
        std::vector<uint8_t> high;
        // The held CR is not followed by LF, so it must come out ahead of the first glyph.
        std::string want = "\r";
        for (int c = 0x80; c <= 0xFF; ++c) {
            high.push_back(uint8_t(c));
            append_utf8(want, code_page_glyph(code_page, uint8_t(c)));
        }
        std::string got;
        bool held = true;
        append_host_text(got, high, code_page, &held);
        EXPECT_FALSE(held);
        EXPECT_EQ(got, want) << code_page;
    }
}

TEST(StreamInput, LineEndsBecomeEnter) {
    StreamBackend b(-1, stdout, stderr, StreamOutput::Text);
    std::vector<KeyEvent> keys;
    // Covers CR LF, LF and CR as one Enter each. The UTF-8 pair C3 A9 becomes the code-page
    // character 82h, while FFh and a C9h without a continuation byte pass through as single bytes.
    const std::string in = "a\r\nb\nc\r\xc3\xa9\xff\xc9\n";
    b.decode_input({reinterpret_cast<const uint8_t*>(in.data()), in.size()}, keys);
    std::vector<uint16_t> codes;
    for (auto& k : keys) codes.push_back(k.code);
    EXPECT_EQ(codes, (std::vector<uint16_t>{0x1E61, 0x1C0D, 0x3062, 0x1C0D, 0x2E63, 0x1C0D, 0x0082, 0x00FF,
                                            0x00C9, 0x1C0D}));
}

TEST(StreamInput, DataComesAsARawReadWouldGiveIt) {
    // Input from a pipe read as data: every byte as it stands, UTF-8 as the code page's
    // byte (also when a sequence is cut between two writes to the pipe), a byte that is
    // not UTF-8 as it stands, and a Ctrl-C left to be typed.
    struct Case {
        StreamOutput mode;
        std::vector<std::string> writes;
        std::string data;          // what reads of up to 64 bytes give, up to a Ctrl-C
        bool ctrl_c_next = false;  // a Ctrl-C stops them
    };
    const Case cases[] = {
        {StreamOutput::Text, {"a\r\nb\n\t\b\x1b\x1a"}, "a\r\nb\n\t\b\x1b\x1a"},
        {StreamOutput::Text, {std::string("x\0y", 3)}, std::string("x\0y", 3)},
        {StreamOutput::Text, {"caf\xc3", "\xa9!"}, "caf\x82!"},
        {StreamOutput::Text, {"\xc9\n\xff"}, "\xc9\n\xff"},
        {StreamOutput::Text, {"\xe2\x95"}, "\xe2\x95"},  // cut off by the end of input
        {StreamOutput::Raw, {"caf\xc3\xa9"}, "caf\xc3\xa9"},
        {StreamOutput::Text,
         {"ab\x03"
          "cd"},
         "ab",
         true},
        {StreamOutput::Raw, {"\x03"}, "", true},
    };
    for (const Case& c : cases) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        StreamBackend b(fds[0], stdout, stderr, c.mode);
        EXPECT_TRUE(b.input_is_data());
        std::string got;
        uint8_t buffer[64];
        for (const std::string& w : c.writes) {
            ASSERT_EQ(write(fds[1], w.data(), w.size()), ssize_t(w.size()));
            size_t n = b.read_data(buffer, 0);
            got.append(reinterpret_cast<const char*>(buffer), n);
        }
        close(fds[1]);
        for (size_t n; (n = b.read_data(buffer, 0)) > 0;)
            got.append(reinterpret_cast<const char*>(buffer), n);
        EXPECT_EQ(got, c.data) << c.data;
        EXPECT_EQ(b.input_ended(), !c.ctrl_c_next) << c.data;
        if (c.ctrl_c_next) {
            // The Ctrl-C comes as a key.
            std::vector<KeyEvent> keys;
            b.poll_input(keys, 0);
            ASSERT_FALSE(keys.empty()) << c.data;
            EXPECT_EQ(uint8_t(keys[0].code), 0x03) << c.data;
        }
        close(fds[0]);
    }
    // A read no bigger than one byte still gets a character that UTF-8 gave.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    StreamBackend b(fds[0], stdout, stderr, StreamOutput::Text);
    ASSERT_EQ(write(fds[1], "\xc3\xa9z", 3), 3);
    close(fds[1]);
    std::string got;
    uint8_t one[1];
    for (size_t n; (n = b.read_data(one, 0)) > 0;) got.append(reinterpret_cast<const char*>(one), n);
    EXPECT_EQ(got, "\x82z");
    close(fds[0]);
}

TEST(ScreenSize, ParsesColumnsByRows) {
    int c = 0, r = 0;
    EXPECT_TRUE(parse_screen_size("80x25", &c, &r));
    EXPECT_EQ(c, 80);
    EXPECT_EQ(r, 25);
    // Both numbers must be present, positive and in range, with nothing before, between or after
    // them. Zero is refused here, although set_size would raise it to 1.
    for (const char* bad : {"80", "x25", "80x", "80x25x", "-1x5", "0x0", "99999999x1", "8 0x25"})
        EXPECT_FALSE(parse_screen_size(bad, &c, &r)) << bad;
}

}  // namespace
}  // namespace zorvane
