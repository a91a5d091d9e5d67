// The parts of the CPU that every engine shares: the native services behind their thunks
// in segment F000h, the I/O port devices, real-mode interrupt entry on a register set, and
// the text of a fault report.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cpu/cpu.hpp"

namespace zorvane {

class ServiceTable {
public:
    struct Service {
        ServiceKind kind;
        std::string name;
        ServiceHandler handler;
    };
    // Thunk 0 is the way back to native code for calls made from native code; thunk 1 is
    // where an unwound level is parked. Both trap and jump back to the trap, so nothing
    // behind them ever runs.
    static constexpr size_t RETURN_TO_NATIVE = 0;
    static constexpr size_t PARKED = 1;

    explicit ServiceTable(GuestMemory& memory);

    GuestAddress add(ServiceKind kind, std::string name, ServiceHandler handler);
    GuestAddress thunk_address(size_t index) const;
    // The index of the service whose thunk starts at this linear address, if any.
    std::optional<size_t> index_at(uint32_t linear) const;
    Service& operator[](size_t index) { return services_[index]; }
    // The native interrupt service the vector still points at, if any.
    Service* native_interrupt(uint8_t vector);

    // Enters an interrupt handler on a register set as the CPU does in real mode.
    void enter_vector(Registers& r, uint8_t vector);
    void push16(Registers& r, uint16_t value);

private:
    void write_thunk(size_t index, ServiceKind kind);

    GuestMemory& memory_;
    std::vector<Service> services_;
};

class PortDevices {
public:
    void add(uint16_t first, uint16_t last, std::function<uint32_t(uint16_t, int)> in,
             std::function<void(uint16_t, int, uint32_t)> out);
    // A port no device claims reads as all ones and ignores writes.
    uint32_t in(uint16_t port, int size) const;
    void out(uint16_t port, int size, uint32_t value) const;

private:
    struct Device {
        uint16_t first, last;
        std::function<uint32_t(uint16_t, int)> in;
        std::function<void(uint16_t, int, uint32_t)> out;
    };
    const Device* find(uint16_t port) const;
    std::vector<Device> devices_;
};

// "What at CS:IP", the form of every fault report.
std::string describe_fault(std::string_view what, const Registers& at);

}  // namespace zorvane
