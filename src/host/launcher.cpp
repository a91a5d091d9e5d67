// The launcher: memory, CPU, BIOS data, console and kernel put together, the drives
// mounted, the first program run. The PC runs on a thread of its own with a large stack,
// since nested programs nest native frames.
#include "host/launcher.hpp"

#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/shell_core.hpp"
#include "platform/bios/bios_time.hpp"
#include "platform/bios/stream_console.hpp"
#include "platform/bios/virtual_clock.hpp"
#include "platform/cpu/cpu.hpp"
#include "platform/dos/kernel.hpp"
#include "platform/machine/bios_data.hpp"
#include "platform/machine/guest_memory.hpp"

namespace zorvane {

namespace {

constexpr size_t MACHINE_STACK_BYTES = size_t(512) << 20;
const char* const DEFAULT_SHELL = "Z:\\COMMAND.COM";
constexpr size_t MAX_COMMAND_TAIL = 126;

// The system drive is the "system" folder beside the executable.
std::string system_drive_dir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "system";
    return (exe.parent_path() / "system").string();
}

struct MachineRun {
    const HostOptions* options;
    int status = 0;
};

void* machine_thread(void* arg) {
    auto& run = *static_cast<MachineRun*>(arg);
    const HostOptions& o = *run.options;

    FILE* log = nullptr;
    if (!o.log_path.empty()) {
        log = o.log_path == "-" ? stderr : std::fopen(o.log_path.c_str(), "w");
        if (log == nullptr) {
            std::fprintf(stderr, "zorvane: cannot open log file %s\n", o.log_path.c_str());
            run.status = 2;
            return nullptr;
        }
    }

    GuestMemory memory;
    bios_data::initialise(memory);
    Cpu cpu(memory);
    StreamConsole console(stdin, stdout);
    VirtualClock clock;
    BiosTime bios_time(memory, clock);

    KernelConfig config;
    config.upper_memory = o.upper_memory;
    config.log = log;
    config.clock = &clock;
    config.xms_kib = o.xms_kib;
    config.country = o.country;
    config.code_page = o.code_page;
    config.name_case = o.name_case;
    config.printer = o.printer;
    bool have_z = false;
    for (const auto& d : o.drives) have_z |= d.letter == 'Z';
    config.drives = o.drives;
    if (!have_z) {
        std::string z = system_drive_dir();
        if (std::filesystem::is_directory(z)) config.drives.push_back(DriveConfig{'Z', z, true, "ZORVANE"});
    }
    DosKernel kernel(memory, cpu, console, config);
    std::string error;
    if (!kernel.start(&error)) {
        std::fprintf(stderr, "zorvane: %s\n", error.c_str());
        run.status = 2;
    } else {
        bios_time.install(cpu);
        shell::install_shell_entry(kernel);
        // Without --shell, the words that are not host options are the shell's command line.
        std::string first_program = o.shell.value_or(DEFAULT_SHELL);
        std::string tail;
        if (!o.shell)
            for (const auto& word : o.shell_arguments) tail += " " + word;
        int code = 0;
        if (tail.size() > MAX_COMMAND_TAIL) {
            // A DOS command tail holds 126 characters; a longer one would reach the shell
            // cut short and run a different command.
            error =
                "the shell's command line is longer than " + std::to_string(MAX_COMMAND_TAIL) + " characters";
        } else {
            code = kernel.run_first_program(first_program + tail, &error);
        }
        if (!error.empty()) {
            std::fprintf(stderr, "zorvane: %s\n", error.c_str());
            code = 127;
        }
        run.status = code;
    }
    console.flush();
    if (log != nullptr && log != stderr) std::fclose(log);
    return nullptr;
}

}  // namespace

int run_virtual_pc(const HostOptions& options) {
    MachineRun run{&options};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, MACHINE_STACK_BYTES);
    pthread_t thread;
    if (pthread_create(&thread, &attr, machine_thread, &run) != 0) {
        machine_thread(&run);
    } else {
        pthread_join(thread, nullptr);
    }
    pthread_attr_destroy(&attr);
    return run.status;
}

}  // namespace zorvane
