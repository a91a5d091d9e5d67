// The protected-mode pieces outside the decoder: descriptor layouts, the segment-load
// checks with their exceptions and error codes, and the two-level page walk.
#include <gtest/gtest.h>

#include <map>
#include <variant>

#include "platform/cpu/descriptors.hpp"
#include "platform/cpu/paging.hpp"

namespace zorvane::x86 {
namespace {

// Memory for the tables: dwords at any address, 0 where nothing was written.
struct Memory final : SystemBus, PhysicalBus {
    // operator[] stores a 0 for an address it has not seen, so a read may grow the map but leaves
    // the write count alone.
    std::map<uint32_t, uint8_t> bytes;
    // Counts write32 calls, so put64 adds 2. Tests compare it before and after a call to show that
    // nothing was written, not even a value equal to the old one.
    uint32_t writes = 0;
    uint32_t read32(uint32_t at) override {
        uint32_t v = 0;
        // The lowest address holds the low byte: 78h 56h 34h 12h reads as 12345678h. The cast
        // comes before the shift so that a top byte of 80h or more does not land in the sign bit
        // of an int.
        for (int i = 0; i < 4; ++i) v |= uint32_t(bytes[at + i]) << (8 * i);
        return v;
    }
    void write32(uint32_t at, uint32_t v) override {
        ++writes;
        for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(v >> (8 * i));
    }
    // The low dword goes to the lower address, which puts a descriptor's access byte (bits 40 to
    // 47) at offset 5 of its entry.
    void put64(uint32_t at, uint64_t v) {
        write32(at, uint32_t(v));
        write32(at + 4, uint32_t(v >> 32));
    }
    uint64_t get64(uint32_t at) { return uint64_t(read32(at)) | uint64_t(read32(at + 4)) << 32; }
};

TEST(Descriptors, SegmentLayoutRoundTrips) {
    // A flat 4 GiB 32-bit code segment at DPL 0, as extenders build it: 00CF9A000000FFFFh.
    SegmentDescriptor flat = SegmentDescriptor::decode(0x00CF9A000000FFFFull);
    EXPECT_EQ(flat.base, 0u);
    // decode returns the limit in bytes: the raw 20-bit field is FFFFFh, and with the granularity
    // bit set it becomes FFFFFh * 1000h + FFFh = FFFFFFFFh.
    EXPECT_EQ(flat.limit, 0xFFFFFFFFu);
    EXPECT_TRUE(flat.code());
    EXPECT_TRUE(flat.readable());
    EXPECT_FALSE(flat.conforming());
    EXPECT_TRUE(flat.big);
    EXPECT_TRUE(flat.granular);
    EXPECT_TRUE(flat.present);
    EXPECT_EQ(flat.dpl, 0);
    // encode has to turn the byte limit back into the 20-bit field FFFFFh, or the bits would spill
    // out of their place.
    EXPECT_EQ(flat.encode(), 0x00CF9A000000FFFFull);
    // A byte-granular data segment with every base byte different, at DPL 3.
    SegmentDescriptor d = SegmentDescriptor::decode(0x12 + (0x34ull << 8) + (0x563412ull << 16) +
                                                    (0xF2ull << 40) + (0x05ull << 48) + (0x78ull << 56));
    EXPECT_EQ(d.base, 0x78563412u);
    // The limit is split: 3412h comes from bits 0 to 15 and the 5 from bits 48 to 51. Without
    // granularity it is taken as it stands.
    EXPECT_EQ(d.limit, 0x53412u);
    EXPECT_TRUE(d.data());
    EXPECT_TRUE(d.writable());
    // The access byte F2h is 1111 0010b: present, DPL 3, a code or data segment, and type bits for
    // writable data.
    EXPECT_EQ(d.dpl, 3);
    EXPECT_FALSE(d.big);
    EXPECT_EQ(SegmentDescriptor::decode(d.encode()), d);
}

TEST(Descriptors, GateLayoutRoundTrips) {
    // A 386 interrupt gate to 0008:12345678 at DPL 0.
    GateDescriptor g = GateDescriptor::decode(0x12348E0000085678ull);
    EXPECT_EQ(g.selector, 0x0008);
    // The offset lies at both ends of the gate, 5678h in the lowest word and 1234h in the highest,
    // with the selector and the type between them.
    EXPECT_EQ(g.offset, 0x12345678u);
    EXPECT_EQ(g.type, descriptor_type::INTERRUPT_GATE_386);
    EXPECT_TRUE(g.present);
    EXPECT_EQ(g.encode(), 0x12348E0000085678ull);
    // A 386 call gate at DPL 3 copying 2 parameters.
    GateDescriptor call{0x0010, 0xABCD1234, descriptor_type::CALL_GATE_386, 3, true, 2};
    // This trip starts from the fields, so a parameter count or DPL that encode dropped would show
    // up as a difference.
    EXPECT_EQ(GateDescriptor::decode(call.encode()), call);
    // A 286 trap gate keeps a 16-bit offset.
    EXPECT_EQ(GateDescriptor::decode(0x0000870000081234ull).offset, 0x1234u);
}

TEST(Descriptors, LimitsIncludingExpandDown) {
    SegmentDescriptor up{};
    up.type = descriptor_type::SEGMENT | descriptor_type::WRITABLE;
    up.limit = 0xFFFF;
    // The last byte touched counts: FFFCh + 4 - 1 = FFFFh is just the limit, while the same access
    // at FFFDh would end at 10000h.
    EXPECT_TRUE(within_limit(up, 0xFFFC, 4));
    EXPECT_FALSE(within_limit(up, 0xFFFD, 4));
    EXPECT_FALSE(within_limit(up, 0xFFFFFFFF, 2));  // wraps past 4 GiB
    SegmentDescriptor down = up;
    down.type |= descriptor_type::EXPAND_DOWN;
    down.limit = 0x0FFF;
    // An expand-down segment turns the limit round: offsets up to and including it are outside,
    // and the valid ones run from limit + 1 (1000h here) to the top.
    EXPECT_FALSE(within_limit(down, 0x0FFF, 1));
    EXPECT_TRUE(within_limit(down, 0x1000, 4));
    EXPECT_FALSE(within_limit(down, 0xFFFE, 4));  // past FFFFh with B clear
    down.big = true;
    // With B set the top is FFFFFFFFh instead of FFFFh, so the bytes FFFEh to 10001h now fit.
    EXPECT_TRUE(within_limit(down, 0xFFFE, 4));
}

// A GDT at 1000h with: 1 flat code DPL 0, 2 flat data DPL 0, 3 data DPL 3, 4 code DPL 3,
// 5 conforming code DPL 0, 6 read-only data DPL 0, 7 data not present, 8 execute-only code
// DPL 0, 9 an LDT at 2000h (limit 0Fh) whose entry 1 is data DPL 3, 10 a call gate.
struct Segments : ::testing::Test {
    Memory memory;
    DescriptorTables tables;
    void SetUp() override {
        // A table limit is the offset of the last valid byte: 11 entries give 57h, so selector 58h
        // is the first one beyond it.
        tables.gdt = {0x1000, 11 * 8 - 1};
        const uint64_t entries[] = {
            0,
            0x00CF9A000000FFFFull,
            0x00CF92000000FFFFull,
            0x00CFF2000000FFFFull,
            0x00CFFA000000FFFFull,
            0x00CF9E000000FFFFull,
            0x00CF90000000FFFFull,
            0x00CF12000000FFFFull,
            0x00CF98000000FFFFull,
            0x000082002000000Full,
            GateDescriptor{0x0008, 0x1000, descriptor_type::CALL_GATE_386, 3, true, 0}.encode(),
        };
        // Entry i is reached by selector i * 8 while TI and RPL are 0, so the read-only data in
        // entry 6 is selector 0030h.
        for (size_t i = 0; i < std::size(entries); ++i) memory.put64(0x1000 + uint32_t(i) * 8, entries[i]);
        memory.put64(0x2008, 0x00CFF2000000FFFFull);
        // The LDT is found through its own GDT entry, so the GDT must be filled first. std::get
        // throws if read_entry hands back anything but the 8 bytes.
        auto ldt = read_entry(memory, tables, Selector{9 * 8});
        tables.ldt = {Selector{9 * 8}, SegmentDescriptor::decode(std::get<uint64_t>(ldt))};
    }
    // A fault comes back as a value of the variant, not as a C++ exception, so the tests can
    // compare its vector and error code.
    std::variant<DescriptorCache, Exception> load(SegmentRegister r, uint16_t selector, uint8_t cpl) {
        return load_segment(memory, tables, r, Selector{selector}, cpl);
    }
};

TEST_F(Segments, ChecksTable) {
    using R = SegmentRegister;
    constexpr uint8_t GP = GENERAL_PROTECTION_FAULT, NP = SEGMENT_NOT_PRESENT, SS = STACK_SEGMENT_FAULT;
    struct Case {
        const char* what;
        R reg;
        // Index times 8, plus 4 to pick the LDT, plus the RPL: 000Fh is entry 1 of the LDT with
        // RPL 3.
        uint16_t selector;
        uint8_t cpl;
        bool ok;
        // Vector and error code, not looked at when ok is true. The error code is the selector
        // without its two RPL bits but with TI kept: 0013h reports 0010h, and 0017h reports 0014h.
        Exception fault;
    };
    // Data needs a DPL no lower than both CPL and RPL, unless it is conforming code. SS wants
    // writable data with RPL and DPL equal to CPL. Plain code in CS wants DPL equal to CPL, and
    // conforming code a DPL no higher than CPL. Entry 7 passes the type and privilege checks, so
    // its rows show the not-present fault, which has a different vector for SS.
    const Case cases[] = {
        {"null into DS", R::DS, 0x0000, 0, true, {}},
        {"null with RPL 3 into ES", R::ES, 0x0003, 3, true, {}},
        {"null into SS", R::SS, 0x0000, 0, false, {GP, 0}},
        {"null into CS", R::CS, 0x0003, 0, false, {GP, 0}},
        {"flat data into DS", R::DS, 0x0010, 0, true, {}},
        {"flat data into SS", R::SS, 0x0010, 0, true, {}},
        {"beyond the GDT's limit", R::DS, 11 * 8, 0, false, {GP, 11 * 8}},
        {"beyond it with RPL and TI bits", R::DS, 0x00FF, 0, false, {GP, 0x00FC}},
        {"DPL 0 data from CPL 3", R::DS, 0x0013, 3, false, {GP, 0x0010}},
        {"DPL 0 data with RPL 3", R::DS, 0x0013, 0, false, {GP, 0x0010}},
        {"DPL 3 data from CPL 0", R::DS, 0x0018, 0, true, {}},
        {"DPL 3 data from CPL 3", R::DS, 0x001B, 3, true, {}},
        {"stack at another DPL", R::SS, 0x0018, 0, false, {GP, 0x0018}},
        {"stack with RPL not CPL", R::SS, 0x0013, 0, false, {GP, 0x0010}},
        {"read-only data into SS", R::SS, 0x0030, 0, false, {GP, 0x0030}},
        {"code into SS", R::SS, 0x0008, 0, false, {GP, 0x0008}},
        {"not present into DS", R::DS, 0x0038, 0, false, {NP, 0x0038}},
        {"not present into SS", R::SS, 0x0038, 0, false, {SS, 0x0038}},
        {"readable code into DS", R::DS, 0x0008, 0, true, {}},
        {"execute-only code into DS", R::DS, 0x0040, 0, false, {GP, 0x0040}},
        {"conforming code DPL 0 into DS from CPL 3", R::DS, 0x002B, 3, true, {}},
        {"a call gate into DS", R::DS, 0x0050, 0, false, {GP, 0x0050}},
        {"the LDT's descriptor into DS", R::DS, 0x0048, 0, false, {GP, 0x0048}},
        {"code into CS", R::CS, 0x0008, 0, true, {}},
        {"data into CS", R::CS, 0x0010, 0, false, {GP, 0x0010}},
        {"DPL 3 code into CS from CPL 0", R::CS, 0x0020, 0, false, {GP, 0x0020}},
        {"conforming DPL 0 code into CS from CPL 3", R::CS, 0x0028, 3, true, {}},
        {"DPL 0 code into CS from CPL 3", R::CS, 0x0008, 3, false, {GP, 0x0008}},
        {"LDT data", R::DS, 0x000F, 3, true, {}},
        {"beyond the LDT's limit", R::DS, 0x0017, 3, false, {GP, 0x0014}},
    };
    for (const auto& c : cases) {
        auto result = load(c.reg, c.selector, c.cpl);
        if (c.ok) {
            EXPECT_TRUE(std::holds_alternative<DescriptorCache>(result)) << c.what;
        } else if (auto* f = std::get_if<Exception>(&result)) {
            EXPECT_EQ(*f, c.fault) << c.what;
        } else {
            // Reached when a load that should fault filled a cache instead. The loop goes on, so
            // one run reports every wrong row.
            ADD_FAILURE() << c.what << " loaded";
        }
    }
}

TEST_F(Segments, LoadSetsTheAccessedBitAndFillsTheCache) {
    // Byte 5 of entry 2 is the access byte, 92h at this point. The bit must start clear, or the
    // check after the load would prove nothing.
    EXPECT_EQ(memory.bytes[0x1000 + 2 * 8 + 5] & descriptor_type::ACCESSED, 0);
    auto result = load(SegmentRegister::DS, 0x0010, 0);
    ASSERT_TRUE(std::holds_alternative<DescriptorCache>(result));
    const DescriptorCache& cache = std::get<DescriptorCache>(result);
    EXPECT_EQ(cache.selector.value, 0x0010);
    EXPECT_EQ(cache.descriptor.limit, 0xFFFFFFFFu);
    EXPECT_TRUE(cache.descriptor.big);
    // Just the accessed bit changed in the table: the access byte went from 92h to 93h.
    EXPECT_EQ(memory.get64(0x1010), 0x00CF93000000FFFFull);
    // Loaded again, the entry is not written.
    uint32_t writes = memory.writes;
    ASSERT_TRUE(std::holds_alternative<DescriptorCache>(load(SegmentRegister::ES, 0x0010, 0)));
    EXPECT_EQ(memory.writes, writes);
    // CS takes CPL as its RPL; a conforming segment keeps the caller's level.
    auto cs = load(SegmentRegister::CS, 0x0028, 3);
    ASSERT_TRUE(std::holds_alternative<DescriptorCache>(cs));
    // 0028h was asked for with RPL 0 at CPL 3, so the cached selector is 0028h | 3 = 002Bh.
    EXPECT_EQ(std::get<DescriptorCache>(cs).selector.value, 0x002B);
    // A failed load writes nothing.
    writes = memory.writes;
    // Entry 7 has its accessed bit clear, so marking it before the present check would raise the
    // write count.
    EXPECT_TRUE(std::holds_alternative<Exception>(load(SegmentRegister::SS, 0x0038, 0)));
    EXPECT_EQ(memory.writes, writes);
}

// A page directory at 10000h; its entry 0 names a page table at 11000h (user, writable),
// entry 1 one at 12000h (supervisor only), entry 2 is not present.
struct Paging : ::testing::Test {
    Memory memory;
    static constexpr uint32_t CR3 = 0x10000;
    void SetUp() override {
        namespace pe = page_entry;
        // A directory entry covers 4 MiB, so this one serves linear 0 to 3FFFFFh and the next
        // 400000h to 7FFFFFh. Entry 2, from 800000h, is never written and reads as 0, which is not
        // present.
        memory.write32(CR3 + 0, 0x11000 | pe::PRESENT | pe::WRITABLE | pe::USER);
        memory.write32(CR3 + 4, 0x12000 | pe::PRESENT | pe::WRITABLE);
        // Table 0: page 0 to 300000h (user, writable), page 1 read-only for users, page 2
        // not present, page 3 supervisor only.
        memory.write32(0x11000 + 0, 0x300000 | pe::PRESENT | pe::WRITABLE | pe::USER);
        memory.write32(0x11000 + 4, 0x301000 | pe::PRESENT | pe::USER);
        // The frame address is filled in but PRESENT is clear, so the walk must fault and not use
        // it.
        memory.write32(0x11000 + 8, 0x302000);
        memory.write32(0x11000 + 12, 0x303000 | pe::PRESENT | pe::WRITABLE);
        // Table 1: its page 0 writable and marked user, under a supervisor-only directory entry.
        memory.write32(0x12000 + 0, 0x400000 | pe::PRESENT | pe::WRITABLE | pe::USER);
    }
    // Write protection is off unless asked for, which lets a supervisor write to read-only pages.
    std::variant<uint32_t, PageFault> go(uint32_t linear, Access a, Privilege p,
                                         WriteProtect wp = WriteProtect::Off) {
        return translate(memory, CR3, linear, a, p, wp);
    }
};

TEST_F(Paging, WalkTable) {
    using A = Access;
    using P = Privilege;
    constexpr uint8_t PF = PAGE_FAULT;
    struct Case {
        const char* what;
        uint32_t linear;
        Access access;
        Privilege privilege;
        WriteProtect wp;
        bool ok;
        // Error code bits: 1 for a protection fault (clear when an entry is not present), 2 for a
        // write, 4 for user level. A user write to a present read-only page gives 1 + 2 + 4 = 7,
        // and to a missing page 6.
        uint32_t result;  // the physical address, or the error code
    };
    // Linear 1004h takes directory entry 0, table entry 1 and offset 4, giving 301004h. A user
    // needs the right at both levels, so 400000h faults although its page is marked user.
    const Case cases[] = {
        {"user read", 0x00000123, A::Read, P::User, WriteProtect::Off, true, 0x300123},
        {"user write", 0x00000FFF, A::Write, P::User, WriteProtect::Off, true, 0x300FFF},
        {"user fetch", 0x00000010, A::Execute, P::User, WriteProtect::Off, true, 0x300010},
        {"user read of a read-only page", 0x00001004, A::Read, P::User, WriteProtect::Off, true, 0x301004},
        {"user write to a read-only page", 0x00001004, A::Write, P::User, WriteProtect::Off, false, 7},
        {"supervisor write to it", 0x00001004, A::Write, P::Supervisor, WriteProtect::Off, true, 0x301004},
        {"supervisor write to it with WP", 0x00001004, A::Write, P::Supervisor, WriteProtect::On, false, 3},
        {"page not present, read", 0x00002000, A::Read, P::Supervisor, WriteProtect::Off, false, 0},
        {"page not present, user write", 0x00002008, A::Write, P::User, WriteProtect::Off, false, 6},
        {"supervisor page from user", 0x00003000, A::Read, P::User, WriteProtect::Off, false, 5},
        {"supervisor page from supervisor", 0x00003abc, A::Write, P::Supervisor, WriteProtect::Off, true,
         0x303abc},
        {"user page under a supervisor directory entry", 0x00400000, A::Read, P::User, WriteProtect::Off,
         false, 5},
        {"the same from supervisor", 0x00400010, A::Read, P::Supervisor, WriteProtect::Off, true, 0x400010},
        {"directory entry not present", 0x00800000, A::Read, P::User, WriteProtect::Off, false, 4},
        {"page table entry 0 of an empty table", 0x00401000, A::Read, P::Supervisor, WriteProtect::Off, false,
         0},
    };
    for (const auto& c : cases) {
        auto r = go(c.linear, c.access, c.privilege, c.wp);
        if (c.ok) {
            // ASSERT ends the test here on the wrong alternative, because std::get on the next
            // line would throw.
            ASSERT_TRUE(std::holds_alternative<uint32_t>(r)) << c.what;
            EXPECT_EQ(std::get<uint32_t>(r), c.result) << c.what;
        } else {
            ASSERT_TRUE(std::holds_alternative<PageFault>(r)) << c.what;
            // The fault carries the full linear address with its page offset, 2008h and not 2000h.
            EXPECT_EQ(std::get<PageFault>(r), (PageFault{{PF, c.result}, c.linear})) << c.what;
        }
    }
}

TEST_F(Paging, AccessedAndDirtyBits) {
    namespace pe = page_entry;
    ASSERT_TRUE(std::holds_alternative<uint32_t>(go(0x10, Access::Read, Privilege::User)));
    EXPECT_EQ(memory.read32(CR3) & pe::ACCESSED, pe::ACCESSED);
    EXPECT_EQ(memory.read32(0x11000) & (pe::ACCESSED | pe::DIRTY), pe::ACCESSED);
    ASSERT_TRUE(std::holds_alternative<uint32_t>(go(0x10, Access::Write, Privilege::User)));
    // The write adds the dirty bit to the page table entry, which the read before it had left
    // clear.
    EXPECT_EQ(memory.read32(0x11000) & (pe::ACCESSED | pe::DIRTY), pe::ACCESSED | pe::DIRTY);
    // Once both are set, a walk writes nothing.
    uint32_t writes = memory.writes;
    ASSERT_TRUE(std::holds_alternative<uint32_t>(go(0x20, Access::Write, Privilege::User)));
    EXPECT_EQ(memory.writes, writes);
    // A faulting access sets no bit.
    uint32_t before = memory.read32(0x11000 + 4);
    // Page 1 is read-only for users. The directory entry was already marked by the earlier walks,
    // so the page table entry is the one compared.
    ASSERT_TRUE(std::holds_alternative<PageFault>(go(0x1000, Access::Write, Privilege::User)));
    EXPECT_EQ(memory.read32(0x11000 + 4), before);
}

}  // namespace
}  // namespace zorvane::x86
