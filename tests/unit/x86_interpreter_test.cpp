// The interpreter on what the comparison with unicorn cannot show: string moves whose
// regions overlap, repetitions cut by the end of a time slice, and the instruction after a
// load of SS running with it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/cpu/x86_interpreter.hpp"

namespace zorvane::x86 {
namespace {

struct NoBus final : Bus {
    Interpreter* core = nullptr;
    void interrupt(uint8_t vector) override { core->enter_interrupt(vector); }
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
    void code(std::vector<uint8_t> bytes) { std::memcpy(mem + 0x10100, bytes.data(), bytes.size()); }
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

TEST_F(InterpreterTest, NoSliceEndsBetweenALoadOfSSAndTheNextInstruction) {
    // mov ax,2000h; mov ss,ax; mov sp,100h; hlt
    code({0xB8, 0x00, 0x20, 0x8E, 0xD0, 0xBC, 0x00, 0x01, 0xF4});
    EXPECT_EQ(core.run(2), Exit::Budget);  // MOV AX, then MOV SS with the MOV SP behind it
    EXPECT_EQ(core.state.sreg[SS], 0x2000);
    EXPECT_EQ(core.reg16(ESP), 0x100);
    EXPECT_EQ(core.state.eip, 0x108u);
}

}  // namespace
}  // namespace zorvane::x86
