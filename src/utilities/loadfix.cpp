// LOADFIX: runs a program above the first 64 KiB of memory, for programs that fail when
// DOS loads them low ("Packed file corrupt"). It holds every free block below 64 KiB while
// DOS loads and runs the program, and gives them back afterwards.
#include "shell/dos/int21.hpp"
#include "utilities/program_run.hpp"
#include "utilities/utility.hpp"

namespace zorvane::utilities {

namespace {

namespace dos = shell::dos;

constexpr uint8_t FAILED = 255;
constexpr uint16_t FIRST_64K_END = 0x1000;  // segment
constexpr uint16_t STRATEGY_FIRST_FIT = 0;
constexpr size_t MAX_HELD = 256;

constexpr std::string_view USAGE =
    "Runs a program above the first 64K of memory.\n"
    "\n"
    "LOADFIX [drive:][path]filename [parameters]\n";

// Holds the free memory below 64 KiB: each block that first fit gives there is kept (cut
// to end at 64 KiB), until the first fit lies above it. The blocks held, to give back.
std::vector<uint16_t> hold_low_memory(UtilityContext& u) {
    std::vector<uint16_t> held;
    while (held.size() < MAX_HELD) {
        auto block = dos::allocate(u, 1);
        if (!block) break;
        if (*block >= FIRST_64K_END) {
            (void)dos::free(u, *block);
            break;
        }
        // Grown to the end of the first 64 KiB, or as far as its free block reaches below it
        // (the largest size a resize allows, found by halving).
        uint16_t low = 1, high = uint16_t(FIRST_64K_END - *block);
        while (low < high) {
            uint16_t middle = uint16_t(low + (high - low + 1) / 2);
            if (dos::resize(u, *block, middle))
                low = middle;
            else
                high = uint16_t(middle - 1);
        }
        (void)dos::resize(u, *block, low);
        held.push_back(*block);
    }
    return held;
}

}  // namespace

uint8_t loadfix_main(UtilityContext& u, std::string_view tail) {
    size_t start = tail.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        required_parameter_missing(u);
        return FAILED;
    }
    std::string_view rest = tail.substr(start);
    size_t end = rest.find_first_of(" \t/");
    std::string program(rest.substr(0, end));
    std::string_view arguments = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
    if (program == "/?" || rest.substr(0, 2) == "/?") {
        say(u, USAGE);
        return 0;
    }
    auto old_strategy = dos::get_strategy(u);
    (void)dos::set_strategy(u, STRATEGY_FIRST_FIT);
    std::vector<uint16_t> held = hold_low_memory(u);
    if (old_strategy) (void)dos::set_strategy(u, *old_strategy);
    // The name as typed, then with .COM and .EXE, as a shell looks for it.
    DosResult<uint8_t> ran = DosError::FileNotFound;
    bool has_extension = program.find('.', program.find_last_of("\\:") + 1) != std::string::npos;
    for (std::string_view extension : {"", ".COM", ".EXE"}) {
        if (has_extension != extension.empty()) continue;
        ran = run_program(u, program + std::string(extension), arguments);
        if (ran || (ran.error() != DosError::FileNotFound && ran.error() != DosError::PathNotFound)) break;
    }
    for (auto it = held.rbegin(); it != held.rend(); ++it) (void)dos::free(u, *it);
    if (!ran) {
        complain(u, std::string(dos_error_text(ran.error())) + " - " + program + "\n");
        return FAILED;
    }
    return *ran;
}

}  // namespace zorvane::utilities
