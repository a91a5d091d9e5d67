// Handle output and input through the shell's scratch buffer, and the shell's DOS calls.
#include "core/shell_io.hpp"

#include "messages/text_output.hpp"

#include <algorithm>
#include <vector>

namespace zorvane::shell {

// Carries the shell's DOS and BIOS calls and the data that goes with them. DOS calls pass through
// this function, which turns an unwound call into an exception, so callers look only at registers
// and carry; the BIOS calls make the same check themselves. Strings and bytes travel through the
// one scratch buffer, so its contents last only until the next write, read or string placement. A
// caller therefore fills the buffer right before the call that uses it.
void dos(Shell& shell, Registers& regs) {
    if (shell.kernel.dos_call(regs) == RunEnd::Unwound) throw ProcessUnwound{};
}

bool dos_ok(Shell& shell, Registers& regs) {
    dos(shell, regs);
    return !regs.carry();
}

DosError write_handle(Shell& shell, uint16_t handle, std::span<const uint8_t> bytes) {
    if (shell.scratch_size == 0) return DosError::InsufficientMemory;
    size_t done = 0;
    while (done < bytes.size()) {
        // The buffer size is a 16-bit value, so a piece also fits the byte count in CX.
        size_t piece = std::min<size_t>(bytes.size() - done, shell.scratch_size);
        shell.kernel.memory().copy_to_guest(shell.scratch, bytes.subspan(done, piece));
        Registers r;
        r.ax = 0x4000;
        r.bx = handle;
        r.cx = uint16_t(piece);
        r.ds = shell.scratch.segment;
        r.dx = shell.scratch.offset;
        dos(shell, r);
        if (r.carry()) return DosError(r.ax);
        // DOS reports a full disk as a short count with carry clear, so a count below the request
        // has to be treated as an error here.
        if (r.ax < piece) return DosError::WriteFault;
        done += piece;
    }
    return DosError::None;
}

DosError write_handle(Shell& shell, uint16_t handle, std::string_view text) {
    return write_handle(shell, handle, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

void write_text(Shell& shell, uint16_t handle, std::string_view text) {
    write_handle(shell, handle, text_line_ends(text));
}

std::optional<uint8_t> read_byte(Shell& shell, uint16_t handle) {
    if (shell.scratch_size == 0) return std::nullopt;
    Registers r;
    r.ax = 0x3F00;
    r.bx = handle;
    r.cx = 1;
    r.ds = shell.scratch.segment;
    r.dx = shell.scratch.offset;
    // A successful read of 0 bytes means the end of the input; without this test a stale buffer
    // byte would be returned.
    if (!dos_ok(shell, r) || r.ax == 0) return std::nullopt;
    return shell.kernel.memory().read8(shell.scratch);
}

bool put_scratch_string(Shell& shell, std::string_view text) {
    // The terminator needs a byte too: a buffer of 128 bytes takes at most 127 characters.
    if (text.size() + 1 > shell.scratch_size) return false;
    auto& m = shell.kernel.memory();
    m.copy_to_guest(shell.scratch, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    m.write8(shell.scratch.plus(uint16_t(text.size())), 0);
    return true;
}

// The BIOS wait (INT 15h 86h); false when the BIOS does not offer it.
bool bios_wait_milliseconds(Shell& shell, uint32_t ms) {
    uint32_t us = ms * 1000;
    Registers r;
    r.ax = 0x8600;
    // The wait is passed in microseconds as CX:DX. For 400 ms that is 400000, or 61A80h, giving
    // CX=6 and DX=1A80h.
    r.cx = uint16_t(us >> 16);
    r.dx = uint16_t(us);
    // Carry is set beforehand so that a handler that returns without touching the flag counts as
    // not offering the service.
    r.set_carry(true);
    if (shell.kernel.cpu().interrupt(0x15, r) == RunEnd::Unwound) throw ProcessUnwound{};
    return !r.carry();
}

// The BIOS bell through the teletype service, then the tone's length and its pause.
void beep(Shell& shell) {
    Registers r;
    r.ax = 0x0E07;
    if (shell.kernel.cpu().interrupt(0x10, r) == RunEnd::Unwound) throw ProcessUnwound{};
    bios_wait_milliseconds(shell, 400);
    bios_wait_milliseconds(shell, 100);
}

}  // namespace zorvane::shell
