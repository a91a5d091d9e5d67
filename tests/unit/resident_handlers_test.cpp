// The resident handlers of COMMAND.COM run on the CPU: the Ctrl-C handler counts breaks
// and lets DOS go on, the child's handler asks DOS to end the program, and the
// critical-error handler shows what failed through the BIOS and takes its answer from BIOS
// keys (doubles of INT 10h and INT 16h record the text and hand out the keys).
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/machine/layout.hpp"
#include "resident/resident_layout.hpp"
#include "test_machine.hpp"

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
        GuestAddress video = cpu.add_service(ServiceKind::Interrupt, "video double", [this](Registers& r) {
            if (r.ah() == 0x0F) {
                r.ax = 0x5003;
                r.bx = uint16_t(page << 8);
            } else if (r.ah() == 0x0E) {
                screen.push_back(char(r.al()));
                if (r.bh() != page || r.bl() != 0xFF) screen += "<bad page or colour>";
            }
        });
        GuestAddress keyboard =
            cpu.add_service(ServiceKind::Interrupt, "keyboard double", [this](Registers& r) {
                ++key_reads;
                if (keys.empty()) {
                    r.ax = 0x2C1A;  // as at the end of input
                    return;
                }
                r.ax = keys.front();
                keys.pop_front();
            });
        memory.write32(layout::ivt_entry(0x10), far_pointer_value(video));
        memory.write32(layout::ivt_entry(0x16), far_pointer_value(keyboard));
    }

    uint16_t directory(uint16_t field) {
        uint16_t dir = memory.read16(GuestAddress{seg, resident::DIRECTORY_POINTER});
        return memory.read16(GuestAddress{seg, uint16_t(dir + field)});
    }

    uint8_t page = 2;
    std::string screen;
    std::deque<uint16_t> keys;
    int key_reads = 0;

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

// A device header in guest memory: attribute word at 4, name at 10.
GuestAddress put_device_header(GuestMemory& memory, GuestAddress at, uint16_t attribute, const char* name) {
    memory.fill(at.linear(), 0, 18);
    memory.write16(at.plus(4), attribute);
    for (uint16_t i = 0; i < 8; ++i) memory.write8(at.plus(uint16_t(10 + i)), uint8_t(name[i]));
    return at;
}

TEST_F(ResidentHandlers, CriticalErrorHandlerShowsTheErrorAndTakesAnAllowedAnswer) {
    struct Case {
        uint8_t flags;  // AH
        uint8_t drive;  // AL
        uint8_t code;   // DI
        uint16_t attribute;
        const char* device;  // 8 characters
        std::vector<uint16_t> keys;
        uint8_t answer;
        int key_reads;
        const char* screen;
    };
    const Case cases[] = {
        // Drive A not ready in the DOS area, Retry and Fail allowed: I beeps, r retries.
        {0x18,
         0,
         0x02,
         0x0842,
         "        ",
         {0x1769, 0x1749, 0x1372},
         1,
         3,
         "Error reading from drive A: DOS area: drive not ready\r\n"
         "(A)bort, (R)etry, (F)ail? \a\a\r\n"},
        // Every answer allowed, writing to the data area of C:, Ignore by upper case.
        {0x3F,
         2,
         0x00,
         0x0842,
         "        ",
         {0x1749},
         0,
         1,
         "Error writing to drive C: data area: write-protection violation attempted\r\n"
         "(A)bort, (I)gnore, (R)etry, (F)ail? \r\n"},
        // A character device: its name without trailing blanks; extended keys beep, a aborts.
        {0xB9,
         0,
         0x09,
         0xA0C0,
         "PRN     ",
         {0x3B00, 0x1E61},
         2,
         2,
         "Error writing to device PRN: printer out of paper\r\n"
         "(A)bort, (I)gnore, (R)etry, (F)ail? \a\r\n"},
        // Control characters in a device name show as blanks; a name of blanks leaves one.
        {0x99,
         0,
         0x02,
         0x8000,
         "\x01\x02    \x7F ",
         {0x2166},
         3,
         1,
         "Error writing to device       \x7F: drive not ready\r\n(A)bort, (R)etry, (F)ail? \r\n"},
        {0x99,
         0,
         0x02,
         0x8000,
         "        ",
         {0x2166},
         3,
         1,
         "Error writing to device  : drive not ready\r\n(A)bort, (R)etry, (F)ail? \r\n"},
        // Bit 7 on a block device is shown as a disk error (the FAT area here); codes from
        // 15h on are unknown.
        {0x82,
         1,
         0x15,
         0x0842,
         "        ",
         {0x1E41},
         2,
         1,
         "Error reading from drive B: FAT area: Unknown error code\r\n(A)bort? \r\n"},
        {0x0C,
         3,
         0xFF,
         0x0842,
         "        ",
         {0x2166},
         3,
         1,
         "Error reading from drive D: root area: Unknown error code\r\n(A)bort, (F)ail? \r\n"},
        // No key left for the question (the end of input): Fail when allowed, else Abort.
        {0x08,
         0,
         0x02,
         0x0842,
         "        ",
         {},
         3,
         1,
         "Error reading from drive A: DOS area: drive not ready\r\n(A)bort, (F)ail? \r\n"},
        {0x30,
         0,
         0x02,
         0x0842,
         "        ",
         {},
         2,
         1,
         "Error reading from drive A: DOS area: drive not ready\r\n(A)bort, (I)gnore, (R)etry? \r\n"},
    };
    for (const Case& c : cases) {
        screen.clear();
        key_reads = 0;
        keys.assign(c.keys.begin(), c.keys.end());
        GuestAddress header = put_device_header(memory, GuestAddress{seg, 0x1F00}, c.attribute, c.device);
        memory.write32(layout::ivt_entry(0x24),
                       far_pointer_value(GuestAddress{seg, directory(resident::DIR_CRITICAL_ERROR_HANDLER)}));
        Registers r;
        r.ss = seg;
        r.sp = stack_top;
        r.set_ah(c.flags);
        r.set_al(c.drive);
        r.di = uint16_t(0x4400 | c.code);
        r.bp = header.segment;
        r.si = header.offset;
        r.bx = 0x1111;
        r.cx = 0x2222;
        r.ds = 0x3333;
        r.es = 0x4444;
        ASSERT_EQ(cpu.interrupt(0x24, r), RunEnd::Returned);
        EXPECT_EQ(r.al(), c.answer) << c.screen;
        EXPECT_EQ(r.ah(), c.flags) << c.screen;
        EXPECT_EQ(r.di, uint16_t(0x4400 | c.code));
        EXPECT_EQ(r.bp, header.segment);
        EXPECT_EQ(r.si, header.offset);
        EXPECT_EQ(r.bx, 0x1111);
        EXPECT_EQ(r.cx, 0x2222);
        EXPECT_EQ(r.ds, 0x3333);
        EXPECT_EQ(r.es, 0x4444);
        EXPECT_EQ(r.sp, stack_top);
        EXPECT_EQ(key_reads, c.key_reads) << c.screen;
        EXPECT_EQ(screen, c.screen);
    }
}

}  // namespace
}  // namespace zorvane
