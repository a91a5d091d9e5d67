// Interrupts and exceptions of a guest in protected mode on the unicorn engine. unicorn
// runs protected-mode code, paging and IRET itself, but it delivers no interrupt: every
// INT n and every exception goes to the engine's hook instead, with the vector alone (no
// error code, and no way to tell INT 0Dh from a #GP). This walks the guest's IDT as the
// 386 does (interrupt and trap gates of 16 and 32 bits, the TSS stack switch to an inner
// privilege level) and rebuilds the error code of the faults from what caused them.
#pragma once

#include <unicorn/unicorn.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/machine/guest_memory.hpp"

namespace zorvane {

// What raised an interrupt, which decides its checks and its frame.
enum class InterruptSource : uint8_t {
    Software,   // INT n, INT 3, INTO: the gate's DPL must allow CPL; no error code
    Exception,  // a fault or trap the CPU raised; some push an error code
    External,   // a hardware interrupt the PC raises (the timer's)
};

class UnicornProtectedMode {
public:
    UnicornProtectedMode(uc_engine* uc, GuestMemory& memory) : uc_(uc), memory_(memory) {}

    // Whether the guest runs with CR0.PE set.
    static bool active(uc_engine* uc);

    // For a vector the engine's interrupt hook was given: whether an INT instruction
    // just before EIP raised it, rather than the CPU. Asked before deliver() for INT n.
    InterruptSource source_of(uint8_t vector);

    // The error code the exception pushes, worked out from the instruction at CS:EIP and
    // the guest's tables (unicorn keeps its own to itself): the selector a segment load
    // named for #NP, #SS and #GP (0 for the other causes), and for #PF the present, write
    // and user bits of the access to CR2. Nothing for an exception without one.
    std::optional<uint32_t> error_code(uint8_t vector);

    // Enters the handler the IDT names for the vector, as the CPU does. A delivery that
    // itself faults raises that fault in turn, as the 386 does (#GP for a vector beyond
    // the IDT's limit or the wrong kind of gate, #NP for a gate not present, #PF for a
    // stack page not present); when that fails too, or the gate is a task gate, the text
    // of the fault that ends the program comes back.
    std::optional<std::string> deliver(uint8_t vector, InterruptSource source,
                                       std::optional<uint32_t> error_code);

private:
    struct Failure {
        uint8_t vector;
        uint32_t error_code;
    };
    std::optional<Failure> try_deliver(uint8_t vector, InterruptSource source,
                                       std::optional<uint32_t> error_code, std::string& fatal);

    uint32_t reg32(int id) const;
    void set_reg(int id, uint64_t value);
    uint8_t cpl() const;
    // Guest linear memory through paging when it is on; nothing when a page is missing
    // (the page fault, with its address, in *fault when asked for).
    std::optional<uint32_t> physical(uint32_t linear, bool write, uint8_t privilege,
                                     Failure* fault = nullptr);
    std::optional<uint8_t> read8(uint32_t linear);
    std::optional<uint32_t> read32(uint32_t linear);
    // The base and the B flag of the segment a selector names in the GDT or LDT.
    struct Segment {
        uint32_t base = 0;
        bool big = false;
    };
    std::optional<Segment> segment(uint16_t selector);
    // The instruction's first byte behind its prefixes, at moves to it; *wide_address tells
    // whether a 67h prefix came before it.
    std::optional<uint8_t> opcode(uint32_t& at, bool* wide_address);
    std::optional<uint32_t> segment_load_error(uint8_t vector);
    bool instruction_writes(uint32_t cs_base, uint32_t eip, uint32_t fault_linear);

    uc_engine* uc_;
    GuestMemory& memory_;
    uint32_t software_length_ = 2;  // the INT instruction's length, as source_of found it
};

}  // namespace zorvane
