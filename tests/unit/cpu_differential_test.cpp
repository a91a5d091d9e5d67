// The interpreter against the unicorn engine. Random instruction streams, the kept
// regression cases and the guest test programs run on both from the same state, one
// instruction at a time; after each instruction the registers, the flags the Intel manual
// defines for it, the last port output and (at the end of a stream) all of memory must
// agree. Where the two differ on purpose (the interpreter is a 486 and its CPUID answers
// as one; x87 instructions are compared in streams of their own), the comparison of that
// stream ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cpu/unicorn_reference.hpp"
#include "platform/cpu/x86_interpreter.hpp"

namespace zorvane::x86 {
namespace {

constexpr uint32_t F_CF = 0x0001, F_PF = 0x0004, F_AF = 0x0010, F_ZF = 0x0040, F_SF = 0x0080, F_OF = 0x0800;
constexpr uint32_t F_TF = 0x0100;
constexpr uint32_t SZAP = F_SF | F_ZF | F_AF | F_PF;
constexpr uint32_t ALL_ARITH = F_CF | F_OF | SZAP;
// The FLAGS bits compared: the low word without its reserved bits, and the AC and ID
// flags a 486 adds.
constexpr uint32_t F_AC = 0x00040000, F_ID = 0x00200000;
constexpr uint32_t COMPARED_FLAGS = 0x7FD5 | F_AC | F_ID;

struct Rng {
    uint64_t s;
    explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint32_t next() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return uint32_t(s >> 16);
    }
    uint32_t below(uint32_t n) { return next() % n; }
    bool one_in(uint32_t n) { return below(n) == 0; }
};

struct Buffer {
    uint8_t* p;
    Buffer() : p(static_cast<uint8_t*>(std::aligned_alloc(4096, MEMORY_SIZE))) {
        std::memset(p, 0, MEMORY_SIZE);
    }
    ~Buffer() { std::free(p); }
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
};

class TestBus final : public Bus {
public:
    Interpreter* core = nullptr;
    uint32_t last_out_port = 0xFFFFFFFF, last_out_value = 0;
    // The last interrupt entered and the IP it returns to (the instruction's own for an
    // exception).
    int last_vector = -1;
    uint32_t last_vector_ip = 0;
    void interrupt(uint8_t vector) override {
        last_vector = vector;
        last_vector_ip = core->state.eip;
        core->enter_interrupt(vector);
    }
    uint32_t port_in(uint16_t port, int size) override { return reference_port_value(port, size); }
    void port_out(uint16_t port, int, uint32_t value) override {
        last_out_port = port;
        last_out_value = value;
    }
};

// What the comparison needs to know about one instruction.
struct Info {
    uint32_t undefined = 0;       // flags the manual leaves undefined after it
    bool by_design = false;       // the engines differ on purpose
    bool repeated = false;        // a string instruction with a REP prefix
    bool transfers = false;       // it may jump
    bool refused_by_386 = false;  // an encoding a 386 refuses and the reference runs
    uint32_t length = 0;          // bytes, for the REP case
};

bool is_prefix(uint8_t b) {
    switch (b) {
        case 0x26:
        case 0x2E:
        case 0x36:
        case 0x3E:
        case 0x64:
        case 0x65:
        case 0x66:
        case 0x67:
        case 0xF0:
        case 0xF2:
        case 0xF3: return true;
        default: return false;
    }
}

bool is_string_op(uint8_t op) {
    return (op >= 0xA4 && op <= 0xA7) || (op >= 0xAA && op <= 0xAF) || (op >= 0x6C && op <= 0x6F);
}

// The two-byte opcodes of a 486 in real mode that the interpreter runs.
bool interpreter_runs_0f(uint8_t op) {
    if (op >= 0x80 && op <= 0x9F) return true;
    if (op >= 0xC8 && op <= 0xCF) return true;  // BSWAP
    switch (op) {
        case 0x08:  // INVD, WBINVD
        case 0x09:
        case 0xB0:  // CMPXCHG
        case 0xB1:
        case 0xC0:  // XADD
        case 0xC1:
        case 0xA0:
        case 0xA1:
        case 0xA3:
        case 0xA4:
        case 0xA5:
        case 0xA8:
        case 0xA9:
        case 0xAB:
        case 0xAC:
        case 0xAD:
        case 0xAF:
        case 0xB2:
        case 0xB3:
        case 0xB4:
        case 0xB5:
        case 0xB6:
        case 0xB7:
        case 0xBA:
        case 0xBB:
        case 0xBC:
        case 0xBD:
        case 0xBE:
        case 0xBF: return true;
        default: return false;
    }
}

// Immediate bytes of the primary opcodes (besides ModRM and displacement); -1: iv.
int immediate_size(uint8_t op, bool op32, unsigned reg) {
    switch (op) {
        case 0x04:
        case 0x0C:
        case 0x14:
        case 0x1C:
        case 0x24:
        case 0x2C:
        case 0x34:
        case 0x3C:
        case 0x6A:
        case 0x6B:
        case 0x80:
        case 0x82:
        case 0x83:
        case 0xA8:
        case 0xC0:
        case 0xC1:
        case 0xC6:
        case 0xCD:
        case 0xD4:
        case 0xD5:
        case 0xE0:
        case 0xE1:
        case 0xE2:
        case 0xE3:
        case 0xE4:
        case 0xE5:
        case 0xE6:
        case 0xE7:
        case 0xEB: return 1;
        case 0x05:
        case 0x0D:
        case 0x15:
        case 0x1D:
        case 0x25:
        case 0x2D:
        case 0x35:
        case 0x3D:
        case 0x68:
        case 0x69:
        case 0x81:
        case 0xA9:
        case 0xC7:
        case 0xE8:
        case 0xE9: return op32 ? 4 : 2;
        case 0xC2:
        case 0xCA: return 2;
        case 0xC8: return 3;
        case 0x9A:
        case 0xEA: return op32 ? 6 : 4;
        case 0xF6: return reg < 2 ? 1 : 0;
        case 0xF7: return reg < 2 ? (op32 ? 4 : 2) : 0;
        default:
            return (op >= 0x70 && op <= 0x7F)   ? 1
                   : (op >= 0xB0 && op <= 0xB7) ? 1
                   : (op >= 0xB8 && op <= 0xBF) ? (op32 ? 4 : 2)
                                                : 0;
    }
}

bool has_modrm(uint8_t op) {
    if (op < 0x40) return (op & 7) < 4 && op != 0x0F && (op & 0xE7) != 0x26;
    switch (op) {
        case 0x62:
        case 0x63:
        case 0x69:
        case 0x6B:
        case 0xC0:
        case 0xC1:
        case 0xC4:
        case 0xC5:
        case 0xC6:
        case 0xC7:
        case 0xF6:
        case 0xF7:
        case 0xFE:
        case 0xFF: return true;
        default:
            return (op >= 0x80 && op <= 0x8F) || (op >= 0xD0 && op <= 0xD3) || (op >= 0xD8 && op <= 0xDF);
    }
}

bool has_modrm_0f(uint8_t op) {
    return !(op >= 0x80 && op <= 0x8F) && !(op >= 0xC8 && op <= 0xCF) && op != 0xA0 && op != 0xA1 &&
           op != 0xA8 && op != 0xA9 && op != 0x08 && op != 0x09 && op != 0xA2;
}
int immediate_size_0f(uint8_t op, bool op32) {
    if (op >= 0x80 && op <= 0x8F) return op32 ? 4 : 2;
    return (op == 0xA4 || op == 0xAC || op == 0xBA) ? 1 : 0;
}

struct Code {
    const uint8_t* mem;
    uint32_t base, ip;
    uint8_t at(uint32_t i) const { return mem[base + ((ip + i) & 0xFFFF)]; }
};

uint32_t modrm_length(const Code& c, uint32_t i, bool a32) {
    uint8_t m = c.at(i);
    unsigned mod = m >> 6, rm = m & 7;
    if (mod == 3) return 1;
    if (!a32) return (mod == 0 && rm == 6) ? 3 : 1 + (mod == 1 ? 1 : mod == 2 ? 2 : 0);
    uint32_t n = 1;
    if (rm == 4) {
        ++n;
        if (mod == 0 && (c.at(i + 1) & 7) == 5) n += 4;
    } else if (mod == 0 && rm == 5) {
        n += 4;
    }
    return n + (mod == 1 ? 1 : mod == 2 ? 4 : 0);
}

uint32_t shift_mask(unsigned count, bool rotate) {
    count &= 31;
    if (count == 0) return 0;
    uint32_t m = rotate ? 0 : F_AF;
    if (count != 1) m |= F_OF;
    return m;
}

Info classify(const uint8_t* mem, const State& s) {
    Info info;
    Code c{mem, s.base[CS], s.eip};
    uint32_t i = 0;
    bool op32 = false, a32 = false, rep = false;
    while (i < 15 && is_prefix(c.at(i))) {
        uint8_t p = c.at(i++);
        op32 |= p == 0x66;
        a32 |= p == 0x67;
        rep |= p == 0xF2 || p == 0xF3;
    }
    // A 32-bit code segment: the prefixes choose 16 bits.
    const bool code32 = s.protected_mode() && s.desc[CS].big;
    op32 = op32 != code32;
    a32 = a32 != code32;
    uint8_t op = c.at(i++);
    if (op == 0x0F) {
        uint8_t op2 = c.at(i++);
        if (!interpreter_runs_0f(op2)) {
            // System instructions and everything after the 386.
            info.by_design = true;
            return info;
        }
        uint32_t ml = has_modrm_0f(op2) ? modrm_length(c, i, a32) : 0;
        info.length = i + ml + uint32_t(immediate_size_0f(op2, op32));
        info.transfers = op2 >= 0x80 && op2 <= 0x8F;
        unsigned reg2 = (c.at(i) >> 3) & 7, mod2 = c.at(i) >> 6;
        info.refused_by_386 =
            (op2 == 0xBA && reg2 < 4) || ((op2 == 0xB2 || op2 == 0xB4 || op2 == 0xB5) && mod2 == 3);
        if (info.transfers && op32) info.by_design = true;               // IP beyond 64 KiB
        if (op2 >= 0xC8 && op2 <= 0xCF && !op32) info.by_design = true;  // BSWAP r16: undefined
        switch (op2) {
            case 0xA3:
            case 0xAB:
            case 0xB3:
            case 0xBB:
            case 0xBA: info.undefined = F_OF | F_SF | F_AF | F_PF; break;
            case 0xBC:
            case 0xBD: info.undefined = F_CF | F_OF | F_SF | F_AF | F_PF; break;
            case 0xAF: info.undefined = SZAP; break;
            case 0xA4:
            case 0xA5:
            case 0xAC:
            case 0xAD: {
                unsigned count = ((op2 & 1) ? s.r.b[4] : c.at(i + ml)) & 31;
                info.undefined = shift_mask(count, false);
                if (!op32 && count > 16) info.by_design = true;  // result undefined
                break;
            }
            default: break;
        }
        return info;
    }
    unsigned reg = has_modrm(op) ? (c.at(i) >> 3) & 7 : 0;
    uint32_t ml = has_modrm(op) ? modrm_length(c, i, a32) : 0;
    int imm = immediate_size(op, op32, reg);
    if (op >= 0xA0 && op <= 0xA3) imm = a32 ? 4 : 2;
    info.length = i + ml + uint32_t(imm);
    info.repeated = rep && is_string_op(op);
    switch (op) {
        case 0x9A:
        case 0xC2:
        case 0xC3:
        case 0xCA:
        case 0xCB:
        case 0xCC:
        case 0xCD:
        case 0xCE:
        case 0xCF:
        case 0xE0:
        case 0xE1:
        case 0xE2:
        case 0xE3:
        case 0xE8:
        case 0xE9:
        case 0xEA:
        case 0xEB:
        case 0xF1: info.transfers = true; break;
        case 0xFF: info.transfers = reg >= 2 && reg <= 5; break;
        default: info.transfers = op >= 0x70 && op <= 0x7F; break;
    }
    // With a 32-bit operand a jump can take IP beyond 64 KiB, where the reference engine
    // fetches outside the segment and the interpreter wraps.
    if (info.transfers && op32) info.by_design = true;
    {
        unsigned mod = has_modrm(op) ? c.at(i) >> 6 : 0;
        info.refused_by_386 = ((op == 0xC6 || op == 0xC7) && reg != 0) || op == 0x63 || op == 0xF1 ||
                              ((op == 0x8D || op == 0xC4 || op == 0xC5 || op == 0x62) && mod == 3) ||
                              (op == 0xFE && reg >= 2) || (op == 0xFF && reg == 7) ||
                              (op == 0x8F && reg != 0) || ((op == 0x8C || op == 0x8E) && reg > 5) ||
                              (op == 0x8E && reg == CS);
    }
    // TEST with /1 (an alias on a 386) is one the reference refuses or decodes otherwise.
    if ((op == 0xF6 || op == 0xF7) && reg == 1) info.by_design = true;
    // After a load of SS the interpreter runs the next instruction with it.
    if (op == 0x17 || (op == 0x8E && reg == SS)) info.by_design = true;
    // Code that runs over the end of its segment: the interpreter wraps, the reference
    // engine goes on into the next 64 KiB.
    if ((s.eip & 0xFFFF) + info.length > 0x10000) info.by_design = true;
    if (op >= 0xD8 && op <= 0xDF) info.by_design = true;  // no FPU
    // A far CALL or JMP through a register operand makes the reference engine abort.
    if (op == 0xFF && (reg == 3 || reg == 5) && (c.at(i) >> 6) == 3) info.by_design = true;
    switch (op) {
        case 0x08:
        case 0x09:
        case 0x0A:
        case 0x0B:
        case 0x0C:
        case 0x0D:
        case 0x20:
        case 0x21:
        case 0x22:
        case 0x23:
        case 0x24:
        case 0x25:
        case 0x30:
        case 0x31:
        case 0x32:
        case 0x33:
        case 0x34:
        case 0x35:
        case 0x84:
        case 0x85:
        case 0xA8:
        case 0xA9: info.undefined = F_AF; break;
        case 0x80:
        case 0x81:
        case 0x82:
        case 0x83:
            if (reg == 1 || reg == 4 || reg == 6) info.undefined = F_AF;
            break;
        case 0xF6:
        case 0xF7: info.undefined = reg < 2 ? F_AF : reg >= 6 ? ALL_ARITH : reg >= 4 ? SZAP : 0; break;
        case 0x69:
        case 0x6B: info.undefined = SZAP; break;
        case 0xC0:
        case 0xC1: info.undefined = shift_mask(c.at(i + ml), reg < 4); break;
        case 0xD0:
        case 0xD1: info.undefined = shift_mask(1, reg < 4); break;
        case 0xD2:
        case 0xD3: info.undefined = shift_mask(s.r.b[4], reg < 4); break;
        case 0x27:
        case 0x2F: info.undefined = F_OF; break;
        case 0x37:
        case 0x3F: info.undefined = F_OF | F_SF | F_ZF | F_PF; break;
        case 0xD4:
        case 0xD5: info.undefined = F_OF | F_AF | F_CF; break;
        default: break;
    }
    return info;
}

std::string hex_bytes(const uint8_t* mem, const State& s, uint32_t n) {
    std::ostringstream out;
    Code c{mem, s.base[CS], s.eip};
    for (uint32_t i = 0; i < n; ++i) {
        char b[4];
        std::snprintf(b, sizeof b, "%02X", c.at(i));
        out << (i ? " " : "") << b;
    }
    return out.str();
}

const char* const GPR_NAMES[8] = {"EAX", "ECX", "EDX", "EBX", "ESP", "EBP", "ESI", "EDI"};
const char* const SREG_NAMES[6] = {"ES", "CS", "SS", "DS", "FS", "GS"};

// Both engines over memories that start equal.
struct Pair {
    Buffer own_mem, ref_mem;
    TestBus bus;
    Interpreter core{own_mem.p, bus};
    UnicornReference ref{ref_mem.p};
    std::vector<std::string> failures;
    int reference_gave_up = 0;
    // Instructions that raised exception 12 or 13 here for an operand beyond the end of its
    // segment; the reference engine has no segment limits in real mode.
    int limit_faults = 0;
    // Invalid opcodes both engines refused (exception 6 here).
    int invalid_opcodes = 0;
    // Exceptions raised here in protected mode, where the comparison of a stream ends.
    int protected_exceptions = 0;

    explicit Pair(BlockCacheUse use = BlockCacheUse::On) {
        bus.core = &core;
        core.set_block_cache(use);
    }

    void fill_memory(uint64_t seed) {
        Rng rng(seed);
        for (uint32_t i = 0; i < MEMORY_SIZE; i += 4) {
            uint32_t v = rng.next();
            std::memcpy(own_mem.p + i, &v, 4);
        }
        std::memcpy(ref_mem.p, own_mem.p, MEMORY_SIZE);
        core.code_changed(0, MEMORY_SIZE);
    }
    void put_code(uint32_t linear, const std::vector<uint8_t>& bytes) {
        std::memcpy(own_mem.p + linear, bytes.data(), bytes.size());
        std::memcpy(ref_mem.p + linear, bytes.data(), bytes.size());
        ref.code_changed(linear, uint32_t(bytes.size()));
        core.code_changed(linear, bytes.size());
    }
    // Both engines are given memory behind their backs, and told.
    void take_reference_memory() {
        std::memcpy(own_mem.p, ref_mem.p, MEMORY_SIZE);
        core.code_changed(0, MEMORY_SIZE);
    }

    void fail(const std::string& where, const std::string& what) {
        if (failures.size() < 12) failures.push_back(where + ": " + what);
    }

    // One instruction on both from `s`; false when the comparison of this stream ends.
    bool step(State& s, const std::string& where) {
        Info info = classify(own_mem.p, s);
        if (info.by_design) return false;
        if (info.repeated && info.transfers) return false;
        std::string code = hex_bytes(own_mem.p, s, info.length ? info.length : 8);
        s.flags &= ~F_TF;  // the reference does not trap single steps it is stepped through
        State before = s;
        core.state = s;
        core.clear_stop();
        bus.last_vector = -1;
        Exit exit = core.run_one();
        Fault own_fault = exit == Exit::Fault ? core.fault() : Fault::None;
        State mine = core.state;
        uint32_t my_flags = core.flags();
        State theirs = s;
        std::string at = where + " [" + code + "]";
        if (before.protected_mode() && (bus.last_vector >= 0 || own_fault == Fault::Shutdown)) {
            // Through the interpreter's IDT (the streams' IDT holds no gates, so that an
            // exception ends in a shutdown); the reference enters interrupts through the IVT
            // only, so the stream ends here.
            ++protected_exceptions;
            std::memcpy(ref_mem.p, own_mem.p, MEMORY_SIZE);
            s = mine;
            return false;
        }
        bool own_exception = (bus.last_vector == 6 || bus.last_vector == 12 || bus.last_vector == 13) &&
                             bus.last_vector_ip == (before.eip & 0xFFFF) && own_fault == Fault::None;
        if (own_exception && bus.last_vector != 6) {
            // Exception 12 or 13 leaves every register but SP (the frame), CS and IP as it was;
            // a repeated string instruction keeps what its earlier repetitions did.
            if (!info.repeated) {
                for (int r = 0; r < 8; ++r)
                    if (r != ESP && mine.r.d[r] != before.r.d[r])
                        fail(at, std::string(GPR_NAMES[r]) + " changed by a fault");
            }
            if (mine.r.w[ESP * 2] != uint16_t(before.r.w[ESP * 2] - 6)) fail(at, "SP not kept by a fault");
            ++limit_faults;
            std::memcpy(ref_mem.p, own_mem.p, MEMORY_SIZE);
            s = mine;
            return false;
        }
        // The reference steps by count, which goes wrong on an instruction that rewrites the
        // page it is on; that one runs to the address of the next instruction instead
        // (slow: the engine then throws away all its translated code).
        uint32_t start = before.base[CS] + (before.eip & 0xFFFF);
        uint32_t page = start & ~0xFFFu,
                 page_end = std::min<uint32_t>(MEMORY_SIZE, (start + info.length + 0xFFFu) & ~0xFFFu);
        bool rewrote_own_page = std::memcmp(own_mem.p + page, ref_mem.p + page, page_end - page) != 0;
        if (rewrote_own_page && info.transfers) {
            take_reference_memory();
            s = before;
            return false;
        }
        uint32_t until = (info.repeated || rewrote_own_page) ? start + info.length : 0;
        std::optional<Fault> ref_result = ref.step(theirs, until);
        if (!ref_result) {
            ++reference_gave_up;
            std::memcpy(ref_mem.p, own_mem.p, MEMORY_SIZE);
            s = mine;
            return false;
        }
        Fault ref_fault = *ref_result;
        if (before.protected_mode()) {
            // The reference reports the registers and selectors; the bases, descriptor
            // caches and system registers behind them are the interpreter's (the selectors,
            // compared, stand for them).
            State merged = mine;
            merged.r = theirs.r;
            for (int i = 0; i < 6; ++i) merged.sreg[i] = theirs.sreg[i];
            merged.eip = theirs.eip;
            merged.flags = theirs.flags;
            merged.lazy = 0;
            theirs = merged;
        }
        if (own_exception && bus.last_vector == 6) {
            // An invalid opcode: the reference refuses it too, or it is one a 386 refuses.
            if (ref_fault == Fault::InvalidInstruction)
                ++invalid_opcodes;
            else if (!(ref_fault == Fault::None && info.refused_by_386))
                fail(at, "exception 6 here, no fault on unicorn");
            std::memcpy(ref_mem.p, own_mem.p, MEMORY_SIZE);
            s = mine;
            return false;
        }
        bool reference_stuck = ref_fault == Fault::None && !info.transfers &&
                               (theirs.eip & 0xFFFF) == (before.eip & 0xFFFF) &&
                               theirs.sreg[CS] == before.sreg[CS];
        // An instruction that raised an exception (divide error, BOUND): the reference does
        // not step into the handler when stepped by count.
        bool raised = own_fault == Fault::None && !info.transfers && mine.sreg[CS] != before.sreg[CS];
        reference_stuck = reference_stuck || raised;
        if (reference_stuck) {
            // Self-modifying code the reference did not step, or an exception it does not
            // step into: the stream ends here.
            take_reference_memory();
            s = theirs;
            return false;
        }
        if (own_fault != ref_fault) {
            fail(at, "fault " + std::to_string(int(own_fault)) + " here, " + std::to_string(int(ref_fault)) +
                         " on unicorn");
            resync(theirs);
            s = theirs;
            return false;
        }
        bool same = true;
        auto differ = [&](const std::string& name, uint32_t a, uint32_t b) {
            if (a == b) return;
            char text[96];
            std::snprintf(text, sizeof text, "%s %08X here, %08X on unicorn", name.c_str(), a, b);
            fail(at, text);
            same = false;
        };
        for (int r = 0; r < 8; ++r) differ(GPR_NAMES[r], mine.r.d[r], theirs.r.d[r]);
        for (int r = 0; r < 6; ++r) differ(SREG_NAMES[r], mine.sreg[r], theirs.sreg[r]);
        if (own_fault == Fault::None) differ("EIP", mine.eip & 0xFFFF, theirs.eip & 0xFFFF);
        uint32_t mask = COMPARED_FLAGS & ~info.undefined;
        differ("FLAGS", my_flags & mask, theirs.flags & mask);
        differ("OUT port", bus.last_out_port, ref.last_out_port);
        differ("OUT value", bus.last_out_value, ref.last_out_value);
        if (!same) resync(theirs);
        s = theirs;  // the undefined flags as unicorn left them, so that both go on alike
        return own_fault == Fault::None && exit != Exit::Halted;
    }

    void resync(const State&) { take_reference_memory(); }

    void compare_memory(const std::string& where) {
        if (std::memcmp(own_mem.p, ref_mem.p, MEMORY_SIZE) == 0) return;
        for (uint32_t i = 0; i < MEMORY_SIZE; ++i) {
            if (own_mem.p[i] != ref_mem.p[i]) {
                char text[96];
                std::snprintf(text, sizeof text, "memory at %05X: %02X here, %02X on unicorn", i,
                              own_mem.p[i], ref_mem.p[i]);
                fail(where, text);
                break;
            }
        }
        take_reference_memory();
    }
};

// A random register state. Code runs at a random CS:IP; the data segments are random,
// so that every access lies in memory.
State random_state(Rng& rng) {
    State s;
    for (auto& d : s.r.d) d = rng.next();
    for (int i = 0; i < 6; ++i) {
        s.sreg[i] = uint16_t(rng.next());
        s.base[i] = uint32_t(s.sreg[i]) << 4;
    }
    s.eip = rng.below(0xFF00);
    s.flags = (rng.next() & (ALL_ARITH | 0x0600)) | 0x0002;
    return s;
}

void random_modrm(Rng& rng, std::vector<uint8_t>& out, bool a32, bool memory_only) {
    uint8_t m = uint8_t(rng.next());
    if (!memory_only && rng.one_in(2)) m |= 0xC0;
    if (memory_only && (m >> 6) == 3) m &= 0x3F;
    out.push_back(m);
    unsigned mod = m >> 6, rm = m & 7;
    if (mod == 3) return;
    auto disp = [&](int n) {
        for (int k = 0; k < n; ++k) out.push_back(k < 2 ? uint8_t(rng.next()) : 0);
    };
    if (!a32) {
        if (mod == 0 && rm == 6)
            disp(2);
        else
            disp(mod == 1 ? 1 : mod == 2 ? 2 : 0);
        return;
    }
    if (rm == 4) {
        uint8_t sib = uint8_t(rng.next());
        out.push_back(sib);
        if (mod == 0 && (sib & 7) == 5) disp(4);
    } else if (mod == 0 && rm == 5) {
        disp(4);
    }
    disp(mod == 1 ? 1 : mod == 2 ? 4 : 0);
}

const uint8_t TWO_BYTE[] = {0x80, 0x84, 0x87, 0x8C, 0x8F, 0x90, 0x93, 0x95, 0x97, 0x9C, 0x9F, 0xA0,
                            0xA1, 0xA3, 0xA4, 0xA5, 0xA8, 0xA9, 0xAB, 0xAC, 0xAD, 0xAF, 0xB2, 0xB3,
                            0xB4, 0xB5, 0xB6, 0xB7, 0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF, 0x01, 0xB0,
                            0xB1, 0xC0, 0xC1, 0xC8, 0xCB, 0xCC, 0xCF, 0x08, 0x09};

// A random instruction; adjusts the state so that its operands stay in memory.
std::vector<uint8_t> random_instruction(Rng& rng, State& s) {
    std::vector<uint8_t> out;
    static const uint8_t SEGS[] = {0x26, 0x2E, 0x36, 0x3E, 0x64, 0x65};
    if (rng.one_in(4)) out.push_back(SEGS[rng.below(6)]);
    bool op32 = rng.one_in(4), a32 = rng.one_in(12);
    if (op32) out.push_back(0x66);
    if (a32) {
        out.push_back(0x67);
        for (int r = 0; r < 8; ++r) s.r.d[r] &= 0xFFFF;
    }
    if (rng.one_in(5)) {
        out.push_back(0x0F);
        uint8_t op = TWO_BYTE[rng.below(sizeof TWO_BYTE)];
        if (op >= 0x80 && op <= 0x8F) op = uint8_t(0x80 + rng.below(16));
        if (op >= 0x90 && op <= 0x9F) op = uint8_t(0x90 + rng.below(16));
        out.push_back(op);
        bool memory_only = op == 0xB2 || op == 0xB4 || op == 0xB5;
        if (has_modrm_0f(op)) random_modrm(rng, out, a32, memory_only);
        if (op == 0x01) out.back() = uint8_t((out.back() & 0xC7) | 0x20);  // SMSW
        if ((op == 0xA5 || op == 0xAD) && !op32) s.r.b[4] &= 0x0F;
        int imm = immediate_size_0f(op, op32);
        for (int k = 0; k < imm; ++k) out.push_back(uint8_t(rng.next()));
        if ((op == 0xA4 || op == 0xAC) && !op32) out.back() &= 0x0F;
        return out;
    }
    uint8_t op;
    do {
        op = uint8_t(rng.next());
    } while (is_prefix(op) || op == 0x0F || (op >= 0xD8 && op <= 0xDF) || op == 0xF4);
    if (is_string_op(op)) {
        if (rng.one_in(2)) out.insert(out.begin(), rng.one_in(2) ? 0xF3 : 0xF2);
        s.r.d[ECX] = rng.below(40);
    }
    out.push_back(op);
    unsigned reg = 0;
    if (has_modrm(op)) {
        bool memory_only = op == 0x62 || op == 0xC4 || op == 0xC5;
        size_t modrm_at = out.size();
        random_modrm(rng, out, a32, memory_only);
        reg = (out[modrm_at] >> 3) & 7;
    }
    int imm = immediate_size(op, op32, reg);
    if (op >= 0xA0 && op <= 0xA3) imm = a32 ? 4 : 2;
    for (int k = 0; k < imm; ++k) out.push_back(uint8_t(k < 2 || !a32 ? rng.next() : 0));
    return out;
}

std::string where_seed(uint64_t seed, int n) {
    return "seed " + std::to_string(seed) + " instruction " + std::to_string(n);
}

constexpr uint64_t MEMORY_SEED = 7;
constexpr int STREAMS = 2000;

// With decoded blocks (each instruction its block's first, run alone) and with the plain
// interpreter.
class CpuDifferentialStreams : public ::testing::TestWithParam<BlockCacheUse> {};

TEST_P(CpuDifferentialStreams, RandomInstructionStreamsAgreeWithUnicorn) {
    Pair pair(GetParam());
    pair.fill_memory(MEMORY_SEED);
    int compared = 0;
    for (uint64_t seed = 1; seed <= STREAMS; ++seed) {
        Rng rng(seed);
        State s = random_state(rng);
        int n = 1 + int(rng.below(8));
        std::vector<uint8_t> code;
        std::vector<State> states;
        // The stream's instructions one after the other, each with the state it needs.
        State probe = s;
        for (int k = 0; k < n; ++k) {
            auto insn = random_instruction(rng, probe);
            code.insert(code.end(), insn.begin(), insn.end());
        }
        s = probe;
        code.push_back(0xF4);  // HLT behind the stream ends the reference's translation there
        pair.put_code(s.base[CS] + s.eip, code);
        uint32_t end = s.eip + uint32_t(code.size()) - 1;
        for (int k = 0; k < n; ++k) {
            uint32_t at = s.eip;
            ++compared;
            if (!pair.step(s, where_seed(seed, k))) break;
            if (s.eip <= at || s.eip >= end) break;  // a jump: the stream ends
        }
        pair.compare_memory("seed " + std::to_string(seed));
    }
    for (const auto& f : pair.failures) ADD_FAILURE() << f;
    EXPECT_GT(compared, STREAMS);
    EXPECT_LT(pair.reference_gave_up, STREAMS / 100);
    EXPECT_LT(pair.limit_faults, STREAMS / 10);
    EXPECT_GT(pair.invalid_opcodes, 0);
}

INSTANTIATE_TEST_SUITE_P(, CpuDifferentialStreams, ::testing::Values(BlockCacheUse::On, BlockCacheUse::Off),
                         [](const ::testing::TestParamInfo<BlockCacheUse>& p) {
                             return p.param == BlockCacheUse::On ? "DecodedBlocks" : "Plain";
                         });

// Long programs through the decoded blocks: a loop of random instructions (only those
// whose results the Intel manual defines in full), with short forward branches that cut it
// into blocks and stores that rewrite code ahead of them and code the loop ran before
// (byte, word and string stores, through CS). The interpreter runs each program in one
// run from decoded blocks and again decoding each instruction as it runs; the exit, the
// instruction count, the registers, the flags and all of memory must agree. (Unicorn, run
// to the HLT, parts from both on a few of these programs; both interpreters part from it
// alike there, so that comparison is not made here.)
bool defined_in_full(const std::vector<uint8_t>& insn) {
    size_t i = 0;
    while (i < insn.size() && is_prefix(insn[i])) {
        if (insn[i] == 0x67) return false;  // a 32-bit address of random registers leaves the segment
        ++i;
    }
    if (i >= insn.size()) return false;
    uint8_t op = insn[i];
    uint8_t modrm = i + 1 < insn.size() ? insn[i + 1] : 0;
    unsigned reg = (modrm >> 3) & 7;
    bool mem = (modrm >> 6) != 3;
    if (op == 0x0F) {
        uint8_t op2 = modrm;
        if (op2 >= 0x90 && op2 <= 0x9F) return true;
        switch (op2) {
            case 0xB6:
            case 0xB7:
            case 0xBE:
            case 0xBF:
            case 0xA0:
            case 0xA1:
            case 0xA8:
            case 0xA9:
            case 0xB0:
            case 0xB1:
            case 0xC0:
            case 0xC1: return true;
            default: return false;
        }
    }
    if (op < 0x40) {
        if ((op & 7) < 6) return true;                                              // the ALU operations
        return op != 0x27 && op != 0x2F && op != 0x37 && op != 0x3F && op != 0x0F;  // not the BCD ones
    }
    if (op <= 0x6A) return op != 0x62 && op != 0x63 && op != 0x69 && (op < 0x64 || op > 0x67);
    switch (op) {
        case 0x80:
        case 0x81:
        case 0x83:
        case 0x84:
        case 0x85:
        case 0x86:
        case 0x87:
        case 0x88:
        case 0x89:
        case 0x8A:
        case 0x8B:
        case 0x98:
        case 0x99:
        case 0x9B:
        case 0x9E:
        case 0xA0:
        case 0xA1:
        case 0xA2:
        case 0xA3:
        case 0xA4:
        case 0xA5:
        case 0xA6:
        case 0xA7:
        case 0xA8:
        case 0xA9:
        case 0xAA:
        case 0xAB:
        case 0xAC:
        case 0xAD:
        case 0xAE:
        case 0xAF:
        case 0xC8:
        case 0xC9:
        case 0xD6:
        case 0xD7:
        case 0xF5:
        case 0xF8:
        case 0xF9:
        case 0xFA:
        case 0xFB:
        case 0xFC:
        case 0xFD: return true;
        case 0x8D:
        case 0xC4:
        case 0xC5: return mem;
        case 0x8C: return reg <= GS;
        case 0x8E: return reg != CS && reg <= GS;
        case 0xD0:
        case 0xD1: return reg != 6;  // the SAL alias
        case 0x8F:
        case 0xC6:
        case 0xC7: return reg == 0;
        case 0xF6:
        case 0xF7: return reg == 0 || reg == 2 || reg == 3;  // TEST, NOT, NEG (not the /1 alias)
        case 0xFE: return reg < 2;
        case 0xFF: return reg < 2 || reg == 6;
        default: return (op >= 0x90 && op <= 0x97) || (op >= 0xB0 && op <= 0xBF);
    }
}

// A program: the loop with its counter behind it, and where its HLT is.
struct LongProgram {
    std::vector<uint8_t> code;
    uint32_t halt = 0;
};

LongProgram long_program(Rng& rng, uint16_t start, int body, int turns) {
    LongProgram p;
    auto& c = p.code;
    auto word = [&c](uint32_t v) {
        c.push_back(uint8_t(v));
        c.push_back(uint8_t(v >> 8));
    };
    // The code stores aim at the immediates of `mov al, imm8` (bytes) and `add bx, imm16`
    // (bytes or words) planted in the loop, before or after the store; their addresses are
    // filled in once the loop is laid out.
    std::vector<size_t> byte_targets, word_targets;
    struct Fixup {
        size_t at;
        bool word;
    };
    std::vector<Fixup> fixups;
    auto store_to = [&](bool word_target) {
        fixups.push_back({c.size(), word_target});
        word(0);
    };
    auto random_defined = [&rng]() {
        State probe;
        std::vector<uint8_t> insn;
        do {
            insn = random_instruction(rng, probe);
        } while (!defined_in_full(insn));
        return insn;
    };
    c.insert(c.end(), {0x2E, 0xC7, 0x06});  // mov word [cs:counter], turns
    size_t counter_at[2];
    counter_at[0] = c.size();
    word(0);
    word(uint32_t(turns));
    size_t top = c.size();
    c.insert(c.end(), {0x81, 0xC3});  // add bx, imm16: there is a target of each kind
    word_targets.push_back(c.size());
    word(rng.next());
    c.push_back(0xB0);
    byte_targets.push_back(c.size());
    c.push_back(uint8_t(rng.next()));
    for (int k = 0; k < body; ++k) {
        switch (rng.below(16)) {
            case 0:  // mov al, imm8
                c.push_back(0xB0);
                byte_targets.push_back(c.size());
                c.push_back(uint8_t(rng.next()));
                break;
            case 1:  // add bx, imm16
                c.insert(c.end(), {0x81, 0xC3});
                word_targets.push_back(c.size());
                word(rng.next());
                break;
            case 2:  // inc byte [cs:target]
                c.insert(c.end(), {0x2E, 0xFE, 0x06});
                store_to(false);
                break;
            case 3:  // mov word [cs:target], imm16
                c.insert(c.end(), {0x2E, 0xC7, 0x06});
                store_to(true);
                word(rng.next());
                break;
            case 4: {  // push cs; pop es; mov di, target; mov al, imm8; mov cx, n; cld; [rep] stosb
                bool two = rng.one_in(2);
                c.insert(c.end(), {0x0E, 0x07, 0xBF});
                store_to(two);
                c.insert(c.end(), {0xB0, uint8_t(rng.next()), 0xB9, uint8_t(two ? 2 : 1), 0x00, 0xFC});
                if (two) c.push_back(0xF3);
                c.push_back(0xAA);
                break;
            }
            case 5: {  // a short forward branch over the next instruction or two
                std::vector<uint8_t> skipped;
                for (int n = 1 + int(rng.below(2)); n > 0; --n) {
                    auto insn = random_defined();
                    skipped.insert(skipped.end(), insn.begin(), insn.end());
                }
                c.push_back(rng.one_in(3) ? 0xEB : uint8_t(0x70 + rng.below(16)));
                c.push_back(uint8_t(skipped.size()));
                c.insert(c.end(), skipped.begin(), skipped.end());
                break;
            }
            default: {
                auto insn = random_defined();
                c.insert(c.end(), insn.begin(), insn.end());
            }
        }
    }
    c.insert(c.end(), {0x2E, 0xFF, 0x0E});  // dec word [cs:counter]
    counter_at[1] = c.size();
    word(0);
    c.insert(c.end(), {0x0F, 0x85});  // jnz top
    word(uint32_t(top - (c.size() + 2)));
    p.halt = uint32_t(c.size());
    c.push_back(0xF4);
    uint32_t counter = uint32_t(c.size());
    word(0);
    auto put = [&c](size_t at, uint32_t v) {
        c[at] = uint8_t(v);
        c[at + 1] = uint8_t(v >> 8);
    };
    for (size_t at : counter_at) put(at, start + counter);
    for (const Fixup& f : fixups) {
        size_t target;
        if (f.word || rng.one_in(2))
            target = word_targets[rng.below(uint32_t(word_targets.size()))];
        else
            target = byte_targets[rng.below(uint32_t(byte_targets.size()))];
        put(f.at, uint32_t(start + target));
    }
    return p;
}

TEST(CpuDifferential, LongProgramsThroughDecodedBlocksAgreeWithThePlainInterpreter) {
    constexpr int PROGRAMS = 300;
    Pair blocks(BlockCacheUse::On), plain(BlockCacheUse::Off);
    blocks.fill_memory(MEMORY_SEED);
    plain.fill_memory(MEMORY_SEED);
    int compared = 0;
    std::vector<std::string> failures;
    for (uint64_t seed = 1; seed <= PROGRAMS; ++seed) {
        Rng rng(seed * 7919);
        State s = random_state(rng);
        s.eip = rng.below(0x8000);
        s.flags &= ~0x0400u;  // DF clear: the string stores into code go forward
        LongProgram p = long_program(rng, uint16_t(s.eip), 40 + int(rng.below(40)), 2 + int(rng.below(20)));
        std::string where = "program " + std::to_string(seed);
        Exit exits[2];
        uint64_t ran[2];
        Pair* pairs[2] = {&blocks, &plain};
        for (int k = 0; k < 2; ++k) {
            Pair& pair = *pairs[k];
            pair.put_code(s.base[CS] + s.eip, p.code);
            pair.core.state = s;
            pair.core.clear_stop();
            uint64_t before = pair.core.executed();
            exits[k] = pair.core.run(5'000'000);
            ran[k] = pair.core.executed() - before;
        }
        // A program that did not come to its HLT (an exception sent it into random code
        // that ran out of budget) stopped where the budget ended, which decoded blocks
        // charge a block at a time: only the ends of programs are compared.
        if (exits[0] != Exit::Halted || exits[1] != Exit::Halted) {
            std::memcpy(blocks.own_mem.p, plain.own_mem.p, MEMORY_SIZE);
            blocks.core.code_changed(0, MEMORY_SIZE);
            continue;
        }
        ++compared;
        auto differ = [&](const char* name, uint64_t a, uint64_t b) {
            if (a == b || failures.size() >= 12) return;
            char text[128];
            std::snprintf(text, sizeof text, "%s: %s %llX with blocks, %llX plain", where.c_str(), name,
                          static_cast<unsigned long long>(a), static_cast<unsigned long long>(b));
            failures.push_back(text);
        };
        const State &a = blocks.core.state, &b = plain.core.state;
        differ("exit", uint64_t(exits[0]), uint64_t(exits[1]));
        differ("instructions", ran[0], ran[1]);
        for (int r = 0; r < 8; ++r) differ(GPR_NAMES[r], a.r.d[r], b.r.d[r]);
        for (int r = 0; r < 6; ++r) differ(SREG_NAMES[r], a.sreg[r], b.sreg[r]);
        differ("EIP", a.eip, b.eip);
        differ("FLAGS", blocks.core.flags(), plain.core.flags());
        if (std::memcmp(blocks.own_mem.p, plain.own_mem.p, MEMORY_SIZE) != 0) {
            differ("memory", 1, 0);
            std::memcpy(blocks.own_mem.p, plain.own_mem.p, MEMORY_SIZE);
            blocks.core.code_changed(0, MEMORY_SIZE);
        }
    }
    for (const auto& f : failures) ADD_FAILURE() << f;
    EXPECT_GT(compared, PROGRAMS * 3 / 4);
    // The stores into code rewrote decoded code, many times in each program.
    EXPECT_GT(blocks.core.code_invalidations(), uint64_t(PROGRAMS));
}

// Cases that once differed, each a seed for the register state and the instruction bytes.
TEST(CpuDifferential, KeptRegressionCasesAgreeWithUnicorn) {
    std::ifstream in(ZORVANE_CPU_REGRESSIONS);
    ASSERT_TRUE(in) << ZORVANE_CPU_REGRESSIONS;
    Pair pair;
    pair.fill_memory(MEMORY_SEED);
    std::string line;
    int cases = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        uint64_t seed = 0;
        words >> seed;
        std::vector<uint8_t> code;
        std::string byte;
        while (words >> byte) code.push_back(uint8_t(std::stoul(byte, nullptr, 16)));
        Rng rng(seed);
        State s = random_state(rng);
        if (code.size() > 1 && code[0] == 0x67)
            for (int r = 0; r < 8; ++r) s.r.d[r] &= 0xFFFF;
        pair.put_code(s.base[CS] + s.eip, code);
        pair.step(s, "case " + line);
        pair.compare_memory("case " + line);
        ++cases;
    }
    for (const auto& f : pair.failures) ADD_FAILURE() << f;
    EXPECT_GT(cases, 0);
}

// ENTER with nesting levels on a stack whose pointer wraps below 0 in the middle of it: the
// frame pointer pushed last keeps the borrow of the wrap in its upper half. A push or a
// frame copy that would cross the end of the stack segment raises exception 12 instead
// (with the registers kept), which the reference has no limit for.
TEST(CpuDifferential, EnterOnAWrappingStackAgreesWithUnicorn) {
    Pair pair;
    pair.fill_memory(MEMORY_SEED);
    int cases = 0;
    for (bool op32 : {false, true})
        for (uint16_t sp : {0, 1, 3, 4, 10, 0xFFFE})
            for (uint8_t level : {0, 1, 2, 5, 22}) {
                Rng rng(934);
                State s = random_state(rng);
                s.r.w[ESP * 2] = sp;
                std::vector<uint8_t> code{0xC8, 0x68, 0x8B, level};  // enter 8B68h, level
                if (op32) code.insert(code.begin(), 0x66);
                pair.put_code(s.base[CS] + s.eip, code);
                std::string what = std::string(op32 ? "o32 " : "") + "enter level " + std::to_string(level) +
                                   " at SP " + std::to_string(sp);
                pair.step(s, what);
                pair.compare_memory(what);
                ++cases;
            }
    for (const auto& f : pair.failures) ADD_FAILURE() << f;
    EXPECT_EQ(cases, 60);
    EXPECT_GT(pair.limit_faults, 0);
    EXPECT_LT(pair.limit_faults, cases / 2);
}

// The same instruction in a 32-bit code segment: the operand- and address-size prefixes
// that choose 32 bits in 16-bit code are left out, the others put in.
std::vector<uint8_t> in_code32(const std::vector<uint8_t>& insn) {
    std::vector<uint8_t> out;
    size_t i = 0;
    bool op_prefix = false, address_prefix = false;
    for (; i < insn.size() && is_prefix(insn[i]); ++i) {
        if (insn[i] == 0x66)
            op_prefix = true;
        else if (insn[i] == 0x67)
            address_prefix = true;
        else
            out.push_back(insn[i]);
    }
    if (!op_prefix) out.push_back(0x66);
    if (!address_prefix) out.push_back(0x67);
    out.insert(out.end(), insn.begin() + long(i), insn.end());
    return out;
}

// Protected-mode streams. Both engines run the same start from real mode: LGDT, CR3 and
// paging (every other stream, the memory mapped to itself), PE, a far jump to a 32-bit
// code segment, and loads of the data segment registers from the GDT (DS, ES and SS flat,
// FS and GS with bases of their own). Then random instructions run in lock step there,
// the 16-bit streams' instructions made 32-bit code's, with loads of segment registers
// from the GDT among them; all of memory is compared at the end, the page tables' dirty
// bits with it. An exception the interpreter raises ends a stream (the reference
// enters interrupts through the IVT only).
TEST(CpuDifferential, ProtectedModeStreamsAgreeWithUnicorn) {
    constexpr int PM_STREAMS = 300;
    constexpr uint32_t GDT = 0x1000, GDTR = 0x1100, PAGE_DIRECTORY = 0x2000, PAGE_TABLE = 0x3000;
    constexpr uint32_t PROLOGUE = 0x4000, ENTRY32 = 0x5000;
    const SegmentDescriptor descriptors[] = {
        {},
        {0, 0xFFFFFFFF, 0x1B, 0, true, true, true, false},      // 08h: 32-bit code, flat
        {0, 0xFFFFFFFF, 0x13, 0, true, true, true, false},      // 10h: data, flat
        {0x20000, 0xEFFFF, 0x13, 0, true, true, false, false},  // 18h: data at 20000h
        {0x30000, 0xFFFF, 0x13, 0, true, false, false, false},  // 20h: 16-bit data at 30000h
    };
    int compared = 0, streams_in_pm = 0, failures_seen = 0, dirty_streams = 0, protected_exceptions = 0;
    for (uint64_t seed = 1; seed <= PM_STREAMS; ++seed) {
        Pair pair;
        pair.fill_memory(seed * 31);
        Rng rng(seed * 104729);
        const bool paging = seed % 2 == 0;
        auto put32 = [&](uint32_t at, uint32_t v) {
            std::memcpy(pair.own_mem.p + at, &v, 4);
            std::memcpy(pair.ref_mem.p + at, &v, 4);
        };
        for (size_t k = 0; k < std::size(descriptors); ++k) {
            uint64_t e = descriptors[k].encode();
            put32(GDT + uint32_t(k) * 8, uint32_t(e));
            put32(GDT + uint32_t(k) * 8 + 4, uint32_t(e >> 32));
        }
        put32(GDTR, uint32_t(std::size(descriptors) * 8 - 1) | (GDT << 16));
        put32(GDTR + 4, GDT >> 16);
        for (uint32_t i = 0; i < 1024; ++i) put32(PAGE_DIRECTORY + i * 4, 0);
        // The accessed bits are set already: the reference, stepped by count, fetches the
        // instruction after a jump before it stops, which the interpreter does not. The
        // dirty bits are the ones the stores set.
        put32(PAGE_DIRECTORY, PAGE_TABLE | 0x23);
        for (uint32_t i = 0; i < 1024; ++i)
            put32(PAGE_TABLE + i * 4, i * 0x1000 < MEMORY_SIZE ? (i * 0x1000) | 0x23 : 0);
        std::vector<uint8_t> start = {0x0F, 0x01, 0x16, uint8_t(GDTR), uint8_t(GDTR >> 8)};  // lgdt [GDTR]
        if (paging)
            start.insert(start.end(), {0x66, 0xB8, uint8_t(PAGE_DIRECTORY), uint8_t(PAGE_DIRECTORY >> 8), 0,
                                       0, 0x0F, 0x22, 0xD8});  // mov eax, PAGE_DIRECTORY; mov cr3, eax
        start.insert(start.end(), {0x0F,
                                   0x20,
                                   0xC0,
                                   0x66,
                                   0x0D,
                                   1,
                                   0,
                                   0,
                                   uint8_t(paging ? 0x80 : 0),  // or eax
                                   0x0F,
                                   0x22,
                                   0xC0,  // mov cr0, eax
                                   0x66,
                                   0xEA,
                                   uint8_t(ENTRY32),
                                   uint8_t(ENTRY32 >> 8),
                                   0,
                                   0,
                                   0x08,
                                   0});
        pair.put_code(PROLOGUE, start);
        // mov ax, sel; mov sreg, ax
        auto load = [](std::vector<uint8_t>& c, uint16_t selector, int sreg) {
            c.insert(c.end(), {0x66, 0xB8, uint8_t(selector), uint8_t(selector >> 8), 0x8E,
                               uint8_t(0xC0 | (sreg << 3))});
        };
        std::vector<uint8_t> code;
        load(code, 0x10, DS);
        load(code, 0x10, ES);
        load(code, 0x10, SS);
        load(code, 0x18, FS);
        load(code, 0x20, GS);
        const uint32_t stream = ENTRY32 + uint32_t(code.size());
        State probe = random_state(rng);
        int n = 4 + int(rng.below(12));
        for (int k = 0; k < n; ++k) {
            if (rng.one_in(5)) {
                static const uint16_t SELECTORS[] = {0x10, 0x18, 0x20, 0x00, 0x1B, 0x28};
                static const int REGISTERS[] = {ES, DS, FS, GS};
                load(code, SELECTORS[rng.below(6)], REGISTERS[rng.below(4)]);
                n += 1;  // two instructions
                continue;
            }
            auto insn = in_code32(random_instruction(rng, probe));
            code.insert(code.end(), insn.begin(), insn.end());
        }
        code.push_back(0xF4);
        pair.put_code(ENTRY32, code);

        State s;
        for (int i = 0; i < 6; ++i) {
            s.sreg[i] = i == CS ? uint16_t(PROLOGUE >> 4) : 0;
            s.base[i] = uint32_t(s.sreg[i]) << 4;
        }
        s.eip = 0;
        s.flags = 0x0002;
        // The start on each: the interpreter instruction by instruction, the reference to
        // the stream.
        pair.core.state = s;
        pair.core.clear_stop();
        for (int k = 0; k < 30 && pair.core.state.eip != stream; ++k) pair.core.run_one();
        State theirs = s;
        auto ref_start = pair.ref.step(theirs, stream);
        const State& mine = pair.core.state;
        bool same_segments = true;
        for (int i = 0; i < 6; ++i) same_segments = same_segments && mine.sreg[i] == theirs.sreg[i];
        if (!ref_start || !mine.protected_mode() || !same_segments || mine.sreg[CS] != 0x08 ||
            mine.eip != stream || theirs.eip != stream) {
            ADD_FAILURE() << "seed " << seed << ": the start into protected mode differs: CS:EIP " << std::hex
                          << mine.sreg[CS] << ":" << mine.eip << " here, " << theirs.sreg[CS] << ":"
                          << theirs.eip << " on unicorn";
            continue;
        }
        ++streams_in_pm;
        s = mine;
        s.r = probe.r;
        s.flags = probe.flags;
        s.lazy = 0;
        s.r.d[ESP] = 0x9000 - 4 * rng.below(64);
        uint32_t end = ENTRY32 + uint32_t(code.size()) - 1;
        for (int k = 0; k < n; ++k) {
            uint32_t at = s.eip;
            ++compared;
            if (!pair.step(
                    s, "protected-mode seed " + std::to_string(seed) + " instruction " + std::to_string(k)))
                break;
            if (s.eip <= at || s.eip >= end) break;
        }
        if (paging)
            for (uint32_t i = 0; i < 1024; ++i)
                if ((pair.own_mem.p[PAGE_TABLE + i * 4] & 0x40) != 0) {
                    ++dirty_streams;
                    break;
                }
        pair.compare_memory("protected-mode seed " + std::to_string(seed));
        protected_exceptions += pair.protected_exceptions;
        for (const auto& f : pair.failures) {
            if (++failures_seen > 20) break;
            ADD_FAILURE() << f;
        }
    }
    EXPECT_EQ(streams_in_pm, PM_STREAMS);
    EXPECT_GT(compared, PM_STREAMS * 4);
    // Stores went through the page tables, and some instructions faulted.
    EXPECT_GT(dirty_streams, PM_STREAMS / 10);
    EXPECT_GT(protected_exceptions, PM_STREAMS / 20);
}

// Every guest test program, loaded as a COM file with each interrupt vector on an IRET,
// runs in lock step on both engines for a while (DOS calls come back unchanged, so the
// programs soon go their own odd ways, which is more code to compare). The programs are
// dealt out to shards that run side by side; each shard takes every SHARDS-th of them in
// name order.
constexpr int GUEST_PROGRAM_SHARDS = 8;

class CpuDifferentialGuestPrograms : public ::testing::TestWithParam<int> {};

TEST_P(CpuDifferentialGuestPrograms, RunAlikeOnBothEngines) {
    constexpr int STEPS = 1500;
    std::vector<std::filesystem::path> all;
    for (const auto& entry : std::filesystem::directory_iterator(ZORVANE_GUEST_DIR))
        if (entry.path().extension() == ".COM") all.push_back(entry.path());
    std::sort(all.begin(), all.end());
    ASSERT_GT(all.size(), size_t(10));
    int programs = 0;
    for (size_t index = size_t(GetParam()); index < all.size(); index += GUEST_PROGRAM_SHARDS) {
        const std::filesystem::path& path = all[index];
        std::ifstream file(path, std::ios::binary);
        std::vector<uint8_t> image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (image.size() > 0xFE00) continue;
        Pair pair;
        for (uint32_t v = 0; v < 256; ++v) {
            uint32_t target = 0xF0000000u;  // F000:0000
            std::memcpy(pair.own_mem.p + v * 4, &target, 4);
        }
        pair.own_mem.p[0xF0000] = 0xCF;  // IRET
        const uint32_t psp = 0x10000;
        pair.own_mem.p[psp] = 0xCD;  // INT 20h at PSP:0000
        pair.own_mem.p[psp + 1] = 0x20;
        std::memcpy(pair.own_mem.p + psp + 0x100, image.data(), image.size());
        std::memcpy(pair.ref_mem.p, pair.own_mem.p, MEMORY_SIZE);
        pair.core.code_changed(0, MEMORY_SIZE);
        State s;
        for (int i = 0; i < 6; ++i) {
            s.sreg[i] = i == FS || i == GS ? 0 : 0x1000;
            s.base[i] = uint32_t(s.sreg[i]) << 4;
        }
        s.eip = 0x100;
        s.r.w[ESP * 2] = 0xFFFE;
        s.flags = 0x0202;
        std::string name = path.filename().string();
        for (int k = 0; k < STEPS; ++k) {
            if (!pair.step(s, name + " step " + std::to_string(k))) break;
            if (k % 500 == 499) pair.compare_memory(name + " step " + std::to_string(k));
        }
        pair.compare_memory(name);
        for (const auto& f : pair.failures) ADD_FAILURE() << f;
        ++programs;
    }
    EXPECT_GT(programs, 0);
}

INSTANTIATE_TEST_SUITE_P(, CpuDifferentialGuestPrograms, ::testing::Range(0, GUEST_PROGRAM_SHARDS));

// x87 instructions a random stream may hold: the arithmetic, comparison, load and store
// forms (every operand type), the register moves and the control instructions whose
// results both engines define alike. Left out: the transcendental and remainder
// instructions (approximations that differ), FLDCW (a program's unmasked exceptions end
// in IRQ 13 on unicorn), the environment and FNSAVE images (their pointer fields), FBLD
// of bytes that are not BCD, FBSTP (unicorn stores digits beyond the 18 a 486 refuses
// and drops the sign of -0) and the constants but 1 and 0 (unicorn does not round them
// as the control word says); the table test below has those.
bool fpu_instruction_compared(uint8_t op, uint8_t modrm) {
    unsigned mod = modrm >> 6, reg = (modrm >> 3) & 7, rm = modrm & 7;
    if (mod != 3) {
        switch (op) {
            case 0xD8:
            case 0xDA:
            case 0xDC:
            case 0xDE: return true;
            case 0xD9: return reg == 0 || reg == 2 || reg == 3 || reg == 7;
            case 0xDB: return reg == 0 || reg == 2 || reg == 3 || reg == 5 || reg == 7;
            case 0xDD: return reg == 0 || reg == 2 || reg == 3 || reg == 7;
            default: return reg != 1 && reg != 4 && reg != 6;  // DF
        }
    }
    switch (op) {
        case 0xD8: return true;
        case 0xD9:
            if (reg <= 1 || reg == 3) return true;  // D9 D8-DF: FSTP ST(i), an alias
            if (modrm == 0xD0) return true;
            return modrm == 0xE0 || modrm == 0xE1 || modrm == 0xE4 || modrm == 0xE5 || modrm == 0xE8 ||
                   modrm == 0xEE || modrm == 0xF6 || modrm == 0xF7 || modrm == 0xFA || modrm == 0xFC;
        case 0xDA: return modrm == 0xE9;
        case 0xDB: return modrm == 0xE2 || modrm == 0xE3;
        case 0xDC: return true;  // DC D0-DF: FCOM and FCOMP aliases
        case 0xDD: return reg == 0 || reg == 2 || reg == 3 || reg == 4 || reg == 5;
        case 0xDE: return reg != 3 || rm == 1;      // DE D0-D7: an FCOMP alias
        default: return reg <= 3 || modrm == 0xE0;  // FFREEP and the FXCH and FSTP aliases
    }
}

// The instructions that define C0, C2 and C3: the comparisons, FTST and FXAM (after the
// others the manual leaves them undefined).
bool fpu_sets_conditions(uint8_t op, uint8_t modrm) {
    unsigned mod = modrm >> 6, reg = (modrm >> 3) & 7;
    if (mod != 3) return (op == 0xD8 || op == 0xDA || op == 0xDC || op == 0xDE) && (reg == 2 || reg == 3);
    return ((op == 0xD8 || op == 0xDC) && (reg == 2 || reg == 3)) ||
           (op == 0xD9 && (modrm == 0xE4 || modrm == 0xE5)) || (op == 0xDA && modrm == 0xE9) ||
           (op == 0xDD && (reg == 4 || reg == 5)) || (op == 0xDE && (reg == 2 || modrm == 0xD9));
}

// A register value of any class the 486 supports.
void random_fpu_value(Rng& rng, uint8_t out[10]) {
    uint64_t mantissa = (uint64_t(rng.next()) << 32) | rng.next();
    uint16_t exponent;
    switch (rng.below(16)) {
        case 0:
            mantissa = 0;
            exponent = 0;
            break;  // zero
        case 1:
            mantissa = 1ull << 63;
            exponent = 0x7FFF;
            break;  // infinity
        case 2:
            mantissa |= 3ull << 62;
            exponent = 0x7FFF;
            break;  // quiet NaN
        case 3:
            mantissa &= ~(1ull << 63);
            exponent = 0;
            break;  // denormal
        case 4:
            mantissa = (1ull << 63) | rng.below(1000);
            exponent = uint16_t(0x3FFF + rng.below(20));
            break;
        case 5:
            mantissa |= 1ull << 63;
            exponent = uint16_t(1 + rng.below(0x7FFE));
            break;
        default:
            mantissa |= 1ull << 63;
            exponent = uint16_t(0x3FF0 + rng.below(0x30));
            break;
    }
    if (rng.one_in(2)) exponent |= 0x8000;
    std::memcpy(out, &mantissa, 8);
    std::memcpy(out + 8, &exponent, 2);
}

TEST(CpuDifferential, FpuInstructionStreamsAgreeWithUnicorn) {
    constexpr int FPU_STREAMS = 1500;
    // The status word bits compared: TOP and the condition codes C0, C2 and C3. Unicorn
    // raises few of the exception flags and keeps no rounding direction in C1; those are
    // the host FPU's own here, and a table below checks them.
    constexpr uint16_t COMPARED_STATUS = 0x7D00;
    constexpr uint16_t STACK_FAULT = 0x0040;
    int stack_faults = 0;
    Pair pair;
    pair.fill_memory(MEMORY_SEED);
    int compared = 0;
    for (uint64_t seed = 1; seed <= FPU_STREAMS; ++seed) {
        Rng rng(seed * 7919);
        State s = random_state(rng);
        UnicornReference::FpuRegisters f;
        f.control = 0x037F | uint16_t(rng.below(4) << 10);  // masked; any rounding
        if (rng.one_in(4)) f.control = uint16_t((f.control & ~0x0300) | (rng.below(2) ? 0x0200 : 0));
        f.status = uint16_t(rng.below(8) << 11);
        f.tags = 0;
        for (int p = 0; p < 8; ++p) {
            random_fpu_value(rng, f.st[p]);
            uint16_t e = uint16_t((f.st[p][9] << 8 | f.st[p][8]) & 0x7FFF);
            uint64_t m;
            std::memcpy(&m, f.st[p], 8);
            unsigned tag = rng.one_in(12) ? 3 : (e == 0 && m == 0) ? 1 : (e == 0 || e == 0x7FFF) ? 2 : 0;
            f.tags = uint16_t(f.tags | (tag << (2 * p)));
        }
        int n = 1 + int(rng.below(6));
        std::vector<uint8_t> code;
        for (int k = 0; k < n; ++k) {
            uint8_t op, modrm;
            std::vector<uint8_t> insn;
            do {
                insn.clear();
                op = uint8_t(0xD8 + rng.below(8));
                insn.push_back(op);
                random_modrm(rng, insn, false, false);
                modrm = insn[1];
            } while (!fpu_instruction_compared(op, modrm));
            code.insert(code.end(), insn.begin(), insn.end());
        }
        code.push_back(0xF4);
        pair.put_code(s.base[CS] + s.eip, code);
        pair.core.fpu.load_state(f.control, f.status, f.tags, f.st);
        pair.ref.set_fpu(f);
        uint32_t end = s.eip + uint32_t(code.size()) - 1;
        for (int k = 0; k < n && s.eip < end; ++k) {
            std::string where = "fpu " + where_seed(seed, k) + " [" + hex_bytes(pair.own_mem.p, s, 4) + "]";
            State before = s;
            pair.core.state = s;
            pair.core.clear_stop();
            pair.bus.last_vector = -1;
            pair.core.run_one();
            State mine = pair.core.state;
            if (pair.bus.last_vector >= 0) {
                // An operand beyond the end of its segment (exception 12 or 13): unicorn has
                // no limits in real mode. Any other exception is a fault here.
                if (pair.bus.last_vector != 12 && pair.bus.last_vector != 13)
                    pair.fail(where, "exception " + std::to_string(pair.bus.last_vector) + " here");
                ++pair.limit_faults;
                std::memcpy(pair.ref_mem.p, pair.own_mem.p, MEMORY_SIZE);
                break;
            }
            State theirs = before;
            std::optional<Fault> r = pair.ref.step(theirs, 0);
            if (!r) {
                ++pair.reference_gave_up;
                std::memcpy(pair.ref_mem.p, pair.own_mem.p, MEMORY_SIZE);
                break;
            }
            uint16_t my_status = pair.core.fpu.status_word(), my_tags = pair.core.fpu.tag_word();
            if (my_status & STACK_FAULT) {
                // An empty register read or a full stack pushed: unicorn keeps no tags for
                // its operands and has no stack faults, so the stream ends here.
                ++stack_faults;
                std::memcpy(pair.ref_mem.p, pair.own_mem.p, MEMORY_SIZE);
                break;
            }
            ++compared;
            if (*r != Fault::None) pair.fail(where, "fault on unicorn");
            if ((mine.eip & 0xFFFF) != (theirs.eip & 0xFFFF)) pair.fail(where, "EIP");
            if (mine.r.d[EAX] != theirs.r.d[EAX]) pair.fail(where, "EAX");
            UnicornReference::FpuRegisters t = pair.ref.fpu();
            char text[96];
            uint8_t op = pair.own_mem.p[before.base[CS] + (before.eip & 0xFFFF)];
            uint8_t modrm = pair.own_mem.p[before.base[CS] + ((before.eip + 1) & 0xFFFF)];
            uint16_t status_mask = fpu_sets_conditions(op, modrm) ? COMPARED_STATUS : 0x3800;
            if ((my_status & status_mask) != (t.status & status_mask)) {
                std::snprintf(text, sizeof text, "FPU status %04X here, %04X on unicorn", my_status,
                              t.status);
                pair.fail(where, text);
            }
            if (pair.core.fpu.control_word() != t.control) pair.fail(where, "FPU control word");
            // FST and FSTP to a register (and the FSTP aliases): unicorn leaves the
            // destination's tag as it was.
            bool store_to_register = (op == 0xDD && (modrm & 0xF0) == 0xD0) ||
                                     (op == 0xD9 && (modrm & 0xF8) == 0xD8) ||
                                     (op == 0xDF && (modrm & 0xF0) == 0xD0);
            if (my_tags != t.tags && !store_to_register) {
                std::snprintf(text, sizeof text, "FPU tags %04X here, %04X on unicorn", my_tags, t.tags);
                pair.fail(where, text);
            }
            for (int p = 0; p < 8; ++p) {
                if (((my_tags >> (2 * p)) & 3) == 3) continue;
                uint8_t mine_bits[10];
                pair.core.fpu.read_register(p, mine_bits);
                if (std::memcmp(mine_bits, t.st[p], 10) != 0) {
                    uint64_t a, b;
                    std::memcpy(&a, mine_bits, 8);
                    std::memcpy(&b, t.st[p], 8);
                    std::snprintf(text, sizeof text,
                                  "FPU register %d %04X:%016llX here, %04X:%016llX on unicorn", p,
                                  mine_bits[8] | mine_bits[9] << 8, (unsigned long long)a,
                                  t.st[p][8] | t.st[p][9] << 8, (unsigned long long)b);
                    pair.fail(where, text);
                }
            }
            pair.compare_memory(where);
            // Both go on from the reference's state, so that one difference is reported once.
            pair.core.fpu.load_state(t.control, t.status, t.tags, t.st);
            s = theirs;
        }
        pair.compare_memory("fpu seed " + std::to_string(seed));
    }
    for (const auto& fl : pair.failures) ADD_FAILURE() << fl;
    EXPECT_GT(compared, FPU_STREAMS);
    EXPECT_LT(stack_faults, FPU_STREAMS / 2);
}

// The x87 instructions the random streams leave out, each on operands where unicorn is a
// reference: it computes the remainders and the transcendental functions in double
// precision (so they are compared within a bound, or exactly where double precision is
// exact), gives a negative quotient's bits in two's complement and keeps no sign for a zero
// remainder, and extracts and scales no denormals. Each case runs from ST(0) and ST(1)
// valid and the rest empty, with every exception masked and rounding to nearest.
struct FpuFunctionCase {
    const char* name;
    std::vector<uint8_t> code;
    // Operands for ST(0) and ST(1).
    long double (*st0)(Rng&);
    long double (*st1)(Rng&);
    // 0: every register bit for bit; n: within 2^-n of unicorn's value.
    int tolerance_bits;
    // The status word bits compared besides TOP (the condition codes each defines).
    uint16_t status_compared;
};

long double uniform(Rng& rng, long double low, long double high) {
    return low + (high - low) * (long double)(rng.next()) / 4294967296.0L;
}
// A normal value with any exponent but the extremes and a full 64-bit significand.
long double any_normal(Rng& rng) {
    uint64_t m = (uint64_t(rng.next()) << 32 | rng.next()) | (1ull << 63);
    uint16_t e = uint16_t(0x0100 + rng.below(0x7EFF - 0x0100));
    if (rng.one_in(2)) e |= 0x8000;
    long double v = 0;
    std::memcpy(&v, &m, 8);
    std::memcpy(reinterpret_cast<uint8_t*>(&v) + 8, &e, 2);
    return v;
}
// A dividend and divisor whose remainder double precision gets exactly: integers of up to
// 24 and 12 bits, of one sign, scaled alike; the dividend is no multiple of the divisor.
long double dividend(Rng& rng) {
    return (long double)(1 + rng.below(1u << 24)) * (long double)(rng.below(2) ? 1 : 3);
}
long double divisor(Rng& rng) { return (long double)(2 + rng.below(1u << 12)); }

TEST(CpuDifferential, FpuFunctionsAgreeWithUnicorn) {
    constexpr uint16_t C0 = 0x0100, C1 = 0x0200, C2 = 0x0400, C3 = 0x4000;
    constexpr int TRIALS = 300;
    const FpuFunctionCase cases[] = {
        {"FSCALE", {0xD9, 0xFD}, any_normal, [](Rng& r) { return uniform(r, -300, 300); }, 0, 0},
        {"FXTRACT", {0xD9, 0xF4}, any_normal, any_normal, 0, 0},
        {"FSQRT", {0xD9, 0xFA}, [](Rng& r) { return std::fabs(any_normal(r)); }, any_normal, 0, 0},
        {"FPREM", {0xD9, 0xF8}, dividend, divisor, 0, C0 | C1 | C2 | C3},
        {"FPREM1", {0xD9, 0xF5}, dividend, divisor, 0, C0 | C1 | C2 | C3},
        {"FPREM of negatives",
         {0xD9, 0xE0, 0xD9, 0xC9, 0xD9, 0xE0, 0xD9, 0xC9, 0xD9, 0xF8},  // both negated
         dividend,
         divisor,
         0,
         C0 | C1 | C2 | C3},
        {"FPTAN", {0xD9, 0xF2}, [](Rng& r) { return uniform(r, -1.2L, 1.2L); }, any_normal, 48, C2},
        {"FSIN", {0xD9, 0xFE}, [](Rng& r) { return uniform(r, -3, 3); }, any_normal, 44, C2},
        {"FCOS", {0xD9, 0xFF}, [](Rng& r) { return uniform(r, -1.4L, 1.4L); }, any_normal, 44, C2},
        {"FSINCOS", {0xD9, 0xFB}, [](Rng& r) { return uniform(r, 0.2L, 1.4L); }, any_normal, 44, C2},
        {"FSIN beyond 2^63",
         {0xD9, 0xFE},
         [](Rng& r) { return std::ldexp(uniform(r, 1, 2), 63 + int(r.below(100))); },
         any_normal,
         0,
         C2},
        {"FPTAN beyond 2^63",
         {0xD9, 0xF2},
         [](Rng& r) { return -std::ldexp(uniform(r, 1, 2), 63 + int(r.below(100))); },
         any_normal,
         0,
         C2},
        {"FPATAN",
         {0xD9, 0xF3},
         [](Rng& r) { return uniform(r, -100, 100); },
         [](Rng& r) { return uniform(r, -100, 100); },
         48,
         0},
        {"F2XM1",
         {0xD9, 0xF0},
         [](Rng& r) { return uniform(r, 0.0625L, 1) * (r.below(2) ? 1 : -1); },
         any_normal,
         44,
         0},
        {"FYL2X",
         {0xD9, 0xF1},
         [](Rng& r) { return std::ldexp(uniform(r, 1.5L, 3), int(r.below(40))); },
         [](Rng& r) { return uniform(r, -100, 100); },
         46,
         0},
        {"FYL2XP1",
         {0xD9, 0xF9},
         [](Rng& r) { return uniform(r, 0.1L, 0.29L) * (r.below(2) ? 1 : -1); },
         [](Rng& r) { return uniform(r, -100, 100); },
         44,
         0},
        {"FINIT, FSTSW AX and FSTCW (each after WAIT)",
         {0x9B, 0xDB, 0xE3, 0x9B, 0xDF, 0xE0, 0x9B, 0xD9, 0x3E, 0x00, 0x02},
         any_normal,
         any_normal,
         0,
         0xFFFF},
        {"FNINIT, FNSTSW AX and FNSTCW",
         {0xDB, 0xE3, 0xDF, 0xE0, 0xD9, 0x3E, 0x00, 0x02},
         any_normal,
         any_normal,
         0,
         0xFFFF},
    };
    Pair pair;
    pair.fill_memory(MEMORY_SEED);
    for (const FpuFunctionCase& c : cases) {
        Rng rng(std::hash<std::string_view>{}(c.name));
        int compared = 0;
        for (int trial = 0; trial < TRIALS; ++trial) {
            std::string where = std::string(c.name) + " trial " + std::to_string(trial);
            long double a = c.st0(rng), b = c.st1(rng);
            if (c.st0 == dividend && std::fmod(a, b) == 0) continue;
            State s;
            for (int i = 0; i < 6; ++i) {
                s.sreg[i] = i == CS ? 0x1000 : 0x2000;
                s.base[i] = uint32_t(s.sreg[i]) << 4;
            }
            s.eip = 0x100;
            s.r.d[EAX] = rng.next();
            s.flags = 0x0002;
            std::vector<uint8_t> code = c.code;
            code.push_back(0xF4);
            pair.put_code(s.base[CS] + s.eip, code);
            UnicornReference::FpuRegisters f;
            f.control = 0x037F;
            f.status = 0;     // TOP 0: ST(0) and ST(1) are registers 0 and 1
            f.tags = 0xFFF0;  // both valid, the rest empty
            std::memcpy(f.st[0], &a, 10);
            std::memcpy(f.st[1], &b, 10);
            pair.core.fpu.load_state(f.control, f.status, f.tags, f.st);
            pair.ref.set_fpu(f);
            State mine = s, theirs = s;
            const uint32_t end = s.eip + uint32_t(code.size()) - 1;
            while (mine.eip < end) {
                pair.core.state = mine;
                pair.core.clear_stop();
                pair.bus.last_vector = -1;
                pair.core.run_one();
                mine = pair.core.state;
                if (pair.bus.last_vector >= 0) {
                    pair.fail(where, "exception " + std::to_string(pair.bus.last_vector) + " here");
                    break;
                }
                std::optional<Fault> r = pair.ref.step(theirs, 0);
                if (!r || *r != Fault::None) {
                    pair.fail(where, "unicorn did not run it");
                    break;
                }
            }
            if (mine.eip != theirs.eip || mine.eip != end) {
                pair.fail(where, "EIP");
                continue;
            }
            ++compared;
            if (mine.r.d[EAX] != theirs.r.d[EAX]) pair.fail(where, "EAX");
            UnicornReference::FpuRegisters t = pair.ref.fpu();
            uint16_t my_status = pair.core.fpu.status_word(), my_tags = pair.core.fpu.tag_word();
            uint16_t mask = uint16_t(0x3800 | c.status_compared);
            char text[224];
            if ((my_status & mask) != (t.status & mask)) {
                std::snprintf(text, sizeof text, "FPU status %04X here, %04X on unicorn", my_status,
                              t.status);
                pair.fail(where, text);
            }
            if (pair.core.fpu.control_word() != t.control) pair.fail(where, "FPU control word");
            // Valid or empty: unicorn keeps no tag classes of its own for results.
            auto empties = [](uint16_t tags) {
                unsigned e = 0;
                for (int p = 0; p < 8; ++p) e |= (((tags >> (2 * p)) & 3) == 3 ? 1u : 0u) << p;
                return e;
            };
            if (empties(my_tags) != empties(t.tags)) {
                std::snprintf(text, sizeof text, "FPU tags %04X here, %04X on unicorn", my_tags, t.tags);
                pair.fail(where, text);
            }
            for (int p = 0; p < 8; ++p) {
                if (((my_tags >> (2 * p)) & 3) == 3) continue;
                uint8_t bits[10];
                pair.core.fpu.read_register(p, bits);
                long double x = 0, y = 0;
                std::memcpy(&x, bits, 10);
                std::memcpy(&y, t.st[p], 10);
                bool same =
                    c.tolerance_bits == 0
                        ? std::memcmp(bits, t.st[p], 10) == 0
                        : std::isfinite(y) && std::fabs(x - y) <= std::ldexp(std::fabs(y), -c.tolerance_bits);
                if (!same) {
                    std::snprintf(text, sizeof text,
                                  "FPU register %d %.21Lg here, %.21Lg on unicorn (from %.21Lg, %.21Lg)", p,
                                  x, y, a, b);
                    pair.fail(where, text);
                }
            }
            pair.compare_memory(where);
        }
        EXPECT_GT(compared, TRIALS / 2) << c.name;
    }
    for (const auto& fl : pair.failures) ADD_FAILURE() << fl;
}

// The single-step trap: with TF set, INT 1 follows each instruction, through the IVT.
TEST(CpuDifferential, SingleStepTrapsAfterEachInstruction) {
    Buffer mem;
    TestBus bus;
    Interpreter core(mem.p, bus);
    bus.core = &core;
    // INT 1 handler at 2000:0000: inc word [cs:0100h]; iret
    const uint8_t handler[] = {0x2E, 0xFF, 0x06, 0x00, 0x01, 0xCF};
    std::memcpy(mem.p + 0x20000, handler, sizeof handler);
    uint32_t vector = 0x20000000u;
    std::memcpy(mem.p + 4, &vector, 4);
    // 1000:0000: nop; nop; nop; hlt
    const uint8_t code[] = {0x90, 0x90, 0x90, 0xF4};
    std::memcpy(mem.p + 0x10000, code, sizeof code);
    core.load_segment(CS, 0x1000);
    core.load_segment(SS, 0x3000);
    core.state.r.w[ESP * 2] = 0x1000;
    core.set_flags(0x0002 | F_TF);
    EXPECT_EQ(core.run(1000), Exit::Halted);
    uint16_t traps;
    std::memcpy(&traps, mem.p + 0x20100, 2);
    EXPECT_EQ(traps, 3);  // after each NOP; the handler itself runs with TF clear
}

}  // namespace
}  // namespace zorvane::x86
