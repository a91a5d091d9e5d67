// Protected-mode interrupt delivery through the guest's IDT for the unicorn engine.
#include "platform/cpu/unicorn_protected.hpp"

#include <functional>
#include <variant>

#include "platform/cpu/descriptors.hpp"
#include "platform/cpu/paging.hpp"

namespace zorvane {

namespace {

// Delivers an interrupt or exception to a protected-mode guest by hand: it reads the gate from the
// guest's IDT, checks it, pushes the frame on the current stack and sets EFLAGS, ESP and EIP. What
// the engine does not report is rebuilt from the guest's state: source_of looks at the code bytes
// to tell an INT from a fault, and error_code repeats the failed segment load or page walk. Linear
// reads and stack writes go through physical(), which walks the guest's page tables when paging is
// on. source_of comes before deliver, which steps EIP back by the software_length_ recorded there.
constexpr uint32_t CR0_PE = 0x00000001;
constexpr uint32_t CR0_WP = 0x00010000;
constexpr uint32_t CR0_PG = 0x80000000;
constexpr uint32_t EFLAGS_TF = 0x00000100;
constexpr uint32_t EFLAGS_IF = 0x00000200;
constexpr uint32_t EFLAGS_NT = 0x00004000;
constexpr uint32_t EFLAGS_RF = 0x00010000;
constexpr uint32_t EFLAGS_VM = 0x00020000;
constexpr uint8_t INVALID_TSS = 0x0A;
constexpr uint8_t DOUBLE_FAULT = 0x08;

// Page tables are physical memory.
class PhysicalMemory final : public x86::PhysicalBus {
public:
    // Keeps a reference, so the guest memory must outlive the adapter; it is built on the stack
    // for a single walk.
    explicit PhysicalMemory(GuestMemory& memory) : memory_(memory) {}
    uint32_t read32(uint32_t physical) override { return memory_.read32(physical); }
    void write32(uint32_t physical, uint32_t value) override { memory_.write32(physical, value); }

private:
    GuestMemory& memory_;
};

// Vectors 08h, 0Ah to 0Eh and 11h (alignment check) push an error code; 09h and 10h do not. A
// wrong answer here shifts the whole frame the handler sees.
bool has_error_code(uint8_t vector) {
    return vector == DOUBLE_FAULT || (vector >= INVALID_TSS && vector <= x86::PAGE_FAULT) || vector == 0x11;
}

// The segment register an instruction loads: MOV Sreg, r/m16 (8E) and POP Sreg.
enum class SegmentLoad : uint8_t { None, FromRegister, FromStack };

}  // namespace

bool UnicornProtectedMode::active(uc_engine* uc) {
    uint32_t cr0 = 0;
    uc_reg_read(uc, UC_X86_REG_CR0, &cr0);
    return (cr0 & CR0_PE) != 0;
}

uint32_t UnicornProtectedMode::reg32(int id) const {
    // Zeroed first because the engine fills just the register's own width: a selector or AX leaves
    // the upper bytes as they are here.
    uint32_t value = 0;
    uc_reg_read(uc_, id, &value);
    return value;
}

// The value travels in a 64-bit variable so that the engine can read as many bytes as the register
// has; the low bytes come first on a little-endian host.
void UnicornProtectedMode::set_reg(int id, uint64_t value) { uc_reg_write(uc_, id, &value); }

// In protected mode the low two bits of CS hold the current privilege level: CS = 001Bh gives 3.
uint8_t UnicornProtectedMode::cpl() const { return uint8_t(reg32(UC_X86_REG_CS) & 3); }

// With paging off the linear address is the physical one; with it on, the walk also sets accessed
// and dirty bits in the guest's tables. An empty result has two causes: a page fault, which fills
// *fault, or an address outside memory, which leaves *fault untouched so that the caller can tell
// them apart.
std::optional<uint32_t> UnicornProtectedMode::physical(uint32_t linear, bool write, uint8_t privilege,
                                                       Failure* fault) {
    const uint32_t cr0 = reg32(UC_X86_REG_CR0);
    uint32_t address = linear;
    if ((cr0 & CR0_PG) != 0) {
        PhysicalMemory bus(memory_);
        auto walked =
            x86::translate(bus, reg32(UC_X86_REG_CR3), linear, write ? x86::Access::Write : x86::Access::Read,
                           privilege == 3 ? x86::Privilege::User : x86::Privilege::Supervisor,
                           (cr0 & CR0_WP) != 0 ? x86::WriteProtect::On : x86::WriteProtect::Off);
        if (auto* pf = std::get_if<x86::PageFault>(&walked)) {
            // CR2 changes only when the caller asks for the fault. Probing reads pass no Failure
            // and so leave the guest's CR2 alone.
            if (fault != nullptr) {
                *fault = {x86::PAGE_FAULT, pf->fault.error_code};
                set_reg(UC_X86_REG_CR2, pf->cr2);
            }
            return std::nullopt;
        }
        address = std::get<uint32_t>(walked);
    }
    if (!memory_.in_memory(address, 1)) return std::nullopt;
    return address;
}

// Reads with supervisor rights whatever level the guest runs at, as the CPU does for its
// descriptor tables; user-level page protection does not stop it.
std::optional<uint8_t> UnicornProtectedMode::read8(uint32_t linear) {
    auto at = physical(linear, false, 0);
    if (!at) return std::nullopt;
    return memory_.read8(*at);
}

std::optional<uint32_t> UnicornProtectedMode::read32(uint32_t linear) {
    uint32_t value = 0;
    // Each byte is translated by itself, so a value that crosses into another page is still read
    // correctly. The lowest address gives the lowest byte: 78 56 34 12 reads as 12345678h.
    for (uint32_t i = 0; i < 4; ++i) {
        auto byte = read8(linear + i);
        if (!byte) return std::nullopt;
        value |= uint32_t(*byte) << (8 * i);
    }
    return value;
}

namespace {

// Descriptor tables read through the engine's view of linear memory.
class LinearMemory final : public x86::SystemBus {
public:
    explicit LinearMemory(std::function<std::optional<uint32_t>(uint32_t)> read) : read_(std::move(read)) {}
    uint32_t read32(uint32_t linear) override {
        auto value = read_(linear);
        // SystemBus::read32 cannot report failure, so a failed read returns 0 and is remembered.
        // The flag is not reset: use a new bus for each lookup and test ok() before believing an
        // entry, since zeros decode as a descriptor too.
        if (!value) ok_ = false;
        return value.value_or(0);
    }
    // Accessed bits are the engine's own business: it sets them on the loads it makes.
    void write32(uint32_t, uint32_t) override {}
    bool ok() const { return ok_; }

private:
    std::function<std::optional<uint32_t>(uint32_t)> read_;
    bool ok_ = true;
};

x86::DescriptorTables tables_of(uc_engine* uc) {
    uc_x86_mmr gdtr{}, ldtr{};
    uc_reg_read(uc, UC_X86_REG_GDTR, &gdtr);
    uc_reg_read(uc, UC_X86_REG_LDTR, &ldtr);
    x86::DescriptorTables tables;
    tables.gdt.base = uint32_t(gdtr.base);
    tables.gdt.limit = uint16_t(gdtr.limit);
    tables.ldt.selector = x86::Selector{ldtr.selector};
    tables.ldt.descriptor.base = uint32_t(ldtr.base);
    tables.ldt.descriptor.limit = ldtr.limit;
    // The LDT counts as present when LDTR's selector is not null, with the RPL bits ignored: 0003h
    // is still null.
    tables.ldt.descriptor.present = (ldtr.selector & 0xFFFC) != 0;
    return tables;
}

}  // namespace

// Looks the selector up in the tables as they stand now and returns base and D/B. It checks
// neither presence nor the kind of segment; the result is empty when the entry lies beyond its
// table or cannot be read.
std::optional<UnicornProtectedMode::Segment> UnicornProtectedMode::segment(uint16_t selector) {
    LinearMemory bus([this](uint32_t linear) { return read32(linear); });
    auto entry = x86::read_entry(bus, tables_of(uc_), x86::Selector{selector});
    if (!bus.ok() || std::holds_alternative<x86::Exception>(entry)) return std::nullopt;
    auto d = x86::SegmentDescriptor::decode(std::get<uint64_t>(entry));
    return Segment{d.base, d.big};
}

// Steps over prefixes and leaves `at` on the opcode byte, so callers find what follows at at + 1.
// For 66 67 8E D8 it returns 8Eh with `at` moved by 2 and *wide_address true. The flag is set but
// not cleared, so the caller initialises it.
std::optional<uint8_t> UnicornProtectedMode::opcode(uint32_t& at, bool* wide_address) {
    auto op = read8(at);
    // At most 14 prefixes are skipped, which leaves one byte for the opcode within the 15 bytes an
    // instruction may have.
    for (int prefixes = 0; op && prefixes < 14; ++prefixes) {
        const uint8_t b = *op;
        if (b == 0x67 && wide_address != nullptr) *wide_address = true;
        if (b != 0x66 && b != 0x67 && b != 0x26 && b != 0x2E && b != 0x36 && b != 0x3E && b != 0x64 &&
            b != 0x65 && b != 0xF0 && b != 0xF2 && b != 0xF3)
            break;
        op = read8(++at);
    }
    return op;
}

InterruptSource UnicornProtectedMode::source_of(uint8_t vector) {
    // unicorn leaves EIP behind an INT instruction and at the instruction that faulted.
    // Vectors from 20h on are never raised by the CPU.
    if (vector >= 0x20) return InterruptSource::Software;
    auto cs = segment(uint16_t(reg32(UC_X86_REG_CS)));
    // Without a readable code segment the bytes cannot be examined, and the vector is taken as an
    // exception.
    if (!cs) return InterruptSource::Exception;
    const uint32_t at = cs->base + reg32(UC_X86_REG_EIP);
    auto one = read8(at - 1);
    auto two = read8(at - 2);
    // INT 10h at offset 0100h leaves EIP at 0102h, with CD 10 in the two bytes before it. The
    // length kept here lets deliver move EIP back to the INT if its delivery faults.
    if (two && one && *two == 0xCD && *one == vector) {
        software_length_ = 2;
        return InterruptSource::Software;
    }
    // INT3 (CC) and INTO (CE) imply their vector, so one byte is enough to recognise them.
    if (one && ((vector == 3 && *one == 0xCC) || (vector == 4 && *one == 0xCE))) {
        software_length_ = 1;
        return InterruptSource::Software;
    }
    return InterruptSource::Exception;
}

// Decodes the instruction at EIP, finds the selector it was loading and runs the load's checks
// again to learn the error code. An empty result means that the instruction is not a load followed
// here, or that the checks do not end in the same vector; error_code then uses 0.
std::optional<uint32_t> UnicornProtectedMode::segment_load_error(uint8_t vector) {
    auto cs = segment(uint16_t(reg32(UC_X86_REG_CS)));
    if (!cs) return std::nullopt;
    uint32_t at = cs->base + reg32(UC_X86_REG_EIP);
    auto op = opcode(at, nullptr);
    if (!op) return std::nullopt;
    x86::SegmentRegister which{};
    SegmentLoad load = SegmentLoad::None;
    uint16_t selector = 0;
    // Indexed by ModRM's reg field. Values 6 and 7 name no segment register; their entries keep
    // the three-bit index within the array.
    static const x86::SegmentRegister by_reg[8] = {x86::SegmentRegister::ES, x86::SegmentRegister::CS,
                                                   x86::SegmentRegister::SS, x86::SegmentRegister::DS,
                                                   x86::SegmentRegister::FS, x86::SegmentRegister::GS,
                                                   x86::SegmentRegister::DS, x86::SegmentRegister::DS};
    if (*op == 0x8E) {
        auto modrm = read8(at + 1);
        // Just the register form is followed: a memory operand would need its effective address
        // worked out first.
        if (!modrm || (*modrm >> 6) != 3) return std::nullopt;
        static const int word_regs[8] = {UC_X86_REG_AX, UC_X86_REG_CX, UC_X86_REG_DX, UC_X86_REG_BX,
                                         UC_X86_REG_SP, UC_X86_REG_BP, UC_X86_REG_SI, UC_X86_REG_DI};
        // For 8E D8 the ModRM byte is 11 011 000 in binary: reg 3 is DS and r/m 0 is AX, so this
        // is MOV DS, AX.
        which = by_reg[(*modrm >> 3) & 7];
        selector = uint16_t(reg32(word_regs[*modrm & 7]));
        load = SegmentLoad::FromRegister;
    } else if (*op == 0x07 || *op == 0x17 || *op == 0x1F) {
        which = *op == 0x07   ? x86::SegmentRegister::ES
                : *op == 0x17 ? x86::SegmentRegister::SS
                              : x86::SegmentRegister::DS;
        load = SegmentLoad::FromStack;
    } else if (*op == 0x0F) {
        auto second = read8(at + 1);
        if (!second || (*second != 0xA1 && *second != 0xA9)) return std::nullopt;
        which = *second == 0xA1 ? x86::SegmentRegister::FS : x86::SegmentRegister::GS;
        load = SegmentLoad::FromStack;
    }
    if (load == SegmentLoad::None) return std::nullopt;
    if (load == SegmentLoad::FromStack) {
        auto ss = segment(uint16_t(reg32(UC_X86_REG_SS)));
        if (!ss) return std::nullopt;
        // The faulting POP has not moved the stack pointer, so the selector still lies on top. A
        // 16-bit stack uses SP alone, whatever the upper half of ESP holds.
        uint32_t sp = ss->big ? reg32(UC_X86_REG_ESP) : reg32(UC_X86_REG_ESP) & 0xFFFF;
        auto word = read32(ss->base + sp);
        if (!word) return std::nullopt;
        selector = uint16_t(*word);
    }
    LinearMemory bus([this](uint32_t linear) { return read32(linear); });
    // A dry run: this bus drops writes, so the descriptor's accessed bit stays as it was and no
    // register is loaded.
    auto loaded = x86::load_segment(bus, tables_of(uc_), which, x86::Selector{selector}, cpl());
    if (auto* fault = std::get_if<x86::Exception>(&loaded); fault != nullptr && fault->vector == vector)
        return fault->error_code;
    return std::nullopt;
}

// Tells from the opcode whether the instruction writes memory, for the write bit of a #PF error
// code. Order matters: opcodes without a ModRM byte must be settled before the memory_operand
// test, because for them the byte after the opcode is not a ModRM byte.
bool UnicornProtectedMode::instruction_writes(uint32_t cs_base, uint32_t eip, uint32_t fault_linear) {
    uint32_t at = cs_base + eip;
    bool wide_address = false;
    auto op = opcode(at, &wide_address);
    if (!op) return false;  // the fetch itself faulted
    const uint8_t o = *op;
    auto modrm = read8(at + 1);
    const bool memory_operand = modrm && (*modrm >> 6) != 3;
    const uint8_t reg = modrm ? uint8_t((*modrm >> 3) & 7) : 0;
    // Pushes and calls write the stack, whatever their operand.
    if ((o >= 0x50 && o <= 0x57) || o == 0x68 || o == 0x6A || o == 0x06 || o == 0x0E || o == 0x16 ||
        o == 0x1E || o == 0x9C || o == 0x60 || o == 0xE8 || o == 0x9A || o == 0xC8)
        return true;
    // FF /2, /3 and /6 are near CALL, far CALL and PUSH: they write the stack even with a register
    // operand.
    if (o == 0xFF && modrm && (reg == 2 || reg == 3 || reg == 6)) return true;
    if (o == 0x0F) {
        auto second = read8(at + 1);
        if (!second) return false;
        const uint8_t s = *second;
        if (s == 0xA0 || s == 0xA8) return true;  // PUSH FS, PUSH GS
        auto m = read8(at + 2);
        const bool mem = m && (*m >> 6) != 3;
        const uint8_t r = m ? uint8_t((*m >> 3) & 7) : 0;
        // SETcc, BTS, BTR, BTC, SHLD, SHRD, CMPXCHG and XADD write their r/m operand, which counts
        // only when it is memory.
        if ((s >= 0x90 && s <= 0x9F) || s == 0xAB || s == 0xB3 || s == 0xBB || s == 0xA4 || s == 0xA5 ||
            s == 0xAC || s == 0xAD || s == 0xB0 || s == 0xB1 || s == 0xC0 || s == 0xC1)
            return mem;
        // Group BA: /4 is BT, which only reads; /5 to /7 are BTS, BTR and BTC.
        if (s == 0xBA) return mem && r >= 5;
        return false;
    }
    // MOVS reads DS:ESI and writes ES:EDI: the page that faulted tells which.
    if (o == 0xA4 || o == 0xA5) {
        auto es = segment(uint16_t(reg32(UC_X86_REG_ES)));
        uint32_t di = wide_address ? reg32(UC_X86_REG_EDI) : reg32(UC_X86_REG_EDI) & 0xFFFF;
        // Comparing page numbers is enough: ES base 20000h with DI 0123h lies in page 20h, as does
        // a fault at 20125h, so the write side faulted.
        return es && ((es->base + di) >> 12) == (fault_linear >> 12);
    }
    if (o == 0xAA || o == 0xAB || o == 0xA2 || o == 0xA3) return true;  // STOS, MOV moffs, A
    if (!memory_operand) return false;
    // Low bits 0 and 1 mean that r/m is the destination: 01h (ADD r/m, r) writes, 03h (ADD r, r/m)
    // reads, and 39h is CMP, which stores nothing.
    if (o < 0x40 && (o & 7) < 2) return (o & 0x38) != 0x38;  // ALU r/m, r (not CMP)
    if (o >= 0x80 && o <= 0x83) return reg != 7;
    if (o == 0x86 || o == 0x87 || o == 0x88 || o == 0x89 || o == 0x8C || o == 0x8F || o == 0xC6 || o == 0xC7)
        return true;
    if (o == 0xC0 || o == 0xC1 || (o >= 0xD0 && o <= 0xD3)) return true;
    // /2 NOT and /3 NEG store their result; TEST, MUL and DIV only read the operand.
    if (o == 0xF6 || o == 0xF7) return reg == 2 || reg == 3;
    if (o == 0xFE || o == 0xFF) return reg <= 1;
    return false;
}

// Empty means that the vector pushes no error code; 0 is a code that is pushed. deliver turns this
// difference into a frame of three or four items.
std::optional<uint32_t> UnicornProtectedMode::error_code(uint8_t vector) {
    if (!has_error_code(vector)) return std::nullopt;
    if (vector == x86::PAGE_FAULT) {
        const uint32_t cr2 = reg32(UC_X86_REG_CR2);
        auto cs = segment(uint16_t(reg32(UC_X86_REG_CS)));
        const bool write = cs && instruction_writes(cs->base, reg32(UC_X86_REG_EIP), cr2);
        const uint8_t level = cpl();
        const uint32_t cr0 = reg32(UC_X86_REG_CR0);
        PhysicalMemory bus(memory_);
        auto walked =
            x86::translate(bus, reg32(UC_X86_REG_CR3), cr2, write ? x86::Access::Write : x86::Access::Read,
                           level == 3 ? x86::Privilege::User : x86::Privilege::Supervisor,
                           (cr0 & CR0_WP) != 0 ? x86::WriteProtect::On : x86::WriteProtect::Off);
        // Repeating the walk for CR2 yields the code: 4 for a user read of an absent page, 7 (1 +
        // 2 + 4) for a user write to a present read-only page.
        if (auto* pf = std::get_if<x86::PageFault>(&walked)) return pf->fault.error_code;
        // The walk allows it now: the engine saw a present page it could not use.
        return x86::page_fault_code::PROTECTION | (write ? x86::page_fault_code::WRITE : 0) |
               (level == 3 ? x86::page_fault_code::USER : 0);
    }
    if (vector >= x86::SEGMENT_NOT_PRESENT && vector <= x86::GENERAL_PROTECTION_FAULT)
        return segment_load_error(vector).value_or(0);
    // The double fault and the alignment check carry an error code that is 0 by definition.
    return 0;
}

// Makes up to three attempts: the vector itself, the fault its delivery raised, then a double
// fault. Empty means that one of them was delivered; otherwise the text says why the guest cannot
// go on.
std::optional<std::string> UnicornProtectedMode::deliver(uint8_t vector, InterruptSource source,
                                                         std::optional<uint32_t> error_code) {
    std::string fatal;
    auto failed = try_deliver(vector, source, error_code, fatal);
    // fatal must be tested before the result: try_deliver also returns nothing when it sets fatal,
    // which would otherwise pass for success.
    if (!fatal.empty()) return fatal;
    if (!failed) return std::nullopt;
    // A fault in the delivery of INT n is a fault of the INT instruction: its frame names
    // the instruction, not the one behind it.
    if (source == InterruptSource::Software)
        set_reg(UC_X86_REG_EIP, reg32(UC_X86_REG_EIP) - software_length_);
    // The fault that delivery raised is delivered in its place; a second one is a double
    // fault, and one in the double fault's delivery shuts the CPU down.
    auto second = try_deliver(failed->vector, InterruptSource::Exception, failed->error_code, fatal);
    if (!fatal.empty()) return fatal;
    if (!second) return std::nullopt;
    auto third = try_deliver(DOUBLE_FAULT, InterruptSource::Exception, 0, fatal);
    if (!fatal.empty()) return fatal;
    if (!third) return std::nullopt;
    return std::string("Shutdown after a double fault");
}

// Returns the fault that delivery raises, or nothing when the handler is entered or fatal is set.
// EFLAGS, ESP and EIP are written after the last check and push, so a failed attempt leaves them
// as they were for the next one; stack bytes already pushed stay, and a page fault has set CR2.
std::optional<UnicornProtectedMode::Failure> UnicornProtectedMode::try_deliver(
    uint8_t vector, InterruptSource source, std::optional<uint32_t> error_code, std::string& fatal) {
    namespace type = x86::descriptor_type;
    const uint32_t external = source == InterruptSource::External ? 1 : 0;
    // An error code about a gate holds its offset in the IDT, bit 1 to say that it means the IDT,
    // and bit 0 for an external source: INT 21h gives 108h + 2 = 10Ah.
    const uint32_t gate_error = uint32_t(vector) * 8 + 2 + external;
    const Failure gp{x86::GENERAL_PROTECTION_FAULT, gate_error};
    uc_x86_mmr idtr{};
    uc_reg_read(uc_, UC_X86_REG_IDTR, &idtr);
    // The gate's last byte must lie within the limit: vector FFh ends at 7FFh, so a limit of 7FFh
    // admits all 256 gates.
    if (uint32_t(vector) * 8 + 7 > idtr.limit) return gp;
    auto low = read32(uint32_t(idtr.base) + vector * 8u);
    auto high = read32(uint32_t(idtr.base) + vector * 8u + 4);
    if (!low || !high) return gp;
    auto gate = x86::GateDescriptor::decode(uint64_t(*low) | uint64_t(*high) << 32);
    if (gate.type == type::TASK_GATE) {
        fatal = "Task gate in the IDT (not supported)";
        return std::nullopt;
    }
    if (gate.type != type::INTERRUPT_GATE_386 && gate.type != type::TRAP_GATE_386 &&
        gate.type != type::INTERRUPT_GATE_286 && gate.type != type::TRAP_GATE_286)
        return gp;
    const uint8_t level = cpl();
    // The gate's DPL restrains INT instructions alone; hardware interrupts and CPU exceptions pass
    // whatever the level. At level 3, INT 21h through a gate of DPL 0 ends in #GP(10Ah).
    if (source == InterruptSource::Software && gate.dpl < level) return gp;
    if (!gate.present) return Failure{x86::SEGMENT_NOT_PRESENT, gate_error};

    const x86::Selector target{gate.selector};
    LinearMemory bus([this](uint32_t linear) { return read32(linear); });
    const auto tables = tables_of(uc_);
    auto entry = x86::read_entry(bus, tables, target);
    // Bit 0 is free for the external flag because the selector's RPL bits are cleared: target
    // 002Bh gives 28h, or 29h for an external source.
    if (auto* f = std::get_if<x86::Exception>(&entry)) return Failure{f->vector, f->error_code | external};
    if (!bus.ok()) return gp;
    auto code = x86::SegmentDescriptor::decode(std::get<uint64_t>(entry));
    // A handler may not be less privileged than the code it interrupts, so its DPL must not exceed
    // the current level.
    if (target.null() || !code.code() || code.dpl > level)
        return Failure{x86::GENERAL_PROTECTION_FAULT, target.error_code() | external};
    if (!code.present) return Failure{x86::SEGMENT_NOT_PRESENT, target.error_code() | external};
    // unicorn, opened in 16-bit mode, loads a segment register written from outside as
    // real mode does (base = selector * 16), so that neither a stack switch to an inner
    // level nor a gate into another code segment can be made from here.
    const bool inner = !code.conforming() && code.dpl < level;
    // Conforming code runs at the interrupted level and needs no switch. A non-conforming handler
    // of DPL 0 entered from level 3 would need the inner stack from the TSS.
    if (inner) {
        fatal = "Interrupt from an outer privilege level (not supported on this engine)";
        return std::nullopt;
    }
    // RPL bits are left out of the comparison. Since the selectors match, CS is not written below.
    if ((gate.selector & 0xFFFC) != (reg32(UC_X86_REG_CS) & 0xFFFC)) {
        fatal = "Interrupt gate into another code segment (not supported on this engine)";
        return std::nullopt;
    }
    const uint8_t new_level = level;

    // Bit 3 of the type tells 386 gates (0Eh, 0Fh) from 286 ones (06h, 07h). It decides both the
    // width of the pushes and how much of the offset counts.
    const bool wide = (gate.type & 0x08) != 0;
    const uint32_t eflags = reg32(UC_X86_REG_EFLAGS);
    const uint32_t old_cs = reg32(UC_X86_REG_CS) & 0xFFFF;
    const uint32_t old_eip = reg32(UC_X86_REG_EIP);
    const uint16_t ss = uint16_t(reg32(UC_X86_REG_SS));
    auto stack = segment(ss);
    if (!stack) return Failure{x86::STACK_SEGMENT_FAULT, 0};
    uint32_t esp = reg32(UC_X86_REG_ESP);

    // In push order: the error code goes last and so lies on top of the stack, where the handler
    // expects it.
    uint32_t frame[4] = {eflags, old_cs, old_eip, error_code.value_or(0)};
    const int count = error_code ? 4 : 3;
    const uint32_t size = wide ? 4 : 2;
    uint32_t sp = esp;
    for (int i = 0; i < count; ++i) {
        // On a 16-bit stack SP wraps within 64 KiB and the upper half of ESP is kept: 12340002h
        // less 4 becomes 1234FFFEh.
        sp = stack->big ? sp - size : ((sp & 0xFFFF0000) | ((sp - size) & 0xFFFF));
        uint32_t offset = stack->big ? sp : sp & 0xFFFF;
        for (uint32_t b = 0; b < size; ++b) {
            Failure fault{};
            // Translated byte by byte as a write, since an item may cross a page; this also sets
            // the dirty bit and lets a stack page fault be delivered in its turn.
            auto at = physical(stack->base + offset + b, true, new_level, &fault);
            // A vector still 0 means that no page fault was recorded and the address lies outside
            // memory, which is reported as #SS(0).
            if (!at) return fault.vector != 0 ? fault : Failure{x86::STACK_SEGMENT_FAULT, 0};
            memory_.write8(*at, uint8_t(frame[i] >> (8 * b)));
        }
    }
    // The handler must not start single-stepping (TF) or have its IRET taken for a task return
    // (NT). Interrupt gates also mask interrupts while trap gates leave IF: flags 0302h become
    // 0002h or 0202h. The pushed copy keeps the old flags for IRET.
    uint32_t new_flags = eflags & ~(EFLAGS_TF | EFLAGS_NT | EFLAGS_RF | EFLAGS_VM);
    if (gate.type == type::INTERRUPT_GATE_386 || gate.type == type::INTERRUPT_GATE_286)
        new_flags &= ~EFLAGS_IF;
    set_reg(UC_X86_REG_EFLAGS, new_flags);
    set_reg(UC_X86_REG_ESP, sp);
    set_reg(UC_X86_REG_EIP, wide ? gate.offset : gate.offset & 0xFFFF);
    return std::nullopt;
}

}  // namespace zorvane
