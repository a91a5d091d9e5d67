// Fuzz target: random bytes run as a .COM program in the virtual PC (kernel, BIOS console on
// the headless back end, XMS, the shell entry for a program that starts the shell), on a C:
// drive of its own. The program gets a tenth of a second of host time; the host must not
// crash, and nothing beside the drive's directory may change: a file next to it is checked
// after every run.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/bios/bios_time.hpp"
#include "platform/bios/headless_backend.hpp"
#include "platform/bios/pc_console.hpp"
#include "platform/cpu/cpu.hpp"
#include "platform/dos/kernel.hpp"
#include "platform/machine/bios_data.hpp"
#include "platform/machine/guest_memory.hpp"
#include "platform/machine/virtual_clock.hpp"
#include "shell/shell_entry.hpp"

namespace {

namespace fs = std::filesystem;

// Slices of about 10 ms each that a program may run before the PC is stopped.
constexpr int SLICE_BUDGET = 10;
const char SENTINEL_TEXT[] = "outside the drive";

struct Place {
    fs::path base, drive, sentinel;
};

const Place& place() {
    static Place p = [] {
        Place q;
        q.base = fs::temp_directory_path() / ("zorvane-fuzz-com-" + std::to_string(::getpid()));
        q.drive = q.base / "drive";
        q.sentinel = q.base / "outside.txt";
        fs::create_directories(q.drive);
        std::ofstream(q.sentinel) << SENTINEL_TEXT;
        return q;
    }();
    return p;
}

void check_outside(const Place& p) {
    std::ifstream in(p.sentinel);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text != SENTINEL_TEXT) std::abort();
    int entries = 0;
    for (const auto& e : fs::directory_iterator(p.base)) {
        (void)e;
        ++entries;
    }
    if (entries != 2) std::abort();  // only the drive and the sentinel
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zorvane;
    if (size == 0 || size > 0xFF00) return -1;
    const Place& p = place();
    std::error_code ec;
    fs::remove_all(p.drive, ec);
    fs::create_directories(p.drive);
    {
        std::ofstream out(p.drive / "FUZZ.COM", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    {
        GuestMemory memory;
        bios_data::initialise(memory, bios_data::Coprocessor::Present);
        Cpu cpu(memory);
        VirtualClock clock;
        clock.set_fast_waits(true);
        HeadlessBackend backend(80, 25, {}, "");
        PcConsole console(memory, cpu, clock, backend);
        BiosTime bios_time(memory, clock);
        KernelConfig config;
        config.clock = &clock;
        config.xms_kib = 1024;
        config.drives.push_back(DriveConfig{'C', p.drive.string(), false, "FUZZ"});
        DosKernel kernel(memory, cpu, console, config);
        std::string error;
        if (!kernel.start(&error)) std::abort();
        console.install();
        bios_time.install(cpu);
        shell::install_shell_entry(memory, cpu);
        int slices = 0;
        cpu.add_slice_handler([&] {
            if (++slices > SLICE_BUDGET) cpu.unwind_to(0);
        });
        kernel.run_first_program("C:\\FUZZ.COM", &error);
        console.finish();
    }
    check_outside(p);
    return 0;
}
