// The real-mode x86 CPU. Guest code runs on one of two engines (our own interpreter or the
// unicorn emulator); interrupts dispatch through the guest IVT as on a PC; native services
// are reached through small thunks in guest memory. Nothing above this folder sees an
// engine's own API.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/cpu/cpu_model.hpp"
#include "platform/cpu/registers.hpp"
#include "platform/machine/guest_memory.hpp"

namespace zorvane {

// How a native service is entered, which decides how its thunk returns.
enum class ServiceKind {
    Interrupt,  // entered by INT n (or PUSHF + CALL FAR); returns with IRET, result flags kept
    FarCall,    // entered by CALL FAR; returns with RETF
};

using ServiceHandler = std::function<void(Registers&)>;

enum class RunEnd {
    Returned,  // the called guest code came back to native code
    Unwound,   // a program ended (or the machine stops): the run was cut short
};

// The engine that runs guest code.
enum class CpuEngine {
    Own,      // the interpreter of this folder
    Unicorn,  // the unicorn emulator
};
inline constexpr CpuEngine DEFAULT_CPU_ENGINE = CpuEngine::Own;

// Host stack our own engine keeps free below the deepest level of guest code, for the
// services and the shell code that run inside it: a level that would leave less is refused
// with "No host memory for deeper nesting". The virtual PC runs on a thread with a stack
// large enough for thousands of levels.
inline constexpr std::size_t NESTING_STACK_RESERVE = std::size_t(1) << 20;

// "own" or "unicorn"; nothing for any other name.
std::optional<CpuEngine> parse_cpu_engine(std::string_view name);

class Cpu {
public:
    // The model is our own engine's; unicorn is always its own processor (a later one, with
    // a coprocessor) and counts as a 486 here.
    explicit Cpu(GuestMemory& memory, CpuEngine engine = DEFAULT_CPU_ENGINE,
                 CpuModel model = DEFAULT_CPU_MODEL);
    ~Cpu();
    Cpu(const Cpu&) = delete;
    Cpu& operator=(const Cpu&) = delete;

    // Registers a native service and writes its thunk; the thunk's address goes into the IVT
    // or is handed to programs as a far entry point.
    GuestAddress add_service(ServiceKind kind, std::string name, ServiceHandler handler);

    // INT n raised from native code. When the vector still points at a native interrupt
    // service, that service is called directly; otherwise the guest hook chain runs on a new
    // nesting level until it returns. regs.ss:sp must name a stack the chain may use; when
    // regs.ss is 0 the innermost guest stack is used.
    RunEnd interrupt(uint8_t vector, Registers& regs);

    // A far call into guest code from native code.
    RunEnd call_far(GuestAddress target, Registers& regs);

    // Runs a program from regs.cs:ip on a new nesting level until unwind_to() names that
    // level. The level number is given to on_start before the first instruction runs.
    void run_program(Registers& regs, const std::function<void(int level)>& on_start);

    // Ends every run at `level` and deeper: the program run at that level returns.
    void unwind_to(int level);
    bool unwinding() const;

    // Number of guest runs now active (the next run gets this level number).
    int depth() const;

    // Registers of the innermost running guest code (for native code called from it).
    Registers current_registers() const;

    // Raises an interrupt in the innermost running guest code as hardware would: at the next
    // instruction boundary, when IF allows it (or always for non-maskable use).
    void inject_interrupt(uint8_t vector);

    // Called when guest code faults in a way the CPU cannot go on from (invalid opcode,
    // access outside memory), with a short description. The handler is expected to end the
    // running program with unwind_to(); if it does not, the innermost run is unwound.
    void set_fault_handler(std::function<void(const std::string&)> handler);

    // Ends the innermost running guest code as a fault does, for a device that finds it
    // cannot go on (a PC halted with interrupts off when Ctrl-Break is pressed).
    void raise_fault(const std::string& what);

    // Adds work to run between time slices of running guest code (every million guest
    // instructions on our own engine, about every 10 ms of host time on unicorn, and
    // whenever the guest halts), for the timer and the console; all run, in the order added.
    void add_slice_handler(std::function<void()> handler);

    // Claims the I/O ports first..last for one device (the trap port of the thunks aside);
    // ports no device claims read as all ones and ignore writes.
    void add_port_device(uint16_t first, uint16_t last, std::function<uint32_t(uint16_t port, int size)> in,
                         std::function<void(uint16_t port, int size, uint32_t value)> out);

    // How many slices have run, for diagnostics and tests.
    uint64_t slices() const;

    // Guest instructions executed so far, when the engine counts them (our own does; for
    // unicorn, which has no per-instruction hook, nothing).
    std::optional<uint64_t> instructions() const;

    CpuEngine engine() const { return kind_; }
    CpuModel model() const { return model_; }

    class Engine;

private:
    std::unique_ptr<Engine> engine_;
    CpuEngine kind_;
    CpuModel model_;
};

}  // namespace zorvane
