// The BIOS video (INT 10h) and keyboard (INT 16h) services over the PC's console.
#include <algorithm>
#include <vector>

#include "platform/bios/pc_console.hpp"
#include "platform/machine/bios_data.hpp"
#include "platform/machine/layout.hpp"

namespace zorvane {

namespace {

GuestAddress bda(uint16_t offset) { return {layout::BIOS_DATA_SEGMENT, offset}; }
constexpr uint16_t END_OF_INPUT_KEY = 0x2C1A;  // Ctrl-Z: what the keyboard gives once input has ended

}  // namespace

void PcConsole::install_video() {
    GuestAddress a =
        cpu_.add_service(ServiceKind::Interrupt, "BIOS video", [this](Registers& r) { video_service(r); });
    memory_.write32(layout::ivt_entry(0x10), far_pointer_value(a));
}

void PcConsole::install_keyboard() {
    GuestAddress a = cpu_.add_service(ServiceKind::Interrupt, "BIOS keyboard",
                                      [this](Registers& r) { keyboard_service(r); });
    memory_.write32(layout::ivt_entry(0x16), far_pointer_value(a));
}

void PcConsole::video_service(Registers& r) {
    using Position = TextScreen::Position;
    switch (r.ah()) {
        case 0x00:  // set video mode; bit 7 of AL keeps the screen's contents
            set_text_mode(r.al());
            break;
        case 0x01:  // set cursor shape
            screen_.set_cursor_shape(r.cx);
            break;
        case 0x02:  // set cursor position
            screen_.set_cursor(r.bh(), {r.dl(), r.dh()});
            break;
        case 0x03: {  // get cursor position and shape
            Position p = screen_.cursor(r.bh());
            r.set_dh(p.row);
            r.set_dl(p.column);
            r.cx = screen_.cursor_shape();
            break;
        }
        case 0x04:  // light pen: none
            r.set_ah(0);
            break;
        case 0x05:  // select active page
            screen_.set_active_page(r.al());
            backend_.cleared();
            break;
        case 0x06:  // scroll up
        case 0x07:  // scroll down
            screen_.scroll(screen_.active_page(), {r.cl(), r.ch()}, {r.dl(), r.dh()}, r.al(), r.bh(),
                           r.ah() == 0x06);
            break;
        case 0x08:  // read character and attribute at the cursor
            r.ax = screen_.read_cell(r.bh(), screen_.cursor(r.bh()));
            break;
        case 0x09:  // write character and attribute, CX times
            screen_.write_repeated(r.bh(), r.al(), r.bl(), r.cx);
            text_at_cursor(r.bh(), r.al(), r.cx);
            break;
        case 0x0A:  // write character only, CX times
            screen_.write_repeated(r.bh(), r.al(), -1, r.cx);
            text_at_cursor(r.bh(), r.al(), r.cx);
            break;
        case 0x0E: {  // teletype output
            uint8_t c = r.al();
            const uint8_t page = screen_.active_page();
            const Position at = screen_.cursor(page);
            if (cursor_write_ && error_dialogue_ == ErrorDialogue::Off && cursor_write_->page == page &&
                cursor_write_->column == at.column && cursor_write_->row == at.row &&
                cursor_write_->character == c) {
                // The character the program just wrote here: the stream has it already.
                cursor_write_.reset();
                screen_.teletype(page, {&c, 1}, Tabs::AsIs);
                stream_row_ = screen_.cursor(page).row;
                break;
            }
            teletype({&c, 1}, Tabs::AsIs);
            break;
        }
        case 0x0F:  // get video mode
            r.set_al(memory_.read8(bda(bios_data::VIDEO_MODE)));
            r.set_ah(uint8_t(std::min<uint16_t>(screen_.columns(), 255)));
            r.set_bh(screen_.active_page());
            break;
        case 0x11:  // character generator: fonts set the rows that fit in the scan lines
            switch (r.al()) {
                case 0x10: set_character_height(r.bh()); break;  // the program's own font
                case 0x11: set_character_height(14); break;      // 8x14: 28 rows of 400 lines
                case 0x12: set_character_height(8); break;       // 8x8: 50 rows, 43 of 350
                case 0x14: set_character_height(16); break;      // 8x16: 25 rows
                case 0x30:                                       // font information
                    r.cx = memory_.read16(bda(bios_data::CHARACTER_HEIGHT));
                    r.set_dl(uint8_t(screen_.rows() - 1));
                    r.es = 0;
                    r.bp = 0;
                    break;
                default: break;
            }
            break;
        case 0x12:                                // video subsystem configuration
            if (r.bl() == 0x30 && r.al() <= 2) {  // scan lines for the next mode set or font
                static constexpr int LINES[3] = {200, 350, 400};
                scan_lines_ = LINES[r.al()];
                r.set_al(0x12);
            }
            if (r.bl() == 0x10) {
                r.set_bh(0);  // colour
                r.set_bl(3);  // 256 KiB
                r.cx = 0;
            }
            break;
        case 0x13: {  // write string
            uint8_t page = r.bh();
            bool with_attributes = (r.al() & 0x02) != 0;
            bool move_cursor = (r.al() & 0x01) != 0;
            Position saved = screen_.cursor(page);
            screen_.set_cursor(page, {r.dl(), r.dh()});
            uint32_t at = GuestAddress{r.es, r.bp}.linear();
            std::vector<uint8_t> text;
            for (uint16_t i = 0; i < r.cx && GuestMemory::range_ok(at, 2); ++i) {
                uint8_t c = memory_.read8(at++);
                int attr = r.bl();
                if (with_attributes) attr = memory_.read8(at++);
                uint8_t one[1] = {c};
                screen_.teletype(page, one, Tabs::AsIs,
                                 c < 0x20 && (c == 7 || c == 8 || c == 10 || c == 13) ? -1 : attr);
                text.push_back(c);
            }
            if (page == screen_.active_page())
                stream_text(text, Placed::AtCursor, r.dh(), screen_.cursor(page).row);
            if (!move_cursor) screen_.set_cursor(page, saved);
            break;
        }
        case 0x1A:  // display combination: VGA with a colour monitor
            if (r.al() == 0x00) {
                r.set_al(0x1A);
                r.bx = 0x0008;
            }
            break;
        default: break;
    }
}

void PcConsole::keyboard_service(Registers& r) {
    switch (r.ah()) {
        case 0x00:  // read a key
        case 0x10: {
            auto k = wait_key();
            r.ax = k ? *k : (stop_requested_ || cpu_.unwinding() ? 0 : END_OF_INPUT_KEY);
            break;
        }
        case 0x01:  // is a key ready?
        case 0x11: {
            pump(0);
            auto k = peek_key();
            if (!k && input_ended()) k = END_OF_INPUT_KEY;
            if (k) {
                r.ax = *k;
                r.set_zero(false);
            } else {
                r.set_zero(true);
            }
            break;
        }
        case 0x02:  // shift flags
            r.set_al(memory_.read8(bda(bios_data::KEYBOARD_FLAGS)));
            break;
        case 0x12:
            r.set_al(memory_.read8(bda(bios_data::KEYBOARD_FLAGS)));
            r.set_ah(memory_.read8(bda(uint16_t(bios_data::KEYBOARD_FLAGS + 1))));
            break;
        case 0x05:  // store a key in the buffer
            r.set_al(store_key(r.cx) ? 0 : 1);
            break;
        default: break;
    }
}

}  // namespace zorvane
