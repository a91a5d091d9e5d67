// The launcher's own options: the words at the front of the command line that start with
// "--", up to the first word that does not or up to "--"; the rest is the shell's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/bios/pc_console.hpp"
#include "platform/cpu/cpu.hpp"
#include "platform/dos/drives.hpp"
#include "platform/dos/file_table.hpp"
#include "platform/machine/guest_memory.hpp"
#include "platform/xms/xms_driver.hpp"

namespace zorvane {

struct HostOptions {
    std::vector<DriveConfig> drives;
    std::optional<std::string> shell;  // the SHELL= line; default Z:\COMMAND.COM
    bool upper_memory = true;
    std::string log_path;
    bool log_all = false;  // --log-all: every DOS call and its answer, not only the unserved
    // --memory: the PC's physical memory in MiB; when not given, 16 MiB or what --xms needs.
    uint32_t memory_mib = GuestMemory::DEFAULT_MIB;
    uint32_t xms_kib = XMS_ALL_EXTENDED_MEMORY;  // --xms; 0: no XMS driver
    size_t files = FileTable::DEFAULT_FILES;     // --files: system file table entries (FILES=)
    uint16_t country = 1;
    uint16_t code_page = 437;
    NameCase name_case = NameCase::Lower;  // --names: case of host names DOS creates
    std::string printer;                   // --printer: host file for PRN output
    std::string history;                   // --history: a file, "none", or empty for the default
    // The console: its back end ("terminal", "stream", "headless"; empty: a terminal when
    // stdin and stdout are terminals, a stream otherwise) and their settings.
    std::string console;
    // --screen: the PC's text screen, a fixed size or (ScreenSizing::FollowHost) the
    // terminal's; --ansi off: ESC sequences in console output are shown as they are.
    ScreenSizing screen_sizing = ScreenSizing::Fixed;
    int screen_columns = 80, screen_rows = 25;
    Ansi ansi = Ansi::On;
    std::string keys;                      // headless key script
    std::string screen_dump;               // headless: the final screen goes here
    bool raw_output = false;               // stream: the guest's bytes exactly
    bool fast_clock = false;               // waits move the virtual clock at once
    bool count_instructions = false;       // --count-instructions: report them at the end
    std::optional<CpuEngine> cpu;          // --cpu; when not given, ZORVANE_CPU or the default
    std::optional<CpuModel> cpu_model;     // --cpu-model; when not given, the default
    bool quiet = false;                    // -q, --quiet: no banner and no command summary
    bool trace = false;                    // --trace: each line the shell runs, on stderr
    std::vector<std::string> environment;  // --env NAME=VALUE or NAME, as given
    std::optional<std::string> autoexec;   // --autoexec FILE or none; default: the user's
    bool show_help = false;
    bool show_version = false;
    std::vector<std::string> shell_arguments;
};

// Returns nothing, with a message, when an option is unknown or malformed.
std::optional<HostOptions> parse_host_options(const std::vector<std::string>& args, std::string* error);

// A drive capacity: KiB, or with a K, M or G suffix; nothing when it is not one.
std::optional<uint64_t> parse_drive_size(const std::string& value);
// Parses the value of --drive: "X=DIR[,ro][,label=NAME][,size=N]"; "X=" is a drive with
// no medium.
std::optional<DriveConfig> parse_drive_option(const std::string& value, std::string* error);

// Parses the value of --xms: a size in KiB, or with a K or M suffix; 0 turns XMS off.
std::optional<uint32_t> parse_xms_size(const std::string& value, std::string* error);
// Parses the value of --memory: MiB, GuestMemory::MIN_MIB to MAX_MIB, with or without an M.
std::optional<uint32_t> parse_memory_size(const std::string& value, std::string* error);

const char* host_usage();

}  // namespace zorvane
