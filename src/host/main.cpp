// zorvane: the DOS command interpreter in a virtual PC, started from a Linux shell.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/host_options.hpp"
#include "host/launcher.hpp"
#include "version.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = zorvane::parse_host_options(args, &error);
    if (!options) {
        std::fprintf(stderr, "zorvane: %s\n", error.c_str());
        return 2;
    }
    if (!options->cpu) {
        // Without --cpu, ZORVANE_CPU picks the engine (so a test suite can run on either).
        if (const char* name = std::getenv("ZORVANE_CPU"); name != nullptr && *name != '\0') {
            options->cpu = zorvane::parse_cpu_engine(name);
            if (!options->cpu) {
                std::fprintf(stderr, "zorvane: ZORVANE_CPU wants own or unicorn\n");
                return 2;
            }
        }
    }
    if (options->show_help) {
        std::fputs(zorvane::host_usage(), stdout);
        return 0;
    }
    if (options->show_version) {
        std::printf("zorvane %s\n", zorvane::version::FULL);
        return 0;
    }
    return zorvane::run_virtual_pc(*options);
}
