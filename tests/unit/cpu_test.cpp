// The CPU binding: interrupts through the guest IVT, native services behind thunks, guest
// hook chains run from native code, and time slices that can stop a runaway program.
#include <gtest/gtest.h>

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/cpu/cpu.hpp"
#include "platform/machine/layout.hpp"
#include "test_cpu_engine.hpp"

namespace zorvane {
namespace {

constexpr uint16_t CODE = 0x1000;
constexpr uint16_t HOOK = 0x2000;
constexpr uint16_t STACK = 0x3000;

struct CpuTest : ::testing::Test {
    GuestMemory memory;
    Cpu cpu{memory, test_cpu_engine()};

    void put(uint16_t segment, uint16_t offset, std::vector<uint8_t> code) {
        memory.copy_to_guest(GuestAddress{segment, offset}, code);
    }
    void set_vector(uint8_t v, GuestAddress a) { memory.write32(layout::ivt_entry(v), far_pointer_value(a)); }
    Registers program_at(uint16_t segment, uint16_t offset) {
        Registers r;
        r.cs = segment;
        r.ip = offset;
        r.ss = STACK;
        r.sp = 0xFFFE;
        return r;
    }
};

TEST_F(CpuTest, NativeServiceSeesAndSetsRegistersAndFlags) {
    int calls = 0;
    GuestAddress svc = cpu.add_service(ServiceKind::Interrupt, "test", [&](Registers& r) {
        ++calls;
        r.bx = uint16_t(r.ax + 1);
        r.set_carry(true);
    });
    set_vector(0x60, svc);
    int level_seen = -1;
    GuestAddress end =
        cpu.add_service(ServiceKind::Interrupt, "end", [&](Registers&) { cpu.unwind_to(level_seen); });
    set_vector(0x61, end);
    // mov ax,41h; int 60h; sbb cx,cx; int 61h
    put(CODE, 0x100, {0xB8, 0x41, 0x00, 0xCD, 0x60, 0x19, 0xC9, 0xCD, 0x61});
    Registers r = program_at(CODE, 0x100);
    cpu.run_program(r, [&](int level) { level_seen = level; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(r.bx, 0x42);
    EXPECT_EQ(r.cx, 0xFFFF);  // the carry set by the service reached the program
    EXPECT_EQ(level_seen, 0);
    EXPECT_EQ(cpu.depth(), 0);
}

TEST_F(CpuTest, NativeCallRunsGuestHookThatChainsToTheService) {
    GuestAddress svc =
        cpu.add_service(ServiceKind::Interrupt, "dos", [](Registers& r) { r.ax = uint16_t(r.ax * 2); });
    // The hook adds 1 to AX, then chains to the old vector with a far jump through memory.
    put(HOOK, 0x0000, {0x40, 0x2E, 0xFF, 0x2E, 0x10, 0x00});  // inc ax; jmp far [cs:0010h]
    memory.write32(GuestAddress{HOOK, 0x10}, far_pointer_value(svc));
    set_vector(0x21, GuestAddress{HOOK, 0});
    Registers r;
    r.ax = 20;
    r.ss = STACK;
    r.sp = 0x1000;
    EXPECT_EQ(cpu.interrupt(0x21, r), RunEnd::Returned);
    EXPECT_EQ(r.ax, 42);  // (20 + 1) * 2: the hook ran first
    EXPECT_EQ(r.sp, 0x1000);

    // Unhooked, the native service is called directly.
    set_vector(0x21, svc);
    Registers d;
    d.ax = 5;
    EXPECT_EQ(cpu.interrupt(0x21, d), RunEnd::Returned);
    EXPECT_EQ(d.ax, 10);
}

TEST_F(CpuTest, RunawayLoopIsStoppedBetweenSlices) {
    put(CODE, 0x100, {0xEB, 0xFE});  // jmp $
    int level = -1;
    int slices = 0;
    cpu.add_slice_handler([&] {
        if (++slices == 3) cpu.unwind_to(level);
    });
    Registers r = program_at(CODE, 0x100);
    cpu.run_program(r, [&](int l) { level = l; });
    EXPECT_EQ(slices, 3);
    EXPECT_EQ(r.ip, 0x100);
}

TEST_F(CpuTest, InjectedInterruptReachesGuestHandler) {
    // Handler: inc bx; iret. Program: sti; loop until bx != 0, then int 61h ends it.
    put(HOOK, 0, {0x43, 0xCF});
    set_vector(0x08, GuestAddress{HOOK, 0});
    int level = -1;
    set_vector(0x61,
               cpu.add_service(ServiceKind::Interrupt, "end", [&](Registers&) { cpu.unwind_to(level); }));
    put(CODE, 0x100, {0xFB, 0x85, 0xDB, 0x74, 0xFC, 0xCD, 0x61});  // sti; test bx,bx; jz -4; int 61h
    bool injected = false;
    cpu.add_slice_handler([&] {
        if (!injected) cpu.inject_interrupt(0x08);
        injected = true;
    });
    Registers r = program_at(CODE, 0x100);
    r.bx = 0;
    cpu.run_program(r, [&](int l) { level = l; });
    EXPECT_EQ(r.bx, 1);
}

TEST_F(CpuTest, FaultEndsTheRunThroughTheFaultHandler) {
    // A device that cannot go on (int 62h here) faults the running code.
    set_vector(0x62, cpu.add_service(ServiceKind::Interrupt, "device",
                                     [&](Registers&) { cpu.raise_fault("Device gave up"); }));
    put(CODE, 0x100, {0xCD, 0x62, 0xBB, 0x01, 0x00});  // int 62h; mov bx,1
    std::string fault;
    int level = -1;
    cpu.set_fault_handler([&](const std::string& what) {
        fault = what;
        cpu.unwind_to(level);
    });
    Registers r = program_at(CODE, 0x100);
    r.bx = 0;
    cpu.run_program(r, [&](int l) { level = l; });
    EXPECT_EQ(fault, "Device gave up");
    EXPECT_EQ(r.bx, 0);  // nothing behind the fault ran
}

TEST_F(CpuTest, InvalidOpcodeEntersVector6AtTheInstruction) {
    // The handler takes the faulting CS:IP from its frame into BX:AX and returns behind the
    // two-byte opcode: mov bp,sp; mov ax,[bp]; mov bx,[bp+2]; add word [bp],2; iret
    put(HOOK, 0, {0x89, 0xE5, 0x8B, 0x46, 0x00, 0x8B, 0x5E, 0x02, 0x83, 0x46, 0x00, 0x02, 0xCF});
    set_vector(0x06, GuestAddress{HOOK, 0});
    int level = -1;
    set_vector(0x61,
               cpu.add_service(ServiceKind::Interrupt, "end", [&](Registers&) { cpu.unwind_to(level); }));
    put(CODE, 0x100, {0x0F, 0xFF, 0x41, 0xCD, 0x61});  // (invalid); inc cx; int 61h
    std::string fault;
    cpu.set_fault_handler([&](const std::string& what) { fault = what; });
    Registers r = program_at(CODE, 0x100);
    r.cx = 0;
    cpu.run_program(r, [&](int l) { level = l; });
    EXPECT_EQ(fault, "");
    EXPECT_EQ(r.ax, 0x100);
    EXPECT_EQ(r.bx, CODE);
    EXPECT_EQ(r.cx, 1);  // the program went on behind the opcode
    EXPECT_EQ(r.sp, 0xFFFE);
}

TEST_F(CpuTest, FarCallServiceReturnsWithRetf) {
    GuestAddress entry = cpu.add_service(ServiceKind::FarCall, "far", [](Registers& r) { r.dx = 0x1234; });
    // call far [cs:0200h]; int 61h
    put(CODE, 0x100, {0x2E, 0xFF, 0x1E, 0x00, 0x02, 0xCD, 0x61});
    memory.write32(GuestAddress{CODE, 0x200}, far_pointer_value(entry));
    int level = -1;
    set_vector(0x61,
               cpu.add_service(ServiceKind::Interrupt, "end", [&](Registers&) { cpu.unwind_to(level); }));
    Registers r = program_at(CODE, 0x100);
    cpu.run_program(r, [&](int l) { level = l; });
    EXPECT_EQ(r.dx, 0x1234);
    EXPECT_EQ(r.sp, 0xFFFE);
}

}  // namespace
}  // namespace zorvane

namespace zorvane {
namespace {

// A service that runs long, or asks for an interrupt while it runs, must still be entered
// once per call: stopping the engine inside the trap must not make the trap run again.
TEST_F(CpuTest, LongServiceIsEnteredOnce) {
    int calls = 0;
    GuestAddress entry = cpu.add_service(ServiceKind::FarCall, "slow", [&](Registers&) {
        ++calls;
        cpu.inject_interrupt(0x62);                                  // a stop request while inside the trap
        std::this_thread::sleep_for(std::chrono::milliseconds(30));  // longer than a slice
    });
    int level = -1;
    put(HOOK, 0, {0xCF});  // the interrupt's handler is guest code: iret
    set_vector(0x62, GuestAddress{HOOK, 0});
    set_vector(0x61,
               cpu.add_service(ServiceKind::Interrupt, "end", [&](Registers&) { cpu.unwind_to(level); }));
    // sti; call far [cs:0200h]; int 61h
    put(CODE, 0x100, {0xFB, 0x2E, 0xFF, 0x1E, 0x00, 0x02, 0xCD, 0x61});
    memory.write32(GuestAddress{CODE, 0x200}, far_pointer_value(entry));
    Registers r = program_at(CODE, 0x100);
    cpu.run_program(r, [&](int l) { level = l; });
    EXPECT_EQ(calls, 1);
}

// A native service that rewrites guest code with single writes (as DOS does when it fixes up
// a loaded program): the own engine's decoded code over the bytes goes, so the loop's second
// pass runs the new instruction. Unicorn is told of bulk copies only.
TEST(OwnCpuCode, NativeWritesReachCodeDecodedBefore) {
    GuestMemory memory;
    Cpu cpu{memory, CpuEngine::Own};
    int level = -1;
    GuestAddress patch = cpu.add_service(ServiceKind::Interrupt, "patch", [&](Registers&) {
        memory.write8(GuestAddress{CODE, 0x105}, 0x48);  // inc ax becomes dec ax
    });
    GuestAddress end =
        cpu.add_service(ServiceKind::Interrupt, "end", [&](Registers&) { cpu.unwind_to(level); });
    memory.write32(layout::ivt_entry(0x60), far_pointer_value(patch));
    memory.write32(layout::ivt_entry(0x61), far_pointer_value(end));
    // mov cx,2; xor ax,ax; again: inc ax; int 60h; loop again; int 61h
    memory.copy_to_guest(GuestAddress{CODE, 0x100}, std::vector<uint8_t>{0xB9, 0x02, 0x00, 0x31, 0xC0, 0x40,
                                                                         0xCD, 0x60, 0xE2, 0xFB, 0xCD, 0x61});
    Registers r;
    r.cs = CODE;
    r.ip = 0x100;
    r.ss = STACK;
    r.sp = 0xFFFE;
    cpu.run_program(r, [&](int l) { level = l; });
    EXPECT_EQ(r.ax, 0);  // 1 after the first pass, and the second one's DEC
}

// Our own engine nests a level of guest code as a saved register set, so how deep guest code
// nests is bounded by the host stack the native callers use. On a thread with little stack
// beyond the engine's reserve, a hook chain that calls back into native code that raises
// the interrupt again is refused before the stack runs out, with the fault message, and the
// run unwinds to the program.
struct NestingRun {
    int deepest = 0;
    std::string fault;
    RunEnd first_end = RunEnd::Returned;
};

void* nest_until_refused(void* out) {
    auto& result = *static_cast<NestingRun*>(out);
    auto memory = std::make_unique<GuestMemory>();
    Cpu cpu{*memory, CpuEngine::Own};
    int level = -1;
    cpu.set_fault_handler([&](const std::string& what) {
        result.fault = what;
        cpu.unwind_to(level);
    });
    GuestAddress again = cpu.add_service(ServiceKind::Interrupt, "again", [&](Registers&) {
        result.deepest = std::max(result.deepest, cpu.depth());
        Registers r;
        r.ss = 0;
        cpu.interrupt(0x60, r);
    });
    memory->write32(layout::ivt_entry(0x62), far_pointer_value(again));
    memory->copy_to_guest(GuestAddress{HOOK, 0}, std::vector<uint8_t>{0xCD, 0x62, 0xCF});  // int 62h; iret
    memory->write32(layout::ivt_entry(0x60), far_pointer_value(GuestAddress{HOOK, 0}));
    memory->copy_to_guest(GuestAddress{CODE, 0x100}, std::vector<uint8_t>{0xCD, 0x60, 0xF4});  // int 60h; hlt
    Registers r;
    r.cs = CODE;
    r.ip = 0x100;
    r.ss = STACK;
    r.sp = 0xFFFE;
    cpu.run_program(r, [&](int l) { level = l; });
    EXPECT_EQ(cpu.depth(), 0);
    return nullptr;
}

TEST(OwnCpuNesting, RefusedBeforeTheHostStackRunsOut) {
    NestingRun result;
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, NESTING_STACK_RESERVE + (std::size_t(4) << 20));
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attr, nest_until_refused, &result), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    EXPECT_TRUE(result.fault.starts_with("No host memory for deeper nesting at ")) << result.fault;
    // Four megabytes hold hundreds of levels even with a sanitizer's larger frames, but not
    // the engine's bound of 16,384.
    EXPECT_GT(result.deepest, 200);
    EXPECT_LT(result.deepest, 16'384);
}

}  // namespace
}  // namespace zorvane
