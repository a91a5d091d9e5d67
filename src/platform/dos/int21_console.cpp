// The DOS console functions (INT 21h 01h-0Ch) and Ctrl-C handling. Standard input and
// output go through handles 0 and 1, so a redirected handle takes them to its file; when
// handle 0 is the CON device, input comes from the keyboard.
#include <vector>

#include "platform/dos/kernel.hpp"
#include "platform/dos/kernel_data.hpp"
#include "platform/dos/layout/device_info.hpp"

namespace zorvane {

namespace {
constexpr uint8_t CTRL_Z = 0x1A;
}

void DosKernel::write_console(std::span<const uint8_t> bytes) { console_.write(bytes); }

bool DosKernel::handle_is_console(uint16_t handle) {
    DosError e = DosError::None;
    OpenFile* f = files_.by_handle(current_psp(), handle, &e);
    return f != nullptr && f->device == DeviceId::Con;
}

bool DosKernel::break_checked_at_entry(const Registers& r) {
    uint8_t f = r.ah();
    if (f <= 0x0C) return false;  // the console functions check for themselves
    // Handle I/O on the console is console I/O; in raw mode it looks for no Ctrl-C,
    // which is data there (the check would take it from the input).
    if (f == 0x3F || f == 0x40) {
        DosError e = DosError::None;
        OpenFile* file = files_.by_handle(current_psp(), r.bx, &e);
        if (file != nullptr && file->device == DeviceId::Con) return !(file->device_mode & device_info::RAW);
    }
    return memory_.read8(kernel_data::at(kernel_data::BREAK_FLAG)) != 0;
}

void DosKernel::signal_break(bool echo) {
    if (echo) {
        static const uint8_t text[] = {'^', 'C', '\r', '\n'};
        write_console(text);
    }
    break_raised_ = true;
}

bool DosKernel::raise_break(Registers& r, const Registers& entry) {
    // The handler sees the registers of the call; it may change them for the restart.
    Registers h = entry;
    if (h.ss == 0) {
        // A call from native code: the handler runs on the innermost guest stack.
        Registers current = cpu_.current_registers();
        h.ss = current.ss;
        h.sp = current.sp;
    }
    const uint16_t sp_before = h.sp;
    RunEnd end = cpu_.interrupt(0x23, h);
    if (end == RunEnd::Unwound || cpu_.unwinding()) return false;
    // A handler that returns with RETF leaves the flags on the stack; with CF set it asks
    // for the program to end.
    bool far_return = h.sp != sp_before;
    if (far_return && h.carry()) {
        terminate(0, EndType::Break);
        return false;
    }
    r = entry;
    r.ax = h.ax;
    r.bx = h.bx;
    r.cx = h.cx;
    r.dx = h.dx;
    r.si = h.si;
    r.di = h.di;
    r.bp = h.bp;
    r.ds = h.ds;
    r.es = h.es;
    return true;
}

void DosKernel::write_standard_output(std::span<const uint8_t> bytes) {
    // The console functions have no way to report a failed write: what cannot be written
    // is lost, as on DOS.
    static_cast<void>(write_handle(STDOUT_HANDLE, bytes));
}

ConsoleChar DosKernel::read_standard_input(KeyWait wait, BreakCheck check) {
    if (current_psp() == 0 || handle_is_console(0)) return console_.read_char(wait, check);
    if (check == BreakCheck::On && console_.check_break()) return {ConsoleChar::Kind::Break, 0x03};
    uint8_t c = 0;
    if (read_handle(0, {&c, 1}).value_or(0) == 0) return {ConsoleChar::Kind::EndOfInput, CTRL_Z};
    return {ConsoleChar::Kind::Char, c};
}

DosError DosKernel::int21_read_char_with_echo(Registers& r) {  // AH=01h
    ConsoleChar c = read_standard_input(KeyWait::Wait, BreakCheck::On);
    if (c.kind == ConsoleChar::Kind::Break) {
        signal_break();
        return DosError::None;
    }
    if (c.kind == ConsoleChar::Kind::Char && c.value != 0) write_standard_output({&c.value, 1});
    r.set_al(c.value);
    return DosError::None;
}

DosError DosKernel::int21_display_output(Registers& r) {  // AH=02h
    if (console_.check_break()) {
        signal_break();
        return DosError::None;
    }
    uint8_t c = r.dl();
    write_standard_output({&c, 1});
    r.set_al(c == '\t' ? ' ' : c);
    return DosError::None;
}

DosError DosKernel::int21_direct_console_io(Registers& r) {  // AH=06h
    if (r.dl() == 0xFF) {
        ConsoleChar c = read_standard_input(KeyWait::NoWait, BreakCheck::Off);
        if (c.kind == ConsoleChar::Kind::NotReady) {
            r.set_al(0);
            r.set_zero(true);
        } else {
            r.set_al(c.value);
            r.set_zero(false);
        }
        return DosError::None;
    }
    uint8_t c = r.dl();
    write_standard_output({&c, 1});
    r.set_al(c);
    return DosError::None;
}

DosError DosKernel::int21_direct_char_input(Registers& r) {  // AH=07h
    r.set_al(read_standard_input(KeyWait::Wait, BreakCheck::Off).value);
    return DosError::None;
}

DosError DosKernel::int21_read_char_without_echo(Registers& r) {  // AH=08h
    ConsoleChar c = read_standard_input(KeyWait::Wait, BreakCheck::On);
    if (c.kind == ConsoleChar::Kind::Break) {
        signal_break();
        return DosError::None;
    }
    r.set_al(c.value);
    return DosError::None;
}

DosError DosKernel::int21_display_string(Registers& r) {  // AH=09h
    if (console_.check_break()) {
        signal_break();
        return DosError::None;
    }
    std::vector<uint8_t> text;
    uint32_t p = GuestAddress{r.ds, r.dx}.linear();
    // "$" ends the string; a string without one ends at the end of its segment.
    for (uint32_t i = 0; i < 0x10000 && p + i < GuestMemory::REAL_MODE_END; ++i) {
        uint8_t c = memory_.read8(p + i);
        if (c == '$') break;
        text.push_back(c);
    }
    // With no process (the first program has ended and DOS goes on at its terminate
    // address) there are no handles: the text goes to the console.
    if (current_psp() == 0)
        write_console(text);
    else
        write_standard_output(text);
    r.set_al('$');
    return DosError::None;
}

DosError DosKernel::int21_buffered_input(Registers& r) {  // AH=0Ah
    GuestAddress buffer{r.ds, r.dx};
    uint8_t max = memory_.read8(buffer);
    if (max == 0) return DosError::None;
    size_t limit = size_t(max - 1);  // room is kept for the CR
    std::string text;
    if (current_psp() == 0 || handle_is_console(0)) {
        ConsoleLine line = console_.read_line(limit);
        if (line.kind == ConsoleLine::Kind::Break) {
            signal_break(false);  // the editor showed ^C already
            return DosError::None;
        }
        text = line.text;
        // At the end of input an empty line reads as Ctrl-Z, the DOS end-of-file mark.
        if (line.kind == ConsoleLine::Kind::EndOfInput && text.empty() && limit > 0)
            text.push_back(char(CTRL_Z));
    } else {
        for (;;) {
            if (console_.check_break()) {
                signal_break();
                return DosError::None;
            }
            uint8_t c = 0;
            if (read_handle(0, {&c, 1}).value_or(0) == 0) {
                if (text.empty() && limit > 0) text.push_back(char(CTRL_Z));
                break;
            }
            if (c == '\r') break;
            if (c == '\n') continue;
            if (text.size() < limit) text.push_back(char(c));
        }
        std::vector<uint8_t> shown(text.begin(), text.end());
        shown.push_back('\r');
        write_standard_output(shown);
    }
    if (text.size() > limit) text.resize(limit);
    memory_.write8(buffer.plus(1), uint8_t(text.size()));
    memory_.copy_to_guest(buffer.plus(2),
                          std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    memory_.write8(buffer.plus(uint16_t(2 + text.size())), '\r');
    return DosError::None;
}

DosError DosKernel::int21_input_status(Registers& r) {  // AH=0Bh
    if (console_.check_break()) {
        signal_break();
        return DosError::None;
    }
    // A redirected input is always ready: at its end reads give Ctrl-Z.
    bool ready = current_psp() == 0 || !handle_is_console(0) || console_.char_ready();
    r.set_al(ready ? 0xFF : 0x00);
    return DosError::None;
}

DosError DosKernel::int21_flush_and_read(Registers& r) {  // AH=0Ch
    if (current_psp() == 0 || handle_is_console(0)) console_.discard_input();
    switch (r.al()) {
        case 0x01: return int21_read_char_with_echo(r);
        case 0x06: return int21_direct_console_io(r);
        case 0x07: return int21_direct_char_input(r);
        case 0x08: return int21_read_char_without_echo(r);
        case 0x0A: return int21_buffered_input(r);
        default: r.set_al(0); return DosError::None;
    }
}

}  // namespace zorvane
