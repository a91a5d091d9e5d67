// The shell's INT 21h handle helpers.
#include "dosmem/dos_calls.hpp"

namespace zorvane::shell {

std::optional<GuestAddress> scratch_asciiz(Shell& shell, std::string_view text) {
    if (shell.scratch_size == 0 || text.size() + 1 > shell.scratch_size) return std::nullopt;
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
    dos_ok(shell, r);
}

std::optional<uint32_t> dos_seek(Shell& shell, uint16_t handle, uint8_t origin, int32_t offset) {
    Registers r;
    r.ax = uint16_t(0x4200 | origin);
    r.bx = handle;
    r.cx = uint16_t(uint32_t(offset) >> 16);
    r.dx = uint16_t(uint32_t(offset));
    if (!dos_ok(shell, r)) return std::nullopt;
    return (uint32_t(r.dx) << 16) | r.ax;
}

std::optional<uint16_t> dos_read(Shell& shell, uint16_t handle, GuestAddress to, uint16_t count) {
    Registers r;
    r.ax = 0x3F00;
    r.bx = handle;
    r.cx = count;
    r.ds = to.segment;
    r.dx = to.offset;
    if (!dos_ok(shell, r)) return std::nullopt;
    return r.ax;
}

}  // namespace zorvane::shell
