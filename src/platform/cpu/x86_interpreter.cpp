// The interpreter's decoder and executor. One Exec object serves one run (a nested run has
// its own), so a run can be entered again from the bus while an instruction is in flight.
#include "platform/cpu/x86_interpreter.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>

#include "platform/cpu/block_cache.hpp"
#include "platform/cpu/exceptions.hpp"
#include "platform/cpu/paging.hpp"

namespace zorvane::x86 {

namespace {

constexpr uint32_t F_CF = 0x0001, F_PF = 0x0004, F_AF = 0x0010, F_ZF = 0x0040, F_SF = 0x0080;
constexpr uint32_t F_TF = 0x0100, F_IF = 0x0200, F_DF = 0x0400, F_OF = 0x0800;
constexpr uint32_t ARITH_FLAGS = F_CF | F_PF | F_AF | F_ZF | F_SF | F_OF;
// Bit 1 of FLAGS reads as 1 whatever is written to it.
constexpr uint32_t F_RESERVED_ONE = 0x0002;
// The FLAGS bits POPF may change in real mode (IOPL and NT included, as on a 386).
constexpr uint32_t POPF_MASK = 0x7FD5;
// The EFLAGS bits an owner may set: the low word's defined bits and the upper flags up
// to ID (RF, VM, AC, VIF, VIP, ID).
constexpr uint32_t SETTABLE_EFLAGS = 0x003F7FD5;
// The flags a 486 adds: alignment check and the ID flag, whose change tells CPUID is there.
constexpr uint32_t F_AC = 0x00040000, F_ID = 0x00200000;
// PUSHFD stores EFLAGS without RF and VM, as it does on a 386 and later.
constexpr uint32_t PUSHFD_MASK = 0x00FCFFFF;
// The flags SAHF loads from AH: SF, ZF, AF, PF and CF.
constexpr uint32_t SAHF_MASK = F_SF | F_ZF | F_AF | F_PF | F_CF;

constexpr uint32_t F_IOPL = 0x3000, F_NT = 0x4000, F_RF = 0x00010000, F_VM = 0x00020000;
// An instruction longer than this raises a general-protection fault.
constexpr unsigned MAX_INSTRUCTION_BYTES = 15;

// How the arithmetic flags follow from the last operation while they are lazy.
enum : uint8_t { LZ_NONE, LZ_ADD, LZ_SUB, LZ_LOGIC, LZ_INC, LZ_DEC };

// Holds 1 for a byte with an even number of set bits, which is the value of PF, so the entry can
// be shifted straight into bit 2. For example 0x03 has two set bits and gives 1, while 0x01 gives
// 0.
constexpr std::array<uint8_t, 256> PARITY = [] {
    std::array<uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i) {
        int bits = 0;
        for (int b = 0; b < 8; ++b) bits += (i >> b) & 1;
        t[size_t(i)] = (bits & 1) == 0 ? 1 : 0;
    }
    return t;
}();

struct CpuFault {
    Fault kind;
};
// An exception the instruction raises: it is delivered with CS:IP at the instruction and
// the stack pointer as it was before it, through the IVT in real mode and through the IDT
// with its error code (for the vectors that push one) in protected mode.
struct CpuException {
    uint8_t vector;
    uint32_t error_code = 0;
};

// The exceptions that push an error code in protected mode.
constexpr bool pushes_error_code(uint8_t vector) {
    return vector == 8 || (vector >= 10 && vector <= 14) || vector == 17;
}
constexpr uint8_t DOUBLE_FAULT = 8;
constexpr uint8_t INVALID_TSS = 10;
// Divide error and the segment faults: one of them while another is delivered is a
// double fault.
constexpr bool contributory(uint8_t vector) { return vector == 0 || (vector >= 10 && vector <= 13); }

// The limit check's quick bound for a segment (State::seg_end).
inline uint64_t seg_end_of(const SegmentDescriptor& d) {
    if (!d.present || !d.segment() || d.expand_down()) return 0;
    return uint64_t(d.limit) + 1;
}
inline uint64_t write_end_of(const SegmentDescriptor& d) { return d.writable() ? seg_end_of(d) : 0; }

// Index of the sign bit of an operand type: 7, 15 or 31.
template <class T>
constexpr uint32_t TOP = sizeof(T) * 8 - 1;
// All ones over the operand's width, held in 32 bits: 0xFF, 0xFFFF or 0xFFFFFFFF.
template <class T>
constexpr uint32_t MASK = uint32_t(T(~T(0)));

// CF and OF as the last operation left them. Inlined where the operation is known at the
// test (a decoded record that sets the flags and jumps on them), so that the switch folds
// away; the plain interpreter calls the out-of-line copies below.
[[gnu::always_inline]] inline uint32_t lazy_cf_inline(const State& s) {
    uint32_t a = s.lazy_a, b = s.lazy_b, r = s.lazy_res;
    switch (s.lazy) {
        case LZ_ADD: return (((a & b) | ((a | b) & ~r)) >> s.lazy_top) & 1;
        case LZ_SUB: return (((~a & b) | ((~a | b) & r)) >> s.lazy_top) & 1;
        case LZ_LOGIC: return 0;
        default: return s.flags & F_CF;
    }
}

[[gnu::always_inline]] inline uint32_t lazy_of_inline(const State& s) {
    uint32_t a = s.lazy_a, b = s.lazy_b, r = s.lazy_res;
    switch (s.lazy) {
        case LZ_ADD:
        case LZ_INC: return (((a ^ r) & (b ^ r)) >> s.lazy_top) & 1;
        case LZ_SUB:
        case LZ_DEC: return (((a ^ b) & (a ^ r)) >> s.lazy_top) & 1;
        case LZ_LOGIC: return 0;
        default: return (s.flags >> 11) & 1;
    }
}

uint32_t lazy_cf(const State& s) { return lazy_cf_inline(s); }
uint32_t lazy_of(const State& s) { return lazy_of_inline(s); }

// These readers answer for one flag without materializing, so a compare followed by a jump
// computes just what the jump asks for and the lazy record stays as it is. Testing lazy_res
// against 0 for ZF relies on the result having been cut to its operand width before it was
// recorded.
inline bool flag_cf(const State& s) { return s.lazy == LZ_NONE ? (s.flags & F_CF) != 0 : lazy_cf(s) != 0; }
inline bool flag_zf(const State& s) { return s.lazy == LZ_NONE ? (s.flags & F_ZF) != 0 : s.lazy_res == 0; }
inline bool flag_sf(const State& s) {
    return s.lazy == LZ_NONE ? (s.flags & F_SF) != 0 : ((s.lazy_res >> s.lazy_top) & 1) != 0;
}
inline bool flag_of(const State& s) { return s.lazy == LZ_NONE ? (s.flags & F_OF) != 0 : lazy_of(s) != 0; }
inline bool flag_pf(const State& s) {
    return s.lazy == LZ_NONE ? (s.flags & F_PF) != 0 : PARITY[s.lazy_res & 0xFF] != 0;
}

// Condition CC of a Jcc (its low opcode nibble), every flag helper inlined.
template <unsigned CC>
[[gnu::always_inline]] inline bool test_cc(const State& s) {
    auto cf = [&s] { return s.lazy == LZ_NONE ? (s.flags & F_CF) != 0 : lazy_cf_inline(s) != 0; };
    auto of = [&s] { return s.lazy == LZ_NONE ? (s.flags & F_OF) != 0 : lazy_of_inline(s) != 0; };
    bool r;
    if constexpr (CC >> 1 == 0)
        r = of();
    else if constexpr (CC >> 1 == 1)
        r = cf();
    else if constexpr (CC >> 1 == 2)
        r = flag_zf(s);
    else if constexpr (CC >> 1 == 3)
        r = cf() || flag_zf(s);
    else if constexpr (CC >> 1 == 4)
        r = flag_sf(s);
    else if constexpr (CC >> 1 == 5)
        r = flag_pf(s);
    else if constexpr (CC >> 1 == 6)
        r = flag_sf(s) != of();
    else
        r = flag_zf(s) || (flag_sf(s) != of());
    return r != ((CC & 1) != 0);
}

// Turns the pending record into real bits of s.flags and clears it; a second call does nothing. It
// must run before anything changes some arithmetic flags and keeps others, or the kept ones would
// be stale and a later materialize would undo the change.
void materialize(State& s) {
    if (s.lazy == LZ_NONE) return;
    uint32_t f = s.flags & ~ARITH_FLAGS;
    f |= lazy_cf(s);
    f |= uint32_t(PARITY[s.lazy_res & 0xFF]) << 2;
    // Bit 4 of a ^ b ^ result is the carry into bit 4, which is AF for additions and subtractions,
    // with or without a carry-in. Logic operations record zero operands, so they are left out here
    // and end with AF clear.
    if (s.lazy != LZ_LOGIC) f |= (s.lazy_a ^ s.lazy_b ^ s.lazy_res) & F_AF;
    if (s.lazy_res == 0) f |= F_ZF;
    f |= ((s.lazy_res >> s.lazy_top) & 1) << 7;
    f |= lazy_of(s) << 11;
    s.flags = f;
    s.lazy = LZ_NONE;
}

// Sets the six arithmetic flags from explicit values, for operations that compute them
// at once (shifts, multiplications, decimal adjustments).
inline uint32_t szp_flags(uint32_t res, uint32_t top) {
    // CF, AF and OF come back as 0, so the caller has to or in the ones it wants set.
    uint32_t f = uint32_t(PARITY[res & 0xFF]) << 2;
    if (res == 0) f |= F_ZF;
    f |= ((res >> top) & 1) << 7;
    return f;
}

}  // namespace

Interpreter::Interpreter(uint8_t* memory, Bus& bus, CpuModel model, uint32_t memory_size)
    : mem_(memory),
      mem_size_(std::max(memory_size, MEMORY_SIZE)),
      bus_(bus),
      model_(model),
      blocks_(std::make_unique<BlockCache>()) {
    if (model == CpuModel::I486) state.cr0 = cr0::ET;
}

Interpreter::~Interpreter() = default;

void Interpreter::set_block_cache(BlockCacheUse use) {
    cache_use_ = use;
    if (use == BlockCacheUse::Off) blocks_->clear();
}

void Interpreter::code_changed(uint32_t linear, size_t length) { guest_wrote(linear, length); }

const uint8_t* Interpreter::code_lines() const { return blocks_->lines(); }

uint64_t Interpreter::code_invalidations() const { return blocks_->invalidations(); }

uint32_t Interpreter::flags() {
    materialize(state);
    return state.flags | F_RESERVED_ONE;
}

void Interpreter::set_flags(uint32_t value) {
    state.lazy = LZ_NONE;
    state.flags = (value & SETTABLE_EFLAGS) | F_RESERVED_ONE;
}

void Interpreter::enter_interrupt(uint8_t vector) {
    if (state.protected_mode()) return enter_protected_interrupt(vector);
    uint32_t f = flags();
    // Each byte wraps within the stack segment: a frame pushed at SP 1 stays in it.
    auto push = [this](uint16_t v) {
        uint16_t sp = uint16_t(state.r.w[ESP * 2] - 2);
        mem_[state.base[SS] + sp] = uint8_t(v);
        mem_[state.base[SS] + uint16_t(sp + 1)] = uint8_t(v >> 8);
        state.r.w[ESP * 2] = sp;
    };
    push(uint16_t(f));
    push(state.sreg[CS]);
    push(uint16_t(state.eip));
    uint16_t sp = state.r.w[ESP * 2];
    if (sp <= 0xFFFA) {
        guest_wrote(state.base[SS] + sp, 6);
    } else {
        for (unsigned i = 0; i < 6; ++i) guest_wrote(state.base[SS] + uint16_t(sp + i), 1);
    }
    uint32_t target;
    std::memcpy(&target, mem_ + vector * 4u, 4);
    state.flags &= ~(F_IF | F_TF);
    load_segment(CS, uint16_t(target >> 16));
    state.eip = target & 0xFFFF;
}

struct Interpreter::Exec {
    Interpreter& c;
    State& s;
    uint8_t* const mem;
    Bus& bus;

    // The instruction being executed, and the stack pointer before it (given back when it
    // raises an exception after a push or pop).
    uint32_t start_ip = 0;
    uint32_t start_esp = 0;
    uint32_t ip = 0;
    int seg_ovr = -1;
    bool op32 = false;
    bool addr32 = false;
    uint8_t rep = 0;
    bool halted = false;
    // Its ModRM operand.
    uint8_t mod = 0, reg = 0, rm = 0;
    bool ea_reg = false;
    unsigned ea_seg = DS;
    uint32_t ea_off = 0;

    // The block being run: the record of the instruction in flight and the end of the part
    // to run (drawn in to just behind the instruction in flight when it rewrites its own
    // block). `legacy` is set while an instruction runs through step() instead.
    Block* block = nullptr;
    const Decoded* cur = nullptr;
    const Decoded* end = nullptr;
    bool legacy = false;
    // A block that ends in a near branch goes on into the block it links to, while the
    // chain's budget allows, without coming back to the run loop: `chain_total` is the
    // budget the chain began with (the instructions of all the blocks it may enter) and
    // `chain_budget` the part still free for further blocks. A block cut short (by the
    // budget, TF, run_one() or a store into it) leaves none free.
    int64_t chain_total = 0;
    int64_t chain_budget = 0;
    // The instructions of the blocks the chain has finished (those before e.block).
    int64_t retired() const { return chain_total - chain_budget - block->size; }
    const uint64_t* generation = nullptr;
    // The run this one is nested in (through the bus), if any.
    Exec* outer = nullptr;
    // The lines of memory decoded code lies in (BlockCache::lines()).
    const uint8_t* const lines;

    // What a 486 adds is there.
    const bool i486;
    // The EFLAGS bits POPFD and IRETD may change.
    const uint32_t popfd_mask;
    const uint32_t mem_size;

    // The mode, as far as the instructions look at it (refresh() sets it from the state
    // whenever CR0, CS or SS may have changed).
    bool pm = false;       // CR0.PE
    bool code32 = false;   // CS.D: 32-bit operands and addresses by default
    bool stack32 = false;  // SS.B: ESP is the stack pointer
    uint32_t ipmask = 0xFFFF;
    // Fetches check CS's limit and go through paging: any mode but plain real mode.
    bool checked = false;
    // Linear accesses that end at or below this go straight to memory; 0 with paging on.
    uint64_t direct_end = MEMORY_SIZE;

    explicit Exec(Interpreter& cpu)
        : c(cpu),
          s(cpu.state),
          mem(cpu.mem_),
          bus(cpu.bus_),
          generation(&cpu.blocks_->generation()),
          lines(cpu.blocks_->lines()),
          i486(cpu.model_ == CpuModel::I486),
          popfd_mask(i486 ? POPF_MASK | F_AC | F_ID : POPF_MASK),
          mem_size(cpu.mem_size_) {
        refresh();
    }

    void refresh() {
        pm = s.protected_mode();
        code32 = s.desc[CS].big;
        stack32 = s.desc[SS].big;
        ipmask = code32 ? 0xFFFFFFFFu : 0xFFFFu;
        direct_end = s.paging() ? 0 : MEMORY_SIZE;
        checked = pm || code32 || s.base[CS] > 0xFFFF0 || s.seg_end[CS] != 0x10000;
        wide_segments = true;
        for (uint64_t limit_end : s.seg_end) wide_segments = wide_segments && limit_end >= 0x10000;
    }
    // Plain real mode, where decoded blocks run: every segment at least 64 KiB long (a
    // real-mode load changes no limit, so a 16-bit offset needs no look at one), and a
    // 16-bit stack.
    bool plain() const { return !checked && !stack32 && wide_segments; }
    bool wide_segments = true;

    [[noreturn]] static void fault(Fault kind) { throw CpuFault{kind}; }
    [[noreturn]] static void raise(uint8_t vector, uint32_t error_code = 0) {
        throw CpuException{vector, error_code};
    }
    [[noreturn]] static void invalid() { raise(cpu_exception::INVALID_OPCODE); }
    [[noreturn]] static void gp(uint32_t error_code = 0) {
        raise(cpu_exception::GENERAL_PROTECTION, error_code);
    }

    // --- fetch: IP wraps at 64 KiB within CS, so code never leaves memory. The fetch and
    // stack helpers are inlined by force: they are on the path of nearly every instruction,
    // and the compiler's own choice for them changes with unrelated edits to the opcode switch.
    [[gnu::always_inline]] uint8_t f8() {
        if (checked) [[unlikely]]
            return fetch_checked();
        uint8_t v = mem[s.base[CS] + (ip & 0xFFFF)];
        ++ip;
        return v;
    }
    // A fetch in any mode but plain real mode: within CS's limit, through paging.
    [[gnu::noinline]] uint8_t fetch_checked() {
        uint32_t off = ip & ipmask;
        if (uint64_t(off) >= s.seg_end[CS]) gp();
        uint32_t lin = s.base[CS] + off;
        uint32_t key = (s.cr0 & (cr0::PG | cr0::WP)) | (s.cpl == 3 ? 1u : 0u);
        if ((lin >> 12) != fetch_page || fetch_epoch != c.tlb_epoch_ || fetch_cr3 != s.cr3 ||
            fetch_key != key) [[unlikely]]
            find_code_page(lin, key);
        ++ip;
        return fetch_bytes[lin & 0xFFF];
    }
    // The page code is fetched from: its linear page and where its bytes lie, found under
    // the paging, CR3, privilege and TLB contents it holds for.
    uint32_t fetch_page = 0xFFFFFFFF;
    const uint8_t* fetch_bytes = nullptr;
    uint64_t fetch_epoch = 0;
    uint32_t fetch_cr3 = 0, fetch_key = 0;
    void find_code_page(uint32_t lin, uint32_t key) {
        uint32_t physical = s.paging() ? translate(lin, Access::Execute, false) : lin;
        physical &= ~0xFFFu;
        if (uint64_t(physical) + 0x1000 > mem_size) fault(Fault::OutsideMemory);
        fetch_bytes = mem + physical;
        fetch_page = lin >> 12;
        fetch_epoch = c.tlb_epoch_;
        fetch_cr3 = s.cr3;
        fetch_key = key;
    }
    // The next code byte, not taken.
    uint8_t peek8() {
        uint32_t at = ip;
        uint8_t v = f8();
        ip = at;
        return v;
    }
    [[gnu::always_inline]] uint16_t f16() {
        uint32_t at = ip & 0xFFFF;
        uint16_t v;
        if (at < 0xFFFF && !checked) {
            std::memcpy(&v, mem + s.base[CS] + at, 2);
            ip += 2;
            return v;
        }
        v = f8();
        return uint16_t(v | (f8() << 8));
    }
    uint32_t f32() {
        uint32_t lo = f16();
        return lo | (uint32_t(f16()) << 16);
    }

    // --- memory
    // The linear address of an operand at seg:off; an operand that does not lie wholly
    // within the segment's limit (64 KiB in real mode, unless protected mode left another)
    // raises exception 12 for the stack segment and 13 for any other, as a 386 does.
    template <class T>
    [[gnu::always_inline]] uint32_t at(unsigned seg, uint32_t off) const {
        if (uint64_t(off) + sizeof(T) > s.seg_end[seg]) [[unlikely]]
            return at_checked(seg, off, sizeof(T));
        return s.base[seg] + off;
    }
    // A 16-bit offset in plain real mode.
    template <class T>
    [[gnu::always_inline]] uint32_t at16(unsigned seg, uint32_t off) const {
        if (off > 0x10000 - sizeof(T)) [[unlikely]]
            raise(seg == SS ? cpu_exception::STACK_FAULT : cpu_exception::GENERAL_PROTECTION);
        return s.base[seg] + off;
    }
    // The linear address of an operand to be written: protected mode writes to writable
    // data segments only (#GP(0), or #SS(0) for the stack); real mode looks at the limit.
    template <class T>
    [[gnu::always_inline]] uint32_t at_w(unsigned seg, uint32_t off) const {
        if (uint64_t(off) + sizeof(T) > s.write_end[seg]) [[unlikely]]
            return at_checked_w(seg, off, sizeof(T));
        return s.base[seg] + off;
    }
    [[gnu::noinline]] uint32_t at_checked_w(unsigned seg, uint32_t off, uint32_t size) const {
        const SegmentDescriptor& d = s.desc[seg];
        if (pm && d.present && !d.writable())
            raise(seg == SS ? cpu_exception::STACK_FAULT : cpu_exception::GENERAL_PROTECTION);
        return at_checked(seg, off, size);
    }
    // The long way: an expand-down segment, a null selector, or an access past the limit.
    [[gnu::noinline]] uint32_t at_checked(unsigned seg, uint32_t off, uint32_t size) const {
        const SegmentDescriptor& d = s.desc[seg];
        if (!d.present || !within_limit(d, off, size))
            raise(seg == SS ? cpu_exception::STACK_FAULT : cpu_exception::GENERAL_PROTECTION);
        return s.base[seg] + off;
    }
    // Memory at a linear address. In plain real mode (PLAIN, where decoded blocks run)
    // paging is off and only an access beyond the first megabyte and the high memory area
    // goes the long way; elsewhere any access at or beyond direct_end does.
    template <class T, bool PLAIN = false>
    [[gnu::always_inline]] T rd(uint32_t lin) {
        if (uint64_t(lin) + sizeof(T) > (PLAIN ? uint64_t(MEMORY_SIZE) : direct_end)) [[unlikely]]
            return rd_far<T>(lin);
        T v;
        std::memcpy(&v, mem + lin, sizeof(T));
        return v;
    }
    template <class T>
    [[gnu::noinline]] T rd_far(uint32_t lin) {
        T v;
        copy_in(lin, &v, sizeof(T), rmw ? Access::Write : Access::Read);
        return v;
    }
    template <class T>
    [[gnu::noinline]] void wr_far(uint32_t lin, T v) {
        copy_out(lin, &v, sizeof(T));
    }
    template <class T, bool PLAIN = false>
    [[gnu::always_inline]] void wr(uint32_t lin, T v) {
        if (uint64_t(lin) + sizeof(T) > (PLAIN ? uint64_t(MEMORY_SIZE) : direct_end)) [[unlikely]]
            return wr_far<T>(lin, v);
        std::memcpy(mem + lin, &v, sizeof(T));
        if ((lines[lin >> BlockCache::LINE_SHIFT] | lines[(lin + sizeof(T) - 1) >> BlockCache::LINE_SHIFT]) !=
            0) [[unlikely]]
            c.guest_wrote(lin, sizeof(T));
    }
    template <class T>
    [[gnu::always_inline]] T rd_plain(uint32_t lin) {
        return rd<T, true>(lin);
    }
    template <class T>
    [[gnu::always_inline]] void wr_plain(uint32_t lin, T v) {
        wr<T, true>(lin, v);
    }

    // --- registers
    template <class T>
    T& R(unsigned i) {
        if constexpr (sizeof(T) == 1) {
            return s.r.b[((i & 3) << 2) | (i >> 2)];
        } else if constexpr (sizeof(T) == 2) {
            return s.r.w[i << 1];
        } else {
            return s.r.d[i];
        }
    }
    uint16_t& SP() { return s.r.w[ESP * 2]; }
    // The stack pointer as SS.B says: ESP or SP.
    uint32_t sp_get() const { return stack32 ? s.r.d[ESP] : s.r.w[ESP * 2]; }
    void sp_set(uint32_t v) {
        if (stack32)
            s.r.d[ESP] = v;
        else
            s.r.w[ESP * 2] = uint16_t(v);
    }

    // Loads a data or stack segment register: the base alone in real mode (and a segment
    // a null selector left unusable in protected mode becomes a real-mode one), with the
    // descriptor's checks in protected mode.
    void load_seg(unsigned i, uint16_t v) {
        if (pm) [[unlikely]]
            return load_seg_protected(i, v);
        s.sreg[i] = v;
        s.base[i] = uint32_t(v) << 4;
        s.desc[i].base = s.base[i];
        if (!s.desc[i].present) [[unlikely]]
            real_segment(i);
    }
    void real_segment(unsigned i) {
        s.desc[i] = State::REAL_SEGMENT;
        s.desc[i].base = s.base[i];
        s.seg_end[i] = seg_end_of(s.desc[i]);
        s.write_end[i] = write_end_of(s.desc[i]);
    }
    void set_segment(unsigned i, const DescriptorCache& cache) {
        s.sreg[i] = cache.selector.value;
        s.base[i] = cache.descriptor.base;
        s.desc[i] = cache.descriptor;
        s.seg_end[i] = seg_end_of(cache.descriptor);
        s.write_end[i] = write_end_of(cache.descriptor);
        if (i == CS || i == SS) refresh();
    }
    [[gnu::noinline]] void load_seg_protected(unsigned i, uint16_t v);
    void mark_accessed(Selector sel, SegmentDescriptor& d);
    DescriptorTables tables() const { return DescriptorTables{s.gdtr, s.ldtr}; }
    // The descriptor-table entry a selector names (#GP with its error code, or `error`,
    // when it lies beyond its table).
    uint64_t entry(Selector sel);
    DescriptorCache checked_load(SegmentRegister which, Selector sel, uint8_t cpl);

    // Linear memory the long way: beyond the first megabyte and the high memory area, and
    // through paging when it is on (the access at privilege level `user` for the page
    // checks: descriptor tables and the TSS are read as the supervisor).
    [[gnu::noinline]] void copy_in(uint32_t lin, void* to, unsigned n, Access access, bool system = false);
    [[gnu::noinline]] void copy_out(uint32_t lin, const void* from, unsigned n, bool system = false);
    uint32_t translate(uint32_t lin, Access access, bool system);
    uint32_t sys_read32(uint32_t lin) {
        uint32_t v;
        copy_in(lin, &v, 4, Access::Read, true);
        return v;
    }
    void sys_write32(uint32_t lin, uint32_t v) { copy_out(lin, &v, 4, true); }
    // A segment wholly in the directly reached window, for the string instructions that
    // work on memory in bulk.
    bool window(unsigned seg) const {
        return direct_end != 0 && s.base[seg] <= 0xFFFF0 && s.seg_end[seg] >= 0x10000;
    }
    bool window_w(unsigned seg) const { return window(seg) && s.write_end[seg] >= 0x10000; }

    // --- ModRM
    void modrm() {
        uint8_t m = f8();
        mod = m >> 6;
        reg = (m >> 3) & 7;
        rm = m & 7;
        if (mod == 3) {
            ea_reg = true;
            return;
        }
        ea_reg = false;
        uint32_t off = 0;
        unsigned seg = DS;
        if (!addr32) {
            auto w = [this](Gpr g) -> uint32_t { return s.r.w[g * 2]; };
            switch (rm) {
                case 0: off = w(EBX) + w(ESI); break;
                case 1: off = w(EBX) + w(EDI); break;
                case 2:
                    off = w(EBP) + w(ESI);
                    seg = SS;
                    break;
                case 3:
                    off = w(EBP) + w(EDI);
                    seg = SS;
                    break;
                case 4: off = w(ESI); break;
                case 5: off = w(EDI); break;
                case 6:
                    if (mod == 0) {
                        off = f16();
                    } else {
                        off = w(EBP);
                        seg = SS;
                    }
                    break;
                default: off = w(EBX); break;
            }
            if (mod == 1)
                off += uint32_t(int32_t(int8_t(f8())));
            else if (mod == 2)
                off += f16();
            off &= 0xFFFF;
        } else {
            if (rm == 4) {
                uint8_t sib = f8();
                unsigned index = (sib >> 3) & 7, b = sib & 7;
                if (index != 4) off = s.r.d[index] << (sib >> 6);
                if (b == 5 && mod == 0) {
                    off += f32();
                } else {
                    off += s.r.d[b];
                    if (b == ESP || b == EBP) seg = SS;
                }
            } else if (rm == 5 && mod == 0) {
                off = f32();
            } else {
                off = s.r.d[rm];
                if (rm == EBP) seg = SS;
            }
            if (mod == 1)
                off += uint32_t(int32_t(int8_t(f8())));
            else if (mod == 2)
                off += f32();
        }
        ea_off = off;
        ea_seg = seg_ovr >= 0 ? unsigned(seg_ovr) : seg;
    }
    void modrm_mem() {
        modrm();
        if (ea_reg) invalid();
    }

    // The memory operand, or a part of it `extra` bytes in (a far pointer's segment, a
    // bound); the part must lie within the segment too.
    template <class T>
    T mem_get(uint32_t extra = 0) {
        return rd<T>(at<T>(ea_seg, ea_off + extra));
    }
    template <class T>
    void mem_set(T v, uint32_t extra = 0) {
        wr<T>(at_w<T>(ea_seg, ea_off + extra), v);
    }
    template <class T>
    T rm_get() {
        return ea_reg ? R<T>(rm) : mem_get<T>();
    }
    // The read of a read-modify-write operand (when `write`): with paging it is checked
    // as the write it leads to, so that a page fault on it says so, as on a 386.
    template <class T>
    T rm_get_rmw(bool write = true) {
        if (ea_reg || !write) return rm_get<T>();
        rmw = true;
        T v = mem_get<T>();
        rmw = false;
        return v;
    }
    bool rmw = false;
    template <class T>
    void rm_set(T v) {
        if (ea_reg)
            R<T>(rm) = v;
        else
            mem_set<T>(v);
    }

    unsigned data_seg() const { return seg_ovr >= 0 ? unsigned(seg_ovr) : unsigned(DS); }

    // --- flags
    template <class T>
    void lazy(uint8_t kind, uint32_t a, uint32_t b, uint32_t res) {
        // Replaces any earlier record, so operations that keep some old flag must save it first,
        // as keep_cf() does. The values must already be cut to T, since the ZF test looks at all
        // 32 bits of the result.
        s.lazy = kind;
        s.lazy_top = TOP<T>;
        s.lazy_a = a;
        s.lazy_b = b;
        s.lazy_res = res;
    }
    // The way to get at the arithmetic bits as a plain word; after it s.flags can be edited
    // directly.
    uint32_t mflags() {
        materialize(s);
        return s.flags;
    }
    // Flags in f outside the arithmetic six are ignored, and arithmetic ones absent from f are
    // cleared. Materializing first empties the lazy record, which would otherwise override the new
    // bits.
    void set_arith(uint32_t f) {
        materialize(s);
        s.flags = (s.flags & ~ARITH_FLAGS) | (f & ARITH_FLAGS);
    }
    // The upper three bits of the condition code choose the test and the lowest inverts it. Code
    // 0xC tests SF != OF (less) and 0xD is its opposite. Jcc, near Jcc and SETcc share this.
    bool cond(unsigned cc) {
        bool r;
        switch (cc >> 1) {
            case 0: r = flag_of(s); break;
            case 1: r = flag_cf(s); break;
            case 2: r = flag_zf(s); break;
            case 3: r = flag_cf(s) || flag_zf(s); break;
            case 4: r = flag_sf(s); break;
            case 5: r = flag_pf(s); break;
            case 6: r = flag_sf(s) != flag_of(s); break;
            default: r = flag_zf(s) || (flag_sf(s) != flag_of(s)); break;
        }
        return r != ((cc & 1) != 0);
    }

    // --- stack (16-bit stack pointer, as in real mode)
    [[gnu::always_inline]] void push16(uint16_t v) {
        if (stack32) [[unlikely]]
            return push_wide<uint16_t>(v);
        uint16_t sp = uint16_t(SP() - 2);
        wr<uint16_t>(at<uint16_t>(SS, sp), v);
        SP() = sp;
    }
    void push32(uint32_t v) {
        if (stack32) [[unlikely]]
            return push_wide<uint32_t>(v);
        uint16_t sp = uint16_t(SP() - 4);
        wr<uint32_t>(at<uint32_t>(SS, sp), v);
        SP() = sp;
    }
    [[gnu::always_inline]] uint16_t pop16() {
        if (stack32) [[unlikely]]
            return pop_wide<uint16_t>();
        uint16_t sp = SP();
        uint16_t v = rd<uint16_t>(at<uint16_t>(SS, sp));
        SP() = uint16_t(sp + 2);
        return v;
    }
    uint32_t pop32() {
        if (stack32) [[unlikely]]
            return pop_wide<uint32_t>();
        uint16_t sp = SP();
        uint32_t v = rd<uint32_t>(at<uint32_t>(SS, sp));
        SP() = uint16_t(sp + 4);
        return v;
    }
    // The stack in plain real mode: SP.
    template <class T>
    [[gnu::always_inline]] void push_plain(T v) {
        uint16_t sp = uint16_t(SP() - sizeof(T));
        wr_plain<T>(at16<T>(SS, sp), v);
        SP() = sp;
    }
    template <class T>
    [[gnu::always_inline]] T pop_plain() {
        uint16_t sp = SP();
        T v = rd_plain<T>(at16<T>(SS, sp));
        SP() = uint16_t(sp + sizeof(T));
        return v;
    }
    // With a 32-bit stack segment.
    template <class T>
    [[gnu::noinline]] void push_wide(T v) {
        uint32_t sp = s.r.d[ESP] - uint32_t(sizeof(T));
        wr<T>(at<T>(SS, sp), v);
        s.r.d[ESP] = sp;
    }
    template <class T>
    [[gnu::noinline]] T pop_wide() {
        uint32_t sp = s.r.d[ESP];
        T v = rd<T>(at<T>(SS, sp));
        s.r.d[ESP] = sp + uint32_t(sizeof(T));
        return v;
    }
    [[gnu::always_inline]] void push_v(uint32_t v) {
        if (op32)
            push32(v);
        else
            push16(uint16_t(v));
    }
    [[gnu::always_inline]] uint32_t pop_v() { return op32 ? pop32() : pop16(); }

    // --- arithmetic
    template <class T>
    T alu(unsigned op, T a, T b) {
        T r;
        switch (op) {
            case 0:
                r = T(a + b);
                lazy<T>(LZ_ADD, a, b, r);
                return r;
            case 1:
                r = T(a | b);
                lazy<T>(LZ_LOGIC, 0, 0, r);
                return r;
            case 2:
                r = T(a + b + T(flag_cf(s)));
                lazy<T>(LZ_ADD, a, b, r);
                return r;
            case 3:
                r = T(a - b - T(flag_cf(s)));
                lazy<T>(LZ_SUB, a, b, r);
                return r;
            case 4:
                r = T(a & b);
                lazy<T>(LZ_LOGIC, 0, 0, r);
                return r;
            case 5:
                r = T(a - b);
                lazy<T>(LZ_SUB, a, b, r);
                return r;
            case 6:
                r = T(a ^ b);
                lazy<T>(LZ_LOGIC, 0, 0, r);
                return r;
            default:
                r = T(a - b);
                lazy<T>(LZ_SUB, a, b, r);
                return a;
        }
    }
    // INC and DEC keep CF: it moves into the flags word first, unless it is there already.
    void keep_cf() {
        if (s.lazy == LZ_ADD || s.lazy == LZ_SUB || s.lazy == LZ_LOGIC)
            s.flags = (s.flags & ~F_CF) | lazy_cf_inline(s);
    }
    template <class T>
    T inc(T a) {
        keep_cf();
        T r = T(a + 1);
        lazy<T>(LZ_INC, a, 1, r);
        return r;
    }
    template <class T>
    T dec(T a) {
        keep_cf();
        T r = T(a - 1);
        lazy<T>(LZ_DEC, a, 1, r);
        return r;
    }

    // Shifts and rotates (group 2): the count is taken modulo 32, as on a 386.
    template <class T>
    T shift(unsigned op, T value, unsigned count) {
        count &= 31;
        // A masked count of 0 changes neither value nor flags, and a pending lazy record stays
        // pending. A count of 32 lands here too.
        if (count == 0) return value;
        constexpr unsigned bits = sizeof(T) * 8;
        constexpr uint32_t top = TOP<T>, mask = MASK<T>;
        uint32_t a = value;
        uint32_t f = mflags();
        uint32_t r = a, cf = 0, of = 0;
        switch (op) {
            case 0: {  // ROL
                // The rotation uses the count modulo the width, but the flags follow the masked
                // count. ROL of a byte by 8 leaves the value alone and still copies its bit 0 into
                // CF. The test for n = 0 avoids a shift by the full width. Rotates change CF and
                // OF and keep the other flags.
                unsigned n = count % bits;
                if (n != 0) r = ((a << n) | (a >> (bits - n))) & mask;
                cf = r & 1;
                of = ((r >> top) ^ cf) & 1;
                s.flags = (f & ~(F_CF | F_OF)) | cf | (of << 11);
                return T(r);
            }
            case 1: {  // ROR
                unsigned n = count % bits;
                if (n != 0) r = ((a >> n) | (a << (bits - n))) & mask;
                cf = (r >> top) & 1;
                // OF after a right rotation is the exclusive or of the two highest bits of the
                // result, since the old top bit now sits one place lower after a rotation by one.
                of = ((r >> top) ^ (r >> (top - 1))) & 1;
                s.flags = (f & ~(F_CF | F_OF)) | cf | (of << 11);
                return T(r);
            }
            case 2:
            case 3: {  // RCL, RCR: a rotation through CF, bits + 1 wide
                // For a byte the ring has 9 positions, so a count of 9 comes full circle and
                // returns with value and flags unchanged.
                unsigned n = count % (bits + 1);
                if (n == 0) return value;
                uint64_t wide = (uint64_t(f & F_CF) << bits) | a;
                uint64_t wmask = (uint64_t(1) << (bits + 1)) - 1;
                // A right rotation by n is done as a left one by bits + 1 - n. RCR of byte 0x01 by
                // 1 with CF clear: n becomes 8, wide goes from 0x001 to 0x100, so the result is 0
                // and CF is 1.
                if (op == 3) n = bits + 1 - n;
                wide = ((wide << n) | (wide >> (bits + 1 - n))) & wmask;
                r = uint32_t(wide) & mask;
                cf = uint32_t(wide >> bits) & 1;
                if (op == 2)
                    of = ((r >> top) ^ cf) & 1;
                else
                    of = ((r >> top) ^ (r >> (top - 1))) & 1;
                s.flags = (f & ~(F_CF | F_OF)) | cf | (of << 11);
                return T(r);
            }
            case 4:
            case 6:  // SHL
                r = count < bits ? (a << count) & mask : 0;
                // CF is the last bit shifted out. For a byte shifted by exactly 8 that is the old
                // bit 0; beyond the width zeros follow, so CF is 0. The comparisons also keep the
                // C++ shift counts in range.
                cf = count <= bits ? (a >> (bits - count)) & 1 : 0;
                of = ((r >> top) ^ cf) & 1;
                break;
            case 5:  // SHR
                r = count < bits ? a >> count : 0;
                cf = count <= bits ? (a >> (count - 1)) & 1 : 0;
                of = (a >> top) & 1;
                break;
            default: {  // SAR
                // Sign extension to 64 bits makes counts up to 31 work for all widths without a
                // special case: past the width, both result and CF are copies of the sign.
                int64_t sa = int64_t(std::make_signed_t<T>(value));
                r = uint32_t(sa >> count) & mask;
                cf = uint32_t(sa >> (count - 1)) & 1;
                of = 0;
                break;
            }
        }
        // AF ends up clear, as nothing ors it in. OF is computed by the same rule for counts above
        // 1 as for 1.
        s.flags = (f & ~ARITH_FLAGS) | cf | szp_flags(r, top) | (of << 11);
        return T(r);
    }

    template <class T>
    T shld(T dst, T src, unsigned count) {
        count &= 31;
        // Besides leaving the flags alone, this keeps the 32-bit branch away from a shift by 32 in
        // the carry line, which C++ leaves undefined.
        if (count == 0) return dst;
        constexpr uint32_t top = TOP<T>, mask = MASK<T>;
        uint32_t r, cf;
        if constexpr (sizeof(T) == 2) {
            // dst:src:dst, so that a count above 16 shifts dst in again
            uint64_t wide = (uint64_t(dst) << 32) | (uint64_t(src) << 16) | dst;
            // The result is taken from bits 32-47 and CF from bit 48, the last one pushed out.
            // With dst 0x1234, src 0xABCD and count 4, the shifted value is 0x1234ABCD12340: the
            // result is 0x234A and CF is 1, which was bit 12 of dst.
            r = uint32_t((wide << count) >> 32) & mask;
            cf = uint32_t((wide << count) >> 48) & 1;
        } else {
            r = uint32_t((uint64_t(dst) << count) | (uint64_t(src) >> (32 - count)));
            cf = (uint32_t(dst) >> (32 - count)) & 1;
        }
        // OF reports that the sign bit changed between the old and the new destination.
        uint32_t of = ((r ^ dst) >> top) & 1;
        uint32_t f = mflags();
        s.flags = (f & ~ARITH_FLAGS) | cf | szp_flags(r, top) | (of << 11);
        return T(r);
    }

    template <class T>
    T shrd(T dst, T src, unsigned count) {
        count &= 31;
        if (count == 0) return dst;
        constexpr unsigned bits = sizeof(T) * 8;
        constexpr uint32_t top = TOP<T>, mask = MASK<T>;
        // src lies above dst, so shifting right brings its low bits into the top of the result.
        // For words a second copy of dst goes above src, which feeds counts from 17 to 31.
        uint64_t wide = (uint64_t(src) << bits) | dst;
        if (bits == 16) wide |= uint64_t(dst) << 32;
        uint32_t r = uint32_t(wide >> count) & mask;
        uint32_t cf = uint32_t(wide >> (count - 1)) & 1;
        uint32_t of = ((r ^ dst) >> top) & 1;
        uint32_t f = mflags();
        s.flags = (f & ~ARITH_FLAGS) | cf | szp_flags(r, top) | (of << 11);
        return T(r);
    }

    void divide_error() {
        // As on a 286 and later, the return address names the faulting instruction.
        if (pm) raise(cpu_exception::DIVIDE_ERROR);
        s.eip = start_ip;
        bus.interrupt(0);
        ip = s.eip;
        refresh();
    }

    // Group 3 (F6/F7).
    template <class T>
    void group3() {
        constexpr uint32_t top = TOP<T>, mask = MASK<T>;
        constexpr unsigned bits = sizeof(T) * 8;
        using S = std::make_signed_t<T>;
        modrm();
        switch (reg) {
            case 0:
            case 1: {
                T a = rm_get<T>();
                T b;
                if constexpr (sizeof(T) == 1)
                    b = f8();
                else if constexpr (sizeof(T) == 2)
                    b = f16();
                else
                    b = f32();
                alu<T>(4, a, b);
                return;
            }
            case 2: rm_set<T>(T(~rm_get_rmw<T>())); return;
            case 3: {
                T a = rm_get_rmw<T>();
                T r = T(0 - a);
                lazy<T>(LZ_SUB, 0, a, r);
                rm_set<T>(r);
                return;
            }
            case 4:
            case 5: {
                uint64_t lo, hi;
                bool over;
                T v = rm_get<T>();
                T acc = R<T>(EAX);
                if (reg == 4) {
                    uint64_t p = uint64_t(acc) * uint64_t(v);
                    lo = p & mask;
                    hi = (p >> bits) & mask;
                    over = hi != 0;
                } else {
                    int64_t p = int64_t(S(acc)) * int64_t(S(v));
                    lo = uint64_t(p) & mask;
                    hi = (uint64_t(p) >> bits) & mask;
                    over = p != int64_t(S(T(lo)));
                }
                if constexpr (sizeof(T) == 1) {
                    s.r.w[EAX * 2] = uint16_t(lo | (hi << 8));
                } else {
                    R<T>(EAX) = T(lo);
                    R<T>(EDX) = T(hi);
                }
                set_arith((over ? (F_CF | F_OF) : 0) | szp_flags(uint32_t(lo), top));
                return;
            }
            default: {
                T v = rm_get<T>();
                uint64_t dividend;
                if constexpr (sizeof(T) == 1)
                    dividend = s.r.w[EAX * 2];
                else
                    dividend = (uint64_t(R<T>(EDX)) << bits) | R<T>(EAX);
                uint64_t q, rem;
                if (v == 0) return divide_error();
                if (reg == 6) {
                    q = dividend / v;
                    rem = dividend % v;
                    if (q > mask) return divide_error();
                } else {
                    int64_t sd;
                    if constexpr (sizeof(T) == 1)
                        sd = int16_t(dividend);
                    else if constexpr (sizeof(T) == 2)
                        sd = int32_t(uint32_t(dividend));
                    else
                        sd = int64_t(dividend);
                    int64_t sv = S(v);
                    if (sv == -1 && sd == INT64_MIN) return divide_error();
                    int64_t sq = sd / sv, sr = sd % sv;
                    if (sq > int64_t(mask >> 1) || sq < -int64_t(mask >> 1) - 1) return divide_error();
                    q = uint64_t(sq) & mask;
                    rem = uint64_t(sr) & mask;
                }
                if constexpr (sizeof(T) == 1) {
                    s.r.w[EAX * 2] = uint16_t(q | (rem << 8));
                } else {
                    R<T>(EAX) = T(q);
                    R<T>(EDX) = T(rem);
                }
                return;
            }
        }
    }

    // IMUL with a destination register (0F AF, 69, 6B).
    template <class T>
    T imul2(T a, T b) {
        using S = std::make_signed_t<T>;
        // The product is exact in 64 bits. It is cut to T, and CF and OF tell whether the cut lost
        // anything.
        int64_t p = int64_t(S(a)) * int64_t(S(b));
        T r = T(uint64_t(p));
        bool over = p != int64_t(S(r));
        set_arith((over ? (F_CF | F_OF) : 0) | szp_flags(r, TOP<T>));
        return r;
    }

    // --- control transfer
    void jump_near(uint32_t target) { ip = op32 ? target : (target & 0xFFFF); }
    // A far JMP (or, with `call`, a far CALL, which pushes CS and IP first).
    void jump_far(uint16_t cs, uint32_t offset, bool call = false) {
        if (pm) return far_transfer(cs, offset, call);
        if (call) {
            push_v(s.sreg[CS]);
            push_v(ip & ipmask);
        }
        s.sreg[CS] = cs;
        s.base[CS] = uint32_t(cs) << 4;
        s.desc[CS].base = s.base[CS];
        if (!s.desc[CS].present) [[unlikely]]
            real_segment(CS);
        ip = op32 ? offset : (offset & 0xFFFF);
        refresh();
    }
    void software_interrupt(uint8_t vector) {
        if (pm) return event(vector, Event::Software, ip & ipmask);
        s.eip = ip & 0xFFFF;
        bus.interrupt(vector);
        ip = s.eip;
        refresh();
    }
    void raise_at_start(uint8_t vector) {
        if (pm) raise(vector);
        s.eip = start_ip;
        bus.interrupt(vector);
        ip = s.eip;
        refresh();
    }

    // --- protected mode (the definitions follow the opcode tables)
    enum class Event : uint8_t { Software, Exception, External };
    // Delivers an interrupt or exception through the IDT, returning to `return_ip`.
    [[gnu::noinline]] void event(uint8_t vector, Event kind, uint32_t return_ip, uint32_t error_code = 0);
    [[gnu::noinline]] void deliver(uint8_t vector, Event kind, uint32_t return_ip, uint32_t error_code);
    // An exception an instruction raised, delivered as the CPU does in the mode it is in;
    // what ends the run when it cannot be (a shutdown), else Fault::None.
    [[gnu::noinline]] Fault take(const CpuException& x);
    [[gnu::noinline]] void far_transfer(uint16_t selector, uint32_t offset, bool call);
    [[gnu::noinline]] void far_return(uint16_t release);
    [[gnu::noinline]] void iret_protected();
    [[gnu::noinline]] void return_to(Selector sel, uint32_t off, uint16_t release, const uint32_t* flags);
    // Nulls the data segment registers a return to an outer level may not keep.
    void drop_inner_segments();
    // The inner stack of privilege level `level` from the TSS.
    std::pair<uint16_t, uint32_t> tss_stack(uint8_t level);
    uint32_t pop_mask(bool wide) const;
    uint8_t iopl() const { return uint8_t((s.flags & F_IOPL) >> 12); }
    // CLI, STI, IN and OUT in protected mode need CPL at most IOPL.
    void check_io() const {
        if (pm && s.cpl > iopl()) gp();
    }
    void check_cpl0() const {
        if (pm && s.cpl != 0) gp();
    }
    void push_sized(bool wide, uint32_t v);
    DescriptorCache inner_stack(uint16_t selector, uint8_t level);
    // The single-step trap, behind the instruction.
    [[gnu::noinline]] void trap();
    [[gnu::noinline]] void write_cr(unsigned n, uint32_t v);
    [[gnu::noinline]] uint32_t read_cr(unsigned n);
    [[gnu::noinline]] void group_0f00();
    [[gnu::noinline]] void group_0f01();
    [[gnu::noinline]] void lar_lsl(bool lsl);

    // --- I/O ports: the bus sees EIP at the instruction; unless it moved CS:IP, the
    // instruction then ends normally.
    uint32_t port_in(uint16_t port, int size) {
        check_io();
        uint32_t next = ip;
        uint16_t cs = s.sreg[CS];
        s.eip = start_ip;
        uint32_t v = bus.port_in(port, size);
        ip = (s.eip == start_ip && s.sreg[CS] == cs) ? next : s.eip;
        refresh();
        return v;
    }
    void port_out(uint16_t port, int size, uint32_t value) {
        check_io();
        uint32_t next = ip;
        uint16_t cs = s.sreg[CS];
        s.eip = start_ip;
        bus.port_out(port, size, value);
        ip = (s.eip == start_ip && s.sreg[CS] == cs) ? next : s.eip;
        refresh();
    }

    // --- string instructions
    uint32_t str_index(Gpr g) const { return addr32 ? s.r.d[g] : s.r.w[g * 2]; }
    // With 16-bit addressing the index wraps at 64 KiB and the upper half of the register is left
    // as it was.
    void str_set_index(Gpr g, uint32_t v) {
        if (addr32)
            s.r.d[g] = v;
        else
            s.r.w[g * 2] = uint16_t(v);
    }
    void str_advance(Gpr g, int delta) { str_set_index(g, str_index(g) + uint32_t(delta)); }
    uint32_t count_reg() const { return addr32 ? s.r.d[ECX] : s.r.w[ECX * 2]; }
    void set_count(uint32_t v) { str_set_index(ECX, v); }
    // DF is not one of the lazy flags, so s.flags can be read directly here.
    template <class T>
    int step_size() const {
        return (s.flags & F_DF) ? -int(sizeof(T)) : int(sizeof(T));
    }

    // Runs one string instruction, repeated as its prefix says. A repetition that runs out
    // of budget leaves IP at the instruction, to go on from there in the next slice.
    template <class T, class Body>
    void repeat(Body body, bool conditional) {
        // Without a prefix the body runs once, and the count register is neither read nor changed.
        if (rep == 0) {
            body();
            return;
        }
        for (;;) {
            uint32_t n = count_reg();
            // The count is tested before the budget, so a repetition whose last element used up
            // the budget still finishes and IP moves past it. A count of 0 from the start does
            // nothing and leaves the flags alone.
            if (n == 0) return;
            if (c.remaining_ <= 0) {
                // Index and count registers already hold the progress, so running the same
                // instruction again, prefixes and all, continues instead of starting over.
                ip = start_ip;
                return;
            }
            body();
            set_count(n - 1);
            // Each element costs one unit of budget, and run() takes one more for the instruction,
            // so ten repetitions cost eleven.
            --c.remaining_;
            ++c.executed_;
            // F3 goes on while ZF is set and F2 while it is clear. The count has been lowered
            // already: REPNE SCASB with CX = 5 that matches on the third byte stops with CX = 2
            // and DI one past the match.
            if (conditional && (flag_zf(s) != (rep == 0xF3))) return;
        }
    }

    template <class T>
    void movs() {
        unsigned src_seg = data_seg();
        int d = step_size<T>();
        if (rep != 0 && d > 0 && !addr32 && window(src_seg) && window_w(ES)) {
            // Forward copies within the segments go in one block when the regions do not
            // overlap in a way that a byte-by-byte copy would show.
            uint32_t n = count_reg();
            if (int64_t(n) > c.remaining_) n = uint32_t(c.remaining_ > 0 ? c.remaining_ : 0);
            uint32_t si = s.r.w[ESI * 2], di = s.r.w[EDI * 2];
            uint32_t bytes = n * uint32_t(sizeof(T));
            if (n > 1 && si + bytes <= 0x10000 && di + bytes <= 0x10000) {
                uint32_t from = s.base[src_seg] + si, to = s.base[ES] + di;
                if (to <= from || to >= from + bytes) {
                    std::memmove(mem + to, mem + from, bytes);
                    c.guest_wrote(to, bytes);
                    s.r.w[ESI * 2] = uint16_t(si + bytes);
                    s.r.w[EDI * 2] = uint16_t(di + bytes);
                    s.r.w[ECX * 2] = uint16_t(s.r.w[ECX * 2] - n);
                    c.remaining_ -= n;
                    c.executed_ += n;
                }
            }
        }
        repeat<T>(
            [&] {
                T v = rd<T>(at<T>(src_seg, str_index(ESI)));
                wr<T>(at_w<T>(ES, str_index(EDI)), v);
                str_advance(ESI, d);
                str_advance(EDI, d);
            },
            false);
    }
    template <class T>
    void stos() {
        int d = step_size<T>();
        T v = R<T>(EAX);
        if (rep != 0 && d > 0 && !addr32 && window_w(ES)) {
            uint32_t n = count_reg();
            if (int64_t(n) > c.remaining_) n = uint32_t(c.remaining_ > 0 ? c.remaining_ : 0);
            uint32_t di = s.r.w[EDI * 2];
            uint32_t bytes = n * uint32_t(sizeof(T));
            if (n > 1 && di + bytes <= 0x10000) {
                uint8_t* to = mem + s.base[ES] + di;
                if constexpr (sizeof(T) == 1) {
                    std::memset(to, v, n);
                } else {
                    for (uint32_t i = 0; i < n; ++i) std::memcpy(to + i * sizeof(T), &v, sizeof(T));
                }
                c.guest_wrote(s.base[ES] + di, bytes);
                s.r.w[EDI * 2] = uint16_t(di + bytes);
                s.r.w[ECX * 2] = uint16_t(s.r.w[ECX * 2] - n);
                c.remaining_ -= n;
                c.executed_ += n;
            }
        }
        repeat<T>(
            [&] {
                wr<T>(at_w<T>(ES, str_index(EDI)), v);
                str_advance(EDI, d);
            },
            false);
    }
    template <class T>
    void lods() {
        unsigned src_seg = data_seg();
        int d = step_size<T>();
        repeat<T>(
            [&] {
                R<T>(EAX) = rd<T>(at<T>(src_seg, str_index(ESI)));
                str_advance(ESI, d);
            },
            false);
    }
    // REPE and REPNE CMPSB and SCASB going forward within their segments: the repetitions
    // the budget allows up to the one that ends the repeat run as one scan, leaving what
    // they leave (the registers, the flags of the last compare, the count). `b` is null for
    // SCASB, which compares with AL. What remains (the budget or a segment end reached)
    // goes on one repetition at a time.
    void scan_bytes(const uint8_t* a, const uint8_t* b, uint8_t al) {
        uint32_t n = s.r.w[ECX * 2];
        if (int64_t(n) > c.remaining_) n = uint32_t(c.remaining_ > 0 ? c.remaining_ : 0);
        uint32_t si = s.r.w[ESI * 2], di = s.r.w[EDI * 2];
        n = std::min(n, 0x10000 - di);
        if (b != nullptr) n = std::min(n, 0x10000 - si);
        if (n == 0) return;
        bool while_equal = rep == 0xF3;
        uint32_t i = 0;
        if (b == nullptr) {
            const uint8_t* to = a + di;
            if (!while_equal) {
                const void* hit = std::memchr(to, al, n);
                i = hit != nullptr ? uint32_t(static_cast<const uint8_t*>(hit) - to) : n;
            } else {
                while (i < n && to[i] == al) ++i;
            }
        } else {
            const uint8_t* x = a + si;
            const uint8_t* y = b + di;
            if (while_equal) {
                while (i + 8 <= n && std::memcmp(x + i, y + i, 8) == 0) i += 8;
                while (i < n && x[i] == y[i]) ++i;
            } else {
                while (i < n && x[i] != y[i]) ++i;
            }
        }
        uint32_t k = i < n ? i + 1 : n;  // the repetitions run: through the one that ended it
        uint8_t last_a = b == nullptr ? al : a[si + k - 1];
        uint8_t last_b = b == nullptr ? a[di + k - 1] : b[di + k - 1];
        alu<uint8_t>(7, last_a, last_b);
        if (b != nullptr) s.r.w[ESI * 2] = uint16_t(si + k);
        s.r.w[EDI * 2] = uint16_t(di + k);
        s.r.w[ECX * 2] = uint16_t(s.r.w[ECX * 2] - k);
        c.remaining_ -= k;
        c.executed_ += k;
    }
    bool scan_fast() const { return rep != 0 && !addr32 && (s.flags & F_DF) == 0; }

    template <class T>
    void cmps() {
        unsigned src_seg = data_seg();
        int d = step_size<T>();
        if constexpr (sizeof(T) == 1) {
            if (scan_fast() && window(src_seg) && window(ES)) {
                uint16_t before = s.r.w[ECX * 2];
                scan_bytes(mem + s.base[src_seg], mem + s.base[ES], 0);
                uint16_t done = uint16_t(before - s.r.w[ECX * 2]);
                // Ended by a compare, or by the count: the instruction is done.
                if (done != 0 && (s.r.w[ECX * 2] == 0 || flag_zf(s) != (rep == 0xF3))) return;
            }
        }
        repeat<T>(
            [&] {
                T a = rd<T>(at<T>(src_seg, str_index(ESI)));
                T b = rd<T>(at<T>(ES, str_index(EDI)));
                alu<T>(7, a, b);
                str_advance(ESI, d);
                str_advance(EDI, d);
            },
            true);
    }
    template <class T>
    void scas() {
        int d = step_size<T>();
        if constexpr (sizeof(T) == 1) {
            if (scan_fast() && window(ES)) {
                uint16_t before = s.r.w[ECX * 2];
                scan_bytes(mem + s.base[ES], nullptr, s.r.b[0]);
                uint16_t done = uint16_t(before - s.r.w[ECX * 2]);
                if (done != 0 && (s.r.w[ECX * 2] == 0 || flag_zf(s) != (rep == 0xF3))) return;
            }
        }
        repeat<T>(
            [&] {
                T b = rd<T>(at<T>(ES, str_index(EDI)));
                alu<T>(7, R<T>(EAX), b);
                str_advance(EDI, d);
            },
            true);
    }
    template <class T>
    void ins() {
        int d = step_size<T>();
        repeat<T>(
            [&] {
                // The destination is checked before the port is read.
                uint32_t to = at_w<T>(ES, str_index(EDI));
                rd<T>(to);
                uint32_t di = str_index(EDI);
                T v = T(port_in(s.r.w[EDX * 2], int(sizeof(T))));
                wr<T>(to, v);
                str_set_index(EDI, di + uint32_t(d));
            },
            false);
    }
    template <class T>
    void outs() {
        unsigned src_seg = data_seg();
        int d = step_size<T>();
        repeat<T>(
            [&] {
                T v = rd<T>(at<T>(src_seg, str_index(ESI)));
                uint32_t si = str_index(ESI);
                port_out(s.r.w[EDX * 2], int(sizeof(T)), v);
                str_set_index(ESI, si + uint32_t(d));
            },
            false);
    }

    // --- BCD
    void daa(bool subtract) {
        uint32_t f = mflags();
        uint8_t al = s.r.b[0], old_al = al;
        bool old_cf = f & F_CF, cf = false, af = false;
        if ((al & 0x0F) > 9 || (f & F_AF)) {
            al = subtract ? uint8_t(al - 6) : uint8_t(al + 6);
            // Covers a carry or borrow caused by the correction by 6 alone, for instance DAS with
            // AF set and AL below 6.
            cf = old_cf || (subtract ? old_al < 6 : old_al > 0xF9);
            af = true;
        }
        // Both tests look at AL from before the first correction. DAA with AL = 0x9A: the low
        // digit takes it to 0xA0, then 0x9A > 0x99 adds 0x60, so AL is 0x00 with CF set.
        if (old_al > 0x99 || old_cf) {
            al = subtract ? uint8_t(al - 0x60) : uint8_t(al + 0x60);
            cf = true;
        }
        s.r.b[0] = al;
        s.flags = (f & ~ARITH_FLAGS) | (cf ? F_CF : 0) | (af ? F_AF : 0) | szp_flags(al, 7);
    }
    void aaa(bool subtract) {
        uint32_t f = mflags();
        uint8_t al = s.r.b[0];
        bool adjust = (al & 0x0F) > 9 || (f & F_AF);
        if (adjust) {
            if (subtract) {
                s.r.w[0] = uint16_t(s.r.w[0] - 6);
                s.r.b[1] = uint8_t(s.r.b[1] - 1);
            } else {
                // Adds 6 to AL and 1 to AH in one sum. AX = 0x000B becomes 0x0111, and the mask
                // below makes it 0x0101, the digits 1 and 1.
                s.r.w[0] = uint16_t(s.r.w[0] + 0x106);
            }
        }
        s.r.b[0] &= 0x0F;
        s.flags = (f & ~ARITH_FLAGS) | (adjust ? (F_CF | F_AF) : 0) | szp_flags(s.r.b[0], 7);
    }

    template <class T>
    void bit_op(unsigned kind, uint32_t offset, bool immediate) {
        constexpr unsigned bits = sizeof(T) * 8;
        uint32_t bit;
        T v;
        uint32_t where = 0;
        if (ea_reg) {
            bit = offset & (bits - 1);
            v = R<T>(rm);
        } else {
            uint32_t off = ea_off;
            if (immediate) {
                bit = offset & (bits - 1);
            } else {
                // A register bit offset reaches beyond the operand; the address it moves to
                // wraps within the segment like any other.
                int32_t so = sizeof(T) == 2 ? int32_t(int16_t(offset)) : int32_t(offset);
                uint32_t moved = ea_off + uint32_t((so >> (sizeof(T) == 2 ? 4 : 5)) * int32_t(sizeof(T)));
                off = addr32 ? moved : (moved & 0xFFFF);
                bit = uint32_t(so) & (bits - 1);
            }
            where = kind != 0 ? at_w<T>(ea_seg, off) : at<T>(ea_seg, off);
            rmw = kind != 0;
            v = rd<T>(where);
            rmw = false;
        }
        uint32_t f = mflags();
        bool set = (uint32_t(v) >> bit) & 1;
        s.flags = (f & ~F_CF) | (set ? F_CF : 0);
        if (kind == 0) return;
        T m = T(T(1) << bit);
        T nv = kind == 1 ? T(v | m) : kind == 2 ? T(v & ~m) : T(v ^ m);
        if (ea_reg)
            R<T>(rm) = nv;
        else
            wr<T>(where, nv);
    }

    // Runs one instruction.
    [[gnu::always_inline]] inline void step();
    // The same, out of line, for the records that leave an instruction to it (one copy of
    // the opcode switch in the run loop, one here).
    [[gnu::noinline]] void step_alone();
    // After a load of SS the next instruction runs at once, with no interrupt or slice end
    // between them, so that the SP load that follows it completes the switch of stacks.
    bool shadow = false;
    void step_in_shadow() {
        s.eip = ip & ipmask;
        shadow = true;
        step();
        shadow = false;
    }
    void step_0f();
    template <class T>
    void step_0f_sized(uint8_t op);
    void enter();
    void cpuid();
    void escape(uint8_t op);
    template <class T>
    void xadd();
    template <class T>
    void cmpxchg();
};

// A handful of macros keep the opcode table readable: one line per group of opcodes.
#define SIZED(fn) (op32 ? fn<uint32_t>() : fn<uint16_t>())

inline void Interpreter::Exec::step() {
    start_ip = s.eip;
    start_esp = s.r.d[ESP];
    ip = start_ip;
    seg_ovr = -1;
    op32 = code32;
    addr32 = code32;
    rep = 0;
    unsigned prefixes = 0;
again:
    uint8_t op = f8();
    // The commonest instructions of loops come first, each behind a branch of its own: one
    // indirect jump for every opcode predicts poorly on short loops.
    if ((op & 0xF0) == 0x70) {
        int8_t d = int8_t(f8());
        bool taken;
        if ((op & 0x0E) == 0x04)
            taken = flag_zf(s) != ((op & 1) != 0);
        else
            taken = cond(op & 15);
        if (taken) jump_near(ip + uint32_t(int32_t(d)));
        s.eip = ip & ipmask;
        return;
    }
    if ((op & 0xF0) == 0x40 && !op32) {
        uint16_t& r = s.r.w[(op & 7) * 2];
        r = (op & 8) ? dec<uint16_t>(r) : inc<uint16_t>(r);
        s.eip = ip & ipmask;
        return;
    }
    switch (op) {
        // ALU operations 00-3F: r/m,r  r,r/m  acc,imm for ADD OR ADC SBB AND SUB XOR CMP.
#define ALU_GROUP(base)                                                                               \
    case base + 0: {                                                                                  \
        modrm();                                                                                      \
        uint8_t r8 = alu<uint8_t>(base >> 3, rm_get_rmw<uint8_t>((base >> 3) != 7), R<uint8_t>(reg)); \
        if ((base >> 3) != 7) rm_set<uint8_t>(r8);                                                    \
        break;                                                                                        \
    }                                                                                                 \
    case base + 1: {                                                                                  \
        modrm();                                                                                      \
        if (op32) {                                                                                   \
            uint32_t r32 =                                                                            \
                alu<uint32_t>(base >> 3, rm_get_rmw<uint32_t>((base >> 3) != 7), R<uint32_t>(reg));   \
            if ((base >> 3) != 7) rm_set<uint32_t>(r32);                                              \
        } else {                                                                                      \
            uint16_t r16 =                                                                            \
                alu<uint16_t>(base >> 3, rm_get_rmw<uint16_t>((base >> 3) != 7), R<uint16_t>(reg));   \
            if ((base >> 3) != 7) rm_set<uint16_t>(r16);                                              \
        }                                                                                             \
        break;                                                                                        \
    }                                                                                                 \
    case base + 2: {                                                                                  \
        modrm();                                                                                      \
        uint8_t r8 = alu<uint8_t>(base >> 3, R<uint8_t>(reg), rm_get<uint8_t>());                     \
        if ((base >> 3) != 7) R<uint8_t>(reg) = r8;                                                   \
        break;                                                                                        \
    }                                                                                                 \
    case base + 3: {                                                                                  \
        modrm();                                                                                      \
        if (op32) {                                                                                   \
            uint32_t r32 = alu<uint32_t>(base >> 3, R<uint32_t>(reg), rm_get<uint32_t>());            \
            if ((base >> 3) != 7) R<uint32_t>(reg) = r32;                                             \
        } else {                                                                                      \
            uint16_t r16 = alu<uint16_t>(base >> 3, R<uint16_t>(reg), rm_get<uint16_t>());            \
            if ((base >> 3) != 7) R<uint16_t>(reg) = r16;                                             \
        }                                                                                             \
        break;                                                                                        \
    }                                                                                                 \
    case base + 4: {                                                                                  \
        uint8_t r8 = alu<uint8_t>(base >> 3, s.r.b[0], f8());                                         \
        if ((base >> 3) != 7) s.r.b[0] = r8;                                                          \
        break;                                                                                        \
    }                                                                                                 \
    case base + 5: {                                                                                  \
        if (op32) {                                                                                   \
            uint32_t r32 = alu<uint32_t>(base >> 3, s.r.d[EAX], f32());                               \
            if ((base >> 3) != 7) s.r.d[EAX] = r32;                                                   \
        } else {                                                                                      \
            uint16_t r16 = alu<uint16_t>(base >> 3, s.r.w[0], f16());                                 \
            if ((base >> 3) != 7) s.r.w[0] = r16;                                                     \
        }                                                                                             \
        break;                                                                                        \
    }
        ALU_GROUP(0x00)
        ALU_GROUP(0x08)
        ALU_GROUP(0x10)
        ALU_GROUP(0x18)
        ALU_GROUP(0x20)
        ALU_GROUP(0x28)
        ALU_GROUP(0x30)
        ALU_GROUP(0x38)
#undef ALU_GROUP

        case 0x06: push_v(s.sreg[ES]); break;
        case 0x07: load_seg(ES, uint16_t(pop_v())); break;
        case 0x0E: push_v(s.sreg[CS]); break;
        case 0x16: push_v(s.sreg[SS]); break;
        case 0x17:
            load_seg(SS, uint16_t(pop_v()));
            if (!shadow) return step_in_shadow();
            break;
        case 0x1E: push_v(s.sreg[DS]); break;
        case 0x1F: load_seg(DS, uint16_t(pop_v())); break;
        case 0x0F: step_0f(); break;

        case 0x26: seg_ovr = ES; goto prefix;
        case 0x2E: seg_ovr = CS; goto prefix;
        case 0x36: seg_ovr = SS; goto prefix;
        case 0x3E: seg_ovr = DS; goto prefix;
        case 0x64: seg_ovr = FS; goto prefix;
        case 0x65: seg_ovr = GS; goto prefix;
        case 0x66: op32 = !code32; goto prefix;
        case 0x67: addr32 = !code32; goto prefix;
        case 0xF0: goto prefix;
        case 0xF2:
        case 0xF3: rep = op; goto prefix;

        case 0x27: daa(false); break;
        case 0x2F: daa(true); break;
        case 0x37: aaa(false); break;
        case 0x3F: aaa(true); break;

        // 16-bit INC and DEC are taken before the switch; here only those with a 32-bit
        // operand arrive.
        case 0x40:
        case 0x41:
        case 0x42:
        case 0x43:
        case 0x44:
        case 0x45:
        case 0x46:
        case 0x47: s.r.d[op & 7] = inc<uint32_t>(s.r.d[op & 7]); break;
        case 0x48:
        case 0x49:
        case 0x4A:
        case 0x4B:
        case 0x4C:
        case 0x4D:
        case 0x4E:
        case 0x4F: s.r.d[op & 7] = dec<uint32_t>(s.r.d[op & 7]); break;
        case 0x50:
        case 0x51:
        case 0x52:
        case 0x53:
        case 0x54:
        case 0x55:
        case 0x56:
        case 0x57:
            if (op32)
                push32(s.r.d[op & 7]);
            else
                push16(s.r.w[(op & 7) * 2]);
            break;
        case 0x58:
        case 0x59:
        case 0x5A:
        case 0x5B:
        case 0x5C:
        case 0x5D:
        case 0x5E:
        case 0x5F:
            if (op32) {
                uint32_t v = pop32();
                s.r.d[op & 7] = v;
            } else {
                uint16_t v = pop16();
                s.r.w[(op & 7) * 2] = v;
            }
            break;
        case 0x60: {  // PUSHA
            if (op32) {
                uint32_t sp = s.r.d[ESP];
                for (unsigned i = 0; i < 8; ++i) push32(i == ESP ? sp : s.r.d[i]);
            } else {
                uint16_t sp = SP();
                for (unsigned i = 0; i < 8; ++i) push16(i == ESP ? sp : s.r.w[i * 2]);
            }
            break;
        }
        case 0x61: {  // POPA: all eight are read before any register changes
            uint32_t v[8];
            for (int i = 7; i >= 0; --i) v[i] = pop_v();
            for (unsigned i = 0; i < 8; ++i) {
                if (i == ESP) continue;
                if (op32)
                    s.r.d[i] = v[i];
                else
                    s.r.w[i * 2] = uint16_t(v[i]);
            }
            break;
        }
        case 0x63: {  // ARPL: protected mode only
            if (!pm) invalid();
            modrm();
            uint16_t dst = rm_get<uint16_t>();
            uint16_t src = R<uint16_t>(reg);
            uint32_t f = mflags() & ~F_ZF;
            if ((dst & 3) < (src & 3)) {
                rm_set<uint16_t>(uint16_t((dst & ~3) | (src & 3)));
                f |= F_ZF;
            }
            s.flags = f;
            break;
        }
        case 0x62: {  // BOUND
            modrm_mem();
            bool out;
            if (op32) {
                int32_t v = int32_t(R<uint32_t>(reg));
                out = v < int32_t(mem_get<uint32_t>()) || v > int32_t(mem_get<uint32_t>(4));
            } else {
                int16_t v = int16_t(R<uint16_t>(reg));
                out = v < int16_t(mem_get<uint16_t>()) || v > int16_t(mem_get<uint16_t>(2));
            }
            if (out) raise_at_start(5);
            break;
        }
        case 0x68: push_v(op32 ? f32() : f16()); break;
        case 0x6A: push_v(uint32_t(int32_t(int8_t(f8())))); break;
        case 0x69:
        case 0x6B: {
            modrm();
            if (op32) {
                uint32_t a = rm_get<uint32_t>();
                uint32_t b = op == 0x69 ? f32() : uint32_t(int32_t(int8_t(f8())));
                R<uint32_t>(reg) = imul2<uint32_t>(a, b);
            } else {
                uint16_t a = rm_get<uint16_t>();
                uint16_t b = op == 0x69 ? f16() : uint16_t(int16_t(int8_t(f8())));
                R<uint16_t>(reg) = imul2<uint16_t>(a, b);
            }
            break;
        }
        case 0x6C: ins<uint8_t>(); break;
        case 0x6D: SIZED(ins); break;
        case 0x6E: outs<uint8_t>(); break;
        case 0x6F: SIZED(outs); break;

        case 0x80:
        case 0x82: {
            modrm();
            uint8_t a = rm_get_rmw<uint8_t>(reg != 7);
            uint8_t r8 = alu<uint8_t>(reg, a, f8());
            if (reg != 7) rm_set<uint8_t>(r8);
            break;
        }
        case 0x81:
        case 0x83: {
            modrm();
            if (op32) {
                uint32_t a = rm_get_rmw<uint32_t>(reg != 7);
                uint32_t b = op == 0x81 ? f32() : uint32_t(int32_t(int8_t(f8())));
                uint32_t r32 = alu<uint32_t>(reg, a, b);
                if (reg != 7) rm_set<uint32_t>(r32);
            } else {
                uint16_t a = rm_get_rmw<uint16_t>(reg != 7);
                uint16_t b = op == 0x81 ? f16() : uint16_t(int16_t(int8_t(f8())));
                uint16_t r16 = alu<uint16_t>(reg, a, b);
                if (reg != 7) rm_set<uint16_t>(r16);
            }
            break;
        }
        case 0x84:
            modrm();
            alu<uint8_t>(4, rm_get<uint8_t>(), R<uint8_t>(reg));
            break;
        case 0x85:
            modrm();
            if (op32)
                alu<uint32_t>(4, rm_get<uint32_t>(), R<uint32_t>(reg));
            else
                alu<uint16_t>(4, rm_get<uint16_t>(), R<uint16_t>(reg));
            break;
        case 0x86: {
            modrm();
            uint8_t a = rm_get_rmw<uint8_t>();
            rm_set<uint8_t>(R<uint8_t>(reg));
            R<uint8_t>(reg) = a;
            break;
        }
        case 0x87:
            modrm();
            if (op32) {
                uint32_t a = rm_get_rmw<uint32_t>();
                rm_set<uint32_t>(R<uint32_t>(reg));
                R<uint32_t>(reg) = a;
            } else {
                uint16_t a = rm_get_rmw<uint16_t>();
                rm_set<uint16_t>(R<uint16_t>(reg));
                R<uint16_t>(reg) = a;
            }
            break;
        case 0x88:
            modrm();
            rm_set<uint8_t>(R<uint8_t>(reg));
            break;
        case 0x89:
            modrm();
            if (op32)
                rm_set<uint32_t>(R<uint32_t>(reg));
            else
                rm_set<uint16_t>(R<uint16_t>(reg));
            break;
        case 0x8A:
            modrm();
            R<uint8_t>(reg) = rm_get<uint8_t>();
            break;
        case 0x8B:
            modrm();
            if (op32)
                R<uint32_t>(reg) = rm_get<uint32_t>();
            else
                R<uint16_t>(reg) = rm_get<uint16_t>();
            break;
        case 0x8C:
            modrm();
            if (reg > GS) invalid();
            if (ea_reg && op32)
                R<uint32_t>(rm) = s.sreg[reg];
            else
                rm_set<uint16_t>(s.sreg[reg]);
            break;
        case 0x8D:
            modrm_mem();
            if (op32)
                R<uint32_t>(reg) = ea_off;
            else
                R<uint16_t>(reg) = uint16_t(ea_off);
            break;
        case 0x8E: {
            modrm();
            if (reg == CS || reg > GS) invalid();
            load_seg(reg, rm_get<uint16_t>());
            if (reg == SS && !shadow) return step_in_shadow();
            break;
        }
        case 0x8F: {
            // Only /0 is POP; the others raise exception 6 before anything moves.
            if ((peek8() & 0x38) != 0) invalid();
            // The operand's address is taken after SP has moved past the popped value.
            uint32_t v = pop_v();
            modrm();
            if (op32)
                rm_set<uint32_t>(v);
            else
                rm_set<uint16_t>(uint16_t(v));
            break;
        }
        case 0x90: break;
        case 0x91:
        case 0x92:
        case 0x93:
        case 0x94:
        case 0x95:
        case 0x96:
        case 0x97:
            if (op32)
                std::swap(s.r.d[EAX], s.r.d[op & 7]);
            else
                std::swap(s.r.w[0], s.r.w[(op & 7) * 2]);
            break;
        case 0x98:
            if (op32)
                s.r.d[EAX] = uint32_t(int32_t(int16_t(s.r.w[0])));
            else
                s.r.w[0] = uint16_t(int16_t(int8_t(s.r.b[0])));
            break;
        case 0x99:
            if (op32)
                s.r.d[EDX] = (s.r.d[EAX] & 0x80000000u) ? 0xFFFFFFFFu : 0;
            else
                s.r.w[EDX * 2] = (s.r.w[0] & 0x8000) ? 0xFFFF : 0;
            break;
        case 0x9A: {
            uint32_t off = op32 ? f32() : f16();
            uint16_t cs = f16();
            jump_far(cs, off, true);
            break;
        }
        case 0x9B: break;  // WAIT: there is no coprocessor to wait for
        case 0x9C: {
            uint32_t f = mflags() | F_RESERVED_ONE;
            if (op32)
                push32(f & PUSHFD_MASK);
            else
                push16(uint16_t(f));
            break;
        }
        case 0x9D: {
            // The bits POPF may change at this privilege level take the popped value; all
            // six arithmetic flags are among them.
            uint32_t mask = pop_mask(op32);
            uint32_t f = op32 ? pop32() : pop16();
            s.lazy = LZ_NONE;
            s.flags = (s.flags & ~mask) | (f & mask) | F_RESERVED_ONE;
            break;
        }
        case 0x9E: {
            uint32_t f = mflags();
            s.flags = (f & ~SAHF_MASK) | (s.r.b[1] & SAHF_MASK) | F_RESERVED_ONE;
            break;
        }
        case 0x9F: s.r.b[1] = uint8_t(mflags() | F_RESERVED_ONE); break;
        case 0xA0: {
            uint32_t off = addr32 ? f32() : f16();
            s.r.b[0] = rd<uint8_t>(at<uint8_t>(data_seg(), off));
            break;
        }
        case 0xA1: {
            uint32_t off = addr32 ? f32() : f16();
            if (op32)
                s.r.d[EAX] = rd<uint32_t>(at<uint32_t>(data_seg(), off));
            else
                s.r.w[0] = rd<uint16_t>(at<uint16_t>(data_seg(), off));
            break;
        }
        case 0xA2: {
            uint32_t off = addr32 ? f32() : f16();
            wr<uint8_t>(at_w<uint8_t>(data_seg(), off), s.r.b[0]);
            break;
        }
        case 0xA3: {
            uint32_t off = addr32 ? f32() : f16();
            if (op32)
                wr<uint32_t>(at_w<uint32_t>(data_seg(), off), s.r.d[EAX]);
            else
                wr<uint16_t>(at_w<uint16_t>(data_seg(), off), s.r.w[0]);
            break;
        }
        case 0xA4: movs<uint8_t>(); break;
        case 0xA5: SIZED(movs); break;
        case 0xA6: cmps<uint8_t>(); break;
        case 0xA7: SIZED(cmps); break;
        case 0xA8: alu<uint8_t>(4, s.r.b[0], f8()); break;
        case 0xA9:
            if (op32)
                alu<uint32_t>(4, s.r.d[EAX], f32());
            else
                alu<uint16_t>(4, s.r.w[0], f16());
            break;
        case 0xAA: stos<uint8_t>(); break;
        case 0xAB: SIZED(stos); break;
        case 0xAC: lods<uint8_t>(); break;
        case 0xAD: SIZED(lods); break;
        case 0xAE: scas<uint8_t>(); break;
        case 0xAF: SIZED(scas); break;
        case 0xB0:
        case 0xB1:
        case 0xB2:
        case 0xB3:
        case 0xB4:
        case 0xB5:
        case 0xB6:
        case 0xB7: R<uint8_t>(op & 7) = f8(); break;
        case 0xB8:
        case 0xB9:
        case 0xBA:
        case 0xBB:
        case 0xBC:
        case 0xBD:
        case 0xBE:
        case 0xBF:
            if (op32)
                s.r.d[op & 7] = f32();
            else
                s.r.w[(op & 7) * 2] = f16();
            break;
        case 0xC0:
        case 0xD0:
        case 0xD2: {
            modrm();
            uint8_t a = rm_get_rmw<uint8_t>();
            unsigned n = op == 0xC0 ? f8() : op == 0xD0 ? 1u : s.r.b[4];
            rm_set<uint8_t>(shift<uint8_t>(reg, a, n));
            break;
        }
        case 0xC1:
        case 0xD1:
        case 0xD3: {
            modrm();
            if (op32) {
                uint32_t a = rm_get_rmw<uint32_t>();
                unsigned n = op == 0xC1 ? f8() : op == 0xD1 ? 1u : s.r.b[4];
                rm_set<uint32_t>(shift<uint32_t>(reg, a, n));
            } else {
                uint16_t a = rm_get_rmw<uint16_t>();
                unsigned n = op == 0xC1 ? f8() : op == 0xD1 ? 1u : s.r.b[4];
                rm_set<uint16_t>(shift<uint16_t>(reg, a, n));
            }
            break;
        }
        case 0xC2: {
            uint16_t n = f16();
            uint32_t target = pop_v();
            sp_set(sp_get() + n);
            jump_near(target);
            break;
        }
        case 0xC3: jump_near(pop_v()); break;
        case 0xC4:
        case 0xC5: {
            modrm_mem();
            uint32_t off = op32 ? mem_get<uint32_t>() : mem_get<uint16_t>();
            uint16_t seg = mem_get<uint16_t>(op32 ? 4 : 2);
            load_seg(op == 0xC4 ? ES : DS, seg);
            if (op32)
                R<uint32_t>(reg) = off;
            else
                R<uint16_t>(reg) = uint16_t(off);
            break;
        }
        case 0xC6:
            modrm();
            if (reg != 0) invalid();
            rm_set<uint8_t>(f8());
            break;
        case 0xC7:
            modrm();
            if (reg != 0) invalid();
            if (op32)
                rm_set<uint32_t>(f32());
            else
                rm_set<uint16_t>(f16());
            break;
        case 0xC8: enter(); break;
        case 0xC9:  // LEAVE
            sp_set(s.r.d[EBP]);
            if (op32)
                s.r.d[EBP] = pop32();
            else
                s.r.w[EBP * 2] = pop16();
            break;
        case 0xCA:
        case 0xCB: {
            uint16_t n = op == 0xCA ? f16() : 0;
            if (pm) {
                far_return(n);
                break;
            }
            uint32_t off = pop_v();
            uint16_t cs = uint16_t(pop_v());
            SP() = uint16_t(SP() + n);
            jump_far(cs, off);
            break;
        }
        case 0xCC: software_interrupt(3); break;
        case 0xCD: {
            uint8_t v = f8();
            software_interrupt(v);
            break;
        }
        case 0xCE:
            if (flag_of(s)) software_interrupt(4);
            break;
        case 0xCF: {  // IRET
            if (pm) {
                iret_protected();
                break;
            }
            uint32_t off = pop_v();
            uint16_t cs = uint16_t(pop_v());
            uint32_t f = pop_v();
            jump_far(cs, off);
            s.lazy = LZ_NONE;
            if (op32)
                s.flags = (f & popfd_mask) | F_RESERVED_ONE;
            else
                s.flags = (s.flags & 0xFFFF0000u) | (f & POPF_MASK) | F_RESERVED_ONE;
            break;
        }
        case 0xD4: {  // AAM
            uint8_t base = f8();
            if (base == 0) {
                divide_error();
                break;
            }
            uint8_t al = s.r.b[0];
            s.r.b[1] = uint8_t(al / base);
            s.r.b[0] = uint8_t(al % base);
            set_arith(szp_flags(s.r.b[0], 7));
            break;
        }
        case 0xD5: {  // AAD
            uint8_t base = f8();
            s.r.w[0] = uint16_t((s.r.b[0] + s.r.b[1] * base) & 0xFF);
            set_arith(szp_flags(s.r.b[0], 7));
            break;
        }
        case 0xD6: s.r.b[0] = flag_cf(s) ? 0xFF : 0x00; break;  // SALC
        case 0xD7: {
            uint32_t off = addr32 ? s.r.d[EBX] + s.r.b[0] : uint16_t(s.r.w[EBX * 2] + s.r.b[0]);
            s.r.b[0] = rd<uint8_t>(at<uint8_t>(data_seg(), off));
            break;
        }
        case 0xD8:
        case 0xD9:
        case 0xDA:
        case 0xDB:
        case 0xDC:
        case 0xDD:
        case 0xDE:
        case 0xDF:
            // Without a coprocessor (a 386) nothing answers, so they only take their operand.
            if (!i486) {
                modrm();
                break;
            }
            escape(op);
            break;
        case 0xE0:
        case 0xE1:
        case 0xE2: {
            int8_t d = int8_t(f8());
            uint32_t n = count_reg() - 1;
            set_count(n);
            bool go = n != 0;
            if (op == 0xE0)
                go = go && !flag_zf(s);
            else if (op == 0xE1)
                go = go && flag_zf(s);
            if (go) jump_near(ip + uint32_t(int32_t(d)));
            break;
        }
        case 0xE3: {
            int8_t d = int8_t(f8());
            if (count_reg() == 0) jump_near(ip + uint32_t(int32_t(d)));
            break;
        }
        case 0xE4: {
            uint8_t port = f8();
            s.r.b[0] = uint8_t(port_in(port, 1));
            break;
        }
        case 0xE5: {
            uint8_t port = f8();
            uint32_t v = port_in(port, op32 ? 4 : 2);
            if (op32)
                s.r.d[EAX] = v;
            else
                s.r.w[0] = uint16_t(v);
            break;
        }
        case 0xE6: {
            uint8_t port = f8();
            port_out(port, 1, s.r.b[0]);
            break;
        }
        case 0xE7: {
            uint8_t port = f8();
            port_out(port, op32 ? 4 : 2, op32 ? s.r.d[EAX] : s.r.w[0]);
            break;
        }
        case 0xE8: {
            uint32_t d = op32 ? f32() : f16();
            push_v(ip & ipmask);
            jump_near(ip + d);
            break;
        }
        case 0xE9: {
            uint32_t d = op32 ? f32() : f16();
            jump_near(ip + d);
            break;
        }
        case 0xEA: {
            uint32_t off = op32 ? f32() : f16();
            uint16_t cs = f16();
            jump_far(cs, off);
            break;
        }
        case 0xEB: {
            int8_t d = int8_t(f8());
            jump_near(ip + uint32_t(int32_t(d)));
            break;
        }
        case 0xEC: s.r.b[0] = uint8_t(port_in(s.r.w[EDX * 2], 1)); break;
        case 0xED: {
            uint32_t v = port_in(s.r.w[EDX * 2], op32 ? 4 : 2);
            if (op32)
                s.r.d[EAX] = v;
            else
                s.r.w[0] = uint16_t(v);
            break;
        }
        case 0xEE: port_out(s.r.w[EDX * 2], 1, s.r.b[0]); break;
        case 0xEF: port_out(s.r.w[EDX * 2], op32 ? 4 : 2, op32 ? s.r.d[EAX] : s.r.w[0]); break;
        case 0xF4:
            check_cpl0();
            halted = true;
            c.remaining_ = 0;
            break;
        case 0xF5: {
            uint32_t f = mflags();
            s.flags = f ^ F_CF;
            break;
        }
        case 0xF6: group3<uint8_t>(); break;
        case 0xF7: SIZED(group3); break;
        case 0xF8: s.flags = (mflags() & ~F_CF); break;
        case 0xF9: s.flags = (mflags() | F_CF); break;
        case 0xFA:
            check_io();
            s.flags &= ~F_IF;
            break;
        case 0xFB:
            check_io();
            s.flags |= F_IF;
            break;
        case 0xFC: s.flags &= ~F_DF; break;
        case 0xFD: s.flags |= F_DF; break;
        case 0xFE: {
            modrm();
            uint8_t a = rm_get_rmw<uint8_t>(reg < 2);
            if (reg == 0)
                rm_set<uint8_t>(inc<uint8_t>(a));
            else if (reg == 1)
                rm_set<uint8_t>(dec<uint8_t>(a));
            else
                invalid();
            break;
        }
        case 0xFF: {
            modrm();
            switch (reg) {
                case 0:
                    if (op32)
                        rm_set<uint32_t>(inc<uint32_t>(rm_get_rmw<uint32_t>()));
                    else
                        rm_set<uint16_t>(inc<uint16_t>(rm_get_rmw<uint16_t>()));
                    break;
                case 1:
                    if (op32)
                        rm_set<uint32_t>(dec<uint32_t>(rm_get_rmw<uint32_t>()));
                    else
                        rm_set<uint16_t>(dec<uint16_t>(rm_get_rmw<uint16_t>()));
                    break;
                case 2: {
                    uint32_t target = op32 ? rm_get<uint32_t>() : rm_get<uint16_t>();
                    push_v(ip & ipmask);
                    jump_near(target);
                    break;
                }
                case 3:
                case 5: {
                    if (ea_reg) invalid();
                    uint32_t off = op32 ? mem_get<uint32_t>() : mem_get<uint16_t>();
                    uint16_t cs = mem_get<uint16_t>(op32 ? 4 : 2);
                    jump_far(cs, off, reg == 3);
                    break;
                }
                case 4: jump_near(op32 ? rm_get<uint32_t>() : rm_get<uint16_t>()); break;
                case 6: push_v(op32 ? rm_get<uint32_t>() : rm_get<uint16_t>()); break;
                default: invalid();
            }
            break;
        }
        default: invalid();
    }
    s.eip = ip & ipmask;
    return;
prefix:
    if (++prefixes >= MAX_INSTRUCTION_BYTES) raise(cpu_exception::GENERAL_PROTECTION);
    goto again;
}

void Interpreter::Exec::step_alone() { step(); }

template <class T>
void Interpreter::Exec::step_0f_sized(uint8_t op) {
    constexpr unsigned bits = sizeof(T) * 8;
    switch (op) {
        case 0xA3:
            modrm();
            bit_op<T>(0, R<T>(reg), false);
            return;
        case 0xAB:
            modrm();
            bit_op<T>(1, R<T>(reg), false);
            return;
        case 0xB3:
            modrm();
            bit_op<T>(2, R<T>(reg), false);
            return;
        case 0xBB:
            modrm();
            bit_op<T>(3, R<T>(reg), false);
            return;
        case 0xBA: {
            modrm();
            if (reg < 4) invalid();
            uint8_t n = f8();
            bit_op<T>(reg - 4u, n, true);
            return;
        }
        case 0xA4:
        case 0xA5:
        case 0xAC:
        case 0xAD: {
            modrm();
            T dst = rm_get_rmw<T>();
            unsigned n = (op & 1) ? s.r.b[4] : f8();
            T r = op < 0xAC ? shld<T>(dst, R<T>(reg), n) : shrd<T>(dst, R<T>(reg), n);
            rm_set<T>(r);
            return;
        }
        case 0xAF: {
            modrm();
            R<T>(reg) = imul2<T>(R<T>(reg), rm_get<T>());
            return;
        }
        case 0xB1:
            if (!i486) invalid();
            return cmpxchg<T>();
        case 0xC1:
            if (!i486) invalid();
            return xadd<T>();
        case 0xB2:
        case 0xB4:
        case 0xB5: {  // LSS, LFS, LGS
            modrm_mem();
            T off = mem_get<T>();
            uint16_t seg = mem_get<uint16_t>(sizeof(T));
            load_seg(op == 0xB2 ? SS : op == 0xB4 ? FS : GS, seg);
            R<T>(reg) = off;
            return;
        }
        case 0xB6:
            modrm();
            R<T>(reg) = rm_get<uint8_t>();
            return;
        case 0xB7:
            modrm();
            R<T>(reg) = T(rm_get<uint16_t>());
            return;
        case 0xBE:
            modrm();
            R<T>(reg) = T(std::make_signed_t<T>(int8_t(rm_get<uint8_t>())));
            return;
        case 0xBF:
            modrm();
            R<T>(reg) = T(std::make_signed_t<T>(int16_t(rm_get<uint16_t>())));
            return;
        case 0xBC:
        case 0xBD: {  // BSF, BSR: a zero source sets ZF and leaves the destination
            modrm();
            T v = rm_get<T>();
            uint32_t f = mflags() & ~F_ZF;
            if (v == 0) {
                s.flags = f | F_ZF;
                return;
            }
            s.flags = f;
            unsigned i =
                op == 0xBC ? unsigned(__builtin_ctz(uint32_t(v))) : unsigned(31 - __builtin_clz(uint32_t(v)));
            R<T>(reg) = T(i);
            (void)bits;
            return;
        }
        default: invalid();
    }
}

// ENTER: rare, and kept out of the opcode switch so that it does not weigh on the code
// generated for the common instructions.
[[gnu::noinline]] void Interpreter::Exec::enter() {
    uint16_t size = f16();
    unsigned level = f8() & 31;
    if (stack32) {
        push_v(op32 ? s.r.d[EBP] : s.r.w[EBP * 2]);
        uint32_t frame = s.r.d[ESP];
        if (level > 0) {
            // The saved frame pointers are read at SS:EBP, as the stack's size says.
            uint32_t bp = s.r.d[EBP];
            for (unsigned i = 1; i < level; ++i) {
                bp -= op32 ? 4 : 2;
                push_v(op32 ? rd<uint32_t>(at<uint32_t>(SS, bp)) : rd<uint16_t>(at<uint16_t>(SS, bp)));
            }
            push_v(frame);
        }
        if (op32)
            s.r.d[EBP] = frame;
        else
            s.r.w[EBP * 2] = uint16_t(frame);
        s.r.d[ESP] -= size;
        return;
    }
    // With a 32-bit operand the frame pointer pushed last is ESP less the first push, worked
    // out in 32 bits: a 16-bit SP that wraps borrows from the upper half, as on the reference
    // engine. A 16-bit operand pushes the 16-bit frame alone.
    uint32_t frame_temp = s.r.d[ESP] - 4;
    push_v(op32 ? s.r.d[EBP] : s.r.w[EBP * 2]);
    uint16_t frame = SP();
    if (level > 0) {
        uint16_t bp = s.r.w[EBP * 2];
        for (unsigned i = 1; i < level; ++i) {
            bp = uint16_t(bp - (op32 ? 4 : 2));
            push_v(op32 ? rd<uint32_t>(at<uint32_t>(SS, bp)) : rd<uint16_t>(at<uint16_t>(SS, bp)));
        }
        push_v(op32 ? frame_temp : frame);
    }
    if (op32)
        s.r.d[EBP] = frame | (s.r.d[EBP] & 0xFFFF0000u);
    else
        s.r.w[EBP * 2] = frame;
    SP() = uint16_t(SP() - size);
}

// CPUID as a 486DX4 answers it: the highest leaf 1, the vendor, and family 4 model 8 with
// the FPU feature bit. A leaf beyond the highest answers as the highest does.
void Interpreter::Exec::cpuid() {
    if (s.r.d[EAX] == 0) {
        s.r.d[EAX] = 1;
        s.r.d[EBX] = 0x756E6547;  // "GenuineIntel" in EBX, EDX, ECX
        s.r.d[EDX] = 0x49656E69;
        s.r.d[ECX] = 0x6C65746E;
        return;
    }
    s.r.d[EAX] = 0x0480;
    s.r.d[EBX] = 0;
    s.r.d[ECX] = 0;
    s.r.d[EDX] = 0x0001;
}

// XADD r/m, r: the sum goes to r/m and the old r/m value to r (with both the same
// register, the sum stays).
template <class T>
void Interpreter::Exec::xadd() {
    modrm();
    T a = rm_get_rmw<T>();
    T b = R<T>(reg);
    T sum = alu<T>(0, a, b);
    R<T>(reg) = a;
    rm_set<T>(sum);
}

// CMPXCHG r/m, r: compares the accumulator with r/m; equal, r goes to r/m, else r/m to the
// accumulator. A memory operand is written either way, as the 486 does.
template <class T>
void Interpreter::Exec::cmpxchg() {
    modrm();
    T dest = rm_get_rmw<T>();
    alu<T>(7, R<T>(EAX), dest);
    if (R<T>(EAX) == dest) {
        rm_set<T>(R<T>(reg));
    } else {
        if (!ea_reg) rm_set<T>(dest);
        R<T>(EAX) = dest;
    }
}

// An x87 instruction on the 486's FPU; its memory operand must lie within its segment.
[[gnu::noinline]] void Interpreter::Exec::escape(uint8_t op) {
    modrm();
    struct Operand final : FpuMemory {
        Exec& e;
        explicit Operand(Exec& exec) : e(exec) {}
        uint32_t place(uint32_t offset, unsigned bytes, bool write) {
            uint32_t off = e.ea_off + offset;
            const uint64_t end = write ? e.s.write_end[e.ea_seg] : e.s.seg_end[e.ea_seg];
            if (uint64_t(off) + bytes > end) [[unlikely]]
                return write ? e.at_checked_w(e.ea_seg, off, bytes) : e.at_checked(e.ea_seg, off, bytes);
            return e.s.base[e.ea_seg] + off;
        }
        void read(uint32_t offset, void* to, unsigned bytes) override {
            e.copy_in(place(offset, bytes, false), to, bytes, Access::Read);
        }
        void write(uint32_t offset, const void* from, unsigned bytes) override {
            e.copy_out(place(offset, bytes, true), from, bytes);
        }
    } operand(*this);
    uint8_t modrm_byte = uint8_t((mod << 6) | (reg << 3) | rm);
    uint32_t operand_linear = ea_reg ? 0 : s.base[ea_seg] + ea_off;
    if (!c.fpu.execute(op, modrm_byte, ea_reg ? nullptr : &operand, op32, s.r.w[EAX * 2],
                       s.base[CS] + (start_ip & ipmask), operand_linear))
        invalid();
}

void Interpreter::Exec::step_0f() {
    uint8_t op = f8();
    if (op >= 0x80 && op <= 0x8F) {
        uint32_t d = op32 ? f32() : uint32_t(int32_t(int16_t(f16())));
        if (cond(op & 15)) jump_near(ip + d);
        return;
    }
    if (op >= 0x90 && op <= 0x9F) {
        modrm();
        rm_set<uint8_t>(cond(op & 15) ? 1 : 0);
        return;
    }
    if (op >= 0xC8 && op <= 0xCF) {  // BSWAP
        if (!i486) invalid();
        uint32_t& r = s.r.d[op & 7];
        if (op32)
            r = __builtin_bswap32(r);
        else
            r &= 0xFFFF0000u;  // with a 16-bit operand a 486 clears the register
        return;
    }
    switch (op) {
        case 0x00: return group_0f00();
        case 0x01: return group_0f01();
        case 0x02: return lar_lsl(false);
        case 0x03: return lar_lsl(true);
        case 0x06:  // CLTS
            check_cpl0();
            s.cr0 &= ~cr0::TS;
            return;
        case 0x20:
        case 0x21:
        case 0x22:
        case 0x23: {
            // MOV to and from the control and debug registers: always register operands.
            modrm();
            check_cpl0();
            if (op == 0x20) {
                s.r.d[rm] = read_cr(reg);
            } else if (op == 0x22) {
                write_cr(reg, s.r.d[rm]);
            } else if (op == 0x21) {
                s.r.d[rm] = s.dr[reg];
            } else {
                s.dr[reg] = s.r.d[rm];
            }
            return;
        }
        case 0x08:  // INVD and WBINVD: there is no cache to write back or forget
        case 0x09:
            if (!i486) invalid();
            return;
        case 0xA2:
            if (!i486) invalid();
            return cpuid();
        case 0xB0:
            if (!i486) invalid();
            return cmpxchg<uint8_t>();
        case 0xC0:
            if (!i486) invalid();
            return xadd<uint8_t>();
        case 0xA0: push_v(s.sreg[FS]); return;
        case 0xA1: load_seg(FS, uint16_t(pop_v())); return;
        case 0xA8: push_v(s.sreg[GS]); return;
        case 0xA9: load_seg(GS, uint16_t(pop_v())); return;
        default:
            if (op32)
                step_0f_sized<uint32_t>(op);
            else
                step_0f_sized<uint16_t>(op);
    }
}

// --- Protected mode
//
// Segment loads, far transfers, interrupts and the system instructions of the 386's
// protected mode. They run through step() only: decoded blocks are made for plain real
// mode, so none of this is on the path of real-mode code.

namespace {

// Descriptor tables and the TSS, read and written at linear addresses as the supervisor.
struct LinearTables final : SystemBus {
    Interpreter::Exec& e;
    explicit LinearTables(Interpreter::Exec& exec) : e(exec) {}
    uint32_t read32(uint32_t linear) override { return e.sys_read32(linear); }
    void write32(uint32_t linear, uint32_t value) override { e.sys_write32(linear, value); }
};

}  // namespace

// Page directories and tables: physical memory (an entry outside it reads as not present).
struct Interpreter::PageTables final : PhysicalBus {
    Interpreter& c;
    explicit PageTables(Interpreter& cpu) : c(cpu) {}
    uint32_t read32(uint32_t physical) override {
        uint32_t v = 0;
        if (uint64_t(physical) + 4 <= c.mem_size_) std::memcpy(&v, c.mem_ + physical, 4);
        return v;
    }
    void write32(uint32_t physical, uint32_t value) override {
        if (uint64_t(physical) + 4 > c.mem_size_) return;
        std::memcpy(c.mem_ + physical, &value, 4);
        c.guest_wrote(physical, 4);
    }
};

uint32_t Interpreter::Exec::translate(uint32_t lin, Access access, bool system) {
    const bool user = !system && s.cpl == 3;
    const bool write = access == Access::Write;
    const uint8_t need = uint8_t(1u << ((write ? 2 : 0) + (user ? 1 : 0)));
    const uint32_t paging_bits = s.cr0 & (cr0::PG | cr0::WP);
    if (c.tlb_cr3_ != s.cr3 || c.tlb_cr0_ != paging_bits) {
        c.flush_tlb();
        c.tlb_cr3_ = s.cr3;
        c.tlb_cr0_ = paging_bits;
    }
    const uint32_t page = lin >> 12;
    TlbEntry& t = c.tlb_[page % TLB_ENTRIES];
    if (t.page == page && (t.allowed & need) != 0) [[likely]]
        return t.frame | (lin & 0xFFF);
    WriteProtect wp = (i486 && (s.cr0 & cr0::WP) != 0) ? WriteProtect::On : WriteProtect::Off;
    PageTables tables(c);
    auto result =
        x86::translate(tables, s.cr3, lin, access, user ? Privilege::User : Privilege::Supervisor, wp);
    if (const PageFault* f = std::get_if<PageFault>(&result)) {
        s.cr2 = f->cr2;
        raise(f->fault.vector, f->fault.error_code);
    }
    const uint32_t physical = std::get<uint32_t>(result);
    if (t.page != page) t = TlbEntry{page, 0, 0};
    t.frame = physical & page_entry::FRAME;
    // What a write may do, a read at the same level may too.
    t.allowed |= uint8_t(need | (write ? need >> 2 : 0));
    return physical;
}

void Interpreter::Exec::copy_in(uint32_t lin, void* to, unsigned n, Access access, bool system) {
    auto* out = static_cast<uint8_t*>(to);
    while (n > 0) {
        unsigned part = s.paging() ? std::min<unsigned>(n, 0x1000 - (lin & 0xFFF)) : n;
        uint32_t physical = s.paging() ? translate(lin, access, system) : lin;
        if (uint64_t(physical) + part > mem_size) fault(Fault::OutsideMemory);
        std::memcpy(out, mem + physical, part);
        out += part;
        lin += part;
        n -= part;
    }
}

void Interpreter::Exec::copy_out(uint32_t lin, const void* from, unsigned n, bool system) {
    // Every page is checked before a byte is written, so that a fault leaves memory as it was.
    constexpr unsigned MAX_PARTS = 4;
    uint32_t physical[MAX_PARTS];
    unsigned length[MAX_PARTS];
    unsigned parts = 0;
    for (uint32_t at = lin, left = n; left > 0; ++parts) {
        if (parts == MAX_PARTS) fault(Fault::OutsideMemory);
        unsigned part = s.paging() ? std::min<unsigned>(left, 0x1000 - (at & 0xFFF)) : left;
        physical[parts] = s.paging() ? translate(at, Access::Write, system) : at;
        length[parts] = part;
        if (uint64_t(physical[parts]) + part > mem_size) fault(Fault::OutsideMemory);
        at += part;
        left -= part;
    }
    auto* in = static_cast<const uint8_t*>(from);
    for (unsigned i = 0; i < parts; ++i) {
        std::memcpy(mem + physical[i], in, length[i]);
        c.guest_wrote(physical[i], length[i]);
        in += length[i];
    }
}

uint64_t Interpreter::Exec::entry(Selector sel) {
    LinearTables bus_tables(*this);
    auto result = read_entry(bus_tables, tables(), sel);
    if (const Exception* x = std::get_if<Exception>(&result)) raise(x->vector, x->error_code);
    return std::get<uint64_t>(result);
}

DescriptorCache Interpreter::Exec::checked_load(SegmentRegister which, Selector sel, uint8_t cpl) {
    LinearTables bus_tables(*this);
    auto result = x86::load_segment(bus_tables, tables(), which, sel, cpl);
    if (const Exception* x = std::get_if<Exception>(&result)) raise(x->vector, x->error_code);
    return std::get<DescriptorCache>(result);
}

// Sets the accessed bit of the descriptor a selector names, as a load of it does.
void Interpreter::Exec::mark_accessed(Selector sel, SegmentDescriptor& d) {
    if ((d.type & descriptor_type::ACCESSED) != 0) return;
    d.type |= descriptor_type::ACCESSED;
    uint32_t base = sel.local() ? s.ldtr.descriptor.base : s.gdtr.base;
    uint32_t high = base + uint32_t(sel.index()) * 8 + 4;
    sys_write32(high, sys_read32(high) | 0x100);
}

void Interpreter::Exec::load_seg_protected(unsigned i, uint16_t v) {
    set_segment(i, checked_load(SegmentRegister(i), Selector{v}, s.cpl));
}

void Interpreter::Exec::push_sized(bool wide, uint32_t v) {
    if (wide)
        push32(v);
    else
        push16(uint16_t(v));
}

uint32_t Interpreter::Exec::pop_mask(bool wide) const {
    uint32_t m = wide ? popfd_mask : POPF_MASK;
    if (pm) {
        if (s.cpl > 0) m &= ~F_IOPL;
        if (s.cpl > iopl()) m &= ~F_IF;
    }
    return m;
}

std::pair<uint16_t, uint32_t> Interpreter::Exec::tss_stack(uint8_t level) {
    const SegmentDescriptor& t = s.tr.descriptor;
    const uint32_t code = s.tr.selector.error_code();
    if (s.tr.selector.null() || !t.present) raise(INVALID_TSS, code);
    const bool wide = (t.type & ~0x2) == descriptor_type::TSS_386_AVAILABLE;
    uint32_t at = wide ? 4 + 8u * level : 2 + 4u * level;
    uint32_t size = wide ? 8 : 4;
    if (uint64_t(at) + size - 1 > t.limit) raise(INVALID_TSS, code);
    uint8_t raw[8];
    copy_in(t.base + at, raw, size, Access::Read, true);
    if (wide) {
        uint32_t esp;
        uint16_t ss;
        std::memcpy(&esp, raw, 4);
        std::memcpy(&ss, raw + 4, 2);
        return {ss, esp};
    }
    uint16_t sp, ss;
    std::memcpy(&sp, raw, 2);
    std::memcpy(&ss, raw + 2, 2);
    return {ss, sp};
}

// The stack of an inner level, as a call gate or an interrupt switches to it: its faults
// are #TS (but for a stack segment not present).
DescriptorCache Interpreter::Exec::inner_stack(uint16_t selector, uint8_t level) {
    Selector sel{selector};
    if (sel.null()) raise(INVALID_TSS, 0);
    LinearTables bus_tables(*this);
    auto result = x86::load_segment(bus_tables, tables(), SegmentRegister::SS, sel, level);
    if (const Exception* x = std::get_if<Exception>(&result))
        raise(x->vector == GENERAL_PROTECTION_FAULT ? INVALID_TSS : x->vector, x->error_code);
    return std::get<DescriptorCache>(result);
}

void Interpreter::Exec::drop_inner_segments() {
    for (unsigned i : {unsigned(ES), unsigned(DS), unsigned(FS), unsigned(GS)}) {
        const SegmentDescriptor& d = s.desc[i];
        if (!d.present) continue;
        if ((d.data() || !d.conforming()) && d.dpl < s.cpl) {
            s.sreg[i] = 0;
            s.base[i] = 0;
            s.desc[i] = SegmentDescriptor{};
            s.seg_end[i] = 0;
            s.write_end[i] = 0;
        }
    }
}

void Interpreter::Exec::far_transfer(uint16_t selector, uint32_t offset, bool call) {
    Selector sel{selector};
    if (sel.null()) gp();
    uint64_t raw = entry(sel);
    SegmentDescriptor d = SegmentDescriptor::decode(raw);
    if (d.segment()) {
        DescriptorCache cs = checked_load(SegmentRegister::CS, sel, s.cpl);
        uint32_t target = op32 ? offset : (offset & 0xFFFF);
        if (target > cs.descriptor.limit) gp();
        if (call) {
            push_v(s.sreg[CS]);
            push_v(ip & ipmask);
        }
        set_segment(CS, cs);
        ip = target;
        return;
    }
    if (d.type != descriptor_type::CALL_GATE_286 && d.type != descriptor_type::CALL_GATE_386)
        gp(sel.error_code());  // task gates and TSSs: task switches are not modelled
    GateDescriptor g = GateDescriptor::decode(raw);
    if (g.dpl < s.cpl || g.dpl < sel.rpl()) gp(sel.error_code());
    if (!g.present) raise(SEGMENT_NOT_PRESENT, sel.error_code());
    Selector to{g.selector};
    if (to.null()) gp();
    SegmentDescriptor code = SegmentDescriptor::decode(entry(to));
    if (!code.code() || code.dpl > s.cpl) gp(to.error_code());
    if (!call && !code.conforming() && code.dpl != s.cpl) gp(to.error_code());
    if (!code.present) raise(SEGMENT_NOT_PRESENT, to.error_code());
    const bool wide = g.type == descriptor_type::CALL_GATE_386;
    uint32_t target = wide ? g.offset : (g.offset & 0xFFFF);
    if (target > code.limit) gp();
    const uint8_t level = code.conforming() ? s.cpl : code.dpl;
    const uint16_t old_cs = s.sreg[CS];
    const uint32_t old_ip = ip & ipmask;
    State before = s;
    try {
        if (call && level < s.cpl) {
            // To an inner level: its stack from the TSS, with the caller's stack pointer
            // and the gate's parameters copied onto it.
            auto [ss, esp] = tss_stack(level);
            DescriptorCache stack = inner_stack(ss, level);
            const uint16_t old_ss = s.sreg[SS];
            const uint32_t old_esp = s.r.d[ESP];
            uint32_t params[32];
            const unsigned count = g.parameters;
            const unsigned unit = wide ? 4 : 2;
            for (unsigned i = 0; i < count; ++i) {
                uint32_t at_sp = sp_get() + i * unit;
                if (!stack32) at_sp &= 0xFFFF;
                params[i] =
                    wide ? rd<uint32_t>(at<uint32_t>(SS, at_sp)) : rd<uint16_t>(at<uint16_t>(SS, at_sp));
            }
            s.cpl = level;
            set_segment(SS, stack);
            s.r.d[ESP] = esp;
            push_sized(wide, old_ss);
            push_sized(wide, old_esp);
            for (unsigned i = count; i-- > 0;) push_sized(wide, params[i]);
        }
        if (call) {
            push_sized(wide, old_cs);
            push_sized(wide, old_ip);
        }
    } catch (const CpuException&) {
        s = before;
        refresh();
        throw;
    }
    mark_accessed(to, code);
    s.cpl = level;
    set_segment(CS, DescriptorCache{Selector{uint16_t((g.selector & 0xFFFC) | level)}, code});
    ip = target;
}

// RETF in protected mode: to the same level, or to an outer one with its stack.
void Interpreter::Exec::far_return(uint16_t release) {
    uint32_t off = pop_v();
    Selector sel{uint16_t(pop_v())};
    return_to(sel, off, release, nullptr);
}

void Interpreter::Exec::iret_protected() {
    // A return from a nested task (NT set) would be a task switch, which is not modelled.
    if (s.flags & F_NT) gp();
    const uint32_t mask = pop_mask(op32);
    uint32_t off = pop_v();
    Selector sel{uint16_t(pop_v())};
    uint32_t f = pop_v();
    // A return to virtual-8086 mode is not modelled either.
    if (op32 && (f & F_VM) != 0 && s.cpl == 0) gp();
    const uint32_t flags[2] = {f, mask};
    return_to(sel, off, 0, flags);
}

// What RETF and IRET share once CS:EIP is popped: the checks of the code segment a return
// may go to (the same level, or an outer one, whose stack is popped next), `release` bytes
// of parameters dropped from both stacks, and for IRET the flags (value and mask) set.
void Interpreter::Exec::return_to(Selector sel, uint32_t off, uint16_t release, const uint32_t* flags) {
    if (sel.null()) gp();
    if (sel.rpl() < s.cpl) gp(sel.error_code());
    SegmentDescriptor d = SegmentDescriptor::decode(entry(sel));
    if (!d.code() || (d.conforming() ? d.dpl > sel.rpl() : d.dpl != sel.rpl())) gp(sel.error_code());
    if (!d.present) raise(SEGMENT_NOT_PRESENT, sel.error_code());
    uint32_t target = op32 ? off : (off & 0xFFFF);
    if (target > d.limit) gp();
    const uint8_t level = sel.rpl();
    mark_accessed(sel, d);
    sp_set(sp_get() + release);
    const bool outward = level != s.cpl;
    if (outward) {
        uint32_t esp = pop_v();
        uint16_t ss = uint16_t(pop_v());
        DescriptorCache stack = checked_load(SegmentRegister::SS, Selector{ss}, level);
        s.cpl = level;
        set_segment(SS, stack);
        sp_set(esp + release);
    }
    set_segment(CS, DescriptorCache{sel, d});
    ip = target;
    if (flags != nullptr) {
        s.lazy = LZ_NONE;
        s.flags = (s.flags & ~flags[1]) | (flags[0] & flags[1]) | F_RESERVED_ONE;
    }
    if (outward) drop_inner_segments();
}

void Interpreter::Exec::event(uint8_t vector, Event kind, uint32_t return_ip, uint32_t error_code) {
    State before = s;
    try {
        deliver(vector, kind, return_ip, error_code);
    } catch (const CpuException& x) {
        s = before;
        refresh();
        // INT n's own faults are the instruction's: raised at it.
        if (kind == Event::Software) throw;
        // A fault while an exception or an external interrupt was delivered: a double
        // fault for two contributory ones (or a page fault and a contributory or page
        // fault), a shutdown for a fault in the double fault.
        if (kind == Event::Exception && vector == DOUBLE_FAULT) fault(Fault::Shutdown);
        bool twice = kind == Event::Exception &&
                     ((contributory(vector) && contributory(x.vector)) ||
                      (vector == PAGE_FAULT && (contributory(x.vector) || x.vector == PAGE_FAULT)));
        if (twice) return event(DOUBLE_FAULT, Event::Exception, return_ip, 0);
        return event(x.vector, Event::Exception, return_ip, x.error_code);
    }
}

void Interpreter::Exec::deliver(uint8_t vector, Event kind, uint32_t return_ip, uint32_t error_code) {
    const uint32_t ext = kind == Event::External ? 1 : 0;
    const uint32_t idt_code = uint32_t(vector) * 8 + 2 + ext;
    if (uint32_t(vector) * 8 + 7 > s.idtr.limit) gp(idt_code);
    uint64_t raw;
    copy_in(s.idtr.base + uint32_t(vector) * 8, &raw, 8, Access::Read, true);
    GateDescriptor g = GateDescriptor::decode(raw);
    bool trap;
    switch (g.type) {
        case descriptor_type::INTERRUPT_GATE_286:
        case descriptor_type::INTERRUPT_GATE_386: trap = false; break;
        case descriptor_type::TRAP_GATE_286:
        case descriptor_type::TRAP_GATE_386: trap = true; break;
        default: gp(idt_code);  // task gates: task switches are not modelled
    }
    if (kind == Event::Software && g.dpl < s.cpl) gp(idt_code);
    if (!g.present) raise(SEGMENT_NOT_PRESENT, idt_code);
    Selector to{g.selector};
    if (to.null()) gp(ext);
    SegmentDescriptor code = SegmentDescriptor::decode(entry(to));
    if (!code.code() || code.dpl > s.cpl) gp(to.error_code() | ext);
    if (!code.present) raise(SEGMENT_NOT_PRESENT, to.error_code() | ext);
    const bool wide = (g.type & 0x08) != 0;
    const uint32_t target = wide ? g.offset : (g.offset & 0xFFFF);
    if (target > code.limit) gp(ext);
    const uint8_t level = code.conforming() ? s.cpl : code.dpl;
    const uint32_t f = mflags() | F_RESERVED_ONE;
    const uint16_t old_cs = s.sreg[CS];
    if (level < s.cpl) {
        auto [ss, esp] = tss_stack(level);
        DescriptorCache stack = inner_stack(ss, level);
        const uint16_t old_ss = s.sreg[SS];
        const uint32_t old_esp = s.r.d[ESP];
        s.cpl = level;
        set_segment(SS, stack);
        s.r.d[ESP] = esp;
        push_sized(wide, old_ss);
        push_sized(wide, old_esp);
    }
    push_sized(wide, f);
    push_sized(wide, old_cs);
    push_sized(wide, return_ip);
    if (kind == Event::Exception && pushes_error_code(vector)) push_sized(wide, error_code);
    mark_accessed(to, code);
    s.cpl = level;
    set_segment(CS, DescriptorCache{Selector{uint16_t((g.selector & 0xFFFC) | level)}, code});
    s.flags &= ~(F_TF | F_NT | F_RF | F_VM);
    if (!trap) s.flags &= ~F_IF;
    ip = target;
    s.eip = target;
}

Fault Interpreter::Exec::take(const CpuException& x) {
    if (!pm) {
        bus.interrupt(x.vector);
        refresh();
        return Fault::None;
    }
    try {
        event(x.vector, Event::Exception, s.eip, x.error_code);
    } catch (const CpuFault& f) {
        return f.kind;
    }
    return Fault::None;
}

void Interpreter::Exec::trap() {
    if (!pm) {
        bus.interrupt(1);
        refresh();
        return;
    }
    event(1, Event::Exception, s.eip);
}

void Interpreter::enter_protected_interrupt(uint8_t vector) {
    Exec e(*this);
    try {
        e.event(vector, Exec::Event::External, state.eip);
    } catch (const CpuFault&) {
        shutdown_ = true;
    }
}

uint32_t Interpreter::Exec::read_cr(unsigned n) {
    switch (n) {
        case 0: return s.cr0;
        case 2: return s.cr2;
        case 3: return s.cr3;
        case 4:
            if (i486) return s.cr4;
            invalid();
        default: invalid();
    }
}

void Interpreter::Exec::write_cr(unsigned n, uint32_t v) {
    switch (n) {
        case 0: {
            uint32_t settable = cr0::PE | cr0::MP | cr0::EM | cr0::TS | cr0::PG;
            settable |= i486 ? (cr0::NE | cr0::WP | cr0::AM | cr0::NW | cr0::CD) : cr0::ET;
            uint32_t value = (v & settable) | (i486 ? cr0::ET : 0);
            if ((value & cr0::PG) && !(value & cr0::PE)) gp();
            if ((value & cr0::NW) && !(value & cr0::CD)) gp();
            s.cr0 = value;
            // Entering or leaving protected mode leaves CPL 0, whatever CS's selector is.
            if (!(value & cr0::PE)) s.cpl = 0;
            refresh();
            return;
        }
        case 2: s.cr2 = v; return;
        case 3:
            s.cr3 = v & (i486 ? 0xFFFFF018u : 0xFFFFF000u);
            c.flush_tlb();
            return;
        case 4:
            // A 486 has no CR4 features to turn on.
            if (!i486) invalid();
            if (v != 0) gp();
            s.cr4 = v;
            return;
        default: invalid();
    }
}

void Interpreter::Exec::group_0f01() {
    modrm();
    switch (reg) {
        case 0:
        case 1: {  // SGDT, SIDT: with a 16-bit operand the base's top byte is stored as 0
            if (ea_reg) invalid();
            const TableRegister& t = reg == 0 ? s.gdtr : s.idtr;
            mem_set<uint16_t>(t.limit);
            mem_set<uint32_t>(op32 ? t.base : (t.base & 0xFFFFFF), 2);
            return;
        }
        case 2:
        case 3: {  // LGDT, LIDT
            if (ea_reg) invalid();
            check_cpl0();
            uint16_t limit = mem_get<uint16_t>();
            uint32_t base = mem_get<uint32_t>(2);
            if (!op32) base &= 0xFFFFFF;
            (reg == 2 ? s.gdtr : s.idtr) = TableRegister{base, limit};
            return;
        }
        case 4:  // SMSW
            rm_set<uint16_t>(uint16_t(s.cr0));
            return;
        case 6: {  // LMSW: PE, MP, EM and TS; it sets PE but does not clear it
            check_cpl0();
            uint16_t v = rm_get<uint16_t>();
            write_cr(0, (s.cr0 & ~0xFu) | (v & 0xFu) | (s.cr0 & cr0::PE));
            return;
        }
        case 7: {  // INVLPG
            if (!i486 || ea_reg) invalid();
            check_cpl0();
            uint32_t page = (s.base[ea_seg] + ea_off) >> 12;
            TlbEntry& t = c.tlb_[page % TLB_ENTRIES];
            if (t.page == page) t = TlbEntry{};
            ++c.tlb_epoch_;
            return;
        }
        default: invalid();
    }
}

void Interpreter::Exec::group_0f00() {
    if (!pm) invalid();
    modrm();
    switch (reg) {
        case 0:
        case 1: {  // SLDT, STR
            uint16_t v = reg == 0 ? s.ldtr.selector.value : s.tr.selector.value;
            if (ea_reg && op32)
                R<uint32_t>(rm) = v;
            else
                rm_set<uint16_t>(v);
            return;
        }
        case 2: {  // LLDT
            check_cpl0();
            Selector sel{rm_get<uint16_t>()};
            if (sel.null()) {
                s.ldtr = DescriptorCache{sel, SegmentDescriptor{}};
                return;
            }
            if (sel.local()) gp(sel.error_code());
            SegmentDescriptor d = SegmentDescriptor::decode(entry(sel));
            if (d.segment() || d.type != descriptor_type::LDT) gp(sel.error_code());
            if (!d.present) raise(SEGMENT_NOT_PRESENT, sel.error_code());
            s.ldtr = DescriptorCache{sel, d};
            return;
        }
        case 3: {  // LTR: an available TSS, marked busy
            check_cpl0();
            Selector sel{rm_get<uint16_t>()};
            if (sel.null()) gp();
            if (sel.local()) gp(sel.error_code());
            SegmentDescriptor d = SegmentDescriptor::decode(entry(sel));
            if (d.segment() || (d.type != 0x01 && d.type != descriptor_type::TSS_386_AVAILABLE))
                gp(sel.error_code());
            if (!d.present) raise(SEGMENT_NOT_PRESENT, sel.error_code());
            uint32_t high = s.gdtr.base + uint32_t(sel.index()) * 8 + 4;
            sys_write32(high, sys_read32(high) | 0x200);  // the busy bit: bit 1 of the type
            d.type |= 0x02;
            s.tr = DescriptorCache{sel, d};
            return;
        }
        case 4:
        case 5: {  // VERR, VERW: ZF tells whether the segment may be read (written) here
            Selector sel{rm_get<uint16_t>()};
            bool ok = false;
            if (!sel.null()) {
                LinearTables bus_tables(*this);
                auto raw = read_entry(bus_tables, tables(), sel);
                if (const uint64_t* e = std::get_if<uint64_t>(&raw)) {
                    SegmentDescriptor d = SegmentDescriptor::decode(*e);
                    bool kind = reg == 4 ? d.segment() && d.readable() : d.writable();
                    bool level = d.conforming() || (d.dpl >= s.cpl && d.dpl >= sel.rpl());
                    ok = kind && level;
                }
            }
            s.flags = (mflags() & ~F_ZF) | (ok ? F_ZF : 0);
            return;
        }
        default: invalid();
    }
}

// LAR and LSL: the access rights or the limit of the descriptor a selector names, with ZF
// set, when it is visible at this privilege level; ZF clear otherwise.
void Interpreter::Exec::lar_lsl(bool lsl) {
    if (!pm) invalid();
    modrm();
    Selector sel{rm_get<uint16_t>()};
    bool ok = false;
    uint32_t value = 0;
    if (!sel.null()) {
        LinearTables bus_tables(*this);
        auto raw = read_entry(bus_tables, tables(), sel);
        if (const uint64_t* e = std::get_if<uint64_t>(&raw)) {
            SegmentDescriptor d = SegmentDescriptor::decode(*e);
            bool kind;
            if (d.segment()) {
                kind = true;
            } else if (lsl) {
                kind = d.type == 0x01 || d.type == 0x02 || d.type == 0x03 || d.type == 0x09 || d.type == 0x0B;
            } else {
                kind = d.type == 0x01 || d.type == 0x02 || d.type == 0x03 || d.type == 0x04 ||
                       d.type == 0x05 || d.type == 0x09 || d.type == 0x0B || d.type == 0x0C;
            }
            bool level = (d.code() && d.conforming()) || (d.dpl >= s.cpl && d.dpl >= sel.rpl());
            ok = kind && level;
            value = lsl ? d.limit : uint32_t(*e >> 32) & 0x00F0FF00u;
        }
    }
    s.flags = (mflags() & ~F_ZF) | (ok ? F_ZF : 0);
    if (!ok) return;
    if (op32)
        R<uint32_t>(reg) = value;
    else
        R<uint16_t>(reg) = uint16_t(value);
}

#undef SIZED

// --- Decoded blocks
//
// A block is decoded once into records (block_cache.hpp) and run from them: each record's
// handler does one instruction with its operands known in advance. The commonest
// instructions have handlers of their own, specialized by operand size and form; any other
// instruction ends the block with a record that runs it through step() from the bytes, so
// the two ways share one definition of every rare instruction.

namespace {

using Exec = Interpreter::Exec;

// Where an r/m operand is: a register, or memory addressed in 16 or 32 bits.
enum class Form : uint8_t { Reg, Mem16, Mem32 };

// Runs the next record of the block, unless the block's part to run ends here: the
// records of a block call one another in turn (as tail calls), so that a block runs without
// a loop between its instructions.
[[gnu::always_inline]] inline void go_on(Exec& e, const Decoded& d) {
    const Decoded* n = &d + 1;
    if (n < e.end) [[likely]] {
        e.cur = n;
        n->run(e, *n);
    }
}

template <Form F>
[[gnu::always_inline]] inline uint32_t effective(Exec& e, const Decoded& d) {
    if constexpr (F == Form::Mem32) {
        return (e.s.r.d[d.base] & d.base_mask) + ((e.s.r.d[d.index] & d.index_mask) << d.scale) + d.disp;
    } else {
        return ((e.s.r.w[d.base * 2] & d.base_mask) + (e.s.r.w[d.index * 2] & d.index_mask) + d.disp) &
               0xFFFF;
    }
}

// The r/m operand of type T.
template <class T, Form F>
struct Rm {
    [[gnu::always_inline]] static uint32_t where(Exec& e, const Decoded& d) {
        if constexpr (F == Form::Reg)
            return 0;
        else if constexpr (F == Form::Mem16)
            return e.at16<T>(d.seg, effective<F>(e, d));
        else
            return e.at<T>(d.seg, effective<F>(e, d));
    }
    [[gnu::always_inline]] static T read(Exec& e, const Decoded& d, uint32_t& at) {
        if constexpr (F == Form::Reg) {
            return e.R<T>(d.rm);
        } else {
            at = where(e, d);
            return e.rd_plain<T>(at);
        }
    }
    [[gnu::always_inline]] static T read(Exec& e, const Decoded& d) {
        uint32_t at = 0;
        return read(e, d, at);
    }
    [[gnu::always_inline]] static void write(Exec& e, const Decoded& d, uint32_t at, T v) {
        if constexpr (F == Form::Reg)
            e.R<T>(d.rm) = v;
        else
            e.wr_plain<T>(at, v);
    }
};

// Blocks run in plain real mode only (Exec::plain()).
template <class T>
[[gnu::always_inline]] inline void push(Exec& e, T v) {
    e.push_plain<T>(v);
}
template <class T>
[[gnu::always_inline]] inline T pop(Exec& e) {
    return e.pop_plain<T>();
}

// ALU operations: 0-7 as in the opcode (ADD OR ADC SBB AND SUB XOR CMP), 8 for TEST.
constexpr unsigned TEST_OP = 8;
constexpr bool alu_stores(unsigned op) { return op != 7 && op != TEST_OP; }
template <class T, unsigned OP>
[[gnu::always_inline]] inline T alu_do(Exec& e, T a, T b) {
    if constexpr (OP == TEST_OP)
        return e.alu<T>(4, a, b);
    else
        return e.alu<T>(OP, a, b);
}

template <class T, unsigned OP, Form F>
[[gnu::always_inline]] inline void alu_rm_r_body(Exec& e, const Decoded& d) {
    uint32_t at = 0;
    T a = Rm<T, F>::read(e, d, at);
    T r = alu_do<T, OP>(e, a, e.R<T>(d.reg));
    if constexpr (alu_stores(OP)) Rm<T, F>::write(e, d, at, r);
}
template <class T, unsigned OP, Form F>
void alu_rm_r(Exec& e, const Decoded& d) {
    alu_rm_r_body<T, OP, F>(e, d);
    go_on(e, d);
}
template <class T, unsigned OP, Form F>
[[gnu::always_inline]] inline void alu_r_rm_body(Exec& e, const Decoded& d) {
    T b = Rm<T, F>::read(e, d);
    T r = alu_do<T, OP>(e, e.R<T>(d.reg), b);
    if constexpr (alu_stores(OP)) e.R<T>(d.reg) = r;
}
template <class T, unsigned OP, Form F>
void alu_r_rm(Exec& e, const Decoded& d) {
    alu_r_rm_body<T, OP, F>(e, d);
    go_on(e, d);
}
template <class T, unsigned OP, Form F>
[[gnu::always_inline]] inline void alu_rm_imm_body(Exec& e, const Decoded& d) {
    uint32_t at = 0;
    T a = Rm<T, F>::read(e, d, at);
    T r = alu_do<T, OP>(e, a, T(d.imm));
    if constexpr (alu_stores(OP)) Rm<T, F>::write(e, d, at, r);
}
template <class T, unsigned OP, Form F>
void alu_rm_imm(Exec& e, const Decoded& d) {
    alu_rm_imm_body<T, OP, F>(e, d);
    go_on(e, d);
}
template <class T, bool DEC, Form F>
[[gnu::always_inline]] inline void inc_dec_body(Exec& e, const Decoded& d) {
    uint32_t at = 0;
    T a = Rm<T, F>::read(e, d, at);
    Rm<T, F>::write(e, d, at, DEC ? e.dec<T>(a) : e.inc<T>(a));
}
template <class T, bool DEC, Form F>
void inc_dec(Exec& e, const Decoded& d) {
    inc_dec_body<T, DEC, F>(e, d);
    go_on(e, d);
}
template <class T, Form F>
void not_rm(Exec& e, const Decoded& d) {
    uint32_t at = 0;
    T a = Rm<T, F>::read(e, d, at);
    Rm<T, F>::write(e, d, at, T(~a));
    go_on(e, d);
}
template <class T, Form F>
void neg_rm(Exec& e, const Decoded& d) {
    uint32_t at = 0;
    T a = Rm<T, F>::read(e, d, at);
    T r = T(0 - a);
    e.lazy<T>(LZ_SUB, 0, a, r);
    Rm<T, F>::write(e, d, at, r);
    go_on(e, d);
}
// Shifts and rotates by an immediate (COUNT 0), by 1 (COUNT 1) or by CL (COUNT 2).
template <class T, unsigned COUNT, Form F>
void shift_rm(Exec& e, const Decoded& d) {
    uint32_t at = 0;
    T a = Rm<T, F>::read(e, d, at);
    unsigned n = COUNT == 0 ? d.imm : COUNT == 1 ? 1u : e.s.r.b[4];
    Rm<T, F>::write(e, d, at, e.shift<T>(d.reg, a, n));
    go_on(e, d);
}

template <class T, Form F>
void mov_rm_r(Exec& e, const Decoded& d) {
    Rm<T, F>::write(e, d, Rm<T, F>::where(e, d), e.R<T>(d.reg));
    go_on(e, d);
}
template <class T, Form F>
void mov_r_rm(Exec& e, const Decoded& d) {
    e.R<T>(d.reg) = Rm<T, F>::read(e, d);
    go_on(e, d);
}
template <class T, Form F>
void mov_rm_imm(Exec& e, const Decoded& d) {
    Rm<T, F>::write(e, d, Rm<T, F>::where(e, d), T(d.imm));
    go_on(e, d);
}
template <class T>
void mov_r_imm(Exec& e, const Decoded& d) {
    e.R<T>(d.reg) = T(d.imm);
    go_on(e, d);
}
// MOV between the accumulator and a direct address (A0-A3).
template <class T, bool LOAD>
void mov_moffs(Exec& e, const Decoded& d) {
    uint32_t at = e.at<T>(d.seg, d.disp);
    if constexpr (LOAD)
        e.R<T>(EAX) = e.rd_plain<T>(at);
    else
        e.wr_plain<T>(at, e.R<T>(EAX));
    go_on(e, d);
}
template <bool OP32, Form F>
void mov_rm_sreg(Exec& e, const Decoded& d) {
    if constexpr (F == Form::Reg && OP32)
        e.R<uint32_t>(d.rm) = e.s.sreg[d.reg];
    else
        Rm<uint16_t, F>::write(e, d, Rm<uint16_t, F>::where(e, d), e.s.sreg[d.reg]);
    go_on(e, d);
}
template <Form F>
void mov_sreg_rm(Exec& e, const Decoded& d) {
    e.load_seg(d.reg, Rm<uint16_t, F>::read(e, d));
    go_on(e, d);
}
template <class T, Form F>
void lea(Exec& e, const Decoded& d) {
    e.R<T>(d.reg) = T(effective<F>(e, d));
    go_on(e, d);
}
template <class T, Form F>
void xchg_rm_r(Exec& e, const Decoded& d) {
    uint32_t at = 0;
    T a = Rm<T, F>::read(e, d, at);
    Rm<T, F>::write(e, d, at, e.R<T>(d.reg));
    e.R<T>(d.reg) = a;
    go_on(e, d);
}
template <class T, class S, bool SIGNED, Form F>
void mov_extend(Exec& e, const Decoded& d) {
    S v = Rm<S, F>::read(e, d);
    if constexpr (SIGNED)
        e.R<T>(d.reg) = T(std::make_signed_t<T>(std::make_signed_t<S>(v)));
    else
        e.R<T>(d.reg) = T(v);
    go_on(e, d);
}
template <class T>
void xchg_acc(Exec& e, const Decoded& d) {
    std::swap(e.R<T>(EAX), e.R<T>(d.reg));
    go_on(e, d);
}
template <bool OP32>
void convert_acc(Exec& e, const Decoded& d) {  // CBW, CWDE
    if constexpr (OP32)
        e.s.r.d[EAX] = uint32_t(int32_t(int16_t(e.s.r.w[0])));
    else
        e.s.r.w[0] = uint16_t(int16_t(int8_t(e.s.r.b[0])));
    go_on(e, d);
}
template <bool OP32>
void convert_dx(Exec& e, const Decoded& d) {  // CWD, CDQ
    if constexpr (OP32)
        e.s.r.d[EDX] = (e.s.r.d[EAX] & 0x80000000u) ? 0xFFFFFFFFu : 0;
    else
        e.s.r.w[EDX * 2] = (e.s.r.w[0] & 0x8000) ? 0xFFFF : 0;
    go_on(e, d);
}
void nop(Exec& e, const Decoded& d) { go_on(e, d); }

template <class T>
void push_reg(Exec& e, const Decoded& d) {
    push<T>(e, e.R<T>(d.reg));
    go_on(e, d);
}
template <class T>
void pop_reg(Exec& e, const Decoded& d) {
    T v = pop<T>(e);
    e.R<T>(d.reg) = v;
    go_on(e, d);
}
template <class T>
void push_imm(Exec& e, const Decoded& d) {
    push<T>(e, T(d.imm));
    go_on(e, d);
}
template <class T>
void push_sreg(Exec& e, const Decoded& d) {
    push<T>(e, T(e.s.sreg[d.reg]));
    go_on(e, d);
}
template <class T>
void pop_sreg(Exec& e, const Decoded& d) {
    e.load_seg(d.reg, uint16_t(pop<T>(e)));
    go_on(e, d);
}
template <class T, Form F>
void push_rm(Exec& e, const Decoded& d) {
    push<T>(e, Rm<T, F>::read(e, d));
    go_on(e, d);
}

// The end of a block at a near branch (EIP set): the linked block for the new IP runs next
// when the chain may go on, else the run loop takes over.
// Only a block's last record leaves it (a branch ends its block), and a block cut short
// has no chain budget left, so the chain goes on only from a block run to its end.
[[gnu::always_inline]] inline void leave(Exec& e) {
    const Block* b = e.block;
    uint16_t ip = uint16_t(e.s.eip);
    uint64_t generation = *e.generation;
    Block* next;
    if (b->links[0].ip == ip && b->links[0].generation == generation)
        next = b->links[0].to;
    else if (b->links[1].ip == ip && b->links[1].generation == generation)
        next = b->links[1].to;
    else
        return;
    int64_t left = e.chain_budget - next->size;
    if (left < 0) return;
    e.chain_budget = left;
    e.block = next;
    e.end = next->finish;
    e.cur = next->begin;
    next->begin->run(e, *next->begin);
}

// Control transfers end a block; each leaves EIP at where the next one starts.
template <unsigned CC>
[[gnu::always_inline]] inline void jcc_inline(Exec& e, const Decoded& d) {
    e.s.eip = test_cc<CC>(e.s) ? d.imm : d.next;
    leave(e);
}
template <unsigned CC>
void jcc(Exec& e, const Decoded& d) {
    jcc_inline<CC>(e, d);
}
void jmp(Exec& e, const Decoded& d) {
    e.s.eip = d.imm;
    leave(e);
}
template <class T>
void call_near(Exec& e, const Decoded& d) {
    push<T>(e, T(d.next));
    e.s.eip = d.imm;
    leave(e);
}
template <class T>
void ret_near(Exec& e, const Decoded& d) {
    uint32_t target = pop<T>(e);
    e.SP() = uint16_t(e.SP() + d.imm2);
    e.s.eip = target & 0xFFFF;
    leave(e);
}
template <class T, Form F>
void call_rm(Exec& e, const Decoded& d) {
    uint32_t target = Rm<T, F>::read(e, d);
    push<T>(e, T(d.next));
    e.s.eip = target & 0xFFFF;
    leave(e);
}
template <class T, Form F>
void jmp_rm(Exec& e, const Decoded& d) {
    e.s.eip = Rm<T, F>::read(e, d) & 0xFFFF;
    leave(e);
}
// LOOPNE (0), LOOPE (1), LOOP (2) with CX or ECX as the count.
template <unsigned KIND, bool A32>
void loop(Exec& e, const Decoded& d) {
    uint32_t n = (A32 ? e.s.r.d[ECX] : e.s.r.w[ECX * 2]) - 1;
    if constexpr (A32)
        e.s.r.d[ECX] = n;
    else
        e.s.r.w[ECX * 2] = uint16_t(n);
    bool go = A32 ? n != 0 : uint16_t(n) != 0;
    if constexpr (KIND == 0) go = go && !flag_zf(e.s);
    if constexpr (KIND == 1) go = go && flag_zf(e.s);
    e.s.eip = go ? d.imm : d.next;
    leave(e);
}
template <bool A32>
void jcxz(Exec& e, const Decoded& d) {
    e.s.eip = (A32 ? e.s.r.d[ECX] : e.s.r.w[ECX * 2]) == 0 ? d.imm : d.next;
    leave(e);
}

// An instruction that sets the flags and the conditional jump behind it, in one record:
// the flags are known where the jump tests them. The jump's own record follows, for the
// count and for EIP; a run cut between the two stops after the first.
template <Handler BODY, unsigned CC>
void fused_jcc(Exec& e, const Decoded& d) {
    BODY(e, d);
    const Decoded* j = &d + 1;
    if (j >= e.end) [[unlikely]]
        return;
    e.cur = j;
    jcc_inline<CC>(e, *j);
}
template <Handler BODY>
inline constexpr Handler FUSED[16] = {
    &fused_jcc<BODY, 0>,  &fused_jcc<BODY, 1>,  &fused_jcc<BODY, 2>,  &fused_jcc<BODY, 3>,
    &fused_jcc<BODY, 4>,  &fused_jcc<BODY, 5>,  &fused_jcc<BODY, 6>,  &fused_jcc<BODY, 7>,
    &fused_jcc<BODY, 8>,  &fused_jcc<BODY, 9>,  &fused_jcc<BODY, 10>, &fused_jcc<BODY, 11>,
    &fused_jcc<BODY, 12>, &fused_jcc<BODY, 13>, &fused_jcc<BODY, 14>, &fused_jcc<BODY, 15>};

void cmc(Exec& e, const Decoded& d) {
    e.s.flags = e.mflags() ^ F_CF;
    go_on(e, d);
}
void clc(Exec& e, const Decoded& d) {
    e.s.flags = e.mflags() & ~F_CF;
    go_on(e, d);
}
void stc(Exec& e, const Decoded& d) {
    e.s.flags = e.mflags() | F_CF;
    go_on(e, d);
}
void cli(Exec& e, const Decoded& d) {
    e.s.flags &= ~F_IF;
    go_on(e, d);
}
void sti(Exec& e, const Decoded& d) {
    e.s.flags |= F_IF;
    go_on(e, d);
}
void cld(Exec& e, const Decoded& d) {
    e.s.flags &= ~F_DF;
    go_on(e, d);
}
void std_(Exec& e, const Decoded& d) {
    e.s.flags |= F_DF;
    go_on(e, d);
}

// String instructions run on the interpreter's own, with the prefixes the record keeps.
enum class Str : uint8_t { Movs, Cmps, Stos, Lods, Scas };
template <class T, Str K>
void string_op(Exec& e, const Decoded& d) {
    e.start_ip = d.ip;
    e.ip = d.next;
    e.rep = d.rep;
    e.op32 = d.op32;
    e.addr32 = d.addr32;
    e.seg_ovr = d.seg;
    if constexpr (K == Str::Movs) e.movs<T>();
    if constexpr (K == Str::Cmps) e.cmps<T>();
    if constexpr (K == Str::Stos) e.stos<T>();
    if constexpr (K == Str::Lods) e.lods<T>();
    if constexpr (K == Str::Scas) e.scas<T>();
    e.s.eip = e.ip & 0xFFFF;
    if (d.rep == 0) go_on(e, d);
}

// Any other instruction: decoded again from its bytes by step(). It ends the block.
void by_step(Exec& e, const Decoded& d) {
    e.s.eip = d.ip;
    e.legacy = true;
    e.step_alone();
    e.legacy = false;
}

#define BY_FORM(NAME, ...)                                                          \
    (form == Form::Reg     ? Handler(&NAME<__VA_ARGS__ __VA_OPT__(, ) Form::Reg>)   \
     : form == Form::Mem16 ? Handler(&NAME<__VA_ARGS__ __VA_OPT__(, ) Form::Mem16>) \
                           : Handler(&NAME<__VA_ARGS__ __VA_OPT__(, ) Form::Mem32>))
// By the operand width: bytes when `byte`, else 16 or 32 bits as the prefix says.
#define BY_WIDTH_FORM(NAME, ...)                                 \
    (byte   ? BY_FORM(NAME, uint8_t __VA_OPT__(, ) __VA_ARGS__)  \
     : op32 ? BY_FORM(NAME, uint32_t __VA_OPT__(, ) __VA_ARGS__) \
            : BY_FORM(NAME, uint16_t __VA_OPT__(, ) __VA_ARGS__))
#define BY_SIZE(NAME) (op32 ? Handler(&NAME<uint32_t>) : Handler(&NAME<uint16_t>))

template <unsigned OP>
Handler alu_handler(unsigned kind, bool byte, bool op32, Form form) {
    switch (kind) {
        case 0: return BY_WIDTH_FORM(alu_rm_r, OP);
        case 1: return BY_WIDTH_FORM(alu_r_rm, OP);
        default: return BY_WIDTH_FORM(alu_rm_imm, OP);
    }
}
// kind: 0 r/m,r  1 r,r/m  2 r/m,imm
Handler alu_for(unsigned op, unsigned kind, bool byte, bool op32, Form form) {
    switch (op) {
        case 0: return alu_handler<0>(kind, byte, op32, form);
        case 1: return alu_handler<1>(kind, byte, op32, form);
        case 2: return alu_handler<2>(kind, byte, op32, form);
        case 3: return alu_handler<3>(kind, byte, op32, form);
        case 4: return alu_handler<4>(kind, byte, op32, form);
        case 5: return alu_handler<5>(kind, byte, op32, form);
        case 6: return alu_handler<6>(kind, byte, op32, form);
        case 7: return alu_handler<7>(kind, byte, op32, form);
        default: return alu_handler<TEST_OP>(kind, byte, op32, form);
    }
}
Handler jcc_for(unsigned cc) {
    static constexpr Handler TABLE[16] = {&jcc<0>,  &jcc<1>,  &jcc<2>,  &jcc<3>, &jcc<4>,  &jcc<5>,
                                          &jcc<6>,  &jcc<7>,  &jcc<8>,  &jcc<9>, &jcc<10>, &jcc<11>,
                                          &jcc<12>, &jcc<13>, &jcc<14>, &jcc<15>};
    return TABLE[cc & 15];
}
// The fused forms (FUSED) of the flag-setting instructions loops test most: AND, SUB, CMP
// and TEST on bytes and words in registers or 16-bit-addressed memory, and INC and DEC of
// a word register. Nothing for the others.
template <unsigned OP, class T>
const Handler* alu_fused_sized(unsigned kind, Form form) {
    bool mem = form == Form::Mem16;
    switch (kind) {
        case 0:
            return mem ? FUSED<&alu_rm_r_body<T, OP, Form::Mem16>> : FUSED<&alu_rm_r_body<T, OP, Form::Reg>>;
        case 1:
            return mem ? FUSED<&alu_r_rm_body<T, OP, Form::Mem16>> : FUSED<&alu_r_rm_body<T, OP, Form::Reg>>;
        default:
            return mem ? FUSED<&alu_rm_imm_body<T, OP, Form::Mem16>>
                       : FUSED<&alu_rm_imm_body<T, OP, Form::Reg>>;
    }
}
template <unsigned OP>
const Handler* alu_fused_op(unsigned kind, bool byte, Form form) {
    return byte ? alu_fused_sized<OP, uint8_t>(kind, form) : alu_fused_sized<OP, uint16_t>(kind, form);
}
const Handler* alu_fused_for(unsigned op, unsigned kind, bool byte, bool op32, Form form) {
    if (op32 || form == Form::Mem32) return nullptr;
    switch (op) {
        case 4: return alu_fused_op<4>(kind, byte, form);
        case 5: return alu_fused_op<5>(kind, byte, form);
        case 7: return alu_fused_op<7>(kind, byte, form);
        case TEST_OP: return alu_fused_op<TEST_OP>(kind, byte, form);
        default: return nullptr;
    }
}

template <Str K>
Handler string_for_width(bool byte, bool op32) {
    return byte   ? Handler(&string_op<uint8_t, K>)
           : op32 ? Handler(&string_op<uint32_t, K>)
                  : Handler(&string_op<uint16_t, K>);
}

// Reads the bytes of one block's instructions; an instruction whose bytes would pass the
// end of the code segment is left to step(), which wraps them.
struct Reader {
    const uint8_t* mem;
    uint32_t base;
    uint32_t ip;
    bool wrapped = false;

    uint8_t f8() {
        if (ip > 0xFFFF) {
            wrapped = true;
            return 0;
        }
        return mem[base + ip++];
    }
    uint16_t f16() {
        uint16_t lo = f8();
        return uint16_t(lo | (f8() << 8));
    }
    uint32_t f32() {
        uint32_t lo = f16();
        return lo | (uint32_t(f16()) << 16);
    }
};

// Reads a ModRM operand into the record: its registers and, for memory, the address recipe
// and segment. Tells the operand's form.
Form read_modrm(Reader& in, Decoded& d, int seg_ovr, bool a32) {
    uint8_t m = in.f8();
    unsigned mod = m >> 6;
    d.reg = (m >> 3) & 7;
    d.rm = m & 7;
    if (mod == 3) return Form::Reg;
    unsigned seg = DS;
    uint32_t disp = 0;
    auto use = [&d](unsigned base, int index) {
        d.base = uint8_t(base);
        d.base_mask = 0xFFFFFFFFu;
        if (index >= 0) {
            d.index = uint8_t(index);
            d.index_mask = 0xFFFFFFFFu;
        }
    };
    if (!a32) {
        switch (d.rm) {
            case 0: use(EBX, ESI); break;
            case 1: use(EBX, EDI); break;
            case 2:
                use(EBP, ESI);
                seg = SS;
                break;
            case 3:
                use(EBP, EDI);
                seg = SS;
                break;
            case 4: use(ESI, -1); break;
            case 5: use(EDI, -1); break;
            case 6:
                if (mod == 0) {
                    disp = in.f16();
                } else {
                    use(EBP, -1);
                    seg = SS;
                }
                break;
            default: use(EBX, -1); break;
        }
        if (mod == 1)
            disp += uint32_t(int32_t(int8_t(in.f8())));
        else if (mod == 2)
            disp += in.f16();
    } else {
        if (d.rm == 4) {
            uint8_t sib = in.f8();
            unsigned index = (sib >> 3) & 7, b = sib & 7;
            if (index != 4) {
                d.index = uint8_t(index);
                d.index_mask = 0xFFFFFFFFu;
                d.scale = uint8_t(sib >> 6);
            }
            if (b == 5 && mod == 0) {
                disp = in.f32();
            } else {
                d.base = uint8_t(b);
                d.base_mask = 0xFFFFFFFFu;
                if (b == ESP || b == EBP) seg = SS;
            }
        } else if (d.rm == 5 && mod == 0) {
            disp = in.f32();
        } else {
            use(d.rm, -1);
            if (d.rm == EBP) seg = SS;
        }
        if (mod == 1)
            disp += uint32_t(int32_t(int8_t(in.f8())));
        else if (mod == 2)
            disp += in.f32();
    }
    d.disp = disp;
    d.seg = uint8_t(seg_ovr >= 0 ? unsigned(seg_ovr) : seg);
    return a32 ? Form::Mem32 : Form::Mem16;
}

enum class After : uint8_t { Go, End, Step };

// What decode_one() tells besides the record: the fused forms of the instruction with each
// conditional jump, or the condition of a conditional jump.
struct Fusion {
    const Handler* with_jcc = nullptr;
    int jcc = -1;
};

// Decodes one instruction at in.ip into d. Go: the block goes on behind it; End: it ends
// the block (a branch, or one that may stop the run); Step: step() runs it, from its bytes.
After decode_one(Reader& in, Decoded& d, bool i486, Fusion& fusion) {
    d.ip = uint16_t(in.ip);
    int seg_ovr = -1;
    bool op32 = false, a32 = false;
    uint8_t rep = 0;
    unsigned prefixes = 0;
    uint8_t op;
    for (;;) {
        op = in.f8();
        switch (op) {
            case 0x26: seg_ovr = ES; break;
            case 0x2E: seg_ovr = CS; break;
            case 0x36: seg_ovr = SS; break;
            case 0x3E: seg_ovr = DS; break;
            case 0x64: seg_ovr = FS; break;
            case 0x65: seg_ovr = GS; break;
            case 0x66: op32 = true; break;
            case 0x67: a32 = true; break;
            case 0xF0: break;
            case 0xF2:
            case 0xF3: rep = op; break;
            default: goto opcode;
        }
        if (++prefixes >= MAX_INSTRUCTION_BYTES - 1) return After::Step;
    }
opcode:
    d.op32 = op32;
    d.addr32 = a32;
    Form form = Form::Reg;
    bool byte = false;
    auto modrm = [&] { form = read_modrm(in, d, seg_ovr, a32); };
    auto imm_v = [&]() -> uint32_t { return op32 ? in.f32() : in.f16(); };
    auto rel_target = [&](uint32_t disp) { return (in.ip + disp) & 0xFFFF; };
    After after = After::Go;
    (void)i486;

    if (op < 0x40 && (op & 7) < 6) {
        unsigned alu = op >> 3, kind = op & 7;
        byte = (kind & 1) == 0;
        if (kind < 4) {
            modrm();
            d.run = alu_for(alu, kind >> 1, byte, op32, form);
            fusion.with_jcc = alu_fused_for(alu, kind >> 1, byte, op32, form);
        } else {
            d.rm = EAX;
            d.imm = byte ? in.f8() : imm_v();
            d.run = alu_for(alu, 2, byte, op32, Form::Reg);
            fusion.with_jcc = alu_fused_for(alu, 2, byte, op32, Form::Reg);
        }
    } else if (op >= 0x40 && op <= 0x4F) {
        d.rm = op & 7;
        if (!op32)
            fusion.with_jcc = (op & 8) ? FUSED<&inc_dec_body<uint16_t, true, Form::Reg>>
                                       : FUSED<&inc_dec_body<uint16_t, false, Form::Reg>>;
        d.run = (op & 8) ? (op32 ? Handler(&inc_dec<uint32_t, true, Form::Reg>)
                                 : Handler(&inc_dec<uint16_t, true, Form::Reg>))
                         : (op32 ? Handler(&inc_dec<uint32_t, false, Form::Reg>)
                                 : Handler(&inc_dec<uint16_t, false, Form::Reg>));
    } else if (op >= 0x50 && op <= 0x57) {
        d.reg = op & 7;
        d.run = BY_SIZE(push_reg);
    } else if (op >= 0x58 && op <= 0x5F) {
        d.reg = op & 7;
        d.run = BY_SIZE(pop_reg);
    } else if (op >= 0x70 && op <= 0x7F) {
        int8_t disp = int8_t(in.f8());
        d.imm = rel_target(uint32_t(int32_t(disp)));
        d.run = jcc_for(op & 15);
        fusion.jcc = op & 15;
        after = After::End;
    } else if (op >= 0x91 && op <= 0x97) {
        d.reg = op & 7;
        d.run = BY_SIZE(xchg_acc);
    } else if (op >= 0xB0 && op <= 0xB7) {
        d.reg = op & 7;
        d.imm = in.f8();
        d.run = &mov_r_imm<uint8_t>;
    } else if (op >= 0xB8 && op <= 0xBF) {
        d.reg = op & 7;
        d.imm = imm_v();
        d.run = BY_SIZE(mov_r_imm);
    } else {
        switch (op) {
            case 0x06:
            case 0x0E:
            case 0x16:
            case 0x1E:
                d.reg = uint8_t(op >> 3);
                d.run = BY_SIZE(push_sreg);
                break;
            case 0x07:
            case 0x1F:
                d.reg = uint8_t(op >> 3);
                d.run = BY_SIZE(pop_sreg);
                break;
            case 0x0F: {
                uint8_t op2 = in.f8();
                if (op2 >= 0x80 && op2 <= 0x8F) {
                    uint32_t disp = op32 ? in.f32() : uint32_t(int32_t(int16_t(in.f16())));
                    d.imm = rel_target(disp);
                    d.run = jcc_for(op2 & 15);
                    fusion.jcc = op2 & 15;
                    after = After::End;
                    break;
                }
                switch (op2) {
                    case 0xA0:
                    case 0xA8:
                        d.reg = op2 == 0xA0 ? FS : GS;
                        d.run = BY_SIZE(push_sreg);
                        break;
                    case 0xA1:
                    case 0xA9:
                        d.reg = op2 == 0xA1 ? FS : GS;
                        d.run = BY_SIZE(pop_sreg);
                        break;
                    case 0xB6:
                        modrm();
                        d.run = op32 ? BY_FORM(mov_extend, uint32_t, uint8_t, false)
                                     : BY_FORM(mov_extend, uint16_t, uint8_t, false);
                        break;
                    case 0xB7:
                        modrm();
                        d.run = op32 ? BY_FORM(mov_extend, uint32_t, uint16_t, false)
                                     : BY_FORM(mov_extend, uint16_t, uint16_t, false);
                        break;
                    case 0xBE:
                        modrm();
                        d.run = op32 ? BY_FORM(mov_extend, uint32_t, uint8_t, true)
                                     : BY_FORM(mov_extend, uint16_t, uint8_t, true);
                        break;
                    case 0xBF:
                        modrm();
                        d.run = op32 ? BY_FORM(mov_extend, uint32_t, uint16_t, true)
                                     : BY_FORM(mov_extend, uint16_t, uint16_t, true);
                        break;
                    default: return After::Step;
                }
                break;
            }
            case 0x68:
                d.imm = imm_v();
                d.run = BY_SIZE(push_imm);
                break;
            case 0x6A:
                d.imm = uint32_t(int32_t(int8_t(in.f8())));
                d.run = BY_SIZE(push_imm);
                break;
            case 0x80:
            case 0x82:
            case 0x81:
            case 0x83:
                byte = (op & 1) == 0;
                modrm();
                d.imm = byte ? in.f8() : op == 0x83 ? uint32_t(int32_t(int8_t(in.f8()))) : imm_v();
                d.run = alu_for(d.reg, 2, byte, op32, form);
                fusion.with_jcc = alu_fused_for(d.reg, 2, byte, op32, form);
                break;
            case 0x84:
            case 0x85:
                byte = op == 0x84;
                modrm();
                d.run = alu_for(TEST_OP, 0, byte, op32, form);
                fusion.with_jcc = alu_fused_for(TEST_OP, 0, byte, op32, form);
                break;
            case 0x86:
            case 0x87:
                byte = op == 0x86;
                modrm();
                d.run = BY_WIDTH_FORM(xchg_rm_r);
                break;
            case 0x88:
            case 0x89:
                byte = op == 0x88;
                modrm();
                d.run = BY_WIDTH_FORM(mov_rm_r);
                break;
            case 0x8A:
            case 0x8B:
                byte = op == 0x8A;
                modrm();
                d.run = BY_WIDTH_FORM(mov_r_rm);
                break;
            case 0x8C:
                modrm();
                if (d.reg > GS) return After::Step;
                d.run = op32 ? BY_FORM(mov_rm_sreg, true) : BY_FORM(mov_rm_sreg, false);
                break;
            case 0x8D:
                modrm();
                if (form == Form::Reg) return After::Step;
                d.run = op32 ? BY_FORM(lea, uint32_t) : BY_FORM(lea, uint16_t);
                break;
            case 0x8E:
                modrm();
                // A load of SS holds off what follows until the next instruction; CS is no
                // destination.
                if (d.reg == CS || d.reg == SS || d.reg > GS) return After::Step;
                d.run = BY_FORM(mov_sreg_rm);
                break;
            case 0x90: d.run = &nop; break;
            case 0x98: d.run = op32 ? Handler(&convert_acc<true>) : Handler(&convert_acc<false>); break;
            case 0x99: d.run = op32 ? Handler(&convert_dx<true>) : Handler(&convert_dx<false>); break;
            case 0xA0:
            case 0xA1:
            case 0xA2:
            case 0xA3: {
                d.disp = a32 ? in.f32() : in.f16();
                d.seg = uint8_t(seg_ovr >= 0 ? unsigned(seg_ovr) : unsigned(DS));
                bool load = op < 0xA2;
                if (op == 0xA0 || op == 0xA2)
                    d.run = load ? Handler(&mov_moffs<uint8_t, true>) : Handler(&mov_moffs<uint8_t, false>);
                else if (op32)
                    d.run = load ? Handler(&mov_moffs<uint32_t, true>) : Handler(&mov_moffs<uint32_t, false>);
                else
                    d.run = load ? Handler(&mov_moffs<uint16_t, true>) : Handler(&mov_moffs<uint16_t, false>);
                break;
            }
            case 0xA4:
            case 0xA5:
            case 0xA6:
            case 0xA7:
            case 0xAA:
            case 0xAB:
            case 0xAC:
            case 0xAD:
            case 0xAE:
            case 0xAF: {
                byte = (op & 1) == 0;
                d.rep = rep;
                d.seg = uint8_t(seg_ovr >= 0 ? unsigned(seg_ovr) : unsigned(DS));
                Str k = op <= 0xA5   ? Str::Movs
                        : op <= 0xA7 ? Str::Cmps
                        : op <= 0xAB ? Str::Stos
                        : op <= 0xAD ? Str::Lods
                                     : Str::Scas;
                switch (k) {
                    case Str::Movs: d.run = string_for_width<Str::Movs>(byte, op32); break;
                    case Str::Cmps: d.run = string_for_width<Str::Cmps>(byte, op32); break;
                    case Str::Stos: d.run = string_for_width<Str::Stos>(byte, op32); break;
                    case Str::Lods: d.run = string_for_width<Str::Lods>(byte, op32); break;
                    case Str::Scas: d.run = string_for_width<Str::Scas>(byte, op32); break;
                }
                // A repeated one may stop part way, at its own address.
                if (rep != 0) after = After::End;
                break;
            }
            case 0xA8:
            case 0xA9:
                byte = op == 0xA8;
                d.rm = EAX;
                d.imm = byte ? in.f8() : imm_v();
                d.run = alu_for(TEST_OP, 2, byte, op32, Form::Reg);
                fusion.with_jcc = alu_fused_for(TEST_OP, 2, byte, op32, Form::Reg);
                break;
            case 0xC0:
            case 0xC1:
            case 0xD0:
            case 0xD1:
            case 0xD2:
            case 0xD3: {
                byte = (op & 1) == 0;
                modrm();
                unsigned count = op <= 0xC1 ? 0 : op <= 0xD1 ? 1 : 2;
                if (count == 0) d.imm = in.f8();
                if (count == 0)
                    d.run = BY_WIDTH_FORM(shift_rm, 0);
                else if (count == 1)
                    d.run = BY_WIDTH_FORM(shift_rm, 1);
                else
                    d.run = BY_WIDTH_FORM(shift_rm, 2);
                break;
            }
            case 0xC2:
            case 0xC3:
                d.imm2 = op == 0xC2 ? in.f16() : 0;
                d.run = BY_SIZE(ret_near);
                after = After::End;
                break;
            case 0xC6:
            case 0xC7:
                byte = op == 0xC6;
                modrm();
                if (d.reg != 0) return After::Step;
                d.imm = byte ? in.f8() : imm_v();
                d.run = BY_WIDTH_FORM(mov_rm_imm);
                break;
            case 0xE0:
            case 0xE1:
            case 0xE2: {
                int8_t disp = int8_t(in.f8());
                d.imm = rel_target(uint32_t(int32_t(disp)));
                if (op == 0xE0) d.run = a32 ? Handler(&loop<0, true>) : Handler(&loop<0, false>);
                if (op == 0xE1) d.run = a32 ? Handler(&loop<1, true>) : Handler(&loop<1, false>);
                if (op == 0xE2) d.run = a32 ? Handler(&loop<2, true>) : Handler(&loop<2, false>);
                after = After::End;
                break;
            }
            case 0xE3: {
                int8_t disp = int8_t(in.f8());
                d.imm = rel_target(uint32_t(int32_t(disp)));
                d.run = a32 ? Handler(&jcxz<true>) : Handler(&jcxz<false>);
                after = After::End;
                break;
            }
            case 0xE8: {
                uint32_t disp = imm_v();
                d.imm = rel_target(disp);
                d.run = BY_SIZE(call_near);
                after = After::End;
                break;
            }
            case 0xE9: {
                uint32_t disp = imm_v();
                d.imm = rel_target(disp);
                d.run = &jmp;
                after = After::End;
                break;
            }
            case 0xEB: {
                int8_t disp = int8_t(in.f8());
                d.imm = rel_target(uint32_t(int32_t(disp)));
                d.run = &jmp;
                after = After::End;
                break;
            }
            case 0xF5: d.run = &cmc; break;
            case 0xF6:
            case 0xF7:
                byte = op == 0xF6;
                modrm();
                if (d.reg < 2) {
                    d.imm = byte ? in.f8() : imm_v();
                    d.run = alu_for(TEST_OP, 2, byte, op32, form);
                    fusion.with_jcc = alu_fused_for(TEST_OP, 2, byte, op32, form);
                } else if (d.reg == 2) {
                    d.run = BY_WIDTH_FORM(not_rm);
                } else if (d.reg == 3) {
                    d.run = BY_WIDTH_FORM(neg_rm);
                } else {
                    return After::Step;
                }
                break;
            case 0xF8: d.run = &clc; break;
            case 0xF9: d.run = &stc; break;
            case 0xFA: d.run = &cli; break;
            case 0xFB: d.run = &sti; break;
            case 0xFC: d.run = &cld; break;
            case 0xFD: d.run = &std_; break;
            case 0xFE:
            case 0xFF:
                byte = op == 0xFE;
                modrm();
                if (d.reg == 0) {
                    d.run = BY_WIDTH_FORM(inc_dec, false);
                } else if (d.reg == 1) {
                    d.run = BY_WIDTH_FORM(inc_dec, true);
                } else if (byte) {
                    return After::Step;
                } else if (d.reg == 2) {
                    d.run = op32 ? BY_FORM(call_rm, uint32_t) : BY_FORM(call_rm, uint16_t);
                    after = After::End;
                } else if (d.reg == 4) {
                    d.run = op32 ? BY_FORM(jmp_rm, uint32_t) : BY_FORM(jmp_rm, uint16_t);
                    after = After::End;
                } else if (d.reg == 6) {
                    d.run = op32 ? BY_FORM(push_rm, uint32_t) : BY_FORM(push_rm, uint16_t);
                } else {
                    return After::Step;
                }
                break;
            default: return After::Step;
        }
    }
    if (in.wrapped || in.ip - d.ip > MAX_INSTRUCTION_BYTES) return After::Step;
    d.next = uint16_t(in.ip);
    return after;
}

#undef BY_SIZE
#undef BY_WIDTH_FORM
#undef BY_FORM

// The longest block: long enough that the budget is charged seldom, short enough that a
// block rewritten in its middle costs little to decode again.
constexpr size_t MAX_BLOCK_INSTRUCTIONS = 64;

std::unique_ptr<Block> decode_block(const uint8_t* mem, const BlockKey& key, bool i486) {
    auto b = std::make_unique<Block>();
    b->key = key;
    Reader in{mem, key.cs_base, key.ip};
    const Handler* fuse_previous = nullptr;
    for (;;) {
        Decoded d;
        uint32_t at = in.ip;
        Fusion fusion;
        After after = decode_one(in, d, i486, fusion);
        if (after == After::Step) {
            Decoded s;
            s.ip = uint16_t(at);
            s.next = uint16_t(at);
            s.run = &by_step;
            s.sets_ip = true;
            b->code.push_back(s);
            b->ends_in_step = true;
            // step() reads at most the longest instruction, wrapping in the segment.
            in.ip = at + MAX_INSTRUCTION_BYTES;
            break;
        }
        d.sets_ip = after == After::End;
        if (fusion.jcc >= 0 && fuse_previous != nullptr) b->code.back().run = fuse_previous[fusion.jcc];
        fuse_previous = fusion.with_jcc;
        b->code.push_back(d);
        if (after == After::End || b->code.size() >= MAX_BLOCK_INSTRUCTIONS) break;
    }
    // The bytes watched: those read, or for a record run by step() all it may read. Bytes
    // past the end of the segment wrap to its start; those are watched as well.
    uint32_t length = in.ip - key.ip;
    b->first = key.cs_base + key.ip;
    b->end = b->first + length;
    if (key.ip + length > 0x10000) {
        b->first = key.cs_base;
        b->end = key.cs_base + 0x10000;
    }
    b->end = std::min(b->end, MEMORY_SIZE);
    b->begin = b->code.data();
    b->size = int64_t(b->code.size());
    b->finish = b->begin + b->size;
    return b;
}

}  // namespace

Block& Interpreter::block_at() {
    BlockKey key{state.base[CS], uint16_t(state.eip), mode_key()};
    if (Block* b = blocks_->find(key)) [[likely]]
        return *b;
    return *blocks_->add(decode_block(mem_, key, model_ == CpuModel::I486));
}

// The block to run after `from`, through a link when one names it.
inline Block* Interpreter::follow(Block& from) {
    uint16_t ip = uint16_t(state.eip);
    bool linkable = state.base[CS] == from.key.cs_base && from.key.mode == mode_key();
    uint64_t generation = blocks_->generation();
    if (linkable) [[likely]] {
        for (const Block::Link& link : from.links)
            if (link.ip == ip && link.generation == generation) [[likely]]
                return link.to;
    }
    return link_anew(from, linkable, generation);
}

Block* Interpreter::link_anew(Block& from, bool linkable, uint64_t generation) {
    uint16_t ip = uint16_t(state.eip);
    Block* to = &block_at();
    if (linkable && blocks_->generation() == generation) {
        from.newest_link ^= 1;
        from.links[from.newest_link] = Block::Link{to, ip, generation};
    }
    // Blocks thrown away are freed here, between blocks: a link is not followed after a
    // block is thrown away, so this is where the run comes by after one was. `from` may be
    // among them.
    collect_blocks();
    return to;
}

// Frees the blocks thrown away, but those the runs this one is nested in are in the middle
// of (each in an instruction that called the bus).
void Interpreter::collect_blocks() {
    Block* in_use[16];
    size_t n = 0;
    bool all_known = true;
    for (Exec* e = active_; e != nullptr; e = e->outer) {
        if (e->block == nullptr) continue;
        if (n == std::size(in_use)) {
            all_known = false;
            break;
        }
        in_use[n++] = e->block;
    }
    // Nested deeper than the list holds: freed later, by a run less deep.
    if (all_known) blocks_->collect(std::span<Block* const>(in_use, n));
}

void Interpreter::guest_wrote(uint32_t linear, size_t length) {
    if (!blocks_->watched(linear, length)) return;
    const Block* running = active_ != nullptr ? active_->block : nullptr;
    if (blocks_->written(linear, length, running) && active_->cur != nullptr) active_->end = active_->cur + 1;
}

Exit Interpreter::run_one() {
    // Larger than any 32-bit repeat count, so a repeated string instruction finishes within the
    // single step.
    constexpr int64_t ALL_REPETITIONS = int64_t(1) << 40;
    return run(ALL_REPETITIONS, true);
}

Exit Interpreter::run(int64_t budget) { return run(budget, false); }

Exit Interpreter::run(int64_t budget, bool one_instruction) {
    if (stop_) return Exit::Stopped;
    remaining_ = budget;
    fault_ = Fault::None;
    if (shutdown_) {
        shutdown_ = false;
        fault_ = Fault::Shutdown;
        return Exit::Fault;
    }
    if (cache_use_ == BlockCacheUse::On) return run_blocks(one_instruction);
    uint64_t steps = 0;  // counted here, so that a stop that cuts the budget short does not count
    Exec e(*this);
    while (remaining_ > 0) {
        try {
            e.refresh();
            while (remaining_ > 0) {
                if (state.flags & F_TF) [[unlikely]] {
                    // The single-step trap follows an instruction that began with TF set.
                    e.step();
                    if ((state.flags & F_TF) && !e.halted) e.trap();
                } else {
                    e.step();
                }
                --remaining_;
                ++steps;
                if (one_instruction) break;
            }
            break;
        } catch (const CpuException& x) {
            // The instruction is undone as far as the registers go (a push or pop it began
            // gives SP back) and the handler returns to it.
            e.shadow = false;
            e.rmw = false;
            state.r.d[ESP] = e.start_esp;
            state.eip = e.start_ip;
            --remaining_;
            ++steps;
            if (Fault f = e.take(x); f != Fault::None) {
                fault_ = f;
                executed_ += steps;
                return Exit::Fault;
            }
            if (one_instruction) break;
        } catch (const CpuFault& f) {
            state.eip = e.start_ip;
            fault_ = f.kind;
            executed_ += steps;
            return Exit::Fault;
        }
    }
    executed_ += steps;
    if (e.halted) return Exit::Halted;
    if (stop_) return Exit::Stopped;
    return Exit::Budget;
}

// How many instructions a chain runs at most before the run loop looks at the run again;
// it also bounds the host stack the records' calls use where they are not made as tail
// calls (a frame per record at most).
constexpr int64_t MAX_CHAIN = 2048;

// The run from decoded blocks: a block at a time, its instructions charged to the budget
// together, each block found from the one before through its links. With TF set, or for
// run_one(), a block runs its first instruction only.
Exit Interpreter::run_blocks(bool one_instruction) {
    uint64_t steps = 0;
    Exec e(*this);
    Exec* const outer = active_;
    e.outer = outer;
    active_ = &e;
    ++depth_;
    // The instructions of the block in flight done before the one that raised an exception
    // or fault; that one's state is put back to the way it began.
    auto undo = [&]() -> int64_t {
        int64_t done = e.block != nullptr ? e.retired() + (e.cur - e.block->begin) : 0;
        e.shadow = false;
        e.rmw = false;
        if (e.legacy) {
            e.legacy = false;
            state.r.d[ESP] = e.start_esp;
            state.eip = e.start_ip;
        } else {
            state.eip = e.cur->ip;
        }
        e.block = nullptr;
        e.cur = e.end = nullptr;
        return done;
    };
    Exit exit = Exit::Budget;
    while (remaining_ > 0) {
        try {
            collect_blocks();
            e.refresh();
            if (!e.plain()) [[unlikely]] {
                // Any other mode runs an instruction at a time, until plain real mode is back.
                e.legacy = true;
                bool ended = false;
                while (remaining_ > 0 && !e.plain()) {
                    bool trap = (state.flags & F_TF) != 0;
                    e.step_alone();
                    --remaining_;
                    ++steps;
                    if (trap && (state.flags & F_TF) && !e.halted) e.trap();
                    if (one_instruction || e.halted) {
                        ended = true;
                        break;
                    }
                }
                e.legacy = false;
                if (ended) break;
                continue;
            }
            bool mode_changed = false;
            Block* b = &block_at();
            for (;;) {
                const Decoded* d = b->begin;
                e.block = b;
                bool trap = (state.flags & F_TF) != 0;
                if (!one_instruction && !trap && b->size <= remaining_) [[likely]] {
                    e.end = b->finish;
                    e.chain_total = std::min(remaining_, MAX_CHAIN);
                } else {
                    e.end = d + (one_instruction || trap ? 1 : remaining_);
                    e.chain_total = b->size;
                }
                e.chain_budget = e.chain_total - b->size;
                e.cur = d;
                d->run(e, *d);
                // The records ran one after the other up to e.cur, in e.block (the last of
                // the blocks the chain went through).
                b = e.block;
                d = e.cur + 1;
                if (!d[-1].sets_ip) state.eip = d[-1].next;
                int64_t done = e.retired() + (d - b->begin);
                e.block = nullptr;
                e.cur = e.end = nullptr;
                remaining_ -= done;
                steps += uint64_t(done);
                if (d != b->finish || b->ends_in_step || trap || one_instruction) [[unlikely]] {
                    // The single-step trap follows an instruction that began with TF set.
                    if (trap && (state.flags & F_TF) && !e.halted) e.trap();
                    if (one_instruction || e.halted) break;
                    // An instruction run by step() may have left plain real mode.
                    e.refresh();
                    if (!e.plain()) {
                        mode_changed = true;
                        break;
                    }
                }
                if (remaining_ <= 0) break;
                b = follow(*b);
            }
            if (mode_changed) continue;
            break;
        } catch (const CpuException& x) {
            // The instruction is undone as far as the registers go and the handler returns
            // to it.
            int64_t done = undo() + 1;
            remaining_ -= done;
            steps += uint64_t(done);
            if (Fault f = e.take(x); f != Fault::None) {
                fault_ = f;
                exit = Exit::Fault;
                break;
            }
            if (one_instruction) break;
        } catch (const CpuFault& f) {
            steps += uint64_t(undo());
            fault_ = f.kind;
            exit = Exit::Fault;
            break;
        }
    }
    executed_ += steps;
    --depth_;
    active_ = outer;
    if (exit == Exit::Fault) return exit;
    if (e.halted) return Exit::Halted;
    if (stop_) return Exit::Stopped;
    return Exit::Budget;
}

}  // namespace zorvane::x86
