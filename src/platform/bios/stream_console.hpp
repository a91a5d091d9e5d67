// The console for pipes and files: guest text to host stdout with DOS line ends turned into
// host ones, host stdin as input bytes.
#pragma once

#include <cstdio>

#include "platform/dos/console_io.hpp"

namespace zorvane {

class StreamConsole : public ConsoleIo {
public:
    StreamConsole(FILE* in, FILE* out) : in_(in), out_(out) {}
    void write(std::span<const uint8_t> bytes) override;
    std::optional<uint8_t> read() override;
    void flush() override;

private:
    FILE* in_;
    FILE* out_;
    bool pending_cr_ = false;  // a CR whose LF may still come
};

}  // namespace zorvane
