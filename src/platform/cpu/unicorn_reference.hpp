// The unicorn engine as a reference for the interpreter: it runs one instruction at a time
// from a full register state (x86::State) over its own memory buffer, with interrupts
// entered through the IVT and port reads answered by a fixed function of the port, so
// that the interpreter can be run beside it from the same state and compared.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/cpu/x86_interpreter.hpp"

namespace zorvane::x86 {

// What a port read returns in a comparison run.
constexpr uint32_t reference_port_value(uint16_t port, int size) {
    uint32_t v = 0xA5C3E1F0u ^ (uint32_t(port) * 0x01010101u);
    return size == 1 ? (v & 0xFF) : size == 2 ? (v & 0xFFFF) : v;
}

class UnicornReference {
public:
    // memory: MEMORY_SIZE bytes, 4 KiB aligned.
    explicit UnicornReference(uint8_t* memory);
    ~UnicornReference();
    UnicornReference(const UnicornReference&) = delete;
    UnicornReference& operator=(const UnicornReference&) = delete;

    // Runs one instruction from `s` and leaves the new state there (flags materialized). A
    // repeated string instruction runs all its repetitions: `until`, when not 0, is the
    // linear address of the next instruction to stop at instead of counting one. Nothing
    // when the engine gave up on the code (it aborts on some of it).
    std::optional<Fault> step(State& s, uint32_t until);

    // The FPU's state: control, status (TOP included) and full tag words and the eight
    // physical registers.
    struct FpuRegisters {
        uint16_t control = 0, status = 0, tags = 0;
        uint8_t st[8][10]{};
    };
    void set_fpu(const FpuRegisters& f);
    FpuRegisters fpu() const;

    // Forgets translated code over a range the test rewrote.
    void code_changed(uint32_t linear, uint32_t length);

    // The last OUT seen: port, value (0xFFFFFFFF before any).
    uint32_t last_out_port = 0xFFFFFFFF, last_out_value = 0;

    struct Impl;

private:
    void open();

    std::unique_ptr<Impl> impl_;
};

}  // namespace zorvane::x86
