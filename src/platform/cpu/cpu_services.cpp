// Native services, port devices and interrupt entry, shared by the CPU engines.
#include "platform/cpu/cpu_services.hpp"

#include <cstdio>
#include <stdexcept>

#include "platform/machine/layout.hpp"

namespace zorvane {

// Ties native handlers to guest code through one shared index: it is the handler's place in
// services_ and, times THUNK_SIZE, its thunk's offset in the segment. A thunk's OUT traps to the
// engine, which uses index_at() to get from the trapping address back to the handler. The two
// reserved entries must be pushed first, so that they get indexes 0 and 1 and add() starts at 2.
ServiceTable::ServiceTable(GuestMemory& memory) : memory_(memory) {
    // EB FC jumps back four bytes, counted from the end of the jump: OUT fills bytes 0-1, the jump
    // bytes 2-3, and 4 - 4 = 0 is the OUT again.
    const uint8_t back[layout::THUNK_SIZE] = {0xE6, layout::THUNK_TRAP_PORT, 0xEB, 0xFC};
    services_.push_back({ServiceKind::FarCall, "return to native", nullptr});
    memory_.copy_to_guest(thunk_address(RETURN_TO_NATIVE), back);
    services_.push_back({ServiceKind::FarCall, "parked", nullptr});
    memory_.copy_to_guest(thunk_address(PARKED), back);
}

GuestAddress ServiceTable::thunk_address(size_t index) const {
    return {layout::THUNK_SEGMENT, uint16_t(index * layout::THUNK_SIZE)};
}

void ServiceTable::write_thunk(size_t index, ServiceKind kind) {
    // OUT imm8, AL traps into native code; then IRET or RETF back to the caller.
    const uint8_t code[layout::THUNK_SIZE] = {0xE6, layout::THUNK_TRAP_PORT,
                                              uint8_t(kind == ServiceKind::Interrupt ? 0xCF : 0xCB), 0x90};
    memory_.copy_to_guest(thunk_address(index), code);
}

GuestAddress ServiceTable::add(ServiceKind kind, std::string name, ServiceHandler handler) {
    size_t index = services_.size();
    // Tests the end of the new thunk, before anything is stored, so a throw leaves the table
    // unchanged.
    if ((index + 1) * layout::THUNK_SIZE > layout::THUNK_AREA_SIZE)
        throw std::length_error("native thunk area is full");
    services_.push_back({kind, std::move(name), std::move(handler)});
    write_thunk(index, kind);
    return thunk_address(index);
}

std::optional<size_t> ServiceTable::index_at(uint32_t linear) const {
    uint32_t base = uint32_t(layout::THUNK_SEGMENT) << 4;
    if (linear < base || linear >= base + layout::THUNK_AREA_SIZE) return std::nullopt;
    uint32_t offset = linear - base;
    // Only a thunk's first byte counts as its entry; the IRET or RETF two bytes in does not.
    if (offset % layout::THUNK_SIZE != 0) return std::nullopt;
    size_t index = offset / layout::THUNK_SIZE;
    if (index >= services_.size()) return std::nullopt;
    return index;
}

// Reads the IVT afresh on each call, so a vector the guest has hooked yields null. The pointer is
// into services_, and a later add() may invalidate it.
ServiceTable::Service* ServiceTable::native_interrupt(uint8_t vector) {
    GuestAddress target = far_pointer_address(memory_.read32(layout::ivt_entry(vector)));
    auto index = index_at(target.linear());
    if (!index) return nullptr;
    Service& s = services_[*index];
    return (s.kind == ServiceKind::Interrupt && s.handler) ? &s : nullptr;
}

void ServiceTable::push16(Registers& r, uint16_t value) {
    // The offset wraps within the segment: SP 0000h becomes FFFEh.
    r.sp = uint16_t(r.sp - 2);
    memory_.write16(GuestAddress{r.ss, r.sp}, value);
}

void ServiceTable::enter_vector(Registers& r, uint8_t vector) {
    uint32_t target = memory_.read32(layout::ivt_entry(vector));
    // Pushed in this order, the flags end up at SP+4, where the engines' trap code looks for them.
    // They are saved before IF and TF are cleared, so IRET restores the caller's values.
    push16(r, r.flags);
    push16(r, r.cs);
    push16(r, r.ip);
    r.flags = uint16_t(r.flags & ~(FLAG_IF | FLAG_TF));
    r.cs = uint16_t(target >> 16);
    r.ip = uint16_t(target);
}

void PortDevices::add(uint16_t first, uint16_t last, std::function<uint32_t(uint16_t, int)> in,
                      std::function<void(uint16_t, int, uint32_t)> out) {
    devices_.push_back({first, last, std::move(in), std::move(out)});
}

const PortDevices::Device* PortDevices::find(uint16_t port) const {
    // Both ends of a range are inclusive, and where ranges overlap the device added first wins.
    for (const auto& d : devices_)
        if (port >= d.first && port <= d.last) return &d;
    return nullptr;
}

uint32_t PortDevices::in(uint16_t port, int size) const {
    // A device added without an input function reads like an unclaimed port.
    if (const Device* d = find(port); d != nullptr && d->in) return d->in(port, size);
    return size == 1 ? 0xFF : size == 2 ? 0xFFFF : 0xFFFFFFFF;
}

void PortDevices::out(uint16_t port, int size, uint32_t value) const {
    if (const Device* d = find(port); d != nullptr && d->out) d->out(port, size, value);
}

std::string describe_fault(std::string_view what, const Registers& at) {
    char where[32];
    std::snprintf(where, sizeof where, " at %04X:%04X", at.cs, at.ip);
    return std::string(what) + where;
}

}  // namespace zorvane
