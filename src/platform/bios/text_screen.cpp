// Text screen operations over video memory and the BIOS data area.
#include "platform/bios/text_screen.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/machine/bios_data.hpp"
#include "platform/machine/layout.hpp"

namespace zorvane {

namespace {

GuestAddress bda(uint16_t offset) { return {layout::BIOS_DATA_SEGMENT, offset}; }
constexpr uint32_t VIDEO_LINEAR = uint32_t(layout::VIDEO_TEXT_SEGMENT) << 4;

// Rounds up: 80 by 25 takes 4000 bytes and gives 4096, 132 by 50 takes 13200 and gives 13312.
uint32_t page_bytes_for(uint16_t columns, uint16_t rows) {
    // Pages start on 256-byte boundaries, as 80x25 pages do at every 1000h.
    return (uint32_t(columns) * rows * 2 + 0xFF) & ~uint32_t(0xFF);
}

}  // namespace

std::pair<uint16_t, uint16_t> clamp_screen_size(int columns, int rows) {
    int c = std::clamp(columns, 1, int(MAX_SCREEN_COLUMNS));
    // Columns are settled first and rows give way: 255 columns take 510 bytes a row, which leaves
    // 32768 / 510 = 64 rows, while 80 columns allow 204.
    int max_rows = std::min<int>(MAX_SCREEN_ROWS, int(VIDEO_MEMORY_BYTES / (uint32_t(c) * 2)));
    int r = std::clamp(rows, 1, max_rows);
    return {uint16_t(c), uint16_t(r)};
}

uint16_t TextScreen::columns() const {
    uint16_t c = memory_.read16(bda(bios_data::SCREEN_COLUMNS));
    // At least 1 even when the guest has stored 0, since clamp_screen_size() and page_count()
    // divide by values built on it and the cursor code subtracts 1.
    return std::clamp<uint16_t>(c, 1, MAX_SCREEN_COLUMNS);
}

uint16_t TextScreen::rows() const {
    // A program may write any value to the data area; the screen stays inside video memory.
    int r = memory_.read8(bda(bios_data::SCREEN_ROWS_MINUS_ONE)) + 1;
    return clamp_screen_size(columns(), r).second;
}

uint8_t TextScreen::page_count() const {
    uint32_t bytes = page_bytes_for(columns(), rows());
    // 80 by 25 gives 32768 / 4096 = 8 pages, 132 by 50 gives 2. The limit of 8 matches the eight
    // cursor slots that page & 7 can reach.
    return uint8_t(std::clamp<uint32_t>(VIDEO_MEMORY_BYTES / bytes, 1, 8));
}

uint8_t TextScreen::active_page() const {
    uint8_t p = memory_.read8(bda(bios_data::ACTIVE_PAGE));
    return p < page_count() ? p : 0;
}

uint32_t TextScreen::page_linear(uint8_t page) const {
    if (page >= page_count()) page = 0;
    return VIDEO_LINEAR + uint32_t(page) * page_bytes_for(columns(), rows());
}

TextScreen::Position TextScreen::cursor(uint8_t page) const {
    // One word per page, column in the low byte and row in the high byte: 0510h is column 16, row
    // 5. The clamp below covers values that a program stored itself.
    uint16_t v = memory_.read16(bda(uint16_t(bios_data::CURSOR_POSITIONS + (page & 7) * 2)));
    Position p{uint8_t(v), uint8_t(v >> 8)};
    p.column = uint8_t(std::min<int>(p.column, columns() - 1));
    p.row = uint8_t(std::min<int>(p.row, rows() - 1));
    return p;
}

void TextScreen::set_cursor(uint8_t page, Position p) {
    p.column = uint8_t(std::min<int>(p.column, columns() - 1));
    p.row = uint8_t(std::min<int>(p.row, rows() - 1));
    memory_.write16(bda(uint16_t(bios_data::CURSOR_POSITIONS + (page & 7) * 2)),
                    uint16_t(p.column | (p.row << 8)));
}

uint16_t TextScreen::cursor_shape() const { return memory_.read16(bda(bios_data::CURSOR_SHAPE)); }
void TextScreen::set_cursor_shape(uint16_t shape) { memory_.write16(bda(bios_data::CURSOR_SHAPE), shape); }

void TextScreen::set_active_page(uint8_t page) {
    if (page >= page_count()) return;
    memory_.write8(bda(bios_data::ACTIVE_PAGE), page);
    memory_.write16(bda(bios_data::PAGE_OFFSET), uint16_t(page * page_bytes_for(columns(), rows())));
}

void TextScreen::set_size(int want_columns, int want_rows) {
    auto [c, r] = clamp_screen_size(want_columns, want_rows);
    // Old size and text are read before the data area is written, since columns(), rows() and
    // page_cells() all take their answers from it.
    uint16_t old_c = columns(), old_r = rows();
    std::vector<uint8_t> old = page_cells(0);
    // Keep the bottom rows when the screen gets shorter, where the cursor usually is.
    int skip = std::max(0, int(cursor(0).row) + 1 - int(r));
    memory_.write16(bda(bios_data::SCREEN_COLUMNS), c);
    memory_.write8(bda(bios_data::SCREEN_ROWS_MINUS_ONE), uint8_t(r - 1));
    memory_.write16(bda(bios_data::PAGE_SIZE), uint16_t(page_bytes_for(c, r)));
    std::vector<uint8_t> cells(size_t(VIDEO_MEMORY_BYTES), 0);
    for (size_t i = 0; i + 1 < cells.size(); i += 2) {
        cells[i] = ' ';
        cells[i + 1] = DEFAULT_ATTRIBUTE;
    }
    // From 25 rows to 10 with the cursor on row 20, skip is 21 - 10 = 11, so old rows 11 to 20
    // become rows 0 to 9. Each side is indexed with its own row length, which keeps the columns
    // aligned. Cells without a source stay blank.
    for (int row = 0; row + skip < old_r && row < r; ++row)
        for (int col = 0; col < std::min(old_c, c); ++col) {
            size_t from = (size_t(row + skip) * old_c + col) * 2;
            size_t to = (size_t(row) * c + col) * 2;
            cells[to] = old[from];
            cells[to + 1] = old[from + 1];
        }
    memory_.copy_to_guest(VIDEO_LINEAR, cells);
    for (uint8_t p = 0; p < 8; ++p) {
        Position pos = cursor(p);
        if (p == 0) pos.row = uint8_t(std::max(0, int(pos.row) - skip));
        set_cursor(p, pos);
    }
    // The raw byte is tested because active_page() turns a page out of range into 0 and would hide
    // that the stored value needs a change.
    if (memory_.read8(bda(bios_data::ACTIVE_PAGE)) >= page_count()) set_active_page(0);
    // Comes last because a listener may read the new size back from the screen, as
    // TerminalBackend::cleared() does.
    if (listener_) listener_->cleared();
}

void TextScreen::reset(uint8_t mode, bool clear) {
    memory_.write8(bda(bios_data::VIDEO_MODE), mode);
    memory_.write8(bda(bios_data::ACTIVE_PAGE), 0);
    memory_.write16(bda(bios_data::PAGE_OFFSET), 0);
    for (uint8_t p = 0; p < 8; ++p) set_cursor(p, {0, 0});
    set_cursor_shape(CURSOR_NORMAL);
    if (clear) {
        std::vector<uint8_t> cells(VIDEO_MEMORY_BYTES, 0);
        for (size_t i = 0; i + 1 < cells.size(); i += 2) {
            cells[i] = ' ';
            cells[i + 1] = DEFAULT_ATTRIBUTE;
        }
        memory_.copy_to_guest(VIDEO_LINEAR, cells);
        if (listener_) listener_->cleared();
    }
}

std::vector<uint8_t> TextScreen::page_cells(uint8_t page) const {
    std::vector<uint8_t> cells(size_t(columns()) * rows() * 2);
    memory_.copy_from_guest(page_linear(page), cells);
    return cells;
}

uint16_t TextScreen::read_cell(uint8_t page, Position p) const {
    if (p.column >= columns() || p.row >= rows()) return 0;
    return memory_.read16(page_linear(page) + (uint32_t(p.row) * columns() + p.column) * 2);
}

void TextScreen::write_repeated(uint8_t page, uint8_t character, int attribute, int count) {
    Position p = cursor(page);
    uint32_t first = uint32_t(p.row) * columns() + p.column;
    uint32_t cells = uint32_t(columns()) * rows();
    // The run stops at the end of the page, not of the row: from column 78 of row 24 at 80 by 25,
    // first is 1998 and at most 2 cells are written. cursor() is clamped, so first stays below
    // cells and the subtraction cannot wrap.
    uint32_t n = std::min<uint32_t>(uint32_t(count), cells - first);
    uint32_t base = page_linear(page) + first * 2;
    for (uint32_t i = 0; i < n; ++i) {
        memory_.write8(base + i * 2, character);
        if (attribute >= 0) memory_.write8(base + i * 2 + 1, uint8_t(attribute));
    }
}

void TextScreen::scroll(uint8_t page, Position tl, Position br, int lines, uint8_t attr, bool up) {
    int cols = columns(), rws = rows();
    int left = tl.column, top = tl.row;
    int right = std::min<int>(br.column, cols - 1), bottom = std::min<int>(br.row, rws - 1);
    if (left > right || top > bottom) return;
    int height = bottom - top + 1;
    if (lines <= 0 || lines > height) lines = height;
    bool whole = page == active_page() && left == 0 && top == 0 && right == cols - 1 && bottom == rws - 1;
    // Announced before guest memory changes, so before_scroll() still finds the old text there;
    // scrolled_up() follows once the new cells are stored. Smaller windows are not announced, nor
    // is a scroll down by less than the full height.
    if (whole && listener_) {
        if (lines == height)
            listener_->cleared();
        else if (up)
            for (int i = 0; i < lines; ++i) listener_->before_scroll();
    }
    std::vector<uint8_t> cells = page_cells(page);
    size_t width = size_t(right - left + 1) * 2;
    auto row_at = [&](int row) { return cells.data() + (size_t(row) * cols + left) * 2; };
    // Each row is read before it is overwritten: copying starts at the top when going up and at
    // the bottom when going down. With rows 0 to 24 and 3 lines up, rows 3 to 24 land on 0 to 21,
    // and 22 to 24 are blanked.
    if (up) {
        for (int row = top; row + lines <= bottom; ++row)
            std::memmove(row_at(row), row_at(row + lines), width);
        for (int row = bottom - lines + 1; row <= bottom; ++row)
            for (size_t i = 0; i < width; i += 2) row_at(row)[i] = ' ', row_at(row)[i + 1] = attr;
    } else {
        for (int row = bottom; row - lines >= top; --row)
            std::memmove(row_at(row), row_at(row - lines), width);
        for (int row = top; row < top + lines; ++row)
            for (size_t i = 0; i < width; i += 2) row_at(row)[i] = ' ', row_at(row)[i + 1] = attr;
    }
    memory_.copy_to_guest(page_linear(page), cells);
    if (whole && listener_ && up && lines < height) listener_->scrolled_up(lines);
}

bool TextScreen::teletype_in_place(uint8_t page, std::span<const uint8_t> bytes, int attribute) {
    // Only characters, CR, BS and LF, with few scrolls: each scroll moves the page once
    // in guest memory, which beats copying it out and back only while they are few. The
    // check runs before anything is written.
    const int cols = columns(), rws = rows();
    const Position start = cursor(page);
    int col = start.column, row = start.row;
    int scrolls = 0;
    auto down = [&] {
        if (row + 1 < rws)
            ++row;
        else
            ++scrolls;
    };
    for (uint8_t c : bytes) {
        if (c >= 0x20) {
            if (++col >= cols) col = 0, down();
        } else if (c == 0x0D) {
            col = 0;
        } else if (c == 0x08) {
            if (col > 0) --col;
        } else if (c == 0x0A) {
            down();
        } else {
            return false;
        }
        if (scrolls > MAX_SCROLLS_IN_PLACE) return false;
    }
    const uint32_t base = page_linear(page);
    const uint32_t row_bytes = uint32_t(cols) * 2;
    const bool notify = listener_ != nullptr && page == active_page();
    const bool store_before_scroll = notify && listener_->wants_content_before_scroll();
    // Cells of one row are worked on here: read, changed and written back in one copy.
    std::array<uint8_t, size_t(MAX_SCREEN_COLUMNS) * 2> cells;
    auto cell = [&] { return base + uint32_t(row) * row_bytes + uint32_t(col) * 2; };
    auto new_line = [&] {
        if (row + 1 < rws) {
            ++row;
            return;
        }
        // The new line takes the attribute of the cell at the cursor, as the BIOS does.
        const uint8_t fill = memory_.read8(cell() + 1);
        if (store_before_scroll) set_cursor(page, {uint8_t(col), uint8_t(row)});
        if (notify) listener_->before_scroll();
        memory_.copy_within(base, base + row_bytes, size_t(rws - 1) * row_bytes);
        for (uint32_t i = 0; i < row_bytes; i += 2) cells[i] = ' ', cells[i + 1] = fill;
        memory_.copy_to_guest(base + uint32_t(rws - 1) * row_bytes, std::span(cells).first(row_bytes));
        if (notify) listener_->scrolled_up(1);
    };
    col = start.column;
    row = start.row;
    const size_t n = bytes.size();
    for (size_t i = 0; i < n; ++i) {
        const uint8_t c = bytes[i];
        if (c >= 0x20) {
            // A run of characters within the row.
            size_t end = i + 1;
            const size_t room = size_t(cols - col);
            while (end < n && end - i < room && bytes[end] >= 0x20) ++end;
            const std::span<uint8_t> run = std::span(cells).first((end - i) * 2);
            const uint32_t at = cell();
            memory_.copy_from_guest(at, run);
            for (size_t k = 0; k < end - i; ++k) {
                run[k * 2] = bytes[i + k];
                if (attribute >= 0) run[k * 2 + 1] = uint8_t(attribute);
            }
            memory_.copy_to_guest(at, run);
            col += int(end - i);
            i = end - 1;
            if (col >= cols) col = 0, new_line();
        } else if (c == 0x0D) {
            col = 0;
        } else if (c == 0x08) {
            if (col > 0) --col;
        } else {
            new_line();
        }
    }
    set_cursor(page, {uint8_t(col), uint8_t(row)});
    return true;
}

void TextScreen::teletype(uint8_t page, std::span<const uint8_t> bytes, Tabs tabs, int attribute) {
    // A write of a line or two (the single character of INT 21h 02h or INT 10h 0Eh, a
    // line a program writes) goes straight to its cells: it costs per byte, and a page
    // move for each scroll.
    if (teletype_in_place(page, bytes, attribute)) return;
    // The page is worked on in a native copy whose rows form a ring, and stored once: a
    // long write then costs one pass over its bytes and one row cleared per scrolled line.
    const int cols = columns(), rws = rows();
    const uint32_t base = page_linear(page);
    const size_t row_bytes = size_t(cols) * 2;
    std::vector<uint8_t>& cells = ring_;
    cells.resize(row_bytes * size_t(rws));
    memory_.copy_from_guest(base, cells);
    Position p = cursor(page);
    int col = p.column, row = p.row;
    int top = 0;  // the ring slot that holds the screen's first row
    const bool notify = listener_ != nullptr && page == active_page();
    const bool store_before_scroll = notify && listener_->wants_content_before_scroll();
    auto slot = [&](int r) { return cells.data() + size_t((top + r) % rws) * row_bytes; };
    uint8_t* line = slot(row);

    auto store = [&] {
        // The ring goes back in screen order in at most two copies, the slots from the
        // first row on and then those before it; the ring itself stays as it is.
        const std::span<const uint8_t> ring(cells);
        const size_t first = size_t(top) * row_bytes;
        memory_.copy_to_guest(base, ring.subspan(first));
        if (first != 0) memory_.copy_to_guest(base + uint32_t(ring.size() - first), ring.first(first));
        set_cursor(page, {uint8_t(col), uint8_t(row)});
    };
    std::vector<uint8_t> blank;
    auto new_line = [&] {
        if (row + 1 < rws) {
            line = slot(++row);
            return;
        }
        if (store_before_scroll) store();
        if (notify) listener_->before_scroll();
        // The new line takes the attribute of the cell at the cursor, as the BIOS does; a
        // blank row of that attribute is kept to be copied in.
        uint8_t fill = line[size_t(col) * 2 + 1];
        if (blank.empty() || blank[1] != fill) {
            blank.resize(row_bytes);
            for (size_t i = 0; i < row_bytes; i += 2) blank[i] = ' ', blank[i + 1] = fill;
        }
        top = (top + 1) % rws;
        line = slot(row);
        std::memcpy(line, blank.data(), row_bytes);
        if (notify) listener_->scrolled_up(1);
    };
    auto put = [&](uint8_t c) {
        line[size_t(col) * 2] = c;
        if (attribute >= 0) line[size_t(col) * 2 + 1] = uint8_t(attribute);
        if (++col >= cols) {
            col = 0;
            new_line();
        }
    };
    const size_t n = bytes.size();
    for (size_t i = 0; i < n; ++i) {
        uint8_t c = bytes[i];
        if (c >= 0x20 && attribute < 0) {
            // A run of plain characters within the row, written without the checks.
            size_t room = size_t(cols - col);
            size_t end = i;
            while (end < n && end - i < room && bytes[end] >= 0x20) ++end;
            uint8_t* cell = line + size_t(col) * 2;
            const uint8_t* from = bytes.data() + i;
            const uint8_t* const last = bytes.data() + end;
            while (from != last) *cell = *from++, cell += 2;
            col += int(end - i);
            i = end - 1;
            if (col >= cols) {
                col = 0;
                new_line();
            }
            continue;
        }
        switch (c) {
            case 0x07:
                if (notify) {
                    // The tone takes time in which timer hooks may run: the screen is
                    // stored for them and read back afterwards.
                    store();
                    listener_->bell();
                    memory_.copy_from_guest(base, cells);
                    top = 0;
                    Position now = cursor(page);
                    col = now.column;
                    row = now.row;
                    line = slot(row);
                }
                break;
            case 0x08:
                if (col > 0) --col;
                break;
            case 0x0A: new_line(); break;
            case 0x0D: col = 0; break;
            case 0x09:
                if (tabs == Tabs::Expand) {
                    do put(' ');
                    while (col % 8 != 0);
                    break;
                }
                put(c);
                break;
            default: put(c); break;
        }
    }
    store();
}

}  // namespace zorvane
