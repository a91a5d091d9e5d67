// Fuzz target: the shell's parsers of outside input that run as the shell's DOS process:
// the option scanner, IF and FOR on a command line, the resource chain walker and the
// message catalogue loader on a file that stands for COMMAND.COM. The input is both: its first
// line is the command line, and the whole input is the file.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../tests/unit/console_double.hpp"
#include "platform/cpu/cpu.hpp"
#include "platform/dos/kernel.hpp"
#include "platform/machine/bios_data.hpp"
#include "platform/machine/guest_memory.hpp"
#include "shell/commands/command_table.hpp"
#include "shell/core/shell.hpp"
#include "shell/dialogue/catalogue.hpp"
#include "shell/dialogue/option_scanner.hpp"
#include "shell/dialogue/resources.hpp"
#include "shell/dos/int21.hpp"
#include "shell/dos/memory_services.hpp"

namespace {

namespace fs = std::filesystem;
using namespace zorvane;

// C: holds the input as FUZZ.DAT, and D: the program that hands its process to the
// target as HARNESS.BIN: the kernel runs any file, but the shell only .COM, .EXE and
// .BAT files, so the commands IF and FOR run cannot start either (nor run the input).
const fs::path& base_dir() {
    static fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("zorvane-fuzz-shell-" + std::to_string(::getpid()));
        fs::create_directories(d / "c");
        fs::create_directories(d / "d");
        return d;
    }();
    return dir;
}

void exercise(shell::Shell& sh, const std::string& line) {
    // A handler that takes a few options of each kind, as commands do.
    bool flag = false;
    uint16_t number = 0;
    std::optional<std::string> text;
    shell::OptionHandler handler = [&](shell::DialogueContext& s, std::string_view name, char letter,
                                       int sign, std::optional<std::string_view> value) -> OptionStatus {
        switch (letter) {
            case 'A': return shell::opt_bool(s, name, sign, value, flag);
            case 'N': return shell::opt_number(s, name, sign, value, number);
            case 'S': return shell::opt_string(s, name, sign, value, text);
            default: return shell::OptionStatus::Failed;
        }
    };
    shell::scan_command_line(sh, line.c_str(), handler);
    const char* p = line.c_str();
    shell::scan_leading_options(sh, p, handler);
    shell::scan_option_variable(sh, line.c_str(), handler);
    // IF and FOR parse their arguments and then run the command in them (an internal
    // command on the fuzzer's own drive).
    shell::if_command(sh, line);
    shell::for_command(sh, line);

    for (uint16_t id : {uint16_t(0), uint16_t(1), uint16_t(2), uint16_t(0xFFFF)}) {
        shell::resource_walk(sh, "C:\\FUZZ.DAT", id,
                             [](const shell::ResourceTrailer&, shell::ResourceStream& s) {
                                 uint8_t buffer[64];
                                 s.read(buffer);
                                 return 0;
                             });
    }
    sh.comspec_path = "C:\\FUZZ.DAT";
    shell::load_catalogue(sh);
    shell::fetch_message(sh, 1);
    shell::release_catalogue(sh);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string line = bytes.substr(0, std::min(bytes.find_first_of("\r\n"), size_t(127)));
    line.erase(std::find(line.begin(), line.end(), '\0'), line.end());
    {
        std::ofstream out(base_dir() / "c" / "FUZZ.DAT", std::ios::binary);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }
    GuestMemory memory;
    bios_data::initialise(memory, bios_data::Coprocessor::Present);
    Cpu cpu(memory);
    test::CaptureConsole console;
    KernelConfig config;
    config.drives.push_back(DriveConfig{'C', (base_dir() / "c").string(), false, "FUZZ"});
    config.drives.push_back(DriveConfig{'D', (base_dir() / "d").string(), true, "HARNESS"});
    DosKernel kernel(memory, cpu, console, config);
    std::string error;
    if (!kernel.start(&error)) std::abort();
    GuestAddress entry = cpu.add_service(ServiceKind::FarCall, "fuzz body", [&](Registers&) {
        shell::Shell sh(shell::MachinePort(memory, cpu), shell::internal_commands());
        sh.psp = shell::dos::get_psp(sh);
        if (!shell::dos::resize(sh, sh.psp, 0x1000)) std::abort();
        auto scratch = shell::dos::allocate(sh, 0x100);
        if (!scratch) std::abort();
        shell::place_guarded_scratch(sh, GuestAddress{*scratch, 0}, 0x1000);
        try {
            try {
                exercise(sh, line);
            } catch (const shell::FatalExit& e) {
                shell::dos::terminate(sh, e.status);
            }
        } catch (const shell::ProcessUnwound&) {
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
    {
        std::ofstream out(base_dir() / "d" / "HARNESS.BIN", std::ios::binary);
        out.write(reinterpret_cast<const char*>(com.data()), std::streamsize(com.size()));
    }
    kernel.run_first_program("D:\\HARNESS.BIN", &error);
    return 0;
}
