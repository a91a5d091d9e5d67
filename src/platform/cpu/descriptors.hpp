// The 386's protected-mode segmentation as data and checks, apart from any decoder: the
// layout of GDT, LDT and IDT entries, the descriptor cache a segment register keeps, and
// the checks a segment-register load makes, with the exception and error code it raises
// when one fails. The interpreter's instructions (MOV/POP to a segment register, far JMP,
// CALL and RET, LGDT, LIDT, LLDT) are meant to call these.
#pragma once

#include <cstdint>
#include <variant>

namespace zorvane::x86 {

// The exceptions of this layer and of paging, by vector.
inline constexpr uint8_t SEGMENT_NOT_PRESENT = 0x0B;       // #NP
inline constexpr uint8_t STACK_SEGMENT_FAULT = 0x0C;       // #SS
inline constexpr uint8_t GENERAL_PROTECTION_FAULT = 0x0D;  // #GP
inline constexpr uint8_t PAGE_FAULT = 0x0E;                // #PF

// An exception with its error code (the selector with its RPL bits cleared, or 0).
struct Exception {
    uint8_t vector;
    uint32_t error_code;
    bool operator==(const Exception&) const = default;
};

// A selector: index into the GDT (TI 0) or LDT (TI 1), and the requested privilege level.
struct Selector {
    uint16_t value;

    constexpr uint16_t index() const { return uint16_t(value >> 3); }
    constexpr bool local() const { return (value & 0x4) != 0; }
    constexpr uint8_t rpl() const { return uint8_t(value & 0x3); }
    constexpr bool null() const { return (value & 0xFFFC) == 0; }
    // The error code an exception about this selector carries.
    constexpr uint32_t error_code() const { return value & 0xFFFCu; }
};

// Descriptor types: the access byte's low five bits (S and the type field).
namespace descriptor_type {
inline constexpr uint8_t SEGMENT = 0x10;      // S: a code or data segment, not a system entry
inline constexpr uint8_t CODE = 0x08;         // with SEGMENT: code
inline constexpr uint8_t CONFORMING = 0x04;   // code: conforming
inline constexpr uint8_t READABLE = 0x02;     // code: readable
inline constexpr uint8_t EXPAND_DOWN = 0x04;  // data: expand-down
inline constexpr uint8_t WRITABLE = 0x02;     // data: writable
inline constexpr uint8_t ACCESSED = 0x01;
// System entries (SEGMENT clear).
inline constexpr uint8_t LDT = 0x02;
inline constexpr uint8_t TSS_386_AVAILABLE = 0x09;
inline constexpr uint8_t TSS_386_BUSY = 0x0B;
inline constexpr uint8_t CALL_GATE_386 = 0x0C;
inline constexpr uint8_t INTERRUPT_GATE_386 = 0x0E;
inline constexpr uint8_t TRAP_GATE_386 = 0x0F;
inline constexpr uint8_t CALL_GATE_286 = 0x04;
inline constexpr uint8_t INTERRUPT_GATE_286 = 0x06;
inline constexpr uint8_t TRAP_GATE_286 = 0x07;
inline constexpr uint8_t TASK_GATE = 0x05;
}  // namespace descriptor_type

// A segment descriptor as the 8 bytes of a table entry lay it out: limit 15..0 in bytes
// 0-1, base 23..0 in bytes 2-4, the access byte (type, S, DPL, P) in byte 5, limit 19..16
// and the AVL, D/B and G flags in byte 6, base 31..24 in byte 7.
struct SegmentDescriptor {
    uint32_t base = 0;
    uint32_t limit = 0;  // in bytes: the 20-bit limit, scaled to pages when G is set
    uint8_t type = 0;    // S and the type field (descriptor_type)
    uint8_t dpl = 0;
    bool present = false;
    bool big = false;  // D/B: 32-bit code, a 32-bit stack, a 4 GiB expand-down top
    bool granular = false;
    bool available = false;

    bool segment() const { return (type & descriptor_type::SEGMENT) != 0; }
    bool code() const { return segment() && (type & descriptor_type::CODE) != 0; }
    bool data() const { return segment() && (type & descriptor_type::CODE) == 0; }
    bool conforming() const { return code() && (type & descriptor_type::CONFORMING) != 0; }
    bool readable() const { return data() || (type & descriptor_type::READABLE) != 0; }
    bool writable() const { return data() && (type & descriptor_type::WRITABLE) != 0; }
    bool expand_down() const { return data() && (type & descriptor_type::EXPAND_DOWN) != 0; }

    static SegmentDescriptor decode(uint64_t entry);
    uint64_t encode() const;
    bool operator==(const SegmentDescriptor&) const = default;
};

// A gate (call, interrupt, trap or task gate): target selector in bytes 2-3, offset 15..0
// in bytes 0-1 and 31..16 in bytes 6-7 (386 gates), the parameter count in byte 4 (call
// gates), and the access byte in byte 5.
struct GateDescriptor {
    uint16_t selector = 0;
    uint32_t offset = 0;
    uint8_t type = 0;
    uint8_t dpl = 0;
    bool present = false;
    uint8_t parameters = 0;  // call gates: words or dwords copied to the new stack

    static GateDescriptor decode(uint64_t entry);
    uint64_t encode() const;
    bool operator==(const GateDescriptor&) const = default;
};

// GDTR and IDTR: a table's linear base and its limit (the offset of its last byte).
struct TableRegister {
    uint32_t base = 0;
    uint16_t limit = 0xFFFF;
};

// What a segment register keeps beside its selector: the descriptor it loaded (in real
// mode, base = selector * 16 with the limit and rights it had, which is how "unreal mode"
// keeps a 4 GiB limit after returning to real mode).
struct DescriptorCache {
    Selector selector{0};
    SegmentDescriptor descriptor;
    bool operator==(const DescriptorCache&) const = default;
};

// Where descriptor tables are read and accessed bits written: linear addresses (which
// paging, when on, maps before memory sees them).
class SystemBus {
public:
    virtual uint32_t read32(uint32_t linear) = 0;
    virtual void write32(uint32_t linear, uint32_t value) = 0;

protected:
    ~SystemBus() = default;
};

// The descriptor tables the CPU reads segment descriptors from.
struct DescriptorTables {
    TableRegister gdt;
    DescriptorCache ldt;  // LDTR: the LDT's descriptor from the GDT
};

// Reads the 8-byte entry a selector names; a #GP with the selector's error code when the
// entry lies beyond its table's limit (or the LDT is null).
std::variant<uint64_t, Exception> read_entry(SystemBus& bus, const DescriptorTables& tables,
                                             Selector selector);

// The segment registers a load can name, which decide the checks.
enum class SegmentRegister : uint8_t { ES, CS, SS, DS, FS, GS };

// Loads a segment register as MOV, POP, LDS and the like do in protected mode at privilege
// level cpl (CS: as a far JMP or CALL straight to a code segment does), with every check
// the 386 makes: a null selector (allowed for the data registers, #GP(0) for SS and CS),
// the table limit, the kind of segment, the privilege levels (#GP(selector)), presence
// (#NP, or #SS for SS). On success the entry's accessed bit is set in the table and the
// cache for the register comes back.
std::variant<DescriptorCache, Exception> load_segment(SystemBus& bus, const DescriptorTables& tables,
                                                      SegmentRegister which, Selector selector, uint8_t cpl);

// Whether an access of `size` bytes at `offset` lies inside the cached segment's limit
// (expand-down segments: above the limit, up to FFFFh or FFFFFFFFh).
bool within_limit(const SegmentDescriptor& d, uint32_t offset, uint32_t size);

}  // namespace zorvane::x86
