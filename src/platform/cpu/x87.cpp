// The x87 unit (x87.hpp). Arithmetic runs on the host's x87 through long double, under a
// host control word that carries the guest's rounding and precision with every exception
// masked; the host status word then holds the flags the operation raised.
#include "platform/cpu/x87.hpp"

#include <fpu_control.h>

#include <cmath>
#include <cstring>

namespace zorvane::x86 {

namespace {

// Status word bits.
constexpr uint16_t SW_IE = 0x0001, SW_DE = 0x0002, SW_ZE = 0x0004, SW_SF = 0x0040, SW_ES = 0x0080;
constexpr uint16_t SW_C0 = 0x0100, SW_C1 = 0x0200, SW_C2 = 0x0400, SW_C3 = 0x4000, SW_B = 0x8000;
constexpr uint16_t SW_EXCEPTIONS = 0x003F;
constexpr uint16_t SW_CONDITIONS = SW_C0 | SW_C1 | SW_C2 | SW_C3;
// Control word: the exception masks, and the precision and rounding fields.
constexpr uint16_t CW_MASKS = 0x003F, CW_PRECISION_ROUNDING = 0x0F00;
constexpr uint16_t CW_AFTER_INIT = 0x037F;
// The exceptions after which the 486 leaves the destination as it was when unmasked.
constexpr uint16_t NO_STORE_WHEN_UNMASKED = SW_IE | SW_DE | SW_ZE;

long double from_bits(uint64_t mantissa, uint16_t sign_exponent) {
    long double v = 0;
    std::memcpy(&v, &mantissa, 8);
    std::memcpy(reinterpret_cast<uint8_t*>(&v) + 8, &sign_exponent, 2);
    return v;
}
uint64_t mantissa_of(long double v) {
    uint64_t m;
    std::memcpy(&m, &v, 8);
    return m;
}
uint16_t exponent_of(long double v) {
    uint16_t e;
    std::memcpy(&e, reinterpret_cast<const uint8_t*>(&v) + 8, 2);
    return e;
}

// The real indefinite: the quiet NaN a masked invalid operation yields.
long double indefinite() { return from_bits(0xC000000000000000ull, 0xFFFF); }

bool is_snan(long double v) {
    uint64_t m = mantissa_of(v);
    return (exponent_of(v) & 0x7FFF) == 0x7FFF && (m >> 63) != 0 && ((m >> 62) & 1) == 0 &&
           (m & 0x3FFFFFFFFFFFFFFFull) != 0;
}
bool is_denormal(long double v) { return (exponent_of(v) & 0x7FFF) == 0 && mantissa_of(v) != 0; }

// The host's x87 set up for one guest operation: the guest's precision and rounding, every
// exception masked, the flags cleared; flags() reads what the operation raised.
class HostFpu {
public:
    explicit HostFpu(uint16_t guest_cw) {
        _FPU_GETCW(saved_);
        fpu_control_t cw = fpu_control_t((saved_ & ~0x0F3Fu) | (guest_cw & CW_PRECISION_ROUNDING) | CW_MASKS);
        _FPU_SETCW(cw);
        asm volatile("fnclex");
    }
    ~HostFpu() {
        asm volatile("fnclex");
        _FPU_SETCW(saved_);
    }
    HostFpu(const HostFpu&) = delete;
    HostFpu& operator=(const HostFpu&) = delete;
    uint16_t flags() const {
        uint16_t sw;
        asm volatile("fnstsw %0" : "=m"(sw));
        return uint16_t(sw & (SW_EXCEPTIONS | SW_C1));
    }

private:
    fpu_control_t saved_;
};

// Keeps the compiler from moving a computation across the host flag accesses.
template <class T>
inline void barrier(T& v) {
    asm volatile("" : "+m"(v));
}

// The constants FLD1 ... FLDZ load, as the nearest extended values, and whether that
// nearest value lies above the exact one (rounding down or to zero gives the one below).
struct Constant {
    uint64_t mantissa;
    uint16_t exponent;
    bool nearest_is_above;
    bool nearest_is_below;
};
constexpr Constant CONSTANTS[7] = {
    {0x8000000000000000ull, 0x3FFF, false, false},  // 1
    {0xD49A784BCD1B8AFEull, 0x4000, false, true},   // log2(10)
    {0xB8AA3B295C17F0BCull, 0x3FFF, true, false},   // log2(e)
    {0xC90FDAA22168C235ull, 0x4000, true, false},   // pi
    {0x9A209A84FBCFF799ull, 0x3FFD, true, false},   // log10(2)
    {0xB17217F7D1CF79ACull, 0x3FFE, true, false},   // ln(2)
    {0, 0, false, false},                           // +0
};

}  // namespace

void X87::reset() {
    cw_ = CW_AFTER_INIT;
    sw_ = 0;
    empty_ = 0xFF;
    fip_ = fdp_ = 0;
    fop_ = 0;
    for (auto& r : regs_) r = 0;
}

uint16_t X87::tag_word() const {
    uint16_t tags = 0;
    for (int p = 0; p < 8; ++p) {
        unsigned tag;
        if ((empty_ >> p) & 1) {
            tag = 3;
        } else {
            uint16_t e = exponent_of(regs_[p]) & 0x7FFF;
            uint64_t m = mantissa_of(regs_[p]);
            if (e == 0 && m == 0)
                tag = 1;
            else if (e == 0 || e == 0x7FFF || (m >> 63) == 0)
                tag = 2;
            else
                tag = 0;
        }
        tags = uint16_t(tags | (tag << (2 * p)));
    }
    return tags;
}

void X87::read_register(int physical_index, uint8_t out[10]) const {
    std::memcpy(out, &regs_[physical_index & 7], 10);
}

void X87::load_state(uint16_t control, uint16_t status, uint16_t tags, const uint8_t registers[8][10]) {
    cw_ = control;
    sw_ = status;
    empty_ = 0;
    for (int p = 0; p < 8; ++p) {
        regs_[p] = 0;
        std::memcpy(&regs_[p], registers[p], 10);
        if (((tags >> (2 * p)) & 3) == 3) empty_ = uint8_t(empty_ | (1u << p));
    }
}

void X87::pop() {
    empty_ = uint8_t(empty_ | (1u << physical(0)));
    set_top(top() + 1);
}

// A push onto a full stack is a stack overflow: masked, the indefinite goes on top.
bool X87::push(long double v) {
    int t = (top() - 1) & 7;
    if (((empty_ >> t) & 1) == 0) {
        sw_ = uint16_t(sw_ | SW_C1);
        if (!raise(SW_IE | SW_SF | SW_C1)) return false;
        v = indefinite();
    }
    set_top(t);
    set(0, v);
    return true;
}

bool X87::raise(uint16_t flags) {
    sw_ = uint16_t((sw_ & ~SW_C1) | (flags & (SW_EXCEPTIONS | SW_SF | SW_C1)));
    uint16_t unmasked = uint16_t(flags & SW_EXCEPTIONS & ~cw_);
    if (unmasked == 0) return true;
    sw_ = uint16_t(sw_ | SW_ES | SW_B);
    return (unmasked & NO_STORE_WHEN_UNMASKED) == 0;
}

// An operand register was empty: an invalid operation with the stack fault bit, C1 clear.
bool X87::stack_underflow() { return raise(SW_IE | SW_SF); }

void X87::set_condition(unsigned c3, unsigned c2, unsigned c1, unsigned c0) {
    sw_ = uint16_t((sw_ & ~SW_CONDITIONS) | (c3 ? SW_C3 : 0) | (c2 ? SW_C2 : 0) | (c1 ? SW_C1 : 0) |
                   (c0 ? SW_C0 : 0));
}

// FADD, FMUL, FSUB, FSUBR, FDIV, FDIVR (kinds 0, 1, 4, 5, 6, 7) into ST(dest).
void X87::arithmetic(unsigned kind, int dest, long double b, bool src_empty) {
    if (is_empty(dest) || src_empty) {
        if (stack_underflow()) set(dest, indefinite());
        return;
    }
    long double a = st(dest), r;
    uint16_t sw = 0;
    {
        // The operation and the status word in one piece, so that C1 (rounded up) is the
        // operation's: with b in ST(0) and a in ST(1), FADDP ... FDIVRP leave the result.
        HostFpu host(cw_);
#define ZORVANE_X87_POP_OP(bytes) \
    asm volatile(".byte " bytes "\n\tfnstsw %1" : "=t"(r), "=m"(sw) : "0"(b), "u"(a) : "st(1)")
        switch (kind) {
            case 0: ZORVANE_X87_POP_OP("0xDE, 0xC1"); break;   // FADDP: a + b
            case 1: ZORVANE_X87_POP_OP("0xDE, 0xC9"); break;   // FMULP: a * b
            case 4: ZORVANE_X87_POP_OP("0xDE, 0xE9"); break;   // FSUBP: a - b
            case 5: ZORVANE_X87_POP_OP("0xDE, 0xE1"); break;   // FSUBRP: b - a
            case 6: ZORVANE_X87_POP_OP("0xDE, 0xF9"); break;   // FDIVP: a / b
            default: ZORVANE_X87_POP_OP("0xDE, 0xF1"); break;  // FDIVRP: b / a
        }
#undef ZORVANE_X87_POP_OP
    }
    if (raise(uint16_t(sw & (SW_EXCEPTIONS | SW_C1)))) set(dest, r);
}

// FCOM and FUCOM: C3 C2 C0 are 000 for a > b, 001 for a < b, 100 for equal, 111 unordered.
// FCOM finds any NaN invalid, FUCOM only a signalling one.
void X87::compare(long double a, long double b, bool unordered_quiet) {
    uint16_t flags = 0;
    bool unordered = std::isnan(a) || std::isnan(b);
    if (unordered && (!unordered_quiet || is_snan(a) || is_snan(b)))
        flags |= SW_IE;
    else if (is_denormal(a) || is_denormal(b))
        flags |= SW_DE;
    if (!raise(flags)) return;
    if (unordered)
        set_condition(1, 1, 0, 1);
    else if (a < b)
        set_condition(0, 0, 0, 1);
    else if (a == b)
        set_condition(1, 0, 0, 0);
    else
        set_condition(0, 0, 0, 0);
}

bool X87::execute(uint8_t op, uint8_t modrm, FpuMemory* memory, bool op32, uint16_t& ax,
                  uint32_t instruction_linear, uint32_t operand_linear) {
    unsigned mod = modrm >> 6, reg = (modrm >> 3) & 7, rm = modrm & 7;
    // The control instructions leave the last instruction's pointers alone.
    bool control = (op == 0xD9 && mod != 3 && reg >= 4) || (op == 0xDB && modrm >= 0xE0 && modrm <= 0xE7) ||
                   (op == 0xDD && mod != 3 && (reg == 4 || reg == 6 || reg == 7)) ||
                   (op == 0xDF && modrm == 0xE0);
    if (!control) {
        fip_ = instruction_linear;
        fop_ = uint16_t(((op & 7) << 8) | modrm);
        if (mod != 3) fdp_ = operand_linear;
    }
    if (mod != 3) return memory_op(op, reg, *memory, op32, ax);
    return register_op(op, reg, rm, ax);
}

bool X87::memory_op(uint8_t op, unsigned reg, FpuMemory& m, bool op32, uint16_t& ax) {
    (void)ax;
    // The arithmetic forms: D8 m32real, DC m64real, DA m32int, DE m16int.
    if (op == 0xD8 || op == 0xDA || op == 0xDC || op == 0xDE) {
        long double v;
        uint16_t flags = 0;
        if (op == 0xD8 || op == 0xDC) {
            HostFpu host(cw_);
            if (op == 0xD8) {
                float f;
                m.read(0, &f, 4);
                barrier(f);
                v = f;
            } else {
                double d;
                m.read(0, &d, 8);
                barrier(d);
                v = d;
            }
            barrier(v);
            flags = host.flags();
        } else if (op == 0xDA) {
            int32_t i;
            m.read(0, &i, 4);
            v = i;
        } else {
            int16_t i;
            m.read(0, &i, 2);
            v = i;
        }
        if (reg == 2 || reg == 3) {
            if (is_empty(0)) {
                if (stack_underflow()) set_condition(1, 1, 0, 1);
            } else if (raise(flags)) {
                compare(st(0), v, false);
            }
            if (reg == 3) pop();
            return true;
        }
        if ((flags & SW_IE) != 0 && !raise(flags)) return true;
        arithmetic(reg, 0, v, false);
        return true;
    }
    auto load = [&](long double v, uint16_t flags) {
        if (flags == 0 || raise(flags)) push(v);
    };
    // Stores round under the guest's control word; an invalid one (NaN to an integer, out
    // of range) stores the indefinite of its format when masked.
    auto store_value = [&](auto value, unsigned bytes, bool pop_after) {
        m.write(0, &value, bytes);
        if (pop_after) pop();
    };
    // FLD and FST/FSTP of a float or a double (the type of `real`): the conversion runs on
    // the host FPU under the guest's control word, so rounding and flags are the guest's.
    auto load_real = [&](auto real) {
        m.read(0, &real, sizeof real);
        long double v;
        uint16_t flags;
        {
            HostFpu host(cw_);
            barrier(real);
            v = real;
            barrier(v);
            flags = host.flags();
        }
        load(v, flags);
    };
    auto store_real = [&](auto real, bool pop_after) {
        using Real = decltype(real);
        if (is_empty(0)) {
            if (stack_underflow()) store_value(Real(indefinite()), sizeof real, pop_after);
            return;
        }
        long double v = st(0);
        uint16_t flags;
        {
            HostFpu host(cw_);
            barrier(v);
            real = Real(v);
            barrier(real);
            flags = host.flags();
        }
        if (raise(flags) || (flags & NO_STORE_WHEN_UNMASKED) == 0) store_value(real, sizeof real, pop_after);
    };
    switch (op) {
        case 0xD9:
            switch (reg) {
                case 0: load_real(float{}); return true;  // FLD m32real
                case 2:
                case 3: store_real(float{}, reg == 3); return true;  // FST, FSTP m32real
                case 4: load_environment(m, op32); return true;
                case 5: {  // FLDCW
                    m.read(0, &cw_, 2);
                    if (sw_ & ~cw_ & SW_EXCEPTIONS)
                        sw_ = uint16_t(sw_ | SW_ES | SW_B);
                    else
                        sw_ = uint16_t(sw_ & ~(SW_ES | SW_B));
                    return true;
                }
                case 6:  // FNSTENV: then every exception is masked
                    store_environment(m, op32);
                    cw_ = uint16_t(cw_ | CW_MASKS);
                    return true;
                case 7: m.write(0, &cw_, 2); return true;  // FNSTCW
                default: return false;
            }
        case 0xDB:
            switch (reg) {
                case 0: {  // FILD m32int
                    int32_t i;
                    m.read(0, &i, 4);
                    load(i, 0);
                    return true;
                }
                case 2:
                case 3: break;
                case 5: {  // FLD m80real
                    uint8_t b[10];
                    m.read(0, b, 10);
                    long double v = 0;
                    std::memcpy(&v, b, 10);
                    load(v, 0);
                    return true;
                }
                case 7: {  // FSTP m80real
                    long double v = is_empty(0) ? indefinite() : st(0);
                    if (is_empty(0) && !stack_underflow()) return true;
                    m.write(0, &v, 10);
                    pop();
                    return true;
                }
                default: return false;
            }
            [[fallthrough]];
        case 0xDF:
            if (op == 0xDF) {
                switch (reg) {
                    case 0: {  // FILD m16int
                        int16_t i;
                        m.read(0, &i, 2);
                        load(i, 0);
                        return true;
                    }
                    case 2:
                    case 3:
                    case 7: break;
                    case 5: {  // FILD m64int
                        int64_t i;
                        m.read(0, &i, 8);
                        load(static_cast<long double>(i), 0);
                        return true;
                    }
                    case 4: {  // FBLD m80bcd
                        uint8_t b[10];
                        m.read(0, b, 10);
                        long double v = 0;
                        for (int k = 8; k >= 0; --k) v = v * 100 + (b[k] >> 4) * 10 + (b[k] & 15);
                        if (b[9] & 0x80) v = -v;
                        load(v, 0);
                        return true;
                    }
                    case 6: {  // FBSTP m80bcd
                        uint8_t b[10] = {};
                        if (is_empty(0) && !stack_underflow()) return true;
                        long double v = is_empty(0) ? indefinite() : st(0), r;
                        uint16_t flags;
                        {
                            HostFpu host(cw_);
                            barrier(v);
                            r = std::nearbyint(v);
                            barrier(r);
                            flags = host.flags();
                            if (r != v && !std::isnan(v)) flags |= 0x0020;  // inexact
                        }
                        if (std::isnan(r) || std::fabs(r) >= 1e18L) {
                            flags = SW_IE;
                            b[9] = 0xFF;
                            b[8] = 0xFF;
                            b[7] = 0xC0;
                        } else {
                            long double a = std::fabs(r);
                            for (int k = 0; k < 9; ++k) {
                                auto two = static_cast<unsigned>(std::fmod(a, 100.0L));
                                a = std::floor(a / 100);
                                b[k] = uint8_t(((two / 10) << 4) | (two % 10));
                            }
                            if (std::signbit(r)) b[9] = 0x80;
                        }
                        if (!raise(flags)) return true;
                        m.write(0, b, 10);
                        pop();
                        return true;
                    }
                    default: return false;
                }
            }
            {
                // FIST, FISTP: m32int (DB), m16int and m64int (DF).
                unsigned bytes = op == 0xDB ? 4 : reg == 7 ? 8 : 2;
                bool pop_after = reg != 2;
                if (is_empty(0) && !stack_underflow()) return true;
                long double v = is_empty(0) ? indefinite() : st(0);
                long long r;
                uint16_t flags;
                {
                    HostFpu host(cw_);
                    barrier(v);
                    r = std::llrint(v);
                    barrier(r);
                    flags = host.flags();
                }
                long long lo = bytes == 2 ? -32768 : bytes == 4 ? INT32_MIN : INT64_MIN;
                long long hi = bytes == 2 ? 32767 : bytes == 4 ? INT32_MAX : INT64_MAX;
                bool invalid =
                    std::isnan(v) || (flags & SW_IE) != 0 || r < lo || r > hi ||
                    (bytes == 8 && std::fabs(v) >= 9223372036854775808.0L && !(v == -9223372036854775808.0L));
                if (invalid) {
                    flags = uint16_t((flags & ~0x0020) | SW_IE);
                    r = lo;
                }
                if (!raise(flags)) return true;
                if (bytes == 2)
                    store_value(int16_t(r), 2, pop_after);
                else if (bytes == 4)
                    store_value(int32_t(r), 4, pop_after);
                else
                    store_value(int64_t(r), 8, pop_after);
                return true;
            }
        case 0xDD:
            switch (reg) {
                case 0: load_real(double{}); return true;  // FLD m64real
                case 2:
                case 3: store_real(double{}, reg == 3); return true;  // FST, FSTP m64real
                case 4: {                                             // FRSTOR
                    load_environment(m, op32);
                    unsigned base = op32 ? 28 : 14;
                    for (int i = 0; i < 8; ++i) {
                        uint8_t b[10];
                        m.read(base + 10 * unsigned(i), b, 10);
                        regs_[physical(i)] = 0;
                        std::memcpy(&regs_[physical(i)], b, 10);
                    }
                    return true;
                }
                case 6: {  // FNSAVE, then FNINIT
                    store_environment(m, op32);
                    unsigned base = op32 ? 28 : 14;
                    for (int i = 0; i < 8; ++i) m.write(base + 10 * unsigned(i), &regs_[physical(i)], 10);
                    reset();
                    return true;
                }
                case 7: m.write(0, &sw_, 2); return true;  // FNSTSW m16
                default: return false;
            }
        default: return false;
    }
}

// The 14-byte (16-bit) and 28-byte (32-bit) real-mode environment: control, status and
// tag words, then the 20-bit instruction and operand addresses with the opcode.
void X87::store_environment(FpuMemory& m, bool op32) {
    uint16_t tags = tag_word();
    if (!op32) {
        uint16_t env[7] = {cw_,
                           sw_,
                           tags,
                           uint16_t(fip_),
                           uint16_t(((fip_ >> 4) & 0xF000) | (fop_ & 0x07FF)),
                           uint16_t(fdp_),
                           uint16_t((fdp_ >> 4) & 0xF000)};
        m.write(0, env, 14);
        return;
    }
    uint32_t env[7] = {0xFFFF0000u | cw_,
                       0xFFFF0000u | sw_,
                       0xFFFF0000u | tags,
                       fip_ & 0xFFFF,
                       ((fip_ >> 4) & 0x0FFFF000u) | (fop_ & 0x07FFu),
                       fdp_ & 0xFFFF,
                       (fdp_ >> 4) & 0x0FFFF000u};
    m.write(0, env, 28);
}

void X87::load_environment(FpuMemory& m, bool op32) {
    uint16_t words[14];
    unsigned step = op32 ? 2 : 1;
    m.read(0, words, op32 ? 28 : 14);
    cw_ = words[0];
    sw_ = words[1 * step];
    uint16_t tags = words[2 * step];
    empty_ = 0;
    for (int p = 0; p < 8; ++p)
        if (((tags >> (2 * p)) & 3) == 3) empty_ = uint8_t(empty_ | (1u << p));
    if (!op32) {
        fip_ = words[3] | (uint32_t(words[4] & 0xF000) << 4);
        fop_ = uint16_t(words[4] & 0x07FF);
        fdp_ = words[5] | (uint32_t(words[6] & 0xF000) << 4);
    } else {
        fip_ = words[6] | (uint32_t(words[8] & 0xF000) << 4) | (uint32_t(words[9]) << 20);
        fop_ = uint16_t(words[8] & 0x07FF);
        fdp_ = words[10] | (uint32_t(words[12] & 0xF000) << 4) | (uint32_t(words[13]) << 20);
    }
}

bool X87::register_op(uint8_t op, unsigned reg, unsigned i, uint16_t& ax) {
    switch (op) {
        case 0xD8:
        case 0xDC:
        case 0xDE: {
            if (reg == 2 || reg == 3 || (op == 0xDE && reg == 3)) {
                // FCOM, FCOMP ST(i) (and their DC and DE aliases); DE D9 is FCOMPP.
                if (op == 0xDE && reg == 3 && i != 1) return false;
                if (is_empty(0) || is_empty(int(i))) {
                    if (stack_underflow()) set_condition(1, 1, 0, 1);
                } else {
                    compare(st(0), st(int(i)), false);
                }
                if (reg == 3 || op == 0xDE) pop();
                if (op == 0xDE && reg == 3) pop();
                return true;
            }
            if (op == 0xD8) {
                arithmetic(reg, 0, st(int(i)), is_empty(int(i)));
                return true;
            }
            // DC and DE: ST(i) is the destination, and the reversed forms swap.
            unsigned kind = reg >= 4 ? reg ^ 1 : reg;
            arithmetic(kind, int(i), st(0), is_empty(0));
            if (op == 0xDE) pop();
            return true;
        }
        case 0xD9: return d9_register(reg, i);
        case 0xDA:
            if (reg == 5 && i == 1) {  // FUCOMPP
                if (is_empty(0) || is_empty(1)) {
                    if (stack_underflow()) set_condition(1, 1, 0, 1);
                } else {
                    compare(st(0), st(1), true);
                }
                pop();
                pop();
                return true;
            }
            return false;
        case 0xDB:
            if (reg != 4) return false;
            switch (i) {
                case 0:  // FNENI, FNDISI, FNSETPM: nothing on a 387 or later
                case 1:
                case 4: return true;
                case 2: sw_ = uint16_t(sw_ & ~(SW_EXCEPTIONS | SW_SF | SW_ES | SW_B)); return true;  // FNCLEX
                case 3: reset(); return true;                                                        // FNINIT
                default: return false;
            }
        case 0xDD:
            switch (reg) {
                case 0: empty_ = uint8_t(empty_ | (1u << physical(int(i)))); return true;  // FFREE
                case 1: return d9_register(1, i);                                          // FXCH alias
                case 2:
                case 3:  // FST, FSTP ST(i)
                    if (is_empty(0)) {
                        if (!stack_underflow()) return true;
                        set(int(i), indefinite());
                    } else {
                        set(int(i), st(0));
                    }
                    if (reg == 3) pop();
                    return true;
                case 4:
                case 5:  // FUCOM, FUCOMP
                    if (is_empty(0) || is_empty(int(i))) {
                        if (stack_underflow()) set_condition(1, 1, 0, 1);
                    } else {
                        compare(st(0), st(int(i)), true);
                    }
                    if (reg == 5) pop();
                    return true;
                default: return false;
            }
        case 0xDF:
            switch (reg) {
                case 0:  // FFREEP: FFREE, then a pop
                    empty_ = uint8_t(empty_ | (1u << physical(int(i))));
                    pop();
                    return true;
                case 1: return d9_register(1, i);  // FXCH alias
                case 2:
                case 3: return d9_register(3, i);  // FSTP ST(i) aliases
                case 4:
                    if (i != 0) return false;
                    ax = sw_;  // FNSTSW AX
                    return true;
                default: return false;
            }
        default: return false;
    }
}

bool X87::d9_register(unsigned reg, unsigned i) {
    switch (reg) {
        case 0: {  // FLD ST(i)
            if (is_empty(int(i))) {
                if (stack_underflow()) push(indefinite());
                return true;
            }
            push(st(int(i)));
            return true;
        }
        case 1: {  // FXCH
            if (is_empty(0) || is_empty(int(i))) {
                if (!stack_underflow()) return true;
                if (is_empty(0)) set(0, indefinite());
                if (is_empty(int(i))) set(int(i), indefinite());
            }
            std::swap(st(0), st(int(i)));
            sw_ = uint16_t(sw_ & ~SW_C1);
            return true;
        }
        case 2:
            if (i == 0) return true;  // FNOP
            return false;
        case 3:  // FSTP ST(i), an alias
            if (is_empty(0)) {
                if (!stack_underflow()) return true;
                set(int(i), indefinite());
            } else {
                set(int(i), st(0));
            }
            pop();
            return true;
        case 5:  // FLD1 ... FLDZ
            if (i == 7) return false;
            {
                const Constant& k = CONSTANTS[i];
                uint64_t mant = k.mantissa;
                unsigned rc = (cw_ >> 10) & 3;
                if ((rc == 1 || rc == 3) && k.nearest_is_above) --mant;
                if (rc == 2 && k.nearest_is_below) ++mant;
                push(from_bits(mant, k.exponent));
                return true;
            }
        default: break;
    }
    // D9 E0-E5 and F0-FF: operations on ST(0) (and ST(1)).
    uint8_t code = uint8_t(0xC0 | (reg << 3) | i);
    if (code == 0xF6 || code == 0xF7) {  // FDECSTP, FINCSTP
        set_top(top() + (code == 0xF7 ? 1 : -1));
        sw_ = uint16_t(sw_ & ~SW_C1);
        return true;
    }
    if (code == 0xE5) {  // FXAM: C3 C2 C0 name the class, C1 the sign
        long double v = st(0);
        unsigned sign = (exponent_of(v) >> 15) & 1;
        if (is_empty(0)) {
            set_condition(1, 0, sign, 1);
            return true;
        }
        uint16_t e = exponent_of(v) & 0x7FFF;
        uint64_t mant = mantissa_of(v);
        if (e == 0 && mant == 0)
            set_condition(1, 0, sign, 0);
        else if (e == 0)
            set_condition(1, 1, sign, 0);
        else if ((mant >> 63) == 0)
            set_condition(0, 0, sign, 0);  // unsupported
        else if (e == 0x7FFF)
            set_condition(0, (mant << 1) == 0 ? 1 : 0, sign, 1);
        else
            set_condition(0, 1, sign, 0);
        return true;
    }
    bool two = code == 0xF1 || code == 0xF3 || code == 0xF5 || code == 0xF8 || code == 0xF9 || code == 0xFD;
    bool known = code == 0xE0 || code == 0xE1 || code == 0xE4 || code >= 0xF0;
    if (!known) return false;
    if (is_empty(0) || (two && is_empty(1))) {
        if (stack_underflow()) {
            set_condition(1, 1, 0, 1);
            if (code != 0xE4) set(0, indefinite());
        }
        return true;
    }
    long double x = st(0), y = two ? st(1) : 0.0L, x2 = 0;
    // FPTAN and FSINCOS take arguments below 2^63 only; beyond, C2 says so and nothing
    // changes (and the host instruction would not push what the code below expects).
    if ((code == 0xF2 || code == 0xFB) && !std::isnan(x) && !(std::fabs(x) < 9223372036854775808.0L)) {
        sw_ = uint16_t(sw_ | SW_C2);
        return true;
    }
    uint16_t flags, host_sw = 0;
    {
        HostFpu host(cw_);
        switch (code) {
            case 0xE0: asm volatile("fchs" : "+t"(x)); break;
            case 0xE1: asm volatile("fabs" : "+t"(x)); break;
            case 0xE4: asm volatile("ftst\n\tfnstsw %1" : "+t"(x), "=m"(host_sw)); break;
            case 0xF0: asm volatile("f2xm1" : "+t"(x)); break;
            case 0xF1: asm volatile("fyl2x" : "=t"(x) : "0"(x), "u"(y) : "st(1)"); break;
            case 0xF2: asm volatile("fptan\n\tfnstsw %2" : "=t"(x2), "=u"(x), "=m"(host_sw) : "0"(x)); break;
            case 0xF3: asm volatile("fpatan" : "=t"(x) : "0"(x), "u"(y) : "st(1)"); break;
            case 0xF4: asm volatile("fxtract" : "=t"(x2), "=u"(x) : "0"(x)); break;
            case 0xF5: asm volatile("fprem1\n\tfnstsw %2" : "+t"(x), "+u"(y), "=m"(host_sw)); break;
            case 0xF8: asm volatile("fprem\n\tfnstsw %2" : "+t"(x), "+u"(y), "=m"(host_sw)); break;
            case 0xF9: asm volatile("fyl2xp1" : "=t"(x) : "0"(x), "u"(y) : "st(1)"); break;
            case 0xFA: asm volatile("fsqrt" : "+t"(x)); break;
            case 0xFB:
                asm volatile("fsincos\n\tfnstsw %2" : "=t"(x2), "=u"(x), "=m"(host_sw) : "0"(x));
                break;
            case 0xFC: asm volatile("frndint" : "+t"(x)); break;
            case 0xFD: asm volatile("fscale" : "+t"(x), "+u"(y)); break;
            case 0xFE: asm volatile("fsin\n\tfnstsw %1" : "+t"(x), "=m"(host_sw)); break;
            default: asm volatile("fcos\n\tfnstsw %1" : "+t"(x), "=m"(host_sw)); break;
        }
        flags = host.flags();
    }
    if (code == 0xE4) {  // FTST: the comparison with 0, in the host's condition bits
        if (raise(uint16_t(flags & ~SW_C1)))
            set_condition(host_sw & SW_C3, host_sw & SW_C2, 0, host_sw & SW_C0);
        return true;
    }
    if (!raise(flags)) return true;
    switch (code) {
        case 0xF1:
        case 0xF3:
        case 0xF9:  // the result replaces ST(1), and the stack pops
            set(1, x);
            pop();
            return true;
        case 0xF2:
        case 0xFB:  // FPTAN, FSINCOS: out of range (C2) leaves ST(0) as it was
            sw_ = uint16_t((sw_ & ~SW_C2) | (host_sw & SW_C2));
            if (host_sw & SW_C2) return true;
            set(0, x);
            push(x2);
            return true;
        case 0xF4:  // FXTRACT: the exponent replaces ST(0), the significand goes on top
            set(0, x);
            push(x2);
            return true;
        case 0xF5:
        case 0xF8:  // FPREM, FPREM1: C2 says whether it is complete, C0 C3 C1 the quotient's bits
            sw_ = uint16_t((sw_ & ~SW_CONDITIONS) | (host_sw & SW_CONDITIONS));
            set(0, x);
            return true;
        case 0xFE:
        case 0xFF:
            sw_ = uint16_t((sw_ & ~SW_C2) | (host_sw & SW_C2));
            if (host_sw & SW_C2) return true;
            set(0, x);
            return true;
        default: set(0, x); return true;
    }
}

}  // namespace zorvane::x86
