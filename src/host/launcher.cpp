// The launcher: memory, CPU, BIOS data, console and kernel put together, the drives
// mounted, the first program run. The PC runs on a large stack of its own (switched to on
// this thread, or a thread of its own under AddressSanitizer), since nested programs nest
// native frames.
#include "host/launcher.hpp"

#include <malloc.h>
#include <pthread.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "host/history_file.hpp"
#include "host/host_program.hpp"
#include "host/host_text.hpp"
#include "platform/bios/bios_time.hpp"
#include "platform/bios/headless_backend.hpp"
#include "platform/bios/pc_console.hpp"
#include "platform/bios/stream_backend.hpp"
#include "platform/bios/terminal_backend.hpp"
#include "platform/cpu/cpu.hpp"
#include "platform/dos/kernel.hpp"
#include "platform/machine/bios_data.hpp"
#include "platform/machine/guest_memory.hpp"
#include "platform/machine/host_stack.hpp"
#include "platform/machine/virtual_clock.hpp"
#include "shell/shell_entry.hpp"
#include "utilities/utility_entry.hpp"

namespace zorvane {

namespace {

constexpr size_t MACHINE_STACK_BYTES = size_t(512) << 20;
const char* const DEFAULT_SHELL = "Z:\\COMMAND.COM";
constexpr size_t MAX_COMMAND_TAIL = 126;
// The host exit status when the host could not do its part: the PC or its first program
// could not be started (as for a host option that is not one), or the screen dump could not
// be written. It stays clear of the shell's own statuses, such as 127 for a command that is
// not found.
constexpr int HOST_FAILURE = 2;
// The host exit status when a permanent shell stopped the PC at the end of its input.
constexpr int PERMANENT_SHELL_STOPPED = 125;
// The host exit status when the PC halted with interrupts off and no input could wake it.
constexpr int HALTED_FOR_EVER = 126;

// The system drive is the "system" folder beside the executable.
// The system drive's files, found from the executable: system/ beside it in a build tree,
// PREFIX/share/zorvane/system when it is installed as PREFIX/bin/zorvane.
std::string system_drive_dir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "system";
    auto beside = exe.parent_path() / "system";
    if (std::filesystem::is_directory(beside, ec)) return beside.string();
    return (exe.parent_path().parent_path() / "share" / "zorvane" / "system").string();
}

std::string backend_kind(const HostOptions& o) {
    if (!o.console.empty()) return o.console;
    return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) ? "terminal" : "stream";
}

// The console back end the options ask for; nothing, with a message, when they cannot be
// met.
std::unique_ptr<ConsoleBackend> make_backend(const HostOptions& o, std::string* error) {
    std::string kind = backend_kind(o);
    if (kind == "headless") {
        auto keys = parse_key_script(o.keys, CODE_PAGE_US, error);
        if (!keys) return nullptr;
        return std::make_unique<HeadlessBackend>(o.screen_columns, o.screen_rows, std::move(*keys),
                                                 o.screen_dump);
    }
    if (kind == "terminal") {
        auto t = TerminalBackend::open(STDIN_FILENO, STDOUT_FILENO, o.screen_sizing, error);
        if (t) return t;
        return nullptr;
    }
    return std::make_unique<StreamBackend>(STDIN_FILENO, stdout, stderr,
                                           o.raw_output ? StreamOutput::Raw : StreamOutput::Text);
}

struct MachineRun {
    const HostOptions* options;
    int status = 0;
};

void* run_machine(void* arg) {
    auto& run = *static_cast<MachineRun*>(arg);
    const HostOptions& o = *run.options;

    FILE* log = nullptr;
    if (!o.log_path.empty()) {
        log = o.log_path == "-" ? stderr : std::fopen(o.log_path.c_str(), "w");
        if (log == nullptr) {
            std::fprintf(stderr, "zorvane: cannot open log file %s\n", o.log_path.c_str());
            run.status = HOST_FAILURE;
            return nullptr;
        }
    }

    std::string error;
    std::unique_ptr<ConsoleBackend> backend = make_backend(o, &error);
    if (!backend) {
        std::fprintf(stderr, "zorvane: %s\n", error.c_str());
        run.status = HOST_FAILURE;
        if (log != nullptr && log != stderr) std::fclose(log);
        return nullptr;
    }
    CpuEngine engine = o.cpu.value_or(DEFAULT_CPU_ENGINE);
    CpuModel model = o.cpu_model.value_or(DEFAULT_CPU_MODEL);
    if (engine == CpuEngine::Unicorn && model != CpuModel::I486) {
        std::fprintf(stderr, "zorvane: --cpu-model 386 wants the own CPU engine\n");
        run.status = 2;
        if (log != nullptr && log != stderr) std::fclose(log);
        return nullptr;
    }
    GuestMemory memory(o.memory_mib);
    Cpu cpu(memory, engine, model);
    bios_data::initialise(memory, has_coprocessor(cpu.model()) ? bios_data::Coprocessor::Present
                                                               : bios_data::Coprocessor::Absent);
    VirtualClock clock;
    clock.set_fast_waits(o.fast_clock);
    PcConsole console(memory, cpu, clock, *backend);
    BiosTime bios_time(memory, clock);

    // A host path as the first word becomes a drive and the DOS path on it; the user's
    // start-up batch file, for a shell someone types to, another.
    std::vector<DriveConfig> drives = o.drives;
    std::vector<std::string> shell_arguments = o.shell_arguments;
    char current_drive = 0;
    const bool keyboard = backend_kind(o) != "stream";
    std::optional<std::string> autoexec;
    std::vector<std::pair<std::string, std::string>> variables;
    bool host_paths_ok = (o.shell || map_host_program(shell_arguments, drives, &current_drive, &error)) &&
                         host_variables(o, &variables, &error);
    if (host_paths_ok && keyboard && !o.shell) {
        autoexec = map_autoexec(o, drives, &error);
        host_paths_ok = error.empty();
    }
    if (!host_paths_ok) {
        std::fprintf(stderr, "zorvane: %s\n", error.c_str());
        run.status = HOST_FAILURE;
        if (log != nullptr && log != stderr) std::fclose(log);
        return nullptr;
    }

    KernelConfig config;
    config.current_drive = current_drive;
    config.upper_memory = o.upper_memory;
    config.log = log;
    config.log_calls = o.log_all ? CallLog::All : CallLog::Unserved;
    config.clock = &clock;
    config.xms_kib = o.xms_kib;
    config.files = o.files;
    config.country = o.country;
    config.code_page = o.code_page;
    config.name_case = o.name_case;
    config.printer = o.printer;
    bool have_z = false;
    for (const auto& d : drives) have_z |= d.letter == 'Z';
    config.drives = drives;
    if (!have_z) {
        std::string z = system_drive_dir();
        if (std::filesystem::is_directory(z)) config.drives.push_back(DriveConfig{'Z', z, true, "ZORVANE"});
    }
    DosKernel kernel(memory, cpu, console, config);
    bool started = kernel.start(&error);
    if (started) {
        console.install({o.screen_sizing, o.screen_columns, o.screen_rows, o.ansi});
        if (XmsDriver* xms = kernel.xms()) console.board().reserve_for_xms(xms->owned_from());
    }
    // The way out of a busy program ends it as a Ctrl-C abort does: its memory and files
    // freed, the error level that of a break.
    console.set_program_abort([&kernel, &console](std::string_view notice) {
        console.write({reinterpret_cast<const uint8_t*>(notice.data()), notice.size()});
        kernel.terminate(0, EndType::Break);
    });
    if (!started) {
        console.finish();
        std::fprintf(stderr, "zorvane: %s\n", error.c_str());
        run.status = HOST_FAILURE;
    } else {
        bios_time.install(cpu);
        shell::HostSettings settings;
        // A terminal or a key script is someone typing; a stream is a pipe or a file.
        settings.keyboard_console = keyboard;
        settings.console_input_is_data = backend->input_is_data();
        settings.clean_output = !keyboard && !isatty(STDOUT_FILENO);
        settings.quiet = o.quiet;
        settings.environment = std::move(variables);
        settings.autoexec = autoexec;
        if (o.trace) {
            // The lines are in the PC's code page; stderr gets them as host text.
            const uint16_t code_page = o.code_page;
            settings.trace = [code_page](std::string_view line) {
                std::string text;
                bool pending_cr = false;
                append_host_text(text, std::span(reinterpret_cast<const uint8_t*>(line.data()), line.size()),
                                 code_page, &pending_cr);
                std::fprintf(stderr, "%s\n", text.c_str());
                std::fflush(stderr);
            };
        }
        std::optional<std::string> history_path =
            o.history.empty() ? default_history_path() : std::optional<std::string>(o.history);
        if (o.history != "none" && history_path)
            settings.lasting_history = std::make_shared<HistoryFileStore>(*history_path);
        shell::HostReport report;
        shell::install_shell_entry(memory, cpu, settings, &report);
        utilities::install_utility_entry(memory, cpu);
        // The words that are not host options are the first program's command line, after
        // what --shell itself gives it.
        std::string first_program = o.shell.value_or(DEFAULT_SHELL);
        std::string tail;
        for (const auto& word : shell_arguments) tail += " " + word;
        // The host's text is UTF-8; the PC's is in its code page, as typed input is.
        HostTextResult program_text = host_text_to_code_page(first_program, o.code_page);
        HostTextResult tail_text = host_text_to_code_page(tail, o.code_page);
        int code = 0;
        if (!program_text.text || !tail_text.text) {
            char32_t c = program_text.text ? tail_text.missing : program_text.missing;
            char number[16];
            std::snprintf(number, sizeof number, "U+%04X", unsigned(c));
            error = std::string("the command line holds a character that code page ") +
                    std::to_string(o.code_page) + " has no byte for (" + number + ")";
        } else if ((tail = *tail_text.text).size() > MAX_COMMAND_TAIL) {
            // A DOS command tail holds 126 characters; a longer one would reach the shell
            // cut short and run a different command.
            error =
                "the shell's command line is longer than " + std::to_string(MAX_COMMAND_TAIL) + " characters";
        } else {
            code = kernel.run_first_program(
                *program_text.text + tail, &error,
                o.shell ? DosKernel::FirstLoad::Low : DosKernel::FirstLoad::HighWhenItFits);
            // A shell that ended normally reports the status of its last command line to
            // the host, so that host scripts see a failure.
            if (code == 0 && report.first_shell_status) code = *report.first_shell_status;
        }
        if (report.permanent_shell_stopped) {
            error = "the permanent shell (/P) may not end, and its input has ended: the PC is stopped";
            code = PERMANENT_SHELL_STOPPED;
        } else if (!console.halted_for_ever().empty()) {
            error = "the PC halted with interrupts off at " + console.halted_for_ever() +
                    " and no input can come to wake it: the PC is stopped";
            code = HALTED_FOR_EVER;
        }
        // The terminal is given back before any message of the host's own.
        console.finish();
        if (!error.empty()) {
            std::fprintf(stderr, "zorvane: %s\n", error.c_str());
            if (!report.permanent_shell_stopped && console.halted_for_ever().empty()) code = HOST_FAILURE;
        } else if (backend->finish_failed()) {
            code = HOST_FAILURE;
        }
        run.status = code;
    }
    if (console.stop_requested()) std::fprintf(stderr, "zorvane: stopped from the keyboard\n");
    if (o.count_instructions) {
        if (auto n = cpu.instructions())
            std::fprintf(stderr, "zorvane: %llu guest instructions\n", (unsigned long long)*n);
        else
            std::fprintf(stderr, "zorvane: this CPU engine does not count instructions\n");
    }
    if (log != nullptr && log != stderr) std::fclose(log);
    return nullptr;
}

}  // namespace

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool OWN_STACK_ON_THIS_THREAD = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool OWN_STACK_ON_THIS_THREAD = false;
#else
constexpr bool OWN_STACK_ON_THIS_THREAD = true;
#endif
#else
constexpr bool OWN_STACK_ON_THIS_THREAD = true;
#endif

// The PC on this thread, switched onto a large stack of its own: no second thread to
// create, schedule and wake (which on a busy host waits for a processor at every start).
// The stack's pages cost nothing until used; a page below it that may not be touched
// turns an overflow into a fault instead of a write into other memory. False when the
// stack cannot be had.
bool run_on_own_stack(MachineRun& run) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const size_t bytes = MACHINE_STACK_BYTES + page;
    void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
    if (mapped == MAP_FAILED) return false;
    auto* low = static_cast<uint8_t*>(mapped);
    if (mprotect(low, page, PROT_NONE) != 0) {
        munmap(mapped, bytes);
        return false;
    }
    ucontext_t caller{}, machine{};
    if (getcontext(&machine) != 0) {
        munmap(mapped, bytes);
        return false;
    }
    machine.uc_stack.ss_sp = low + page;
    machine.uc_stack.ss_size = MACHINE_STACK_BYTES;
    machine.uc_link = &caller;
    // makecontext passes int arguments only: the record's address goes as two halves.
    auto entry = +[](unsigned high, unsigned low_half) {
        auto* r = reinterpret_cast<MachineRun*>((uintptr_t(high) << 32) | uintptr_t(low_half));
        run_machine(r);
    };
    const auto address = reinterpret_cast<uintptr_t>(&run);
    makecontext(&machine, reinterpret_cast<void (*)()>(entry), 2, unsigned(uint64_t(address) >> 32),
                unsigned(address & 0xFFFFFFFFu));
    host_stack::set_stack_floor(low + page);
    const bool switched = swapcontext(&caller, &machine) == 0;
    host_stack::set_stack_floor(nullptr);
    munmap(mapped, bytes);
    return switched;
}

}  // namespace

int run_virtual_pc(const HostOptions& options) {
    // One heap for every thread (the PC's, when it gets one, and an engine's helper): a
    // thread's arena of its own is mapped and grown page by page at every start.
    mallopt(M_ARENA_MAX, 1);
    MachineRun run{&options};
    if (OWN_STACK_ON_THIS_THREAD && run_on_own_stack(run)) return run.status;
    // Under AddressSanitizer, which does not follow a switch of stacks, the PC gets a
    // thread with the large stack instead.
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, MACHINE_STACK_BYTES);
    pthread_t thread;
    if (pthread_create(&thread, &attr, run_machine, &run) != 0) {
        run_machine(&run);
    } else {
        pthread_join(thread, nullptr);
    }
    pthread_attr_destroy(&attr);
    return run.status;
}

}  // namespace zorvane
