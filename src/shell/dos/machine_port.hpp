// The shell's only way to the machine: guest memory, INT n raised through the guest IVT and
// far calls into guest code. It holds no kernel, BIOS or XMS object, so every service the
// shell uses goes through the vectors and entry points a DOS program would use, and programs
// that hook them see the shell's calls too.
#pragma once

#include <cstdint>

#include "platform/cpu/cpu.hpp"
#include "platform/cpu/registers.hpp"
#include "platform/machine/guest_memory.hpp"

namespace zorvane::shell {

// Thrown by every call through the port that comes back unwound: the shell's process has
// ended in the middle of the call (a program's hook ended it, or the machine stops). Only
// the shell's entry catches it; it then returns into the unwinding engine at once.
struct ProcessUnwound {};

class MachinePort {
public:
    MachinePort(GuestMemory& memory, Cpu& cpu) : memory_(&memory), cpu_(&cpu) {}

    GuestMemory& memory() const { return *memory_; }

    // INT n with the registers given; throws ProcessUnwound when the call unwinds.
    void interrupt(uint8_t vector, Registers& regs) const {
        use_guest_stack(regs);
        if (cpu_->interrupt(vector, regs) == RunEnd::Unwound) throw ProcessUnwound{};
    }

    // INT n for a call that ends the shell's process: it comes back unwound, which is
    // told rather than thrown, so that a caller at the top of the shell's frames can
    // return into the unwinding engine without an exception.
    [[nodiscard]] RunEnd interrupt_ending(uint8_t vector, Registers& regs) const {
        use_guest_stack(regs);
        return cpu_->interrupt(vector, regs);
    }

    // A far call into guest code (a driver's entry point); throws ProcessUnwound when the
    // call unwinds.
    void call_far(GuestAddress target, Registers& regs) const {
        use_guest_stack(regs);
        if (cpu_->call_far(target, regs) == RunEnd::Unwound) throw ProcessUnwound{};
    }

    // The guest stack that calls without a stack of their own (SS = 0) run on: until one
    // is set, the stack of the guest code that called into the shell. The shell sets its
    // own once its memory has moved, as the caller's stack then lies in memory it left.
    void set_guest_stack(GuestAddress top) { guest_stack_ = top; }

    // Ends every guest run at once, the first program's included: the PC stops. Never
    // returns (throws ProcessUnwound, as the shell's process is gone with it).
    [[noreturn]] void stop_machine() const {
        cpu_->unwind_to(0);
        throw ProcessUnwound{};
    }

private:
    void use_guest_stack(Registers& regs) const {
        if (regs.ss != 0 || guest_stack_.segment == 0) return;
        regs.ss = guest_stack_.segment;
        regs.sp = guest_stack_.offset;
    }

    GuestMemory* memory_;
    Cpu* cpu_;
    GuestAddress guest_stack_{};
};

}  // namespace zorvane::shell
