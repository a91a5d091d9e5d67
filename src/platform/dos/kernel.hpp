// The DOS kernel of the virtual PC: INT 21h and its companions (20h, 22h-27h), the memory
// arena, processes and EXEC, and the file and device handles.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/cpu/cpu.hpp"
#include "platform/dos/console_io.hpp"
#include "platform/dos/dos_error.hpp"
#include "platform/dos/drives.hpp"
#include "platform/dos/file_table.hpp"
#include "platform/dos/int21_functions.hpp"
#include "platform/dos/memory_arena.hpp"
#include "platform/machine/guest_memory.hpp"

namespace zorvane {

// Reported by INT 21h 30h: DOS 5.0 from the Zorvane family's own OEM number.
inline constexpr uint8_t DOS_VERSION_MAJOR = 5;
inline constexpr uint8_t DOS_VERSION_MINOR = 0;
inline constexpr uint8_t ZORVANE_OEM_NUMBER = 0x5A;

// How a program ended, as INT 21h 4Dh reports it in AH.
enum class EndType : uint8_t { Normal = 0, Break = 1, CriticalError = 2, Resident = 3 };

struct KernelConfig {
    bool upper_memory = true;
    std::vector<DriveConfig> drives;  // C: is the host's current directory unless given
    char boot_drive = 'C';
    FILE* log = nullptr;  // unsupported calls are reported here when set
};

class DosKernel {
public:
    DosKernel(GuestMemory& memory, Cpu& cpu, ConsoleIo& console, KernelConfig config);

    // Mounts the drives and fills the kernel's guest data and vectors.
    bool start(std::string* error);

    // Runs the first program, as a SHELL= line names it ("C:\PROG.COM args"), and returns
    // its exit code. Sets *error when it could not be started.
    int run_first_program(const std::string& command_line, std::string* error);

    // INT 21h raised from native code, guest hooks included.
    RunEnd dos_call(Registers& regs);

    GuestMemory& memory() { return memory_; }
    Cpu& cpu() { return cpu_; }
    MemoryArena& arena() { return arena_; }
    FileTable& files() { return files_; }
    DriveTable& drives() { return drives_; }
    ConsoleIo& console() { return console_; }

    uint16_t current_psp() const;
    void set_current_psp(uint16_t segment);
    GuestAddress dta() const;
    void set_dta(GuestAddress address);
    uint8_t current_drive() const;
    uint16_t allocation_strategy() const;

    // Ends the running program: restores its vectors, closes its files and frees its memory
    // (unless it stays resident), records the return code and unwinds to its EXEC.
    void terminate(uint8_t exit_code, EndType type, uint16_t keep_paragraphs = 0);

    struct ExecRequest {
        std::string path;         // DOS path of the program
        uint16_t environment = 0;  // 0: a copy of the parent's
        GuestAddress command_tail;  // count byte, text, CR
        GuestAddress fcb1;
        GuestAddress fcb2;
        GuestAddress return_address;  // where INT 22h of the child points
    };
    // Loads and runs a program to its end (INT 21h 4B00h).
    DosError exec(const ExecRequest& request);

private:
#define ZORVANE_DECLARE_HANDLER(number, handler, name) DosError handler(Registers& r);
    ZORVANE_INT21_FUNCTIONS(ZORVANE_DECLARE_HANDLER)
#undef ZORVANE_DECLARE_HANDLER

    void int21(Registers& r);
    // Ctrl-C handling: the console functions report a break with signal_break(); the
    // dispatcher then raises INT 23h and restarts the call when the handler returns.
    bool break_checked_at_entry(const Registers& r);
    void signal_break(bool echo = true);
    bool raise_break(Registers& r, const Registers& entry);
    bool handle_is_console(uint16_t handle);
    ConsoleChar read_standard_input(KeyWait wait, BreakCheck check);
    void install_vectors();
    void write_kernel_data();
    void write_console(std::span<const uint8_t> bytes);
    DosError write_handle(uint16_t handle, std::span<const uint8_t> bytes, uint16_t* written);
    DosError read_handle(uint16_t handle, std::span<uint8_t> out, uint16_t* count);
    DosError open_path(const std::string& dos_path, uint8_t access, uint8_t* sft_index);
    void install_standard_handles(uint16_t psp_segment);
    void build_psp(uint16_t psp_segment, uint16_t memory_top, uint16_t parent, uint16_t environment);

    struct ProcessRun {
        uint16_t psp;
        uint16_t parent_psp;  // 0 for the first program
        int level;            // the CPU nesting level the program runs on
        GuestAddress parent_dta;
    };
    void end_process(const ProcessRun& run, uint8_t exit_code, EndType type, uint16_t keep_paragraphs);

    GuestMemory& memory_;
    Cpu& cpu_;
    ConsoleIo& console_;
    KernelConfig config_;
    MemoryArena arena_;
    FileTable files_;
    DriveTable drives_;
    std::vector<ProcessRun> processes_;
    GuestAddress int21_thunk_;
    uint16_t master_environment_ = 0;
    bool break_raised_ = false;
};

}  // namespace zorvane
