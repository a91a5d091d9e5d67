// Descriptor layouts and the segment-load checks of the 386's protected mode.
#include "platform/cpu/descriptors.hpp"

namespace zorvane::x86 {

namespace {

constexpr uint8_t ACCESS_PRESENT = 0x80;
constexpr uint8_t FLAG_GRANULAR = 0x80;
constexpr uint8_t FLAG_BIG = 0x40;
constexpr uint8_t FLAG_AVAILABLE = 0x10;

// Byte 0 is the least significant; n must stay within 0 to 7, since a shift of 64 or more is
// undefined.
uint8_t byte_of(uint64_t entry, int n) { return uint8_t(entry >> (8 * n)); }

Exception gp(Selector s) { return {GENERAL_PROTECTION_FAULT, s.error_code()}; }

}  // namespace

SegmentDescriptor SegmentDescriptor::decode(uint64_t e) {
    SegmentDescriptor d;
    // The base is split in the entry: its low 24 bits sit in bits 16 to 39 and its top 8 bits in
    // byte 7.
    d.base = uint32_t(e >> 16) & 0xFFFFFF;
    d.base |= uint32_t(byte_of(e, 7)) << 24;
    // The stored limit has 20 bits: 16 in the low word and 4 in the low half of byte 6, which
    // shares that byte with the flags.
    uint32_t raw_limit = uint32_t(e & 0xFFFF) | (uint32_t(byte_of(e, 6) & 0x0F) << 16);
    uint8_t access = byte_of(e, 5);
    uint8_t flags = byte_of(e, 6);
    d.type = access & 0x1F;
    d.dpl = uint8_t((access >> 5) & 3);
    d.present = (access & ACCESS_PRESENT) != 0;
    d.granular = (flags & FLAG_GRANULAR) != 0;
    d.big = (flags & FLAG_BIG) != 0;
    d.available = (flags & FLAG_AVAILABLE) != 0;
    // The cached limit is always the last offset in bytes, so later checks need not look at
    // granularity. With 4 KB units a raw 0 becomes 0xFFF and a raw 0xFFFFF becomes 0xFFFFFFFF.
    d.limit = d.granular ? (raw_limit << 12) | 0xFFF : raw_limit;
    return d;
}

// Reverses decode by scaling the byte limit back to its 20-bit field. A granular limit loses its
// low 12 bits, and bit 5 of byte 6 is written as 0 because decode does not keep it.
uint64_t SegmentDescriptor::encode() const {
    uint32_t raw_limit = granular ? limit >> 12 : limit;
    uint64_t e = raw_limit & 0xFFFF;
    e |= uint64_t(base & 0xFFFFFF) << 16;
    e |= uint64_t(uint8_t(type & 0x1F) | uint8_t(dpl << 5) | (present ? ACCESS_PRESENT : 0)) << 40;
    uint8_t flags = uint8_t((raw_limit >> 16) & 0x0F) | (granular ? FLAG_GRANULAR : 0) |
                    (big ? FLAG_BIG : 0) | (available ? FLAG_AVAILABLE : 0);
    e |= uint64_t(flags) << 48;
    e |= uint64_t(base >> 24) << 56;
    return e;
}

GateDescriptor GateDescriptor::decode(uint64_t e) {
    GateDescriptor g;
    g.selector = uint16_t(e >> 16);
    g.type = byte_of(e, 5) & 0x1F;
    g.dpl = uint8_t((byte_of(e, 5) >> 5) & 3);
    g.present = (byte_of(e, 5) & ACCESS_PRESENT) != 0;
    g.parameters = byte_of(e, 4) & 0x1F;
    g.offset = uint32_t(e & 0xFFFF);
    // 286 gates carry a 16-bit offset; bytes 6-7 are 0 in them.
    if ((g.type & 0x08) != 0) g.offset |= uint32_t(e >> 48) << 16;
    return g;
}

// The high half of the offset is written for each gate type, so a 286 gate must hold an offset
// below 0x10000 to keep bytes 6-7 at 0.
uint64_t GateDescriptor::encode() const {
    uint64_t e = offset & 0xFFFF;
    e |= uint64_t(selector) << 16;
    e |= uint64_t(parameters & 0x1F) << 32;
    e |= uint64_t(uint8_t(type & 0x1F) | uint8_t(dpl << 5) | (present ? ACCESS_PRESENT : 0)) << 40;
    e |= uint64_t(offset >> 16) << 48;
    return e;
}

std::variant<uint64_t, Exception> read_entry(SystemBus& bus, const DescriptorTables& tables,
                                             Selector selector) {
    uint32_t base, limit;
    if (selector.local()) {
        // An LDT selector needs a loaded, present LDT before its base and limit mean anything.
        if (tables.ldt.selector.null() || !tables.ldt.descriptor.present) return gp(selector);
        base = tables.ldt.descriptor.base;
        limit = tables.ldt.descriptor.limit;
    } else {
        base = tables.gdt.base;
        limit = tables.gdt.limit;
    }
    uint32_t offset = uint32_t(selector.index()) * 8;
    // The limit is the table's last valid byte, so the whole 8-byte entry must fit: index 3 covers
    // bytes 24 to 31, which passes with limit 31 and faults with 30.
    if (uint64_t(offset) + 7 > limit) return gp(selector);
    uint32_t at = base + offset;
    return uint64_t(bus.read32(at)) | uint64_t(bus.read32(at + 4)) << 32;
}

// Returns the new register contents or the fault to raise, and changes no register itself. Type
// and privilege are tested before presence, so a segment that fails both ways reports a general
// protection fault.
std::variant<DescriptorCache, Exception> load_segment(SystemBus& bus, const DescriptorTables& tables,
                                                      SegmentRegister which, Selector selector, uint8_t cpl) {
    const bool stack = which == SegmentRegister::SS;
    const bool code = which == SegmentRegister::CS;
    if (selector.null()) {
        if (stack || code) return Exception{GENERAL_PROTECTION_FAULT, 0};
        // A null selector loads; the register faults when it is used.
        return DescriptorCache{selector, SegmentDescriptor{}};
    }
    auto entry = read_entry(bus, tables, selector);
    if (auto* fault = std::get_if<Exception>(&entry)) return *fault;
    SegmentDescriptor d = SegmentDescriptor::decode(std::get<uint64_t>(entry));
    if (!d.segment()) return gp(selector);
    if (stack) {
        // A stack segment needs an exact match: RPL, DPL and CPL must all be equal.
        if (selector.rpl() != cpl || d.dpl != cpl || !d.writable()) return gp(selector);
        if (!d.present) return Exception{STACK_SEGMENT_FAULT, selector.error_code()};
    } else if (code) {
        if (!d.code()) return gp(selector);
        // Conforming code may be more privileged than the caller and its RPL is ignored; other
        // code must have a DPL equal to CPL.
        if (d.conforming() ? d.dpl > cpl : (selector.rpl() > cpl || d.dpl != cpl)) return gp(selector);
        if (!d.present) return Exception{SEGMENT_NOT_PRESENT, selector.error_code()};
    } else {
        if (!d.readable()) return gp(selector);
        // Data and non-conforming code must be at least as privileged as CPL and RPL.
        if (!d.conforming() && (selector.rpl() > d.dpl || cpl > d.dpl)) return gp(selector);
        if (!d.present) return Exception{SEGMENT_NOT_PRESENT, selector.error_code()};
    }
    // Runs after every check, so a rejected load leaves the table in memory untouched. The cached
    // copy gets the bit too, to agree with memory.
    if ((d.type & descriptor_type::ACCESSED) == 0) {
        d.type |= descriptor_type::ACCESSED;
        uint32_t base = selector.local() ? tables.ldt.descriptor.base : tables.gdt.base;
        uint32_t high = base + uint32_t(selector.index()) * 8 + 4;
        // The doubleword at offset 4 holds byte 5 in its bits 8 to 15, hence 0x100.
        bus.write32(high, bus.read32(high) | 0x100);  // the accessed bit: bit 0 of byte 5
    }
    Selector loaded = selector;
    // CS takes the current privilege level as its RPL.
    if (code) loaded.value = uint16_t((selector.value & 0xFFFC) | cpl);
    return DescriptorCache{loaded, d};
}

bool within_limit(const SegmentDescriptor& d, uint32_t offset, uint32_t size) {
    // Without this exit, offset 0 with size 0 would wrap to a huge last byte and fail.
    if (size == 0) return true;
    // The sum is 64-bit so that an access running past 4 GB, such as offset 0xFFFFFFFF with size
    // 2, exceeds the limit instead of wrapping to 0.
    uint64_t last = uint64_t(offset) + size - 1;
    if (d.expand_down()) {
        uint64_t top = d.big ? 0xFFFFFFFFull : 0xFFFFull;
        // Expand-down segments are valid above the limit: with limit 0x0FFF and big clear, offsets
        // 0x1000 to 0xFFFF pass, while 4 bytes at 0xFFFD end at 0x10000 and fail.
        return offset > d.limit && last <= top;
    }
    return last <= d.limit;
}

}  // namespace zorvane::x86
