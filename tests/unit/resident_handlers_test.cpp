// The resident handlers of COMMAND.COM run on the CPU: the Ctrl-C handler counts breaks
// and lets DOS go on, the child's handler asks DOS to end the program, and the
// critical-error handler answers Fail.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "resident/resident_layout.hpp"
#include "test_machine.hpp"
#include "platform/machine/layout.hpp"

namespace zorvane {
namespace {

struct ResidentHandlers : test::MachineTest {
    uint16_t seg = 0;
    uint16_t stack_top = 0x1FF0;

    void SetUp() override {
        std::ifstream in(std::string(ZORVANE_SYSTEM_DIR) + "/COMMAND.COM", std::ios::binary);
        std::vector<uint8_t> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GT(image.size(), 0x100u);
        seg = allocate(0x200);
        memory.copy_to_guest(GuestAddress{seg, 0x100}, image);
    }

    uint16_t directory(uint16_t field) { return memory.read16(GuestAddress{seg, uint16_t(0x104 + field)}); }

    Registers call_vector(uint8_t vector, uint16_t handler_field) {
        memory.write32(layout::ivt_entry(vector),
                       far_pointer_value(GuestAddress{seg, directory(handler_field)}));
        Registers r;
        r.ss = seg;
        r.sp = stack_top;
        r.ax = 0x1234;
        r.set_carry(false);
        EXPECT_EQ(cpu.interrupt(vector, r), RunEnd::Returned);
        return r;
    }
};

TEST_F(ResidentHandlers, CtrlCHandlerCountsAndReturnsWithCarryClear) {
    GuestAddress pending{seg, directory(resident::DIR_PENDING_BREAK)};
    EXPECT_EQ(memory.read16(pending), 0);
    Registers r = call_vector(0x23, resident::DIR_CTRL_C_HANDLER);
    EXPECT_FALSE(r.carry());
    EXPECT_EQ(r.sp, stack_top);  // the flags of the interrupt were discarded
    EXPECT_EQ(r.ax, 0x1234);
    call_vector(0x23, resident::DIR_CTRL_C_HANDLER);
    EXPECT_EQ(memory.read16(pending), 2);
}

TEST_F(ResidentHandlers, ChildCtrlCHandlerAsksDosToEndTheProgram) {
    Registers r = call_vector(0x23, resident::DIR_CHILD_CTRL_C_HANDLER);
    EXPECT_TRUE(r.carry());
    EXPECT_EQ(r.sp, uint16_t(stack_top - 2));  // the flags stay on the stack
    EXPECT_EQ(memory.read16(GuestAddress{seg, directory(resident::DIR_PENDING_BREAK)}), 0);
}

TEST_F(ResidentHandlers, CriticalErrorHandlerAnswersFail) {
    Registers r = call_vector(0x24, resident::DIR_CRITICAL_ERROR_HANDLER);
    EXPECT_EQ(r.al(), 3);
    EXPECT_EQ(r.sp, stack_top);
}

}  // namespace
}  // namespace zorvane
