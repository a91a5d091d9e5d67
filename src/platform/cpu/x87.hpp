// The floating-point unit of a 486DX: the x87 instruction set over eight 80-bit registers,
// the status, control and tag words and the last instruction's pointers, as real-mode
// programs see them through FNSTENV and FNSAVE.
//
// The registers are host `long double`s: on this x86-64 host that type is the x87's own
// 80-bit extended format, and its arithmetic runs on the host's x87 with the guest's
// rounding and precision control loaded, so results, rounding and the exception flags
// are those of the hardware. Exceptions a program has unmasked set the status word's
// error summary and leave the destination as the 486 does for invalid operations,
// denormal operands and division by zero; no IRQ 13 follows them.
#pragma once

#include <cstdint>
#include <limits>

namespace zorvane::x86 {

static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "the FPU keeps its registers in the host's long double, which must be x87 extended precision");

// Where an x87 instruction's memory operand lives; the interpreter checks each access
// against the segment's limit (and may raise its exception from inside).
class FpuMemory {
public:
    virtual void read(uint32_t offset, void* to, unsigned bytes) = 0;  // `offset` bytes into the operand
    virtual void write(uint32_t offset, const void* from, unsigned bytes) = 0;

protected:
    ~FpuMemory() = default;
};

class X87 {
public:
    X87() { reset(); }

    // FNINIT: control word 037Fh (every exception masked, extended precision, rounding to
    // nearest), status word 0, every register empty, the pointers 0.
    void reset();

    // One ESC instruction (opcode D8h-DFh) with its ModRM byte. A memory form (mod != 3)
    // reads and writes its operand through `memory`; `op32` picks the 32-bit layout of
    // FNSTENV, FLDENV, FNSAVE and FRSTOR. `ax` is AX, for FNSTSW AX. The linear addresses
    // of the instruction and of its operand are kept for FNSTENV. False for an encoding the
    // 486 refuses (exception 6).
    bool execute(uint8_t op, uint8_t modrm, FpuMemory* memory, bool op32, uint16_t& ax,
                 uint32_t instruction_linear, uint32_t operand_linear);

    uint16_t status_word() const { return sw_; }
    uint16_t control_word() const { return cw_; }
    // The full tag word: 0 valid, 1 zero, 2 special (NaN, infinity, denormal, unsupported),
    // 3 empty, two bits per physical register.
    uint16_t tag_word() const;
    // A physical register's 80 bits, and setting one with its tag (for comparisons).
    void read_register(int physical, uint8_t out[10]) const;
    void load_state(uint16_t control, uint16_t status, uint16_t tags, const uint8_t registers[8][10]);

private:
    int top() const { return (sw_ >> 11) & 7; }
    void set_top(int t) { sw_ = uint16_t((sw_ & ~0x3800) | ((t & 7) << 11)); }
    int physical(int i) const { return (top() + i) & 7; }
    bool is_empty(int i) const { return ((empty_ >> physical(i)) & 1) != 0; }
    long double& st(int i) { return regs_[physical(i)]; }
    void set(int i, long double v) {
        regs_[physical(i)] = v;
        empty_ = uint8_t(empty_ & ~(1u << physical(i)));
    }
    void pop();
    bool push(long double v);

    // Records the exceptions an operation raised (the x87 status bits, C1 included); false
    // when one of them is unmasked and the result must not be stored.
    bool raise(uint16_t flags);
    bool stack_underflow();
    void set_condition(unsigned c3, unsigned c2, unsigned c1, unsigned c0);

    void arithmetic(unsigned kind, int dest, long double src_value, bool src_empty);
    void compare(long double a, long double b, bool unordered_quiet);
    bool memory_op(uint8_t op, unsigned reg, FpuMemory& m, bool op32, uint16_t& ax);
    bool register_op(uint8_t op, unsigned reg, unsigned i, uint16_t& ax);
    bool d9_register(unsigned reg, unsigned i);
    void store_environment(FpuMemory& m, bool op32);
    void load_environment(FpuMemory& m, bool op32);

    long double regs_[8];
    uint16_t cw_ = 0x037F, sw_ = 0;
    uint8_t empty_ = 0xFF;  // bit n: physical register n is empty
    uint32_t fip_ = 0, fdp_ = 0;
    uint16_t fop_ = 0;
};

}  // namespace zorvane::x86
