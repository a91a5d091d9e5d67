// Handle output through the shell's scratch buffer.
#include "core/shell_io.hpp"

#include <algorithm>

namespace zorvane::shell {

DosError write_handle(Shell& shell, uint16_t handle, std::span<const uint8_t> bytes) {
    if (shell.scratch_size == 0) return DosError::InsufficientMemory;
    size_t done = 0;
    while (done < bytes.size()) {
        size_t piece = std::min<size_t>(bytes.size() - done, shell.scratch_size);
        shell.kernel.memory().copy_to_guest(shell.scratch, bytes.subspan(done, piece));
        Registers r;
        r.ax = 0x4000;
        r.bx = handle;
        r.cx = uint16_t(piece);
        r.ds = shell.scratch.segment;
        r.dx = shell.scratch.offset;
        if (shell.kernel.dos_call(r) == RunEnd::Unwound) return DosError::GeneralFailure;
        if (r.carry()) return DosError(r.ax);
        if (r.ax < piece) return DosError::WriteFault;
        done += piece;
    }
    return DosError::None;
}

DosError write_handle(Shell& shell, uint16_t handle, std::string_view text) {
    return write_handle(shell, handle, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace zorvane::shell
