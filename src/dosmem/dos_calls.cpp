// The shell's INT 21h handle helpers.
#include "dosmem/dos_calls.hpp"

namespace zorvane::shell {

// Each helper loads the registers of one INT 21h handle function, raises it through dos_ok and
// reads the answer from the register that DOS uses for it; a set carry flag or an unwound call
// becomes nothing or false. Calls that take a path first send it through scratch_asciiz, which
// returns an address inside the shell's one scratch buffer. The next path overwrites that name, so
// the address serves a single call and callers must not keep other data in the buffer across it.
std::optional<GuestAddress> scratch_asciiz(Shell& shell, std::string_view text) {
    // The extra byte is the terminating zero, so a 64-byte buffer takes at most 63 characters.
    if (shell.scratch_size == 0 || text.size() + 1 > shell.scratch_size) return std::nullopt;
    // DOS would stop at an embedded zero and act on a shorter name than the one given.
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    GuestMemory& m = shell.kernel.memory();
    if (!m.copy_to_guest(shell.scratch,
                         std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size())))
        return std::nullopt;
    m.write8(shell.scratch.plus(uint16_t(text.size())), 0);
    return shell.scratch;
}

std::optional<uint16_t> dos_open(Shell& shell, std::string_view path, uint8_t mode) {
    auto at = scratch_asciiz(shell, path);
    if (!at) return std::nullopt;
    Registers r;
    r.ax = uint16_t(0x3D00 | mode);
    r.ds = at->segment;
    r.dx = at->offset;
    if (!dos_ok(shell, r)) return std::nullopt;
    return r.ax;
}

void dos_close(Shell& shell, uint16_t handle) {
    Registers r;
    r.ax = 0x3E00;
    r.bx = handle;
    // The outcome is dropped, so callers do not learn of a failed close.
    dos_ok(shell, r);
}

std::optional<uint32_t> dos_seek(Shell& shell, uint16_t handle, uint8_t origin, int32_t offset) {
    Registers r;
    r.ax = uint16_t(0x4200 | origin);
    r.bx = handle;
    // The signed offset travels as two halves: -2 is FFFFFFFEh, giving CX = FFFFh and DX = FFFEh.
    r.cx = uint16_t(uint32_t(offset) >> 16);
    r.dx = uint16_t(uint32_t(offset));
    if (!dos_ok(shell, r)) return std::nullopt;
    return (uint32_t(r.dx) << 16) | r.ax;
}

namespace {

std::optional<uint16_t> create_with(Shell& shell, uint8_t function, std::string_view path,
                                    uint16_t attributes) {
    auto at = scratch_asciiz(shell, path);
    if (!at) return std::nullopt;
    Registers r;
    // The function number belongs in AH, so 5Bh becomes AX = 5B00h.
    r.ax = uint16_t(function << 8);
    r.cx = attributes;
    r.ds = at->segment;
    r.dx = at->offset;
    if (!dos_ok(shell, r)) return std::nullopt;
    return r.ax;
}

}  // namespace

std::optional<uint16_t> dos_create(Shell& shell, std::string_view path, uint16_t attributes) {
    return create_with(shell, 0x3C, path, attributes);
}

std::optional<uint16_t> dos_create_new(Shell& shell, std::string_view path, uint16_t attributes) {
    return create_with(shell, 0x5B, path, attributes);
}

bool dos_delete(Shell& shell, std::string_view path) {
    auto at = scratch_asciiz(shell, path);
    if (!at) return false;
    Registers r;
    r.ax = 0x4100;
    r.ds = at->segment;
    r.dx = at->offset;
    return dos_ok(shell, r);
}

std::optional<uint16_t> dos_duplicate(Shell& shell, uint16_t handle) {
    Registers r;
    r.ax = 0x4500;
    r.bx = handle;
    if (!dos_ok(shell, r)) return std::nullopt;
    return r.ax;
}

bool dos_force_duplicate(Shell& shell, uint16_t handle, uint16_t target) {
    Registers r;
    r.ax = 0x4600;
    r.bx = handle;
    r.cx = target;
    return dos_ok(shell, r);
}

std::optional<uint16_t> dos_device_info(Shell& shell, uint16_t handle) {
    Registers r;
    r.ax = 0x4400;
    r.bx = handle;
    if (!dos_ok(shell, r)) return std::nullopt;
    return r.dx;
}

bool dos_set_device_info(Shell& shell, uint16_t handle, uint16_t info) {
    Registers r;
    r.ax = 0x4401;
    r.bx = handle;
    // DOS expects DH to be zero here, so a word from dos_device_info needs its high byte cleared
    // first.
    r.dx = info;
    return dos_ok(shell, r);
}

std::optional<uint8_t> dos_boot_drive(Shell& shell) {
    Registers r;
    r.ax = 0x3305;
    if (!dos_ok(shell, r)) return std::nullopt;
    return r.dl();
}

std::optional<uint16_t> dos_read(Shell& shell, uint16_t handle, GuestAddress to, uint16_t count) {
    Registers r;
    r.ax = 0x3F00;
    r.bx = handle;
    r.cx = count;
    r.ds = to.segment;
    r.dx = to.offset;
    if (!dos_ok(shell, r)) return std::nullopt;
    // A count below the one asked for is still success; 0 means end of file.
    return r.ax;
}

}  // namespace zorvane::shell
