// What the kernel's CON device needs from the console: bytes out, bytes in.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace zorvane {

class ConsoleIo {
public:
    virtual ~ConsoleIo() = default;
    virtual void write(std::span<const uint8_t> bytes) = 0;
    // The next input byte; nothing at the end of input.
    virtual std::optional<uint8_t> read() = 0;
    virtual void flush() {}
};

}  // namespace zorvane
