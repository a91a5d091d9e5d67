// The shell's state: one record per running COMMAND.COM instance, so that nested shells
// never share mutable state. The lower layers' parts of it (DOS, the environment, the
// dialogue) are its bases, so that each layer's functions take just the part they use.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/machine/guest_memory.hpp"
#include "shell/core/internal_command.hpp"
#include "shell/dialogue/dialogue_context.hpp"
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

struct Shell : DialogueContext {
    // The machine as the shell reaches it (every call goes through the vectors, so programs
    // that hook them see the shell's calls too), and the internal command table.
    explicit Shell(MachinePort machine, std::span<const InternalCommand> command_table = {})
        : DialogueContext(machine), commands(command_table) {}

    std::span<const InternalCommand> commands;

    ResidentBlock resident;

    // Start-up and its options.
    uint16_t show_shell_help = 0;
    uint16_t init_exit_code = 0;
    int16_t requested_env_size = 0;
    std::optional<std::string> autoexec_name;
    uint16_t skip_autoexec = 0;
    uint16_t keep_messages = 0;
    uint16_t option_l_value = 0;
    uint16_t option_u_value = 0;
    uint16_t option_low = 0;
    uint16_t option_f = 0;
    uint16_t option_bang = 1;
    uint16_t show_banner = 1;
    bool cleanup_done = false;

    // The main loop and the dispatcher.
    uint16_t exit_requested = 0;
    uint16_t trace_mode = 0;
    uint16_t line_from_keyboard = 0;
    uint16_t echo_on = 1;
    bool input_ended = false;  // standard input has reached its end

    // Running programs.
    uint16_t error_level = 0;
    uint16_t swap_mode = 2;
    uint16_t default_swap_mode = 0;

};

}  // namespace zorvane::shell
