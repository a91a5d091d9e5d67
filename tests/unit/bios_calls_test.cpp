// The typed BIOS, multiplex and XMS calls pass and read the registers the BIOS and driver
// interfaces define: each call goes to a stand-in on its vector (or entry point) that
// records what it was given and answers as the service would.
#include "shell/dos/bios_calls.hpp"

#include <gtest/gtest.h>

#include "platform/machine/layout.hpp"
#include "platform/xms/xms_move_block.hpp"
#include "shell/dos/multiplex_calls.hpp"
#include "test_machine.hpp"

namespace zorvane::shell {
namespace {

using test::Machine;

// A native service on an interrupt vector (or a far entry) that keeps the registers of
// its last call and lets the test answer.
struct StandIn {
    Registers seen;
    int calls = 0;
    // Does nothing until a test replaces it, so an unanswered call returns with its registers and
    // flags as they arrived.
    std::function<void(Registers&)> answer = [](Registers&) {};

    // The service captures this, so a StandIn must stay where it is, neither moved nor destroyed,
    // for as long as the machine may still call it.
    GuestAddress install(Machine& pc, ServiceKind kind, const char* name) {
        return pc.cpu().add_service(kind, name, [this](Registers& r) {
            seen = r;
            ++calls;
            answer(r);
        });
    }
    void hook(Machine& pc, uint8_t vector) {
        pc.memory().write32(layout::ivt_entry(vector),
                            far_pointer_value(install(pc, ServiceKind::Interrupt, "stand-in")));
    }
};

// Positions are written {column, row}, while the BIOS wants the row in the high byte and the
// column in the low one. {5, 7} must therefore arrive as DH = 7 and DL = 5; swapped fields would
// show up here.
TEST(BiosCalls, VideoCallsPassPageRowAndColumn) {
    Machine pc;
    StandIn video;
    video.hook(pc, 0x10);
    pc.run([&](Shell& sh) {
        bios::set_cursor(sh, 1, {5, 7});
        EXPECT_EQ(video.seen.ah(), 0x02);
        EXPECT_EQ(video.seen.bh(), 1);
        EXPECT_EQ(video.seen.dh(), 7);  // row
        EXPECT_EQ(video.seen.dl(), 5);  // column

        video.answer = [](Registers& r) { r.dx = 0x0C22, r.cx = 0x0607; };
        bios::Cursor c = bios::get_cursor(sh, 2);
        EXPECT_EQ(video.seen.ah(), 0x03);
        EXPECT_EQ(video.seen.bh(), 2);
        EXPECT_EQ(c.position.row, 0x0C);
        EXPECT_EQ(c.position.column, 0x22);
        EXPECT_EQ(c.start_line, 6);
        EXPECT_EQ(c.end_line, 7);

        video.answer = [](Registers&) {};
        bios::scroll_up(sh, 3, 0x1F, {1, 2}, {78, 23});
        // AH = 06h is the scroll function and AL = 3 the number of lines.
        EXPECT_EQ(video.seen.ax, 0x0603);
        EXPECT_EQ(video.seen.bh(), 0x1F);
        EXPECT_EQ(video.seen.cx, 0x0201);  // top-left row 2, column 1
        // Row 23 is 17h and column 78 is 4Eh.
        EXPECT_EQ(video.seen.dx, 0x174E);  // bottom-right row 23, column 78

        bios::teletype(sh, 'x');
        EXPECT_EQ(video.seen.ax, 0x0E00 | 'x');
    });
    // One interrupt for each of the four wrappers: a wrapper that made an extra call, or none,
    // would change the count.
    EXPECT_EQ(video.calls, 4);
}

TEST(BiosCalls, KeyboardCallsReadCharacterAndScanCode) {
    Machine pc;
    StandIn keyboard;
    keyboard.hook(pc, 0x16);
    pc.run([&](Shell& sh) {
        keyboard.answer = [](Registers& r) { r.ax = 0x4800; };  // Up: no character, scan 48h
        bios::Key k = bios::read_key(sh);
        EXPECT_EQ(keyboard.seen.ah(), 0x10);
        EXPECT_EQ(k.character, 0);
        EXPECT_EQ(k.scan, 0x48);

        // The zero flag alone says whether a key waits, so peek_key must look at it before it
        // trusts AX.
        keyboard.answer = [](Registers& r) { r.set_zero(true); };  // no key waits
        EXPECT_FALSE(bios::peek_key(sh));
        EXPECT_EQ(keyboard.seen.ah(), 0x11);
        // AX = 1E61h splits into scan code 1Eh in AH and 61h, the letter a, in AL.
        keyboard.answer = [](Registers& r) {
            r.set_zero(false);
            r.ax = 0x1E61;
        };
        auto waiting = bios::peek_key(sh);
        ASSERT_TRUE(waiting);
        EXPECT_EQ(waiting->character, 'a');
        EXPECT_EQ(waiting->scan, 0x1E);

        keyboard.answer = [](Registers& r) { r.set_al(0x08); };  // Alt down
        EXPECT_EQ(bios::shift_flags(sh), 0x08);
        EXPECT_EQ(keyboard.seen.ah(), 0x02);
    });
}

TEST(BiosCalls, WaitPassesMicrosecondsAndReportsAMissingService) {
    Machine pc;
    StandIn system;
    system.hook(pc, 0x15);
    pc.run([&](Shell& sh) {
        system.answer = [](Registers& r) { r.set_carry(false); };
        EXPECT_TRUE(bios::wait_milliseconds(sh, 100));
        EXPECT_EQ(system.seen.ah(), 0x86);
        // 100 ms are 100000 microseconds, 186A0h, which does not fit 16 bits: CX carries 1 and DX
        // 86A0h.
        EXPECT_EQ((uint32_t(system.seen.cx) << 16) | system.seen.dx, 100000u);
        system.answer = [](Registers&) {};  // a BIOS without the wait leaves the carry set
        EXPECT_FALSE(bios::wait_milliseconds(sh, 1));
    });
}

TEST(MultiplexCalls, InstallableCommandsAndTheXmsEntry) {
    Machine pc;
    StandIn multiplex, xms;
    GuestAddress entry = xms.install(pc, ServiceKind::FarCall, "xms stand-in");
    multiplex.hook(pc, 0x2F);
    pc.run([&](Shell& sh) {
        // Both addresses share segment 1234h because the interface has a single DS for them: the
        // offsets go to BX and SI. The length 5 travels negated in CX, as FFFBh.
        multiplex::InstallableCommand command{GuestAddress{0x1234, 0x10}, GuestAddress{0x1234, 0x200}, 5};
        multiplex.answer = [](Registers& r) { r.set_al(0xFF); };
        EXPECT_TRUE(multiplex::installable_command_claimed(sh, command));
        EXPECT_EQ(multiplex.seen.ax, 0xAE00);
        EXPECT_EQ(multiplex.seen.ds, 0x1234);
        EXPECT_EQ(multiplex.seen.bx, 0x10);
        EXPECT_EQ(multiplex.seen.si, 0x200);
        EXPECT_EQ(multiplex.seen.cx, uint16_t(-5));
        EXPECT_EQ(multiplex.seen.dx, 0xFFFF);
        multiplex::run_installable_command(sh, command);
        EXPECT_EQ(multiplex.seen.ax, 0xAE01);
        // Only the answer in AL differs from the claimed case, so the result must come from AL
        // after the call.
        multiplex.answer = [](Registers& r) { r.set_al(0); };
        EXPECT_FALSE(multiplex::installable_command_claimed(sh, command));

        // No driver: 4300h leaves AL as it was.
        EXPECT_FALSE(xms::driver_entry(sh));
        // Finding the driver takes two calls: 4300h must answer AL = 80h, and 4310h then returns
        // the entry point in ES:BX.
        multiplex.answer = [entry](Registers& r) {
            if (r.ax == 0x4300) r.set_al(0x80);
            if (r.ax == 0x4310) r.es = entry.segment, r.bx = entry.offset;
        };
        auto found = xms::driver_entry(sh);
        ASSERT_TRUE(found);
        EXPECT_EQ(*found, entry);

        // AX = 1 reports success, and the new handle comes back in DX.
        xms.answer = [](Registers& r) { r.ax = 1, r.dx = 0x0042; };
        EXPECT_EQ(xms::allocate(sh, *found, 64), std::optional<uint16_t>(0x42));
        EXPECT_EQ(xms.seen.ah(), 0x09);
        EXPECT_EQ(xms.seen.dx, 64);
        // The fields are length, source handle and offset, destination handle and offset. Handle 0
        // stands for conventional memory, where the offset is a segment:offset pair, so 00123456h
        // means 0012:3456.
        xms::Move move{512, 0, 0x00123456, 0x42, 0x100};
        EXPECT_TRUE(xms::move(sh, *found, move));
        EXPECT_EQ(xms.seen.ah(), 0x0B);
        // The block is read after move has returned, so these checks rely on nothing having
        // overwritten that guest memory since the call.
        GuestAddress block{xms.seen.ds, xms.seen.si};
        EXPECT_EQ(sh.memory().read32(block.plus(xms_move_block::LENGTH)), 512u);
        EXPECT_EQ(sh.memory().read16(block.plus(xms_move_block::SOURCE_HANDLE)), 0);
        EXPECT_EQ(sh.memory().read32(block.plus(xms_move_block::SOURCE_OFFSET)), 0x00123456u);
        EXPECT_EQ(sh.memory().read16(block.plus(xms_move_block::DESTINATION_HANDLE)), 0x42);
        EXPECT_EQ(sh.memory().read32(block.plus(xms_move_block::DESTINATION_OFFSET)), 0x100u);
        // AX = 0 is the failure answer, with the error code in BL; free has to turn it into false.
        xms.answer = [](Registers& r) { r.ax = 0, r.set_bl(0xA2); };
        EXPECT_FALSE(xms::free(sh, *found, 0x42));
        EXPECT_EQ(xms.seen.ah(), 0x0A);
    });
}

}  // namespace
}  // namespace zorvane::shell
