// What every CPU engine provides behind the Cpu interface (see cpu.hpp for what each call
// means for the guest). Cpu forwards to the engine chosen when it was made.
#pragma once

#include <memory>

#include "platform/cpu/cpu.hpp"

namespace zorvane {

class Cpu::Engine {
public:
    virtual ~Engine() = default;
    virtual GuestAddress add_service(ServiceKind kind, std::string name, ServiceHandler handler) = 0;
    virtual RunEnd interrupt(uint8_t vector, Registers& regs) = 0;
    virtual RunEnd call_far(GuestAddress target, Registers& regs) = 0;
    virtual void run_program(Registers& regs, const std::function<void(int level)>& on_start) = 0;
    virtual void unwind_to(int level) = 0;
    virtual bool unwinding() const = 0;
    virtual int depth() const = 0;
    virtual Registers current_registers() const = 0;
    virtual void inject_interrupt(uint8_t vector) = 0;
    virtual void set_fault_handler(std::function<void(const std::string&)> handler) = 0;
    virtual void raise_fault(const std::string& what) = 0;
    virtual void add_slice_handler(std::function<void()> handler) = 0;
    virtual void add_port_device(uint16_t first, uint16_t last, std::function<uint32_t(uint16_t, int)> in,
                                 std::function<void(uint16_t, int, uint32_t)> out) = 0;
    virtual uint64_t slices() const = 0;
    virtual std::optional<uint64_t> instructions() const = 0;
};

std::unique_ptr<Cpu::Engine> make_unicorn_engine(GuestMemory& memory);
std::unique_ptr<Cpu::Engine> make_own_engine(GuestMemory& memory, CpuModel model);

}  // namespace zorvane
