// The virtual PC of the unit tests: memory, CPU, a capturing console and the DOS kernel on
// a temporary C: drive, with a tiny program whose far call hands its process to a native
// test body, as COMMAND.COM's start stub hands its process to the shell: shell code under
// test runs as a real DOS process. A BIOS teletype stand-in (INT 10h 0Eh) records where
// the bell rang. MachineTest is the same machine as a test fixture.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "console_double.hpp"
#include "platform/cpu/cpu.hpp"
#include "platform/dos/kernel.hpp"
#include "platform/dos/layout/mcb.hpp"
#include "platform/dos/layout/psp.hpp"
#include "platform/dos/memory_arena.hpp"
#include "platform/machine/bios_data.hpp"
#include "platform/machine/guest_memory.hpp"
#include "platform/machine/layout.hpp"
#include "shell/commands/command_table.hpp"
#include "shell/core/shell.hpp"
#include "shell/dos/int21.hpp"
#include "shell/dos/memory_services.hpp"
#include "test_cpu_engine.hpp"

namespace zorvane::test {

struct MachineOptions {
    bool upper_memory = true;
    uint16_t scratch_paragraphs = 0x100;
};

class Machine {
public:
    explicit Machine(MachineOptions options = {}) : options_(options) {
        static int counter = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("zorvane-shell-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(dir_);
        bios_data::initialise(memory_, bios_data::Coprocessor::Present);
        KernelConfig config;
        config.upper_memory = options.upper_memory;
        config.drives.push_back(DriveConfig{'C', dir_.string(), false, "TEST"});
        kernel_ = std::make_unique<DosKernel>(memory_, cpu_, console_, config);
        std::string error;
        started_ = kernel_->start(&error);
        EXPECT_TRUE(started_) << error;
        install_teletype();
    }
    ~Machine() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    const std::filesystem::path& dir() const { return dir_; }
    CaptureConsole& console() { return console_; }
    GuestMemory& memory() { return memory_; }
    DosKernel& kernel() { return *kernel_; }
    Cpu& cpu() { return cpu_; }

    // A block of `paragraphs` owned by `owner` (0: the block itself), zero-filled.
    uint16_t allocate(uint16_t paragraphs, uint16_t owner = 0) {
        auto a =
            kernel_->arena().allocate(paragraphs, owner == 0 ? mcb::OWNER_DOS : owner, STRATEGY_FIRST_FIT);
        EXPECT_EQ(a.error, DosError::None);
        if (owner == 0) kernel_->arena().set_owner(a.segment, a.segment);
        memory_.fill(uint32_t(a.segment) << 4, 0, size_t(paragraphs) * 16);
        return a.segment;
    }

    // The built COMMAND.COM on drive C: as the shell's own file, so that its messages come
    // from the real catalogue.
    void use_command_com(shell::Shell& sh) {
        std::filesystem::copy_file(std::filesystem::path(ZORVANE_SYSTEM_DIR) / "COMMAND.COM",
                                   dir_ / "COMMAND.COM", std::filesystem::copy_options::overwrite_existing);
        sh.comspec_path = "C:\\COMMAND.COM";
    }

    // Gives the body's process an environment block of `paragraphs` that starts with
    // `content` (0: no environment at all); returns its segment.
    uint16_t set_environment(shell::Shell& sh, uint16_t paragraphs, const std::string& content) {
        uint16_t env = 0;
        if (paragraphs != 0) {
            env = allocate(paragraphs, sh.psp);
            memory_.copy_to_guest(
                GuestAddress{env, 0},
                std::span(reinterpret_cast<const uint8_t*>(content.data()), content.size()));
        }
        memory_.write16(GuestAddress{sh.psp, psp::ENVIRONMENT}, env);
        return env;
    }

    void write_file(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream out(dir_ / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // Runs the body as the native side of a DOS process with a Shell record whose scratch
    // buffer is a guarded area in a block of its own. Returns the process's exit code.
    int run(const std::function<void(shell::Shell&)>& body) {
        if (!started_) return -1;
        bool entered = false;
        GuestAddress entry = cpu_.add_service(ServiceKind::FarCall, "test body", [&](Registers&) {
            shell::Shell sh(shell::MachinePort(memory_, cpu_), shell::internal_commands());
            sh.psp = shell::dos::get_psp(sh);
            // The program's block shrinks to 64 KiB (its stack at FFFEh stays inside), so
            // that blocks can be allocated.
            EXPECT_TRUE(shell::dos::resize(sh, sh.psp, 0x1000));
            auto scratch = shell::dos::allocate(sh, options_.scratch_paragraphs);
            EXPECT_TRUE(scratch);
            shell::place_guarded_scratch(sh, GuestAddress{scratch.value_or(0), 0},
                                         uint16_t(options_.scratch_paragraphs * 16));
            entered = true;
            // As the shell's entry does: a fatal end ends the process with its status, and
            // a process that ended during a call returns into the unwinding engine.
            try {
                try {
                    body(sh);
                } catch (const shell::FatalExit& e) {
                    fatal_status = e.status;
                    shell::dos::terminate(sh, e.status);
                }
            } catch (const shell::ProcessUnwound&) {
                unwound = true;
            } catch (const std::exception& e) {
                ADD_FAILURE() << "exception from the test body: " << e.what();
            }
        });
        // CALL FAR entry; MOV AX,4C00h; INT 21h
        std::vector<uint8_t> com = {0x9A,
                                    uint8_t(entry.offset),
                                    uint8_t(entry.offset >> 8),
                                    uint8_t(entry.segment),
                                    uint8_t(entry.segment >> 8),
                                    0xB8,
                                    0x00,
                                    0x4C,
                                    0xCD,
                                    0x21};
        write_file("T.COM", com);
        std::string error;
        int code = kernel_->run_first_program("C:\\T.COM", &error);
        EXPECT_TRUE(entered) << "the test body did not run";
        EXPECT_TRUE(error.empty()) << error;
        return code;
    }

    std::optional<uint8_t> fatal_status;
    bool unwound = false;  // the body's process ended during one of its calls

private:
    // INT 10h: the teletype function only; the bell is recorded, other characters are output.
    void install_teletype() {
        GuestAddress video = cpu_.add_service(ServiceKind::Interrupt, "test teletype", [this](Registers& r) {
            if (r.ah() != 0x0E) return;
            if (r.al() == 0x07)
                console_.bells.push_back(console_.output.size());
            else
                console_.output += char(r.al());
        });
        memory_.write32(layout::ivt_entry(0x10), far_pointer_value(video));
    }

    MachineOptions options_;
    std::filesystem::path dir_;
    GuestMemory memory_;
    Cpu cpu_{memory_, test_cpu_engine()};
    CaptureConsole console_;
    std::unique_ptr<DosKernel> kernel_;
    bool started_ = false;
};

// The machine as a test fixture, with its parts under short names.
struct MachineTest : ::testing::Test {
    Machine pc;
    GuestMemory& memory = pc.memory();
    Cpu& cpu = pc.cpu();
    DosKernel& kernel = pc.kernel();
    CaptureConsole& console = pc.console();
    const std::filesystem::path& drive_c = pc.dir();

    uint16_t allocate(uint16_t paragraphs, uint16_t owner = 0) { return pc.allocate(paragraphs, owner); }

    shell::Shell* sh = nullptr;  // the shell record of the process that in_process runs

    // Runs the body as the shell's process, its messages from the real catalogue.
    void in_process(const std::function<void()>& body) {
        pc.run([&](shell::Shell& s) {
            sh = &s;
            pc.use_command_com(s);
            body();
        });
    }
};

}  // namespace zorvane::test
