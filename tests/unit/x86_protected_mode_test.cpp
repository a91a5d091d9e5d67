// The interpreter in protected mode: small programs that switch the CPU up as an extender
// does (LGDT, LIDT, CR0.PE, a far jump to a 32-bit code segment) and then load segments,
// take exceptions and interrupts through the IDT, page, and go to privilege level 3 and
// back. Each exception handler is a HLT of its own, so where the run halts tells which
// vector was taken, and the frame it left on the stack is read back.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/cpu/descriptors.hpp"
#include "platform/cpu/paging.hpp"
#include "platform/cpu/x86_interpreter.hpp"

namespace zorvane::x86 {
namespace {

constexpr uint32_t MEMORY = 4u << 20;
constexpr uint32_t GDT = 0x800;
constexpr uint16_t GDT_LIMIT = 0x67;
constexpr uint32_t IDT = 0x1000;
constexpr uint16_t IDT_LIMIT = 0x1FF;  // 64 gates
constexpr uint32_t TSS = 0x3000;
constexpr uint32_t CODE = 0x20000;
constexpr uint32_t HANDLERS = 0x30000;  // vector v's handler: a HLT at HANDLERS + 16 * v
constexpr uint32_t STACK_TOP = 0x90000;
constexpr uint32_t RING0_STACK = 0x70000;  // the TSS's ESP0
constexpr uint32_t RING3_STACK = 0x80000;
constexpr uint32_t PAGE_DIRECTORY = 0x100000;
constexpr uint16_t READ_ONLY = 0x60;  // flat read-only data, past the other entries

// The selectors of the test GDT.
constexpr uint16_t FLAT_CODE = 0x08, FLAT_DATA = 0x10, CODE16 = 0x18, DATA16 = 0x20, SMALL_DATA = 0x28,
                   EXPAND_DOWN = 0x30, ABSENT = 0x38, USER_CODE = 0x40, USER_DATA = 0x48, TSS_SELECTOR = 0x50,
                   USER_GATE = 0x58;

SegmentDescriptor segment(uint32_t base, uint32_t limit, uint8_t type, uint8_t dpl, bool big, bool granular,
                          bool present = true) {
    SegmentDescriptor d;
    d.base = base;
    d.limit = limit;
    d.type = type;
    d.dpl = dpl;
    d.big = big;
    d.granular = granular;
    d.present = present;
    return d;
}

// A case's name as a test name: letters and digits, the rest as underscores.
template <class Case>
std::string case_name(const ::testing::TestParamInfo<Case>& param) {
    std::string name;
    for (char ch : std::string(param.param.name))
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

struct RecordingBus final : Bus {
    Interpreter* core = nullptr;
    std::vector<uint8_t> vectors;  // what reached the owner (real-mode interrupts only)
    void interrupt(uint8_t vector) override {
        vectors.push_back(vector);
        core->enter_interrupt(vector);
    }
    uint32_t port_in(uint16_t, int) override { return 0xFFFFFFFF; }
    void port_out(uint16_t, int, uint32_t) override {}
};

// From real mode at 1000:0000 up to flat 32-bit protected mode, then to CODE: LGDT and
// LIDT from 1000:0F00 and 1000:0F08, CR0.PE, JMP 0008:10080; there DS, ES, FS, GS and SS
// get the flat data segment, ESP STACK_TOP, and a JMP goes on to CODE.
const std::vector<uint8_t> TO_REAL_PROTECTED = {0x0F, 0x01, 0x16, 0x00, 0x0F, 0x0F, 0x01, 0x1E, 0x08,
                                                0x0F, 0x0F, 0x20, 0xC0, 0x0C, 0x01, 0x0F, 0x22, 0xC0,
                                                0x66, 0xEA, 0x80, 0x00, 0x01, 0x00, 0x08, 0x00};
const std::vector<uint8_t> FLAT_SETUP = {0x66, 0xB8, 0x10, 0x00, 0x8E, 0xD8, 0x8E, 0xC0,
                                         0x8E, 0xE0, 0x8E, 0xE8, 0x8E, 0xD0, 0xBC, 0x00,
                                         0x00, 0x09, 0x00, 0xE9, 0x68, 0xFF, 0x00, 0x00};

struct ProtectedModeTest : ::testing::Test {
    std::vector<uint8_t> memory = std::vector<uint8_t>(MEMORY);
    RecordingBus bus;
    Interpreter core{memory.data(), bus, CpuModel::I486, MEMORY};

    ProtectedModeTest() {
        bus.core = &core;
        put64(GDT + FLAT_CODE, segment(0, 0xFFFFFFFF, 0x1A, 0, true, true).encode());
        put64(GDT + FLAT_DATA, segment(0, 0xFFFFFFFF, 0x12, 0, true, true).encode());
        put64(GDT + CODE16, segment(0x10000, 0xFFFF, 0x1A, 0, false, false).encode());
        put64(GDT + DATA16, segment(0, 0xFFFF, 0x12, 0, false, false).encode());
        put64(GDT + SMALL_DATA, segment(0, 0xFFF, 0x12, 0, false, false).encode());
        put64(GDT + EXPAND_DOWN, segment(0, 0xFFF, 0x16, 0, false, false).encode());
        put64(GDT + ABSENT, segment(0, 0xFFF, 0x12, 0, false, false, false).encode());
        put64(GDT + USER_CODE, segment(0, 0xFFFFFFFF, 0x1A, 3, true, true).encode());
        put64(GDT + USER_DATA, segment(0, 0xFFFFFFFF, 0x12, 3, true, true).encode());
        put64(GDT + TSS_SELECTOR,
              segment(TSS, 0x67, descriptor_type::TSS_386_AVAILABLE, 0, false, false).encode());
        put64(GDT + USER_GATE, gate(descriptor_type::CALL_GATE_386, 3, FLAT_CODE, CODE + 0x100, 1).encode());
        put64(GDT + READ_ONLY, segment(0, 0xFFFFFFFF, 0x10, 0, true, true).encode());
        for (unsigned v = 0; v < 64; ++v) {
            set_gate(uint8_t(v), descriptor_type::INTERRUPT_GATE_386, 0);
            memory[HANDLERS + 16 * v] = 0xF4;
        }
        put32(TSS + 4, RING0_STACK);
        put32(TSS + 8, FLAT_DATA);
        // The pseudo-descriptors LGDT and LIDT read.
        put16(0x10F00, GDT_LIMIT);
        put32(0x10F02, GDT);
        put16(0x10F08, IDT_LIMIT);
        put32(0x10F0A, IDT);
        for (Sreg s : {ES, CS, SS, DS}) core.load_segment(s, 0x1000);
        core.state.eip = 0;
        core.set_reg16(ESP, 0xFFFE);
        put(0x10000, TO_REAL_PROTECTED);
        put(0x10080, FLAT_SETUP);
    }

    static GateDescriptor gate(uint8_t type, uint8_t dpl, uint16_t selector, uint32_t offset,
                               uint8_t parameters = 0) {
        GateDescriptor g;
        g.type = type;
        g.dpl = dpl;
        g.selector = selector;
        g.offset = offset;
        g.present = true;
        g.parameters = parameters;
        return g;
    }
    void set_gate(uint8_t vector, uint8_t type, uint8_t dpl, bool present = true) {
        GateDescriptor g = gate(type, dpl, FLAT_CODE, HANDLERS + 16u * vector);
        g.present = present;
        put64(IDT + 8u * vector, g.encode());
    }

    void put(uint32_t at, const std::vector<uint8_t>& bytes) {
        std::memcpy(memory.data() + at, bytes.data(), bytes.size());
        core.code_changed(at, bytes.size());
    }
    void put16(uint32_t at, uint16_t v) { std::memcpy(memory.data() + at, &v, 2); }
    void put32(uint32_t at, uint32_t v) { std::memcpy(memory.data() + at, &v, 4); }
    void put64(uint32_t at, uint64_t v) { std::memcpy(memory.data() + at, &v, 8); }
    uint32_t get32(uint32_t at) const {
        uint32_t v;
        std::memcpy(&v, memory.data() + at, 4);
        return v;
    }
    // The stack's dword n (from ESP up).
    uint32_t stack(unsigned n) const { return get32(core.state.r.d[ESP] + 4 * n); }

    // Runs to a HLT; the vector whose handler it is in, or -1 for a HLT elsewhere.
    int run_to_halt() {
        Exit end = core.run(100000);
        EXPECT_EQ(end, Exit::Halted);
        uint32_t at = core.state.eip - 1;
        if (at >= HANDLERS && at < HANDLERS + 16 * 64 && (at - HANDLERS) % 16 == 0)
            return int((at - HANDLERS) / 16);
        return -1;
    }

    // Page tables at PAGE_DIRECTORY: the first 4 MiB mapped onto themselves (user, writable)
    // and the next 4 MiB through the table at PAGE_DIRECTORY + 2000h, empty.
    void page_tables() {
        put32(PAGE_DIRECTORY, (PAGE_DIRECTORY + 0x1000) | 7);
        put32(PAGE_DIRECTORY + 4, (PAGE_DIRECTORY + 0x2000) | 7);
        for (uint32_t i = 0; i < 1024; ++i) put32(PAGE_DIRECTORY + 0x1000 + 4 * i, (i << 12) | 7);
    }
};

// A case: code at CODE, run in flat 32-bit protected mode at CPL 0, and the exception it
// must raise (the handler's vector, its error code or -1 for none, and the offset in the
// code of the instruction the frame names), or -1 to run to its own HLT.
struct ExceptionCase {
    const char* name;
    std::vector<uint8_t> code;
    int vector;
    int64_t error_code;
    uint32_t at;
    std::function<void(ProtectedModeTest&)> setup = nullptr;
};

const ExceptionCase EXCEPTION_CASES[] = {
    // mov ax,00F8h; mov ds,ax
    {"DS loaded from beyond the GDT's limit", {0x66, 0xB8, 0xF8, 0x00, 0x8E, 0xD8, 0xF4}, 13, 0xF8, 4},
    // mov ax,0038h; mov ds,ax
    {"DS loaded with a segment not present", {0x66, 0xB8, 0x38, 0x00, 0x8E, 0xD8, 0xF4}, 11, 0x38, 4},
    // mov ax,004Bh; mov ss,ax
    {"SS loaded with a DPL 3 segment at CPL 0", {0x66, 0xB8, 0x4B, 0x00, 0x8E, 0xD0, 0xF4}, 13, 0x48, 4},
    // xor eax,eax; mov ss,ax
    {"SS loaded with the null selector", {0x31, 0xC0, 0x8E, 0xD0, 0xF4}, 13, 0, 2},
    // mov ax,0028h; mov ds,ax; mov eax,[0FFDh]
    {"a dword past a byte-granular limit",
     {0x66, 0xB8, 0x28, 0x00, 0x8E, 0xD8, 0xA1, 0xFD, 0x0F, 0x00, 0x00, 0xF4},
     13,
     0,
     6},
    // the same at 0FFCh
    {"a dword ending at the limit",
     {0x66, 0xB8, 0x28, 0x00, 0x8E, 0xD8, 0xA1, 0xFC, 0x0F, 0x00, 0x00, 0xF4},
     -1,
     -1,
     0},
    // mov ax,0030h; mov ds,ax; mov al,[0800h]
    {"an expand-down segment below its limit",
     {0x66, 0xB8, 0x30, 0x00, 0x8E, 0xD8, 0xA0, 0x00, 0x08, 0x00, 0x00, 0xF4},
     13,
     0,
     6},
    // the same at 1000h
    {"an expand-down segment above its limit",
     {0x66, 0xB8, 0x30, 0x00, 0x8E, 0xD8, 0xA0, 0x00, 0x10, 0x00, 0x00, 0xF4},
     -1,
     -1,
     0},
    // xor eax,eax; mov ds,ax; mov al,[0]
    {"a null DS used", {0x31, 0xC0, 0x8E, 0xD8, 0xA0, 0x00, 0x00, 0x00, 0x00, 0xF4}, 13, 0, 4},
    // mov ax,0028h; mov ss,ax; mov esp,800h; mov eax,[ss:1000h]
    {"a stack-segment operand past its limit",
     {0x66, 0xB8, 0x28, 0x00, 0x8E, 0xD0, 0xBC, 0x00, 0x08, 0x00, 0x00, 0x36, 0xA1, 0x00, 0x10, 0x00, 0x00,
      0xF4},
     12,
     0,
     11},
    // int 21h: the guest's own handler, returning behind the INT
    {"INT 21h through the IDT", {0xCD, 0x21, 0xF4}, 0x21, -1, 2},
    // nop; ud2
    {"an invalid opcode", {0x90, 0x0F, 0x0B, 0xF4}, 6, -1, 1},
    // xor ecx,ecx; div ecx
    {"a divide by zero", {0x31, 0xC9, 0xF7, 0xF1, 0xF4}, 0, -1, 2},
    // mov ax,00F8h; mov ds,ax, with the IDT ending before the #GP gate: the #GP raised while
    // the first is delivered makes a double fault
    {"a #GP with no gate for it",
     {0x66, 0xB8, 0xF8, 0x00, 0x8E, 0xD8, 0xF4},
     8,
     0,
     4,
     [](ProtectedModeTest& t) { t.put16(0x10F08, 13 * 8 - 1); }},
    // the same with the #GP gate not present: #NP while a #GP is delivered
    {"a #GP whose gate is not present",
     {0x66, 0xB8, 0xF8, 0x00, 0x8E, 0xD8, 0xF4},
     8,
     0,
     4,
     [](ProtectedModeTest& t) { t.set_gate(13, descriptor_type::INTERRUPT_GATE_386, 0, false); }},
    // mov dword [cs:20000h],0: a store through CS, to a code segment
    {"a store to a code segment",
     {0x2E, 0xC7, 0x05, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF4},
     13,
     0,
     0},
    // mov ax,0060h; mov ds,ax; mov al,[0]; inc byte [0]: a read-only data segment is read,
    // and faults on the write
    {"a write to a read-only data segment",
     {0x66, 0xB8, 0x60, 0x00, 0x8E, 0xD8, 0xA0, 0x00, 0x00, 0x00, 0x00, 0xFE, 0x05, 0x00, 0x00, 0x00, 0x00,
      0xF4},
     13,
     0,
     11},
    // mov ax,0050h; ltr ax; twice: the TSS is busy the second time
    {"LTR of a busy TSS", {0x66, 0xB8, 0x50, 0x00, 0x0F, 0x00, 0xD8, 0x0F, 0x00, 0xD8, 0xF4}, 13, 0x50, 7},
};

class ProtectedModeExceptions : public ProtectedModeTest,
                                public ::testing::WithParamInterface<ExceptionCase> {};

TEST_P(ProtectedModeExceptions, EnterTheirGateWithTheErrorCodeAndTheFaultingInstruction) {
    const ExceptionCase& c = GetParam();
    if (c.setup) c.setup(*this);
    put(CODE, c.code);
    int vector = run_to_halt();
    ASSERT_EQ(vector, c.vector);
    if (vector < 0) return;
    unsigned frame = 0;
    if (c.error_code >= 0) {
        EXPECT_EQ(stack(0), uint32_t(c.error_code));
        frame = 1;
    }
    EXPECT_EQ(stack(frame), CODE + c.at);
    EXPECT_EQ(stack(frame + 1), FLAT_CODE);
    EXPECT_EQ(core.state.sreg[CS], FLAT_CODE);
    // Nothing went to the owner: protected-mode interrupts are the guest's.
    EXPECT_TRUE(bus.vectors.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ProtectedModeExceptions, ::testing::ValuesIn(EXCEPTION_CASES),
                         case_name<ExceptionCase>);

TEST_F(ProtectedModeTest, ThirtyTwoBitSegmentsSetTheDefaultSizes) {
    // mov eax,12345678h; mov bx,9ABCh; mov ecx,esp; push eax; push bx
    put(CODE, {0xB8, 0x78, 0x56, 0x34, 0x12, 0x66, 0xBB, 0xBC, 0x9A, 0x89, 0xE1, 0x50, 0x66, 0x53, 0xF4});
    core.state.r.d[EBX] = 0xFFFF0000;
    ASSERT_EQ(run_to_halt(), -1);
    EXPECT_EQ(core.state.r.d[EAX], 0x12345678u);
    EXPECT_EQ(core.state.r.d[EBX], 0xFFFF9ABCu);
    EXPECT_EQ(core.state.r.d[ECX], STACK_TOP);
    EXPECT_EQ(core.state.r.d[ESP], STACK_TOP - 6);  // ESP, not SP: SS is a 32-bit stack
    EXPECT_EQ(get32(STACK_TOP - 4), 0x12345678u);
    EXPECT_EQ(get32(STACK_TOP - 6) & 0xFFFF, 0x9ABCu);
    EXPECT_TRUE(core.state.protected_mode());
}

TEST_F(ProtectedModeTest, FarCallRetfAndIretStayAtTheLevel) {
    // call 0008:CODE+100h; mov ecx,2; hlt ... at +100h: mov ebx,1; retf
    put(CODE, {0x9A, 0x00, 0x01, 0x02, 0x00, 0x08, 0x00, 0xB9, 0x02, 0x00, 0x00, 0x00,
               // at +0Ch: pushfd; push 8; push back; stc; iretd; back: setc dl; hlt
               0x9C, 0x6A, 0x08, 0x68, 0x16, 0x00, 0x02, 0x00, 0xF9, 0xCF, 0x0F, 0x92, 0xC2, 0xF4});
    put(CODE + 0x100, {0xBB, 0x01, 0x00, 0x00, 0x00, 0xCB});
    ASSERT_EQ(run_to_halt(), -1);
    EXPECT_EQ(core.state.r.d[EBX], 1u);
    EXPECT_EQ(core.state.r.d[ECX], 2u);
    // IRETD took the flags pushed before STC.
    EXPECT_EQ(core.state.r.b[2 * 4], 0);
    EXPECT_EQ(core.state.r.d[ESP], STACK_TOP);
    EXPECT_EQ(core.state.eip, CODE + 0x1A);
}

TEST_F(ProtectedModeTest, SystemRegistersReadBackWhatWasLoaded) {
    // smsw dx; mov bx,0Eh; lmsw bx; mov ecx,cr0; sgdt [5000h]; sidt [5008h]; mov ax,50h;
    // ltr ax; str esi; sldt edi
    put(CODE, {0x66, 0x0F, 0x01, 0xE2, 0x66, 0xBB, 0x0E, 0x00, 0x0F, 0x01, 0xF3, 0x0F, 0x20, 0xC1,
               0x0F, 0x01, 0x05, 0x00, 0x50, 0x00, 0x00, 0x0F, 0x01, 0x0D, 0x08, 0x50, 0x00, 0x00,
               0x66, 0xB8, 0x50, 0x00, 0x0F, 0x00, 0xD8, 0x0F, 0x00, 0xCE, 0x0F, 0x00, 0xC7, 0xF4});
    core.state.r.d[EDI] = 0xFFFFFFFF;
    ASSERT_EQ(run_to_halt(), -1);
    EXPECT_EQ(core.state.r.w[EDX * 2], uint16_t(cr0::PE | cr0::ET));
    // LMSW set MP, EM and TS and could not clear PE.
    EXPECT_EQ(core.state.r.d[ECX], cr0::PE | cr0::MP | cr0::EM | cr0::TS | cr0::ET);
    EXPECT_EQ(get32(0x5000) & 0xFFFF, GDT_LIMIT);
    EXPECT_EQ(get32(0x5002), GDT);
    EXPECT_EQ(get32(0x5008) & 0xFFFF, IDT_LIMIT);
    EXPECT_EQ(get32(0x500A), IDT);
    EXPECT_EQ(core.state.r.d[ESI], TSS_SELECTOR);
    EXPECT_EQ(core.state.r.d[EDI], 0u);
    // LTR marked the TSS busy in the GDT.
    EXPECT_EQ(
        SegmentDescriptor::decode(get32(GDT + TSS_SELECTOR) | uint64_t(get32(GDT + TSS_SELECTOR + 4)) << 32)
            .type,
        descriptor_type::TSS_386_BUSY);
}

TEST_F(ProtectedModeTest, LarLslAndVerwLookAtDescriptors) {
    // mov ax,28h; lsl ecx,ax; lar edx,ax; mov ax,50h; verw ax; setz bl; mov ax,10h; verw ax;
    // setz bh
    put(CODE, {0x66, 0xB8, 0x28, 0x00, 0x0F, 0x03, 0xC8, 0x0F, 0x02, 0xD0, 0x66, 0xB8, 0x50, 0x00, 0x0F, 0x00,
               0xE8, 0x0F, 0x94, 0xC3, 0x66, 0xB8, 0x10, 0x00, 0x0F, 0x00, 0xE8, 0x0F, 0x94, 0xC7, 0xF4});
    ASSERT_EQ(run_to_halt(), -1);
    EXPECT_EQ(core.state.r.d[ECX], 0xFFFu);
    EXPECT_EQ(core.state.r.d[EDX], 0x00009200u);  // present, DPL 0, writable data (not yet accessed)
    EXPECT_EQ(core.state.r.b[3 * 4 + 0], 0);      // a TSS cannot be written through
    EXPECT_EQ(core.state.r.b[3 * 4 + 1], 1);      // the flat data segment can
}

TEST_F(ProtectedModeTest, TimerInterruptFromTheOwnerGoesThroughTheIdt) {
    // sti; again: jmp again
    put(CODE, {0xFB, 0xEB, 0xFE});
    EXPECT_EQ(core.run(5000), Exit::Budget);
    core.enter_interrupt(0x20);
    EXPECT_EQ(run_to_halt(), 0x20);
    EXPECT_EQ(stack(0), CODE + 1);
    EXPECT_EQ(stack(1), FLAT_CODE);
    EXPECT_NE(stack(2) & 0x200, 0u);      // the frame's flags have IF set
    EXPECT_EQ(core.flags() & 0x200, 0u);  // an interrupt gate cleared it
    EXPECT_TRUE(bus.vectors.empty());
}

TEST_F(ProtectedModeTest, ADoubleFaultThatFaultsShutsTheProcessorDown) {
    // mov ax,00F8h; mov ds,ax with the IDT ending after the #DF gate, which is not present
    put16(0x10F08, 9 * 8 - 1);
    set_gate(8, descriptor_type::INTERRUPT_GATE_386, 0, false);
    put(CODE, {0x66, 0xB8, 0xF8, 0x00, 0x8E, 0xD8, 0xF4});
    EXPECT_EQ(core.run(100000), Exit::Fault);
    EXPECT_EQ(core.fault(), Fault::Shutdown);
}

// Up to protected mode, a write above 1 MiB, down to a 16-bit segment and to real mode,
// and a read of that address with a 32-bit offset from real mode: the limit DS got in
// protected mode stays ("unreal mode").
class UnrealMode : public ProtectedModeTest, public ::testing::WithParamInterface<BlockCacheUse> {};

TEST_P(UnrealMode, RealModeKeepsTheLimitProtectedModeLoaded) {
    core.set_block_cache(GetParam());
    // 1000:0100 lgdt [0F00h]; mov eax,cr0; or al,1; mov cr0,eax; jmp dword 0008:pm32
    // pm32: mov ax,10h; mov ds,ax; mov dword [200000h],0CAFEF00Dh; jmp 0018:pm16
    // pm16: mov eax,cr0; and al,0FEh; mov cr0,eax; jmp 1000:real
    // real: xor ax,ax; mov ds,ax; mov ebx,[dword 200000h]; hlt
    put(0x10100, {0x0F, 0x01, 0x16, 0x00, 0x0F, 0x0F, 0x20, 0xC0, 0x0C, 0x01, 0x0F, 0x22, 0xC0, 0x66,
                  0xEA, 0x15, 0x01, 0x01, 0x00, 0x08, 0x00, 0x66, 0xB8, 0x10, 0x00, 0x8E, 0xD8, 0xC7,
                  0x05, 0x00, 0x00, 0x20, 0x00, 0x0D, 0xF0, 0xFE, 0xCA, 0xEA, 0x2C, 0x01, 0x00, 0x00,
                  0x18, 0x00, 0x0F, 0x20, 0xC0, 0x24, 0xFE, 0x0F, 0x22, 0xC0, 0xEA, 0x39, 0x01, 0x00,
                  0x10, 0x31, 0xC0, 0x8E, 0xD8, 0x66, 0x67, 0x8B, 0x1D, 0x00, 0x00, 0x20, 0x00, 0xF4});
    core.state.eip = 0x100;
    ASSERT_EQ(run_to_halt(), -1);
    EXPECT_FALSE(core.state.protected_mode());
    EXPECT_EQ(get32(0x200000), 0xCAFEF00Du);
    EXPECT_EQ(core.state.r.d[EBX], 0xCAFEF00Du);
    EXPECT_EQ(core.state.sreg[DS], 0);
    EXPECT_EQ(core.state.base[DS], 0u);
    EXPECT_EQ(core.state.desc[DS].limit, 0xFFFFFFFFu);
    EXPECT_EQ(core.state.sreg[CS], 0x1000);
    EXPECT_EQ(core.state.eip, 0x146u);
}

INSTANTIATE_TEST_SUITE_P(BothWays, UnrealMode, ::testing::Values(BlockCacheUse::On, BlockCacheUse::Off));

TEST_F(ProtectedModeTest, PagingMapsSetsAccessedAndDirtyAndFaultsWithCr2) {
    page_tables();
    put32(PAGE_DIRECTORY + 0x2000, 0x200000 | 3);      // 400000h: physical 200000h
    put32(PAGE_DIRECTORY + 0x2000 + 4, 0x201000 | 1);  // 401000h: read-only
    // mov eax,100000h; mov cr3,eax; mov eax,cr0; or eax,80000000h; mov cr0,eax;
    // mov dword [400000h],11223344h; mov ebx,[400000h]; mov dword [402000h],1; hlt
    put(CODE, {0xB8, 0x00, 0x00, 0x10, 0x00, 0x0F, 0x22, 0xD8, 0x0F, 0x20, 0xC0, 0x0D, 0x00, 0x00, 0x00, 0x80,
               0x0F, 0x22, 0xC0, 0xC7, 0x05, 0x00, 0x00, 0x40, 0x00, 0x44, 0x33, 0x22, 0x11, 0x8B, 0x1D, 0x00,
               0x00, 0x40, 0x00, 0xC7, 0x05, 0x00, 0x20, 0x40, 0x00, 0x01, 0x00, 0x00, 0x00, 0xF4});
    ASSERT_EQ(run_to_halt(), 14);
    EXPECT_EQ(get32(0x200000), 0x11223344u);
    EXPECT_EQ(core.state.r.d[EBX], 0x11223344u);
    EXPECT_EQ(core.state.cr2, 0x402000u);
    EXPECT_EQ(stack(0), page_fault_code::WRITE);  // not present, a write, at CPL 0
    EXPECT_EQ(stack(1), CODE + 35);
    uint32_t pte = get32(PAGE_DIRECTORY + 0x2000);
    EXPECT_NE(pte & page_entry::ACCESSED, 0u);
    EXPECT_NE(pte & page_entry::DIRTY, 0u);
    EXPECT_NE(get32(PAGE_DIRECTORY + 4) & page_entry::ACCESSED, 0u);
    // The code page was read, not written.
    uint32_t code_pte = get32(PAGE_DIRECTORY + 0x1000 + 4 * (CODE >> 12));
    EXPECT_NE(code_pte & page_entry::ACCESSED, 0u);
    EXPECT_EQ(code_pte & page_entry::DIRTY, 0u);
}

TEST_F(ProtectedModeTest, WriteProtectMakesReadOnlyPagesFaultForTheSupervisor) {
    page_tables();
    put32(PAGE_DIRECTORY + 0x2000 + 4, 0x201000 | 1);  // 401000h: read-only
    // mov eax,100000h; mov cr3,eax; mov eax,cr0; or eax,80010000h (PG, WP); mov cr0,eax;
    // mov dword [401000h],5; hlt
    put(CODE, {0xB8, 0x00, 0x00, 0x10, 0x00, 0x0F, 0x22, 0xD8, 0x0F, 0x20, 0xC0, 0x0D, 0x00, 0x00, 0x01,
               0x80, 0x0F, 0x22, 0xC0, 0xC7, 0x05, 0x00, 0x10, 0x40, 0x00, 0x05, 0x00, 0x00, 0x00, 0xF4});
    ASSERT_EQ(run_to_halt(), 14);
    EXPECT_EQ(stack(0), page_fault_code::PROTECTION | page_fault_code::WRITE);
    EXPECT_EQ(core.state.cr2, 0x401000u);
    EXPECT_EQ(get32(0x201000), 0u);
}

TEST_F(ProtectedModeTest, APageMappedAnewRunsTheCodeItNowNames) {
    page_tables();
    put32(PAGE_DIRECTORY + 0x2000, 0x200000 | 3);
    put(0x200000, {0xB8, 0x01, 0x00, 0x00, 0x00, 0xC3});  // mov eax,1; ret
    put(0x201000, {0xB8, 0x02, 0x00, 0x00, 0x00, 0xC3});  // mov eax,2; ret
    // paging on; call 400000h; mov esi,eax; mov dword [102000h],201003h (the page table
    // entry); mov eax,cr3; mov cr3,eax; call 400000h; hlt
    put(CODE,
        {0xB8, 0x00, 0x00, 0x10, 0x00, 0x0F, 0x22, 0xD8, 0x0F, 0x20, 0xC0, 0x0D, 0x00, 0x00, 0x00, 0x80,
         0x0F, 0x22, 0xC0, 0xE8, 0xE8, 0xFF, 0x3D, 0x00, 0x89, 0xC6, 0xC7, 0x05, 0x00, 0x20, 0x10, 0x00,
         0x03, 0x10, 0x20, 0x00, 0x0F, 0x20, 0xD8, 0x0F, 0x22, 0xD8, 0xE8, 0xD1, 0xFF, 0x3D, 0x00, 0xF4});
    ASSERT_EQ(run_to_halt(), -1);
    EXPECT_EQ(core.state.r.d[ESI], 1u);
    EXPECT_EQ(core.state.r.d[EAX], 2u);
}

TEST_F(ProtectedModeTest, AReadModifyWriteFaultsAsTheWriteItIs) {
    page_tables();
    // paging on; add [402000h],eax (a page not present); hlt
    put(CODE, {0xB8, 0x00, 0x00, 0x10, 0x00, 0x0F, 0x22, 0xD8, 0x0F, 0x20, 0xC0, 0x0D, 0x00,
               0x00, 0x00, 0x80, 0x0F, 0x22, 0xC0, 0x01, 0x05, 0x00, 0x20, 0x40, 0x00, 0xF4});
    ASSERT_EQ(run_to_halt(), 14);
    EXPECT_EQ(stack(0), page_fault_code::WRITE);
    EXPECT_EQ(stack(1), CODE + 19);
    EXPECT_EQ(core.state.cr2, 0x402000u);
}

TEST_F(ProtectedModeTest, InvlpgDropsATranslationAndAWriteAfterAReadSetsTheDirtyBit) {
    page_tables();
    put32(PAGE_DIRECTORY + 0x2000, 0x200000 | 3);
    put32(0x200000, 0x1111);
    put32(0x201000, 0x2222);
    // paging on; mov ebx,[400000h]; mov dword [102000h],201003h; invlpg [400000h];
    // mov ecx,[400000h]; mov dword [400000h],9; hlt
    put(CODE, {0xB8, 0x00, 0x00, 0x10, 0x00, 0x0F, 0x22, 0xD8, 0x0F, 0x20, 0xC0, 0x0D, 0x00, 0x00, 0x00,
               0x80, 0x0F, 0x22, 0xC0, 0x8B, 0x1D, 0x00, 0x00, 0x40, 0x00, 0xC7, 0x05, 0x00, 0x20, 0x10,
               0x00, 0x03, 0x10, 0x20, 0x00, 0x0F, 0x01, 0x3D, 0x00, 0x00, 0x40, 0x00, 0x8B, 0x0D, 0x00,
               0x00, 0x40, 0x00, 0xC7, 0x05, 0x00, 0x00, 0x40, 0x00, 0x09, 0x00, 0x00, 0x00, 0xF4});
    ASSERT_EQ(run_to_halt(), -1);
    EXPECT_EQ(core.state.r.d[EBX], 0x1111u);
    EXPECT_EQ(core.state.r.d[ECX], 0x2222u);
    EXPECT_EQ(get32(0x201000), 9u);
    EXPECT_EQ(get32(0x200000), 0x1111u);
    // The page was read before it was written: the write still set its dirty bit.
    uint32_t pte = get32(PAGE_DIRECTORY + 0x2000);
    EXPECT_EQ(pte & page_entry::FRAME, 0x201000u);
    EXPECT_NE(pte & page_entry::DIRTY, 0u);
}

// Down to privilege level 3 with IRETD (after LTR of a TSS whose ESP0 is RING0_STACK), DS
// loaded with the user data segment, then `code`.
struct Ring3Case {
    const char* name;
    std::vector<uint8_t> code;
    int vector;
    int64_t error_code;
    uint32_t at = 0;  // the faulting instruction's offset in the code
};

const std::vector<uint8_t> TO_RING3 = {0x66, 0xB8, 0x50, 0x00, 0x0F, 0x00, 0xD8, 0x6A, 0x4B, 0x68,
                                       0x00, 0x00, 0x08, 0x00, 0x9C, 0x6A, 0x43, 0x68, 0x17, 0x00,
                                       0x02, 0x00, 0xCF, 0x66, 0xB8, 0x4B, 0x00, 0x8E, 0xD8};
constexpr uint32_t RING3_CODE = CODE + 0x1D;

const Ring3Case RING3_CASES[] = {
    {"MOV from CR0", {0x0F, 0x20, 0xC0}, 13, 0},  // mov eax,cr0
    {"CLI with IOPL 0", {0xFA}, 13, 0},
    {"HLT", {0xF4}, 13, 0},
    {"LGDT", {0x0F, 0x01, 0x15, 0x00, 0x50, 0x00, 0x00}, 13, 0},  // lgdt [5000h]
    {"IN from a port", {0xE4, 0x60}, 13, 0},                      // in al,60h
    {"INT 21h through a DPL 0 gate", {0xCD, 0x21}, 13, 0x21 * 8 + 2},
    {"MOV DS with the kernel's data segment", {0x66, 0xB8, 0x10, 0x00, 0x8E, 0xD8}, 13, 0x10, 4},
    {"a far jump to the kernel's code", {0xEA, 0x00, 0x00, 0x02, 0x00, 0x08, 0x00}, 13, 0x08},
};

class PrivilegeLevels : public ProtectedModeTest, public ::testing::WithParamInterface<Ring3Case> {};

TEST_P(PrivilegeLevels, PrivilegedInstructionsFaultAtLevel3OnTheInnerStack) {
    const Ring3Case& c = GetParam();
    std::vector<uint8_t> code = TO_RING3;
    code.insert(code.end(), c.code.begin(), c.code.end());
    put(CODE, code);
    ASSERT_EQ(run_to_halt(), c.vector);
    // The exception switched to the TSS's level-0 stack and left the level-3 one in the frame.
    EXPECT_EQ(core.state.r.d[ESP], RING0_STACK - 24);
    EXPECT_EQ(stack(0), uint32_t(c.error_code));
    EXPECT_EQ(stack(1), RING3_CODE + c.at);
    EXPECT_EQ(stack(2), USER_CODE | 3u);
    EXPECT_EQ(stack(4), RING3_STACK);
    EXPECT_EQ(stack(5), USER_DATA | 3u);
    EXPECT_EQ(core.state.cpl, 0);
    EXPECT_EQ(core.state.sreg[SS], FLAT_DATA);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrivilegeLevels, ::testing::ValuesIn(RING3_CASES), case_name<Ring3Case>);

TEST_F(ProtectedModeTest, AnInterruptGateForLevel3SwitchesToTheLevel0Stack) {
    set_gate(0x30, descriptor_type::INTERRUPT_GATE_386, 3);
    std::vector<uint8_t> code = TO_RING3;
    for (uint8_t b : {0x6A, 0x77, 0xCD, 0x30}) code.push_back(b);  // push 77h; int 30h
    put(CODE, code);
    ASSERT_EQ(run_to_halt(), 0x30);
    EXPECT_EQ(core.state.r.d[ESP], RING0_STACK - 20);
    EXPECT_EQ(stack(0), RING3_CODE + 4);
    EXPECT_EQ(stack(1), USER_CODE | 3u);
    EXPECT_EQ(stack(3), RING3_STACK - 4);
    EXPECT_EQ(stack(4), USER_DATA | 3u);
    EXPECT_EQ(get32(RING3_STACK - 4), 0x77u);
    // IRETD's load of the level-3 code segment marked its descriptor accessed.
    EXPECT_NE(get32(GDT + USER_CODE + 4) & 0x100, 0u);
}

TEST_F(ProtectedModeTest, ACallGateCopiesItsParameterAndRetfGoesBackOut) {
    set_gate(0x30, descriptor_type::INTERRUPT_GATE_386, 3);
    std::vector<uint8_t> code = TO_RING3;
    // push 1234h; call 005Bh:0 (the gate); mov ebx,ds; int 30h
    for (uint8_t b :
         {0x68, 0x34, 0x12, 0x00, 0x00, 0x9A, 0x00, 0x00, 0x00, 0x00, 0x5B, 0x00, 0x8C, 0xDB, 0xCD, 0x30})
        code.push_back(b);
    put(CODE, code);
    // At level 0: mov eax,[esp+8] (the parameter); mov cx,10h; mov ds,cx; retf 4
    put(CODE + 0x100, {0x8B, 0x44, 0x24, 0x08, 0x66, 0xB9, 0x10, 0x00, 0x8E, 0xD9, 0xCA, 0x04, 0x00});
    core.state.r.d[EBX] = 0xFFFFFFFF;
    ASSERT_EQ(run_to_halt(), 0x30);
    EXPECT_EQ(core.state.r.d[EAX], 0x1234u);
    // The return to level 3 nulled DS, which held a level-0 segment.
    EXPECT_EQ(core.state.r.d[EBX], 0u);
    // RETF 4 took the parameter off both stacks: INT 30h pushed onto the level-3 stack as
    // it was before the PUSH.
    EXPECT_EQ(stack(3), RING3_STACK);
    EXPECT_EQ(stack(0), RING3_CODE + 16);
}

}  // namespace
}  // namespace zorvane::x86
