// The colour text screen of the virtual PC: video memory at B800h and the BIOS data area
// that describes it (size, pages, cursors, cursor shape). Every operation reads and writes
// guest memory, so what a program writes directly is part of the screen too.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "platform/machine/guest_memory.hpp"

namespace zorvane {

inline constexpr uint16_t MAX_SCREEN_COLUMNS = 255;
inline constexpr uint16_t MAX_SCREEN_ROWS = 255;
inline constexpr uint32_t VIDEO_MEMORY_BYTES = 0x8000;  // B800:0000-7FFF
inline constexpr uint8_t DEFAULT_ATTRIBUTE = 0x07;
inline constexpr uint16_t CURSOR_NORMAL = 0x0607;  // start line 6, end line 7: an underline
inline constexpr uint16_t CURSOR_SOLID = 0x0007;   // lines 0 to 7: a block
inline constexpr uint16_t CURSOR_HIDDEN_BIT = 0x2000;

// Told about what the screen does beyond changing cells.
class ScreenListener {
public:
    virtual ~ScreenListener() = default;
    // A BEL was written to the active page.
    virtual void bell() {}
    // The whole active page is about to scroll up by one line; guest memory already holds
    // the content before the scroll when wants_content_before_scroll() is true.
    virtual bool wants_content_before_scroll() const { return false; }
    virtual void before_scroll() {}
    virtual void scrolled_up(int /*lines*/) {}
    virtual void cleared() {}
};

// The sizes a screen can have: columns and rows within what the BIOS data area and the
// 32 KiB of video memory hold.
std::pair<uint16_t, uint16_t> clamp_screen_size(int columns, int rows);

enum class Tabs { Expand, AsIs };

class TextScreen {
public:
    explicit TextScreen(GuestMemory& memory) : memory_(memory) {}
    void set_listener(ScreenListener* listener) { listener_ = listener; }

    uint16_t columns() const;
    uint16_t rows() const;
    uint8_t active_page() const;
    uint8_t page_count() const;
    uint32_t page_linear(uint8_t page) const;  // where the page's cells start

    struct Position {
        uint8_t column = 0, row = 0;
    };
    Position cursor(uint8_t page) const;
    void set_cursor(uint8_t page, Position p);  // clamped to the screen
    uint16_t cursor_shape() const;
    void set_cursor_shape(uint16_t shape);
    void set_active_page(uint8_t page);

    // Sets the size in the BIOS data area; page 0 keeps its text, clipped or padded.
    void set_size(int columns, int rows);
    // Mode set: blank screen, cursor home, page 0, the normal cursor.
    void reset(uint8_t mode, bool clear);

    // Scrolls the window (inclusive corners) up or down; 0 lines (or more than the
    // window's height) blanks it with attr.
    void scroll(uint8_t page, Position top_left, Position bottom_right, int lines, uint8_t attr, bool up);
    // Writes `count` copies of a character from the cursor on without moving it; with no
    // attribute the cells keep theirs.
    void write_repeated(uint8_t page, uint8_t character, int attribute, int count);
    uint16_t read_cell(uint8_t page, Position p) const;  // attribute << 8 | character

    // Teletype output: BEL sounds, BS, CR and LF move, other bytes are shown; the screen
    // scrolls at the bottom. With Tabs::Expand a tab moves to the next multiple of 8.
    void teletype(uint8_t page, std::span<const uint8_t> bytes, Tabs tabs, int attribute = -1);
    // Writes that scroll at most this often go to their cells in place.
    static constexpr int MAX_SCROLLS_IN_PLACE = 2;

    // The page's cells (character, attribute pairs), row by row.
    std::vector<uint8_t> page_cells(uint8_t page) const;

private:
    // Teletype output written cell by cell in guest memory where it needs no tone, no
    // tab and few scrolls; false, with nothing written, when it does.
    bool teletype_in_place(uint8_t page, std::span<const uint8_t> bytes, int attribute);
    GuestMemory& memory_;
    ScreenListener* listener_ = nullptr;
    std::vector<uint8_t> ring_;  // teletype's copy of a page, kept for the next write
};

}  // namespace zorvane
