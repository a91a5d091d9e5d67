// Stream console: CR LF becomes LF on the way out.
#include "platform/bios/stream_console.hpp"

namespace zorvane {

void StreamConsole::write(std::span<const uint8_t> bytes) {
    for (uint8_t c : bytes) {
        if (pending_cr_) {
            pending_cr_ = false;
            if (c != '\n') std::fputc('\r', out_);
        }
        if (c == '\r') {
            pending_cr_ = true;
            continue;
        }
        std::fputc(c, out_);
    }
}

std::optional<uint8_t> StreamConsole::read() {
    flush();
    int c = std::fgetc(in_);
    if (c == EOF) return std::nullopt;
    return uint8_t(c);
}

void StreamConsole::flush() {
    if (pending_cr_) {
        // A line that ends in a bare CR at a flush point keeps it.
        std::fputc('\r', out_);
        pending_cr_ = false;
    }
    std::fflush(out_);
}

}  // namespace zorvane
