// The console of the unit tests' virtual PCs: output captured as bytes, input and keys taken
// from a prepared string, bells rung through the BIOS teletype recorded by position.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/machine/console_io.hpp"

namespace zorvane::test {

class CaptureConsole : public ConsoleIo {
public:
    void write(std::span<const uint8_t> bytes) override { output.append(bytes.begin(), bytes.end()); }
    std::optional<uint8_t> read() override {
        if (input.empty()) return std::nullopt;
        uint8_t c = uint8_t(input.front());
        input.erase(0, 1);
        return c;
    }
    // Keys for the DOS key functions come from the same prepared input.
    ConsoleChar read_char(KeyWait, BreakCheck) override {
        auto c = read();
        if (!c) return {ConsoleChar::Kind::EndOfInput, 0x1A};
        return {ConsoleChar::Kind::Char, *c};
    }
    bool char_ready() override { return !input.empty(); }
    bool input_ended() override { return input.empty(); }
    std::string output;
    std::string input;
    // For each bell rung through the BIOS teletype, the length of the output at that moment.
    std::vector<size_t> bells;
};

}  // namespace zorvane::test
