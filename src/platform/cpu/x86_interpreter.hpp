// A real-mode x86 interpreter: the 8086/186 instruction set and the 386 instructions that
// real-mode programs use (32-bit operands and addresses, FS/GS, MOVZX/MOVSX, SHLD/SHRD,
// bit tests, SETcc, near Jcc, the IMUL forms). It runs straight on the guest memory buffer,
// keeps the arithmetic flags lazily and counts the instructions it executes, so that its
// owner can cut the run into time slices. As a 486 (the default model) it adds CPUID, the
// AC and ID flags, BSWAP, XADD, CMPXCHG, INVD, WBINVD and the x87 unit (x87.hpp); as a 386
// ESC opcodes decode their operand and do nothing, as on a PC without a coprocessor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/cpu/cpu_model.hpp"
#include "platform/cpu/descriptors.hpp"
#include "platform/cpu/x87.hpp"

namespace zorvane::x86 {

enum Gpr : uint8_t { EAX, ECX, EDX, EBX, ESP, EBP, ESI, EDI };
enum Sreg : uint8_t { ES, CS, SS, DS, FS, GS };

// What real-mode addressing reaches: 1 MiB and the high memory area. It is the size of the
// memory an interpreter is given unless it is told another, and the part of memory decoded
// code is kept for (code beyond it runs instruction by instruction).
inline constexpr uint32_t MEMORY_SIZE = 0x110000;

// CR0 bits.
namespace cr0 {
inline constexpr uint32_t PE = 0x00000001;  // protected mode
inline constexpr uint32_t MP = 0x00000002;
inline constexpr uint32_t EM = 0x00000004;
inline constexpr uint32_t TS = 0x00000008;
inline constexpr uint32_t ET = 0x00000010;  // a 387-class coprocessor (hard-wired on a 486)
inline constexpr uint32_t NE = 0x00000020;  // 486
inline constexpr uint32_t WP = 0x00010000;  // 486: supervisor writes obey read-only pages
inline constexpr uint32_t AM = 0x00040000;  // 486
inline constexpr uint32_t NW = 0x20000000;  // 486
inline constexpr uint32_t CD = 0x40000000;  // 486
inline constexpr uint32_t PG = 0x80000000;  // paging
}  // namespace cr0

// Why run() came back.
enum class Exit : uint8_t {
    Budget,   // the instruction budget is used up
    Stopped,  // request_stop() was called
    Halted,   // HLT ran; EIP is behind it
    Fault,    // an instruction could not run; EIP names it, fault() says why
};

// What stops a run without an exception of the guest's own. InvalidInstruction is what the
// reference engine of the comparison tests reports; the interpreter raises exception 6.
// Shutdown: an exception met another while it was delivered, and the double fault a third
// (in protected mode), where a PC resets.
enum class Fault : uint8_t { None, InvalidInstruction, OutsideMemory, Shutdown };

// What the interpreter hands to its owner: interrupts (INT n, INT 3, INTO, BOUND, divide
// errors, the single-step trap and the exceptions 6, 12 and 13, with EIP where the
// handler's IRET returns to: the faulting instruction for an exception) and the I/O ports
// (with EIP at the IN or OUT instruction). The owner may change any state,
// and may run the interpreter again from inside (a nested run) if it restores the state.
class Bus {
public:
    virtual void interrupt(uint8_t vector) = 0;
    virtual uint32_t port_in(uint16_t port, int size) = 0;
    virtual void port_out(uint16_t port, int size, uint32_t value) = 0;

protected:
    ~Bus() = default;
};

// Whether run() executes guest code from decoded blocks (the default) or decodes every
// instruction each time it runs (the plain interpreter, kept as the fallback and to
// compare the two).
enum class BlockCacheUse : uint8_t { On, Off };

class BlockCache;
struct Block;

// The complete register state, which a nesting level saves and restores as a value.
struct State {
    union {
        uint32_t d[8];
        uint16_t w[16];
        uint8_t b[32];
    } r{};
    uint16_t sreg[6]{};
    uint32_t base[6]{};  // the segment's base: sreg << 4 when loaded in real mode
    // What each segment register keeps beside its base: the descriptor it loaded (in real
    // mode a load sets the base alone, so limits set in protected mode stay: "unreal mode").
    SegmentDescriptor desc[6] = {REAL_SEGMENT, REAL_SEGMENT, REAL_SEGMENT,
                                 REAL_SEGMENT, REAL_SEGMENT, REAL_SEGMENT};
    // An access of n bytes at offset off passes the limit check at once when off + n is at
    // most this (the limit plus 1); 0 for a segment checked the long way (expand-down, or
    // a null selector loaded in protected mode).
    uint64_t seg_end[6] = {0x10000, 0x10000, 0x10000, 0x10000, 0x10000, 0x10000};
    // The same for a write: 0 as well for a segment that may not be written in protected
    // mode (code, read-only data).
    uint64_t write_end[6] = {0x10000, 0x10000, 0x10000, 0x10000, 0x10000, 0x10000};
    uint32_t eip = 0;
    // EFLAGS. The six arithmetic bits are valid only while lazy is 0; otherwise they follow
    // from the last arithmetic operation, kept below.
    uint32_t flags = 0x0002;
    // Words, not bytes: a byte store may alias anything, and these are stored by nearly
    // every instruction.
    uint32_t lazy = 0;
    uint32_t lazy_top = 0;  // the operation's sign bit: 7, 15 or 31
    uint32_t lazy_res = 0, lazy_a = 0, lazy_b = 0;

    // The system registers. CR0 as a PC's BIOS leaves it (ET set on a 486).
    uint32_t cr0 = 0, cr2 = 0, cr3 = 0, cr4 = 0;
    uint32_t dr[8] = {0, 0, 0, 0, 0xFFFF0FF0, 0x00000400, 0xFFFF0FF0, 0x00000400};
    TableRegister gdtr{0, 0xFFFF};
    TableRegister idtr{0, 0x03FF};
    DescriptorCache ldtr;
    DescriptorCache tr;
    // The current privilege level (CS's RPL in protected mode, 0 in real mode).
    uint8_t cpl = 0;

    // A real-mode segment: 64 KiB of readable and writable data at DPL 0.
    static constexpr SegmentDescriptor REAL_SEGMENT{0, 0xFFFF, 0x13, 0, true, false, false, false};

    bool protected_mode() const { return (cr0 & cr0::PE) != 0; }
    bool paging() const { return (cr0 & cr0::PG) != 0; }
};

class Interpreter {
public:
    // Runs on `memory_size` bytes of memory at `memory` (at least MEMORY_SIZE).
    Interpreter(uint8_t* memory, Bus& bus, CpuModel model = DEFAULT_CPU_MODEL,
                uint32_t memory_size = MEMORY_SIZE);
    ~Interpreter();
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    CpuModel model() const { return model_; }

    // The floating-point unit (used on a 486 only). Its state is the machine's, not a
    // nesting level's: a level that ends does not give back what its code did to it.
    X87 fpu;

    State state;

    // Executes up to budget instructions (each repetition of a string instruction counts as
    // one) and tells why it stopped.
    Exit run(int64_t budget);
    // Executes exactly one instruction: a repeated string instruction with all its
    // repetitions (for comparing the interpreter with another engine).
    Exit run_one();
    // Ends the current run at the next instruction boundary.
    void request_stop() {
        stop_ = true;
        remaining_ = 0;
    }
    // The part of the budget a run has left; a nested run saves and restores it.
    int64_t remaining() const { return remaining_; }
    void set_remaining(int64_t n) { remaining_ = n; }
    bool stop_requested() const { return stop_; }
    void clear_stop() { stop_ = false; }

    // Instructions executed by all runs so far.
    uint64_t executed() const { return executed_; }

    Fault fault() const { return fault_; }

    void set_block_cache(BlockCacheUse use);
    BlockCacheUse block_cache() const { return cache_use_; }
    // Bytes of memory its owner rewrote behind the interpreter's back (writes through
    // GuestMemory, a test's own copies): decoded code over them is thrown away.
    void code_changed(uint32_t linear, size_t length);
    // One byte per BlockCache::LINES line of memory, not 0 where decoded code lies: a writer
    // that finds 0 for a line need not call code_changed() for it.
    const uint8_t* code_lines() const;
    // Decoded blocks thrown away because their bytes were written, for tests.
    uint64_t code_invalidations() const;

    uint32_t flags();
    void set_flags(uint32_t value);
    uint16_t reg16(Gpr r) const { return state.r.w[r * 2]; }
    void set_reg16(Gpr r, uint16_t v) { state.r.w[r * 2] = v; }
    // Loads a segment register as real mode does: the base alone.
    void load_segment(Sreg s, uint16_t value) {
        state.sreg[s] = value;
        state.base[s] = uint32_t(value) << 4;
        state.desc[s].base = state.base[s];
    }

    // Enters an interrupt handler as the CPU does for an external interrupt: in real mode
    // through the IVT (FLAGS, CS and IP pushed, IF and TF cleared), in protected mode
    // through the guest's IDT. A fault while it is delivered is delivered in turn; one
    // that cannot be makes the next run() end with Fault::Shutdown.
    void enter_interrupt(uint8_t vector);

    struct Exec;

private:
    Exit run(int64_t budget, bool one_instruction);
    Exit run_blocks(bool one_instruction);
    Block& block_at();
    Block* follow(Block& from);
    Block* link_anew(Block& from, bool linkable, uint64_t generation);
    void collect_blocks();
    // The part of the block key that says how code decodes. Blocks are decoded for plain
    // real mode only (16-bit code and stack, CS within the first megabyte, PE clear); in
    // any other mode the run goes instruction by instruction, so that no block decoded for
    // one mode runs in another.
    uint8_t mode_key() const { return 0; }
    void guest_wrote(uint32_t linear, size_t length);
    void enter_protected_interrupt(uint8_t vector);
    struct PageTables;

    uint8_t* mem_;
    uint32_t mem_size_;
    Bus& bus_;
    CpuModel model_;
    int64_t remaining_ = 0;
    uint64_t executed_ = 0;
    bool stop_ = false;
    Fault fault_ = Fault::None;
    BlockCacheUse cache_use_ = BlockCacheUse::On;
    std::unique_ptr<BlockCache> blocks_;
    // run() calls now active (a bus call may run the interpreter again), and the Exec of
    // the innermost one.
    int depth_ = 0;
    Exec* active_ = nullptr;
    // A protected-mode event that could not be delivered: the next run stops on it.
    bool shutdown_ = false;
    // The translations paging made lately (a TLB), by linear page: the frame and what it
    // was found to allow (bit 0 supervisor reads, 1 user reads, 2 supervisor writes, 3 user
    // writes, a write only once the dirty bit is set). It holds for the CR3 and the CR0
    // paging bits it was filled under; CR3 loads and INVLPG empty it as on a 386.
    struct TlbEntry {
        uint32_t page = 0xFFFFFFFF;
        uint32_t frame = 0;
        uint8_t allowed = 0;
    };
    static constexpr unsigned TLB_ENTRIES = 256;
    TlbEntry tlb_[TLB_ENTRIES];
    uint32_t tlb_cr3_ = 0, tlb_cr0_ = 0;
    // Counts the times translations were dropped (a whole flush or INVLPG), so that a
    // run's own note of its code page knows when to look again.
    uint64_t tlb_epoch_ = 1;
    void flush_tlb() {
        for (TlbEntry& t : tlb_) t = TlbEntry{};
        ++tlb_epoch_;
    }
};

}  // namespace zorvane::x86
