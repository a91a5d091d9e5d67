// The interpreter on what the comparison with unicorn cannot show: string moves whose
// regions overlap, repetitions cut by the end of a time slice, the instruction after a
// load of SS running with it, and the exceptions of real mode (unicorn has no segment
// limits there and runs some encodings a 386 refuses).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/cpu/x86_interpreter.hpp"

namespace zorvane::x86 {
namespace {

struct NoBus final : Bus {
    Interpreter* core = nullptr;
    std::vector<uint8_t> vectors;  // every interrupt and exception entered
    void interrupt(uint8_t vector) override {
        vectors.push_back(vector);
        core->enter_interrupt(vector);
    }
    uint32_t port_in(uint16_t, int) override { return 0xFFFFFFFF; }
    void port_out(uint16_t, int, uint32_t) override {}
};

struct InterpreterTest : ::testing::Test {
    uint8_t* mem = static_cast<uint8_t*>(std::calloc(MEMORY_SIZE, 1));
    NoBus bus;
    Interpreter core{mem, bus};

    InterpreterTest() {
        bus.core = &core;
        for (Sreg s : {ES, CS, SS, DS}) core.load_segment(s, 0x1000);
        core.state.eip = 0x100;
        core.set_reg16(ESP, 0xFFFE);
    }
    ~InterpreterTest() override { std::free(mem); }
    // The test writes the interpreter's memory behind its back, so it says so: decoded code
    // over the bytes must go.
    void code(std::vector<uint8_t> bytes) {
        std::memcpy(mem + 0x10100, bytes.data(), bytes.size());
        core.code_changed(0x10100, bytes.size());
    }
};

TEST_F(InterpreterTest, ForwardMoveOntoItselfRepeatsThePattern) {
    // mov si,200h; mov di,201h; mov cx,100; cld; rep movsb; hlt
    code({0xBE, 0x00, 0x02, 0xBF, 0x01, 0x02, 0xB9, 0x64, 0x00, 0xFC, 0xF3, 0xA4, 0xF4});
    mem[0x10200] = 0x5A;
    EXPECT_EQ(core.run(1000), Exit::Halted);
    for (int i = 0; i <= 100; ++i) EXPECT_EQ(mem[0x10200 + i], 0x5A) << i;
    EXPECT_EQ(mem[0x10200 + 101], 0);
    EXPECT_EQ(core.reg16(ECX), 0);
}

TEST_F(InterpreterTest, RepetitionCutByTheBudgetGoesOnWhereItStopped) {
    // mov cx,1000; mov ax,1234h; mov di,400h; rep stosw; hlt
    code({0xB9, 0xE8, 0x03, 0xB8, 0x34, 0x12, 0xBF, 0x00, 0x04, 0xF3, 0xAB, 0xF4});
    int slices = 0;
    Exit end;
    while ((end = core.run(64)) == Exit::Budget) {
        ++slices;
        ASSERT_LT(slices, 100);
    }
    EXPECT_EQ(end, Exit::Halted);
    EXPECT_GT(slices, 10);  // the thousand stores took many slices
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(mem[0x10400 + 2 * i] | (mem[0x10401 + 2 * i] << 8), 0x1234) << i;
    EXPECT_EQ(mem[0x10400 + 2000], 0);
    EXPECT_EQ(core.reg16(ECX), 0);
    EXPECT_EQ(core.reg16(EDI), 0x400 + 2000);
}

// Code that rewrites code, each case with and without decoded blocks: a store must reach
// the instructions it rewrote, even those decoded already (run before, or later in the
// block the store is in). The register checked differs when a stale decoding runs.
struct SelfModifyingCase {
    const char* name;
    std::vector<uint8_t> code;  // at 1000:0100, ending in HLT
    Gpr reg;
    uint16_t expected;
};

const SelfModifyingCase SELF_MODIFYING_CASES[] = {
    // mov cx,5; xor bl,bl; again: inc byte [patch+1]; patch: mov al,0; add bl,al; loop again
    {"a loop that raises the immediate of its next instruction",
     {0xB9, 0x05, 0x00, 0x30, 0xDB, 0xFE, 0x06, 0x0A, 0x01, 0xB0, 0x00, 0x00, 0xC3, 0xE2, 0xF6, 0xF4},
     EBX,
     15},
    // xor ax,ax; mov byte [next],40h (inc ax); next: nop; hlt
    {"a byte store over an instruction later in its own block",
     {0x31, 0xC0, 0xC6, 0x06, 0x07, 0x01, 0x40, 0x90, 0xF4},
     EAX,
     1},
    // xor ax,ax; mov word [next],4040h; next: nop; nop; hlt
    {"a word store over two instructions later in its own block",
     {0x31, 0xC0, 0xC7, 0x06, 0x08, 0x01, 0x40, 0x40, 0x90, 0x90, 0xF4},
     EAX,
     2},
    // mov sp,10Ah; mov ax,4040h; push ax (onto the next two bytes); nop; nop; nop; hlt
    {"a push onto the code ahead",
     {0xBC, 0x0A, 0x01, 0xB8, 0x40, 0x40, 0x50, 0x90, 0x90, 0x90, 0xF4},
     EAX,
     0x4042},
    // mov bp,2; xor ax,ax; pass: call fn; mov si,new; mov di,fn; mov cx,2; cld; rep movsb;
    // dec bp; jnz pass; hlt; fn (120h): inc ax; ret; new (130h): dec ax; ret
    {"REP MOVSB over a routine run before",
     {0xBD, 0x02, 0x00, 0x31, 0xC0, 0xE8, 0x18, 0x00, 0xBE, 0x30, 0x01, 0xBF, 0x20, 0x01, 0xB9, 0x02, 0x00,
      0xFC, 0xF3, 0xA4, 0x4D, 0x75, 0xEE, 0xF4, 0,    0,    0,    0,    0,    0,    0,    0,    0x40, 0xC3,
      0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0x48, 0xC3},
     EAX,
     0},
    // mov bp,2; xor bx,bx; pass: call fn; mov al,4Bh (dec bx); mov di,fn; mov cx,2; cld;
    // rep stosb; dec bp; jnz pass; hlt; fn (120h): inc bx; inc bx; ret
    {"REP STOSB over a routine run before",
     {0xBD, 0x02, 0x00, 0x31, 0xDB, 0xE8, 0x18, 0x00, 0xB0, 0x4B, 0xBF, 0x20,
      0x01, 0xB9, 0x02, 0x00, 0xFC, 0xF3, 0xAA, 0x4D, 0x75, 0xEF, 0xF4, 0,
      0,    0,    0,    0,    0,    0,    0,    0,    0x43, 0x43, 0xC3},
     EBX,
     0},
};

TEST_F(InterpreterTest, StoresIntoCodeReachTheInstructionsTheyRewrote) {
    for (BlockCacheUse use : {BlockCacheUse::On, BlockCacheUse::Off}) {
        core.set_block_cache(use);
        for (const SelfModifyingCase& c : SELF_MODIFYING_CASES) {
            SCOPED_TRACE(std::string(c.name) + (use == BlockCacheUse::On ? ", decoded blocks" : ", plain"));
            std::memset(mem + 0x10000, 0, 0x10000);
            core.code_changed(0x10000, 0x10000);
            code(c.code);
            core.state = State{};
            for (Sreg s : {ES, CS, SS, DS}) core.load_segment(s, 0x1000);
            core.state.eip = 0x100;
            core.set_reg16(ESP, 0xFFFE);
            EXPECT_EQ(core.run(1000), Exit::Halted);
            EXPECT_EQ(core.reg16(c.reg), c.expected);
        }
    }
    EXPECT_GT(core.code_invalidations(), 0u);
}

// The same program twice at one address, told apart only by code_changed(): a block
// decoded from the first must not run for the second.
TEST_F(InterpreterTest, CodeChangedByItsOwnerIsDecodedAgain) {
    code({0xB8, 0x01, 0x00, 0xF4});  // mov ax,1; hlt
    EXPECT_EQ(core.run(100), Exit::Halted);
    EXPECT_EQ(core.reg16(EAX), 1);
    code({0xB8, 0x02, 0x00, 0xF4});  // mov ax,2; hlt
    core.state.eip = 0x100;
    EXPECT_EQ(core.run(100), Exit::Halted);
    EXPECT_EQ(core.reg16(EAX), 2);
}

TEST_F(InterpreterTest, NoSliceEndsBetweenALoadOfSSAndTheNextInstruction) {
    // mov ax,2000h; mov ss,ax; mov sp,100h; hlt
    code({0xB8, 0x00, 0x20, 0x8E, 0xD0, 0xBC, 0x00, 0x01, 0xF4});
    EXPECT_EQ(core.run(2), Exit::Budget);  // MOV AX, then MOV SS with the MOV SP behind it
    EXPECT_EQ(core.state.sreg[SS], 0x2000);
    EXPECT_EQ(core.reg16(ESP), 0x100);
    EXPECT_EQ(core.state.eip, 0x108u);
}

// Counting loops whose block jumps back to itself, which decoded blocks run in place:
// each runs in time slices of every length from 1 to 7 instructions (and one long one),
// with decoded blocks and without, and after every slice the two agree on the registers,
// the flags, where they are and how many instructions they ran. The loops end in HLT;
// CX, or ECX, starts at `count`, and the low word of ECX after the loop is `cx_after`.
struct CountingLoopCase {
    const char* name;
    std::vector<uint8_t> loop;  // at 1000:0100, behind mov ecx,count (66 B9 imm32)
    uint32_t count;
    uint16_t cx_after;
};

const CountingLoopCase COUNTING_LOOP_CASES[] = {
    {"DEC CX; JNZ", {0x49, 0x75, 0xFD}, 300, 0},
    {"INC CX; JNZ from FF00h", {0x41, 0x75, 0xFD}, 0xFF00, 0},
    {"DEC CX; JNS", {0x49, 0x79, 0xFD}, 200, 0xFFFF},
    {"INC CX; JNO from 7F00h", {0x41, 0x71, 0xFD}, 0x7F00, 0x8000},
    {"DEC CX; JG", {0x49, 0x7F, 0xFD}, 150, 0},
    {"DEC CX; JA, the CF set before kept: one turn", {0x49, 0x77, 0xFD}, 99, 98},
    {"DEC CX; JPE", {0x49, 0x7A, 0xFD}, 140, 138},
    {"DEC ECX; JNZ, 32 bits", {0x66, 0x49, 0x75, 0xFC}, 0x10123, 0},
    {"DEC CX; near JNZ", {0x49, 0x0F, 0x85, 0xFB, 0xFF}, 250, 0},
    {"LOOP to itself", {0xE2, 0xFE}, 500, 0},
    {"LOOPE to itself, ZF set", {0xE1, 0xFE}, 400, 0},
    {"LOOPNE to itself, ZF set", {0xE0, 0xFE}, 400, 399},
    {"LOOP with ECX to itself", {0x67, 0xE2, 0xFD}, 0x10010, 0},
};

TEST_F(InterpreterTest, CountingLoopsRunInPlaceAgreeWithThePlainInterpreterAtEverySlice) {
    uint8_t* plain_mem = static_cast<uint8_t*>(std::calloc(MEMORY_SIZE, 1));
    NoBus plain_bus;
    Interpreter plain{plain_mem, plain_bus};
    plain_bus.core = &plain;
    plain.set_block_cache(BlockCacheUse::Off);
    for (const CountingLoopCase& c : COUNTING_LOOP_CASES) {
        SCOPED_TRACE(c.name);
        // xor ax,ax (ZF set); stc; mov ecx,count; the loop; hlt
        std::vector<uint8_t> bytes = {0x31, 0xC0, 0xF9, 0x66, 0xB9};
        for (int k = 0; k < 4; ++k) bytes.push_back(uint8_t(c.count >> (8 * k)));
        bytes.insert(bytes.end(), c.loop.begin(), c.loop.end());
        bytes.push_back(0xF4);
        Interpreter* cores[2] = {&core, &plain};
        uint8_t* mems[2] = {mem, plain_mem};
        for (int k = 0; k < 2; ++k) {
            std::memcpy(mems[k] + 0x10100, bytes.data(), bytes.size());
            cores[k]->code_changed(0x10100, bytes.size());
            cores[k]->state = State{};
            for (Sreg s : {ES, CS, SS, DS}) cores[k]->load_segment(s, 0x1000);
            cores[k]->state.eip = 0x100;
            cores[k]->set_reg16(ESP, 0xFFFE);
        }
        Exit exits[2] = {Exit::Budget, Exit::Budget};
        int slices = 0;
        for (int64_t budget = 1; exits[0] == Exit::Budget && slices < 400000;
             budget = budget % 7 + 1, ++slices) {
            // Now and then a slice long enough for the whole chain budget of a run.
            int64_t n = slices % 50 == 49 ? 5000 : budget;
            uint64_t before[2] = {core.executed(), plain.executed()};
            for (int k = 0; k < 2; ++k) exits[k] = cores[k]->run(n);
            ASSERT_EQ(exits[0], exits[1]) << "slice " << slices;
            ASSERT_EQ(core.executed() - before[0], plain.executed() - before[1]) << "slice " << slices;
            ASSERT_EQ(core.state.eip, plain.state.eip) << "slice " << slices;
            ASSERT_EQ(core.state.r.d[ECX], plain.state.r.d[ECX]) << "slice " << slices;
            ASSERT_EQ(core.flags(), plain.flags()) << "slice " << slices;
        }
        EXPECT_EQ(exits[0], Exit::Halted);
        EXPECT_EQ(core.reg16(ECX), c.cx_after);
    }
    std::free(plain_mem);
}

// An instruction and the registers it starts from (code at 1000:0100, SS:SP 1000:FFFE,
// every segment 1000h), and the exception it must raise: none (-1), or a vector entered
// with CS:IP at the instruction and every register as before it.
struct ExceptionCase {
    const char* name;
    std::vector<uint8_t> code;
    std::function<void(Interpreter&)> setup;
    int vector;
};

const ExceptionCase EXCEPTION_CASES[] = {
    {"opcode 0F FF", {0x0F, 0xFF}, nullptr, 6},
    {"POP r/m with /1", {0x8F, 0xC8}, nullptr, 6},
    {"POP memory with /7", {0x8F, 0x3F}, nullptr, 6},
    {"LEA with a register", {0x8D, 0xC3}, nullptr, 6},
    {"LDS with a register", {0xC5, 0xC3}, nullptr, 6},
    {"LES with a register", {0xC4, 0xC3}, nullptr, 6},
    {"LSS with a register", {0x0F, 0xB2, 0xC3}, nullptr, 6},
    {"MOV to CS", {0x8E, 0xC8}, nullptr, 6},
    {"INC byte with /7", {0xFE, 0xF8}, nullptr, 6},
    {"ARPL in real mode", {0x63, 0xC0}, nullptr, 6},
    {"fifteen prefixes",
     {0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x90},
     nullptr,
     13},
    {"fourteen prefixes",
     {0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x90},
     nullptr,
     -1},
    {"word at DS:FFFF", {0x8B, 0x07}, [](Interpreter& c) { c.set_reg16(EBX, 0xFFFF); }, 13},
    {"word at DS:FFFE", {0x8B, 0x07}, [](Interpreter& c) { c.set_reg16(EBX, 0xFFFE); }, -1},
    {"byte at DS:FFFF", {0x8A, 0x07}, [](Interpreter& c) { c.set_reg16(EBX, 0xFFFF); }, -1},
    {"dword at DS:FFFD", {0x66, 0x8B, 0x04}, [](Interpreter& c) { c.set_reg16(ESI, 0xFFFD); }, 13},
    {"dword at DS:FFFC", {0x66, 0x8B, 0x04}, [](Interpreter& c) { c.set_reg16(ESI, 0xFFFC); }, -1},
    {"store to ES:FFFF", {0x26, 0x89, 0x07}, [](Interpreter& c) { c.set_reg16(EBX, 0xFFFF); }, 13},
    {"word at SS:FFFF through BP", {0x8B, 0x46, 0x00}, [](Interpreter& c) { c.set_reg16(EBP, 0xFFFF); }, 12},
    {"word at SS:FFFF by override", {0x36, 0x8B, 0x07}, [](Interpreter& c) { c.set_reg16(EBX, 0xFFFF); }, 12},
    {"32-bit offset beyond FFFF", {0x67, 0x8A, 0x03}, [](Interpreter& c) { c.state.r.d[EBX] = 0x10000; }, 13},
    {"ADD to a word at FFFF", {0x01, 0x07}, [](Interpreter& c) { c.set_reg16(EBX, 0xFFFF); }, 13},
    {"far pointer across the end", {0xC4, 0x07}, [](Interpreter& c) { c.set_reg16(EBX, 0xFFFD); }, 13},
    {"far pointer up to the end", {0xC4, 0x07}, [](Interpreter& c) { c.set_reg16(EBX, 0xFFFC); }, -1},
    {"LODSW at FFFF", {0xAD}, [](Interpreter& c) { c.set_reg16(ESI, 0xFFFF); }, 13},
    {"STOSW at FFFF", {0xAB}, [](Interpreter& c) { c.set_reg16(EDI, 0xFFFF); }, 13},
    {"MOVSW from FFFF", {0xA5}, [](Interpreter& c) { c.set_reg16(ESI, 0xFFFF); }, 13},
    {"MOVSW to FFFF", {0xA5}, [](Interpreter& c) { c.set_reg16(EDI, 0xFFFF); }, 13},
    {"MOV AX, moffs at FFFF", {0xA1, 0xFF, 0xFF}, nullptr, 13},
    {"XLAT beyond FFFF",
     {0x67, 0xD7},
     [](Interpreter& c) {
         c.state.r.d[EBX] = 0xFFFF;
         c.state.r.d[EAX] = 1;
     },
     13},
    {"PUSH with SP 1", {0x50}, [](Interpreter& c) { c.set_reg16(ESP, 1); }, 12},
    {"POP with SP FFFF", {0x58}, [](Interpreter& c) { c.set_reg16(ESP, 0xFFFF); }, 12},
    {"POP with SP FFFE", {0x58}, [](Interpreter& c) { c.set_reg16(ESP, 0xFFFE); }, -1},
    {"POPA ending at FFFF", {0x61}, [](Interpreter& c) { c.set_reg16(ESP, 0xFFF1); }, 12},
    {"far CALL whose second push crosses",
     {0x9A, 0x00, 0x00, 0x00, 0x20},
     [](Interpreter& c) { c.set_reg16(ESP, 3); },
     12},
    {"POP to a word at FFFF", {0x8F, 0x07}, [](Interpreter& c) { c.set_reg16(EBX, 0xFFFF); }, 13},
    {"ENTER copying a frame across the end",
     {0xC8, 0x04, 0x00, 0x03},
     [](Interpreter& c) { c.set_reg16(EBP, 0x0001); },
     12},
};

TEST_F(InterpreterTest, ExceptionsEnterTheirVectorAtTheInstructionWithTheRegistersKept) {
    constexpr uint32_t HANDLER = 0x20000;
    mem[HANDLER] = 0xF4;  // HLT
    for (uint8_t v : {6, 12, 13}) {
        uint32_t target = 0x20000000u;  // 2000:0000
        std::memcpy(mem + v * 4, &target, 4);
    }
    for (const ExceptionCase& c : EXCEPTION_CASES) {
        SCOPED_TRACE(c.name);
        std::memset(mem + 0x10000, 0, 0x10000);
        code(c.code);
        mem[0x10100 + c.code.size()] = 0xF4;
        core.code_changed(0x10000, 0x10000);
        core.state = State{};
        for (Sreg s : {ES, CS, SS, DS, FS, GS}) core.load_segment(s, 0x1000);
        core.state.eip = 0x100;
        core.set_reg16(ESP, 0xFFFE);
        if (c.setup) c.setup(core);
        const State before = core.state;
        bus.vectors.clear();
        core.run(1);
        if (c.vector < 0) {
            EXPECT_TRUE(bus.vectors.empty());
            EXPECT_EQ(core.state.eip, 0x100 + c.code.size());
            continue;
        }
        ASSERT_EQ(bus.vectors, std::vector<uint8_t>{uint8_t(c.vector)});
        EXPECT_EQ(core.state.sreg[CS], 0x2000);
        uint16_t sp = uint16_t(before.r.w[ESP * 2] - 6);
        EXPECT_EQ(core.reg16(ESP), sp);
        auto stacked = [&](int k) {  // the frame's words, wrapping within the segment
            uint16_t at = uint16_t(sp + 2 * k);
            return uint16_t(mem[0x10000 + at] | (mem[0x10000 + uint16_t(at + 1)] << 8));
        };
        EXPECT_EQ(stacked(0), 0x100);  // IP of the instruction
        EXPECT_EQ(stacked(1), 0x1000);
        for (int r = 0; r < 8; ++r) {
            if (r == ESP) continue;
            EXPECT_EQ(core.state.r.d[r], before.r.d[r]) << r;
        }
        for (int s = 0; s < 6; ++s) {
            if (s == CS) continue;
            EXPECT_EQ(core.state.sreg[s], before.sreg[s]) << s;
        }
    }
}

// What a 486 adds: on a 386 each of these raises exception 6, on a 486 it runs.
TEST(InterpreterModels, The486InstructionsRunOnA486AndRaiseExceptionSixOnA386) {
    const std::vector<std::vector<uint8_t>> added = {
        {0x0F, 0xA2},        // CPUID
        {0x66, 0x0F, 0xC8},  // BSWAP EAX
        {0x0F, 0xC1, 0xD8},  // XADD AX, BX
        {0x0F, 0xC0, 0xD8},  // XADD AL, BL
        {0x0F, 0xB1, 0xD8},  // CMPXCHG AX, BX
        {0x0F, 0xB0, 0xD8},  // CMPXCHG AL, BL
        {0x0F, 0x08},        // INVD
        {0x0F, 0x09},        // WBINVD
    };
    for (CpuModel model : {CpuModel::I386, CpuModel::I486}) {
        for (const auto& bytes : added) {
            uint8_t* mem = static_cast<uint8_t*>(std::calloc(MEMORY_SIZE, 1));
            NoBus bus;
            Interpreter core(mem, bus, model);
            bus.core = &core;
            for (Sreg s : {ES, CS, SS, DS}) core.load_segment(s, 0x1000);
            core.state.eip = 0x100;
            core.set_reg16(ESP, 0xFFFE);
            std::memcpy(mem + 0x10100, bytes.data(), bytes.size());
            core.run(1);
            SCOPED_TRACE(std::to_string(int(model)) + " " + std::to_string(bytes[bytes.size() - 1]));
            if (model == CpuModel::I386) {
                EXPECT_EQ(bus.vectors, std::vector<uint8_t>{6});
            } else {
                EXPECT_TRUE(bus.vectors.empty());
                EXPECT_EQ(core.state.eip, 0x100 + bytes.size());
            }
            std::free(mem);
        }
    }
}

// The AC and ID flags can be set on a 486 (which tells detection code it is one, and that
// CPUID is there) and not on a 386.
TEST(InterpreterModels, OnlyA486KeepsTheACAndIDFlags) {
    for (CpuModel model : {CpuModel::I386, CpuModel::I486}) {
        uint8_t* mem = static_cast<uint8_t*>(std::calloc(MEMORY_SIZE, 1));
        NoBus bus;
        Interpreter core(mem, bus, model);
        bus.core = &core;
        for (Sreg s : {ES, CS, SS, DS}) core.load_segment(s, 0x1000);
        core.state.eip = 0x100;
        core.set_reg16(ESP, 0xFFFE);
        // push dword 00240002h (AC, ID); popfd; pushfd; pop eax; hlt
        const uint8_t code[] = {0x66, 0x68, 0x02, 0x00, 0x24, 0x00, 0x66, 0x9D, 0x66, 0x9C, 0x66, 0x58, 0xF4};
        std::memcpy(mem + 0x10100, code, sizeof code);
        EXPECT_EQ(core.run(100), Exit::Halted);
        EXPECT_EQ(core.state.r.d[EAX] & 0x00240000u, model == CpuModel::I486 ? 0x00240000u : 0u);
        std::free(mem);
    }
}

// CPUID answers as a 486DX4: the vendor for leaf 0, family 4 model 8 and the FPU for leaf 1.
TEST_F(InterpreterTest, CpuidAnswersAsA486WithItsFpu) {
    // xor eax,eax; cpuid; mov esi,eax; mov edi,ebx; mov eax,1; cpuid; hlt
    code({0x66, 0x31, 0xC0, 0x0F, 0xA2, 0x66, 0x89, 0xC6, 0x66, 0x89,
          0xDF, 0x66, 0xB8, 0x01, 0x00, 0x00, 0x00, 0x0F, 0xA2, 0xF4});
    EXPECT_EQ(core.run(100), Exit::Halted);
    EXPECT_EQ(core.state.r.d[ESI], 1u);
    EXPECT_EQ(core.state.r.d[EDI], 0x756E6547u);  // "Genu"
    EXPECT_EQ(core.state.r.d[EBX], 0u);
    EXPECT_EQ(core.state.r.d[EAX], 0x0480u);
    EXPECT_EQ(core.state.r.d[EDX], 1u);  // the FPU
}

// The FPU on what the comparison with unicorn leaves out: exception flags and C1, the
// constants under each rounding, stack faults, packed BCD, FXAM of an empty register and
// FNSAVE/FRSTOR. Each program starts with FNINIT and ends with HLT; data at DS:0200.
struct FpuCase {
    const char* name;
    std::vector<uint8_t> code;
    std::vector<uint8_t> data;
    std::function<void(InterpreterTest&)> check;
};

uint64_t st0_mantissa(Interpreter& core) {
    uint8_t b[10];
    core.fpu.read_register((core.fpu.status_word() >> 11) & 7, b);
    uint64_t m;
    std::memcpy(&m, b, 8);
    return m;
}
uint16_t st0_exponent(Interpreter& core) {
    uint8_t b[10];
    core.fpu.read_register((core.fpu.status_word() >> 11) & 7, b);
    return uint16_t(b[8] | (b[9] << 8));
}

TEST_F(InterpreterTest, FpuCasesBehaveAsOnA486) {
    const FpuCase cases[] = {
        {"FNSTSW AX after FNINIT",
         {0xB8, 0x5A, 0x5A, 0xDF, 0xE0},
         {},
         [](InterpreterTest& t) { EXPECT_EQ(t.core.reg16(EAX), 0); }},
        {"FNSTCW after FNINIT",
         {0xD9, 0x3E, 0x00, 0x02},
         {},
         [](InterpreterTest& t) { EXPECT_EQ(t.mem[0x10200] | (t.mem[0x10201] << 8), 0x037F); }},
        {"1/0 raises ZE and gives infinity",
         {0xD9, 0xE8, 0xD9, 0xEE, 0xDE, 0xF9},
         {},
         [](InterpreterTest& t) {
             EXPECT_EQ(t.core.fpu.status_word() & 0x3F, 0x04);
             EXPECT_EQ(st0_exponent(t.core), 0x7FFF);
             EXPECT_EQ(st0_mantissa(t.core), 0x8000000000000000ull);
         }},
        {"the square root of -1 raises IE and gives the indefinite",
         {0xD9, 0xE8, 0xD9, 0xE0, 0xD9, 0xFA},
         {},
         [](InterpreterTest& t) {
             EXPECT_EQ(t.core.fpu.status_word() & 0x3F, 0x01);
             EXPECT_EQ(st0_exponent(t.core), 0xFFFF);
             EXPECT_EQ(st0_mantissa(t.core), 0xC000000000000000ull);
         }},
        {"1/3 raises PE and rounds up (C1)",
         {0xD9, 0xE8, 0xDE, 0x36, 0x00, 0x02},
         {3, 0},
         [](InterpreterTest& t) {
             EXPECT_EQ(t.core.fpu.status_word() & 0x023F, 0x0220);
             EXPECT_EQ(st0_exponent(t.core), 0x3FFD);
             EXPECT_EQ(st0_mantissa(t.core), 0xAAAAAAAAAAAAAAABull);
         }},
        {"FLDPI to nearest",
         {0xD9, 0xEB},
         {},
         [](InterpreterTest& t) { EXPECT_EQ(st0_mantissa(t.core), 0xC90FDAA22168C235ull); }},
        {"FLDPI rounding down",
         {0xD9, 0x2E, 0x00, 0x02, 0xD9, 0xEB},
         {0x7F, 0x07},
         [](InterpreterTest& t) { EXPECT_EQ(st0_mantissa(t.core), 0xC90FDAA22168C234ull); }},
        {"FLDL2T rounding up",
         {0xD9, 0x2E, 0x00, 0x02, 0xD9, 0xE9},
         {0x7F, 0x0B},
         [](InterpreterTest& t) { EXPECT_EQ(st0_mantissa(t.core), 0xD49A784BCD1B8AFFull); }},
        {"a ninth push overflows the stack",
         {0xD9, 0xE8, 0xD9, 0xE8, 0xD9, 0xE8, 0xD9, 0xE8, 0xD9, 0xE8, 0xD9, 0xE8, 0xD9, 0xE8, 0xD9, 0xE8,
          0xD9, 0xE8},
         {},
         [](InterpreterTest& t) {
             EXPECT_EQ(t.core.fpu.status_word() & 0x0241, 0x0241);  // IE, SF, C1
             EXPECT_EQ(st0_exponent(t.core), 0xFFFF);
         }},
        {"an empty operand underflows the stack",
         {0xD9, 0xE8, 0xD8, 0xC1},
         {},
         [](InterpreterTest& t) { EXPECT_EQ(t.core.fpu.status_word() & 0x0241, 0x0041); }},
        {"FBSTP of -0 keeps the sign",
         {0xD9, 0xEE, 0xD9, 0xE0, 0xDF, 0x36, 0x00, 0x02},
         {},
         [](InterpreterTest& t) {
             for (int i = 0; i < 9; ++i) EXPECT_EQ(t.mem[0x10200 + i], 0) << i;
             EXPECT_EQ(t.mem[0x10209], 0x80);
         }},
        {"FBSTP beyond 18 digits stores the indefinite",
         {0xDF, 0x2E, 0x00, 0x02, 0xDF, 0x36, 0x10, 0x02},
         {0x00, 0x00, 0x64, 0xA7, 0xB3, 0xB6, 0xE0, 0x0D},  // 10^18
         [](InterpreterTest& t) {
             EXPECT_EQ(t.core.fpu.status_word() & 0x3F, 0x01);
             EXPECT_EQ(t.mem[0x10217], 0xC0);
             EXPECT_EQ(t.mem[0x10218], 0xFF);
             EXPECT_EQ(t.mem[0x10219], 0xFF);
         }},
        {"FBLD then FISTP",
         {0xDF, 0x26, 0x00, 0x02, 0xDB, 0x1E, 0x10, 0x02},
         {0x45, 0x23, 0x01, 0, 0, 0, 0, 0, 0, 0x80},  // -12345
         [](InterpreterTest& t) {
             int32_t v;
             std::memcpy(&v, t.mem + 0x10210, 4);
             EXPECT_EQ(v, -12345);
         }},
        {"FIST rounds to nearest even",
         {0xDF, 0x06, 0x00, 0x02, 0xD9, 0xE8, 0xD9, 0xE0, 0xDE, 0xC1, 0xD9, 0xE8, 0xD9,
          0xE8, 0xD9, 0xE8, 0xDE, 0xC1, 0xDE, 0xF9, 0xDE, 0xC1, 0xDF, 0x16, 0x10, 0x02},
         {3, 0},  // 3 - 1 + 1/2 = 2.5
         [](InterpreterTest& t) { EXPECT_EQ(t.mem[0x10210] | (t.mem[0x10211] << 8), 2); }},
        {"FXAM of an empty register",
         {0xD9, 0xE5},
         {},
         [](InterpreterTest& t) { EXPECT_EQ(t.core.fpu.status_word() & 0x4500, 0x4100); }},
        {"FNSAVE, then FRSTOR",
         {0xD9, 0xEB, 0xDD, 0x36, 0x00, 0x03, 0xDD, 0x26, 0x00, 0x03},
         {},
         [](InterpreterTest& t) {
             EXPECT_EQ(t.mem[0x10300] | (t.mem[0x10301] << 8), 0x037F);  // control word
             EXPECT_EQ(t.mem[0x10302] | (t.mem[0x10303] << 8), 0x3800);  // TOP 7
             EXPECT_EQ(t.mem[0x10304] | (t.mem[0x10305] << 8), 0x3FFF);  // register 7 valid
             EXPECT_EQ(st0_mantissa(t.core), 0xC90FDAA22168C235ull);
             EXPECT_EQ(t.core.fpu.tag_word(), 0x3FFF);
         }},
    };
    for (const FpuCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(mem + 0x10000, 0, 0x10000);
        std::vector<uint8_t> program{0xDB, 0xE3};  // FNINIT
        program.insert(program.end(), c.code.begin(), c.code.end());
        program.push_back(0xF4);
        code(program);
        if (!c.data.empty()) std::memcpy(mem + 0x10200, c.data.data(), c.data.size());
        core.code_changed(0x10000, 0x10000);
        core.state.eip = 0x100;
        core.fpu.reset();
        bus.vectors.clear();
        EXPECT_EQ(core.run(1000), Exit::Halted);
        EXPECT_TRUE(bus.vectors.empty());
        c.check(*this);
    }
}

}  // namespace
}  // namespace zorvane::x86
