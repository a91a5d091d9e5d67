// A virtual PC for unit tests that need DOS: guest memory, the CPU, a console double that
// records output, and the kernel with a temporary folder as drive C:.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>

#include "console_double.hpp"
#include "shell/commands/command_table.hpp"
#include "shell/core/shell.hpp"
#include "platform/cpu/cpu.hpp"
#include "platform/dos/console_io.hpp"
#include "platform/dos/kernel.hpp"
#include "platform/dos/memory_arena.hpp"
#include "platform/dos/psp.hpp"
#include "platform/machine/bios_data.hpp"
#include "platform/machine/guest_memory.hpp"

namespace zorvane::testing {

struct KernelFixture : ::testing::Test {
    std::filesystem::path drive_c;
    GuestMemory memory;
    Cpu cpu{memory};
    test::CaptureConsole console;
    std::unique_ptr<DosKernel> kernel;

    void SetUp() override {
        char tmpl[] = "/tmp/zorvane-unit-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        drive_c = tmpl;
        bios_data::initialise(memory);
        KernelConfig config;
        config.drives.push_back(DriveConfig{'C', drive_c.string(), false, "TEST"});
        kernel = std::make_unique<DosKernel>(memory, cpu, console, config);
        std::string error;
        ASSERT_TRUE(kernel->start(&error)) << error;
    }

    // A shell record on this machine, with the shell's command table.
    std::unique_ptr<shell::Shell> make_shell() {
        return std::make_unique<shell::Shell>(shell::MachinePort(memory, cpu), shell::internal_commands());
    }

    void TearDown() override {
        kernel.reset();
        std::filesystem::remove_all(drive_c);
    }

    // A block of `paragraphs` owned by `owner` (0: the block itself).
    uint16_t allocate(uint16_t paragraphs, uint16_t owner = 0) {
        auto a = kernel->arena().allocate(paragraphs, owner == 0 ? MCB_OWNER_DOS : owner, STRATEGY_FIRST_FIT);
        EXPECT_EQ(a.error, DosError::None);
        if (owner == 0) kernel->arena().set_owner(a.segment, a.segment);
        return a.segment;
    }

    // A process for shell code to run as: a PSP block with its scratch buffer behind the
    // PSP, made the current process, with the given environment segment.
    void make_process(shell::Shell& shell, uint16_t environment) {
        uint16_t seg = allocate(0x60);
        memory.fill(uint32_t(seg) << 4, 0, 0x600);
        memory.write16(GuestAddress{seg, psp::ENVIRONMENT}, environment);
        memory.fill((uint32_t(seg) << 4) + psp::HANDLES, psp::UNUSED_HANDLE, psp::DEFAULT_HANDLES);
        memory.write16(GuestAddress{seg, psp::HANDLE_COUNT}, psp::DEFAULT_HANDLES);
        memory.write32(GuestAddress{seg, psp::HANDLE_TABLE},
                       far_pointer_value(GuestAddress{seg, psp::HANDLES}));
        // Handles 0 to 2 on the console, as a program's standard handles are.
        if (auto con = kernel->files().add(OpenFile{DeviceId::Con, -1, 0, 0x02, 0, -1, "CON"})) {
            for (uint16_t h = 0; h < 3; ++h) kernel->files().set_handle(seg, h, *con);
            kernel->files().add_reference(*con);
            kernel->files().add_reference(*con);
        }
        kernel->set_current_psp(seg);
        if (environment != 0) kernel->arena().set_owner(environment, seg);
        shell.psp = seg;
        shell.scratch = GuestAddress{seg, 0x100};
        shell.scratch_size = 0x400;
    }

    // The built COMMAND.COM on drive C: as the shell's own file, so that its messages come
    // from the real catalogue.
    void use_command_com(shell::Shell& shell) {
        std::filesystem::copy_file(std::filesystem::path(ZORVANE_SYSTEM_DIR) / "COMMAND.COM",
                                   drive_c / "COMMAND.COM", std::filesystem::copy_options::overwrite_existing);
        shell.comspec_path = "C:\\COMMAND.COM";
    }
};

}  // namespace zorvane::testing
