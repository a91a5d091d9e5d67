// The shell's state: one record per running COMMAND.COM instance, so that nested shells
// never share mutable state. The lower layers' parts of it (DOS, the environment, the
// dialogue, the batch stack) are its bases, so that each layer's functions take just the
// part they use.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/machine/guest_memory.hpp"
#include "shell/core/internal_command.hpp"
#include "shell/batch/batch_context.hpp"
#include "shell/dos/machine_port.hpp"

namespace zorvane::shell {

// Where the parts of the resident block lie: all in the shell's code segment as loaded.
struct ResidentBlock {
    uint16_t segment = 0;
    uint16_t swap_area = 0;  // offset of the ResidentSwapArea
    uint16_t pending_break = 0;
    uint16_t ctrl_c_handler = 0;
    uint16_t child_ctrl_c_handler = 0;
    uint16_t critical_error_handler = 0;
    uint16_t resident_terminate = 0;
    uint16_t resident_end = 0;
    uint16_t image_end = 0;

    GuestAddress swap(uint16_t field) const { return {segment, uint16_t(swap_area + field)}; }
};

// The shell's own command line, read at start-up and fixed after it.
struct StartupOptions {
    bool show_help = false;                    // /?, or a command line that was refused
    uint16_t init_exit_code = 0;               // 7 with /C
    int16_t requested_env_size = 0;            // /E:n
    std::optional<std::string> autoexec_name;  // /P:file
    bool skip_autoexec = false;                // /D
    bool keep_messages = false;                // /MSG
    uint16_t option_l_value = 0;               // /L:n
    uint16_t option_u_value = 0;               // /U:n
    bool option_low = false;                   // /LOW
    bool option_f = false;                     // /F
    bool option_bang = true;                   // /!
    bool default_swap_mode = false;            // /SWAP
    bool show_banner = true;
};

// What the main loop and the commands change while the shell runs.
struct SessionState {
    bool exit_requested = false;
    uint16_t trace_mode = 0;  // lines still to confirm: /Y, and one per "?" line
    bool input_ended = false;  // standard input has reached its end
    uint16_t error_level = 0;  // exit code of the last external program
    uint16_t swap_mode = 2;
    bool cleanup_done = false;  // the PSP links are put back
};

// The context store's block (aliases, history, directory stack); its bytes are kept in the
// shell's memory while a program runs.
struct ContextState {
    uint16_t context_segment = 0;  // 0 while there is none
    std::optional<std::vector<uint8_t>> saved_bytes;
};

// What the first shell of the PC tells the host.
struct HostReport {
    // The error level of a first shell that ended normally, for the host's exit status.
    std::optional<uint8_t> first_shell_error_level;
    // A permanent shell was asked to end when its standard input had ended: nobody can
    // ever type to it again, so it stopped the PC instead of refusing for ever.
    bool permanent_shell_stopped = false;
};

struct Shell : BatchRunContext {
    // The machine as the shell reaches it (every call goes through the vectors, so programs
    // that hook them see the shell's calls too), and the internal command table.
    explicit Shell(MachinePort machine, std::span<const InternalCommand> command_table = {})
        : BatchRunContext(machine), commands(command_table) {}

    std::span<const InternalCommand> commands;

    // Where the resident block's parts lie; fixed once the start stub has handed over.
    ResidentBlock resident;

    StartupOptions options;
    SessionState session;
    ContextState context;

    // Where the shell reports to the host; null when nobody listens.
    HostReport* host_report = nullptr;
};

}  // namespace zorvane::shell
