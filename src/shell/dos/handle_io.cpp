// Handle output and input through the shell's scratch buffer.
#include "shell/dos/handle_io.hpp"

#include <algorithm>

#include "shell/text/line_ends.hpp"

namespace zorvane::shell {

DosStatus write_handle(DosContext& dos, uint16_t handle, std::span<const uint8_t> bytes) {
    if (dos.scratch_size == 0) return DosError::InsufficientMemory;
    size_t done = 0;
    while (done < bytes.size()) {
        size_t piece = std::min<size_t>(bytes.size() - done, dos.scratch_size);
        dos.memory().copy_to_guest(dos.scratch, bytes.subspan(done, piece));
        auto written = dos::write(dos, handle, dos.scratch, uint16_t(piece));
        if (!written) return written.error();
        if (*written < piece) return DosError::WriteFault;
        done += piece;
    }
    return {};
}

DosStatus write_handle(DosContext& dos, uint16_t handle, std::string_view text) {
    return write_handle(dos, handle, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

void write_shown(DosContext& dos, uint16_t handle, std::string_view text) {
    static_cast<void>(write_handle(dos, handle, text));
}

void write_text(DosContext& dos, uint16_t handle, std::string_view text) {
    write_shown(dos, handle, text_line_ends(text));
}

std::optional<uint8_t> read_byte(DosContext& dos, uint16_t handle) {
    if (dos.scratch_size == 0) return std::nullopt;
    auto n = dos::read(dos, handle, dos.scratch, 1);
    // At the end of the input DOS succeeds with a count of 0 and leaves the buffer alone, so the
    // byte there would be a stale one.
    if (!n || *n == 0) return std::nullopt;
    return dos.memory().read8(dos.scratch);
}

}  // namespace zorvane::shell
