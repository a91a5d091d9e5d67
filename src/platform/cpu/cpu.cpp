// The Cpu interface: the engine chosen at construction does the work.
#include "platform/cpu/cpu.hpp"

#include "platform/cpu/cpu_engine.hpp"

namespace zorvane {

// A thin layer that picks one of two engines at construction and forwards each later call to it,
// so callers depend on neither.
std::optional<CpuEngine> parse_cpu_engine(std::string_view name) {
    // The match is exact and case-sensitive: "Own" gives nothing.
    if (name == "own") return CpuEngine::Own;
    if (name == "unicorn") return CpuEngine::Unicorn;
    return std::nullopt;
}

// The requested model reaches only our own engine; with unicorn it is ignored and model() reports
// I486, whatever was passed.
Cpu::Cpu(GuestMemory& memory, CpuEngine engine, CpuModel model)
    : engine_(engine == CpuEngine::Own ? make_own_engine(memory, model) : make_unicorn_engine(memory)),
      kind_(engine),
      model_(engine == CpuEngine::Own ? model : CpuModel::I486) {}
// Defined here because the header only forward-declares Engine, and deleting it through unique_ptr
// needs the complete type.
Cpu::~Cpu() = default;

GuestAddress Cpu::add_service(ServiceKind kind, std::string name, ServiceHandler handler) {
    return engine_->add_service(kind, std::move(name), std::move(handler));
}
// The caller's own regs is handed on, not a copy made here. The RunEnd must be looked at, since
// Unwound means the guest code was cut short before it came back.
RunEnd Cpu::interrupt(uint8_t vector, Registers& regs) { return engine_->interrupt(vector, regs); }
RunEnd Cpu::call_far(GuestAddress target, Registers& regs) { return engine_->call_far(target, regs); }
void Cpu::run_program(Registers& regs, const std::function<void(int)>& on_start) {
    engine_->run_program(regs, on_start);
}
void Cpu::unwind_to(int level) { engine_->unwind_to(level); }
bool Cpu::unwinding() const { return engine_->unwinding(); }
int Cpu::depth() const { return engine_->depth(); }
Registers Cpu::current_registers() const { return engine_->current_registers(); }
void Cpu::inject_interrupt(uint8_t vector) { engine_->inject_interrupt(vector); }
void Cpu::set_fault_handler(std::function<void(const std::string&)> handler) {
    engine_->set_fault_handler(std::move(handler));
}
void Cpu::raise_fault(const std::string& what) { engine_->raise_fault(what); }
void Cpu::add_slice_handler(std::function<void()> handler) { engine_->add_slice_handler(std::move(handler)); }
void Cpu::add_port_device(uint16_t first, uint16_t last, std::function<uint32_t(uint16_t, int)> in,
                          std::function<void(uint16_t, int, uint32_t)> out) {
    // The range includes `last`, so a device with a single port passes the same number twice.
    engine_->add_port_device(first, last, std::move(in), std::move(out));
}
uint64_t Cpu::slices() const { return engine_->slices(); }
std::optional<uint64_t> Cpu::instructions() const { return engine_->instructions(); }

}  // namespace zorvane
