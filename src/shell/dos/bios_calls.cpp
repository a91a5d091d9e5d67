// The typed BIOS calls of the shell.
#include "shell/dos/bios_calls.hpp"

#include "platform/machine/bios_data.hpp"
#include "platform/machine/layout.hpp"

namespace zorvane::shell::bios {

// Wraps BIOS interrupts for the screen, the wait and the keyboard: each call packs its arguments
// into a register set, raises the interrupt through the machine port and unpacks the answer.
// screen_shape instead reads the BIOS data area directly, and beep is built from the teletype and
// the wait.
void teletype(DosContext& dos, uint8_t character) {
    Registers r;
    r.ax = uint16_t(0x0E00 | character);
    dos.port.interrupt(0x10, r);
}

void set_cursor_shape(DosContext& dos, uint8_t start_line, uint8_t end_line) {
    Registers r;
    r.ax = 0x0100;
    r.cx = uint16_t((start_line << 8) | end_line);
    dos.port.interrupt(0x10, r);
}

void set_cursor(DosContext& dos, uint8_t page, CursorPosition at) {
    Registers r;
    r.ax = 0x0200;
    r.bx = uint16_t(page << 8);
    r.dx = uint16_t((at.row << 8) | at.column);
    dos.port.interrupt(0x10, r);
}

Cursor get_cursor(DosContext& dos, uint8_t page) {
    Registers r;
    r.ax = 0x0300;
    r.bx = uint16_t(page << 8);
    dos.port.interrupt(0x10, r);
    return Cursor{{r.dl(), r.dh()}, r.ch(), r.cl()};
}

void scroll_up(DosContext& dos, uint8_t lines, uint8_t attribute, CursorPosition top_left,
               CursorPosition bottom_right) {
    Registers r;
    r.ax = uint16_t(0x0600 | lines);
    r.bx = uint16_t(attribute << 8);
    r.cx = uint16_t((top_left.row << 8) | top_left.column);
    r.dx = uint16_t((bottom_right.row << 8) | bottom_right.column);
    dos.port.interrupt(0x10, r);
}

uint16_t conventional_memory_kib(DosContext& dos) {
    return dos.memory().read16(GuestAddress{layout::BIOS_DATA_SEGMENT, bios_data::MEMORY_KB});
}

ScreenShape screen_shape(DosContext& dos) {
    GuestMemory& m = dos.memory();
    ScreenShape shape;
    uint8_t rows =
        uint8_t(m.read8(GuestAddress{layout::BIOS_DATA_SEGMENT, bios_data::SCREEN_ROWS_MINUS_ONE}) + 1);
    uint16_t columns = m.read16(GuestAddress{layout::BIOS_DATA_SEGMENT, bios_data::SCREEN_COLUMNS});
    // The BIOS stores the last row's number, so 24 gives 25 rows. A stored 0 gives 1 and a stored
    // 255 wraps to 0; both fall back to 25.
    shape.rows = rows < 2 ? 25 : rows;
    shape.columns = columns == 0 ? 80 : columns;
    shape.active_page = m.read8(GuestAddress{layout::BIOS_DATA_SEGMENT, bios_data::ACTIVE_PAGE});
    return shape;
}

bool wait_milliseconds(DosContext& dos, uint32_t milliseconds) {
    // The BIOS takes microseconds in CX:DX: 400 ms is 400000, or 61A80h, so CX is 6 and DX is
    // 1A80h.
    uint32_t us = milliseconds * 1000;
    Registers r;
    r.ax = 0x8600;
    r.cx = uint16_t(us >> 16);
    r.dx = uint16_t(us);
    // Set beforehand, so that a handler that leaves the flags alone counts as not offering the
    // wait.
    r.set_carry(true);
    dos.port.interrupt(0x15, r);
    return !r.carry();
}

Key read_key(DosContext& dos) {
    Registers r;
    r.ax = 0x1000;
    dos.port.interrupt(0x16, r);
    return Key{r.al(), r.ah()};
}

std::optional<Key> peek_key(DosContext& dos) {
    Registers r;
    r.ax = 0x1100;
    // Set beforehand, so that a handler that does nothing reads as no key. A key that is found
    // stays in the keyboard buffer for read_key.
    r.set_zero(true);
    dos.port.interrupt(0x16, r);
    if (r.zero()) return std::nullopt;
    return Key{r.al(), r.ah()};
}

uint8_t shift_flags(DosContext& dos) {
    Registers r;
    r.ax = 0x0200;
    dos.port.interrupt(0x16, r);
    return r.al();
}

bool store_key(DosContext& dos, Key key) {
    Registers r;
    r.ax = 0x0500;
    r.cx = uint16_t(key.scan << 8 | key.character);
    dos.port.interrupt(0x16, r);
    return r.al() == 0;
}

void beep(DosContext& dos) {
    teletype(dos, 0x07);
    // The results are ignored: without the BIOS wait the bell still sounds and the pauses fall
    // away.
    wait_milliseconds(dos, 400);
    wait_milliseconds(dos, 100);
}

}  // namespace zorvane::shell::bios
