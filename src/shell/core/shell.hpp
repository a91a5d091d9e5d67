// The shell's state: one record per running COMMAND.COM instance, so that nested shells
// never share mutable state. The lower layers' parts of it (DOS, the environment, the
// dialogue, the batch stack) are its bases, so that each layer's functions take just the
// part they use.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/machine/guest_memory.hpp"
#include "shell/batch/batch_context.hpp"
#include "shell/core/internal_command.hpp"
#include "shell/core/lasting_history.hpp"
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
    uint16_t resident_end = 0;            // what every shell keeps while a program runs
    uint16_t permanent_resident_end = 0;  // what a permanent shell keeps (its halt text too)
    uint16_t image_end = 0;
    uint16_t enter_swap_stub = 0;
    uint16_t swap_call = 0;     // in the image, which moves with the transient shell
    uint16_t fail_handler = 0;  // INT 24h that answers Fail at once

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

// How the next program runs: straight (Off) or through the resident swap stub (On);
// Unavailable while swapping is not possible at all.
enum class SwapMode : uint8_t { Off, On, Unavailable };

// What the main loop and the commands change while the shell runs.
struct SessionState {
    bool exit_requested = false;
    uint16_t trace_mode = 0;          // lines still to confirm: /Y, and one per "?" line
    bool input_ended = false;         // standard input has reached its end
    bool line_from_keyboard = false;  // the line running was typed (not from /C, /K or a batch file)
    uint16_t error_level = 0;         // exit code of the last external program
    // The status of the last command line for the host, as a host shell's $? would give
    // it: a program's exit code, or one of the HOST_STATUS_ values below. ERRORLEVEL is not it:
    // internal commands leave that alone.
    uint8_t command_status = 0;
    uint8_t status_before_line = 0;      // command_status when the running line began
    std::optional<uint8_t> exit_status;  // EXIT n: the status the shell ends with
    SwapMode swap_mode = SwapMode::Unavailable;
    bool cleanup_done = false;  // the PSP links are put back
    bool clean_output = false;  // the host's clean output holds for this shell's /C run
    // Handles that become standard input and output when the current line ends: the
    // originals while a line runs redirected, or a new console from CTTY.
    std::optional<uint16_t> saved_stdin;
    std::optional<uint16_t> saved_stdout;
};

// The extended-memory swap: its set-up state and where the transient shell lies now.
enum class XmsState : uint8_t {
    NotSetUp = 0,
    Failed = 1,  // the set-up ran (or runs) and swapping is not possible
    Ready = 2,
};
struct SwapState {
    XmsState xms_state = XmsState::NotSetUp;
    // The segment of the shell's memory block as it lies now (its PSP's segment until the
    // first swapped run); the image, scratch buffer and guest stack move with it.
    uint16_t image_segment = 0;
};

// The context store's bookkeeping for one kind of item; the items themselves live in the
// context segment, so the block can be saved and restored byte for byte.
struct ContextKindState {
    uint16_t limit = 0xFFFF;  // byte budget of the kind
    uint16_t used = 0;        // bytes of entries charged to the kind
    uint16_t highest = 0;     // number of the newest item; FFFFh: the numbers are used up
    uint16_t lowest = 0;      // items present are numbered lowest + 1 to highest
};

// The context segment (aliases, history, directory stack, last directory) and one record
// per kind code 02h to 07h.
struct ContextState {
    uint16_t context_segment = 0;  // 0 until start-up has created it
    std::array<ContextKindState, 6> kinds{{{256}, {256}, {5}, {0xFFFF}, {0xFFFF}, {1024}}};
    // Room in the shell's own block for the block's bytes while a program runs, and how
    // many bytes it holds now (0: the block is in place).
    GuestAddress save_area{};
    uint16_t save_area_size = 0;
    uint16_t saved_bytes = 0;
};

// What the host tells every shell it starts.
struct HostSettings {
    // The console takes its keys from a user (a terminal or a key script), not from a pipe:
    // the command line is then read with the editor.
    bool keyboard_console = false;
    // The console's input is a host pipe or file, which a read of the console device gets
    // as data, with no echo: a shell that reads its command lines there shows each line
    // it read, as the console shows a line typed.
    bool console_input_is_data = false;
    // Where the history that lasts is kept; null: nowhere.
    std::shared_ptr<LastingHistory> lasting_history;

    // What the host asks of the first shell of the PC only (a shell that a program starts
    // is as DOS makes it):
    // Its standard output goes to a host pipe or file: a /C run writes exactly what its
    // commands write, without the empty lines that set commands apart on a screen.
    bool clean_output = false;
    // No banner and no command summary (-q).
    bool quiet = false;
    // Variables put into its environment at start-up (--env), in the PC's code page.
    std::vector<std::pair<std::string, std::string>> environment;
    // A start-up batch file for an interactive shell: its DOS path, or none.
    std::optional<std::string> autoexec;
    // Where each line the shell runs is written after expansion (--trace), with the batch
    // file and line it came from; null: nowhere. The text is in the PC's code page.
    std::function<void(std::string_view)> trace;
};

// Host statuses of a command line that did not run a program to its end.
inline constexpr uint8_t HOST_STATUS_FAILED = 1;         // an internal command reported an error
inline constexpr uint8_t HOST_STATUS_NOT_FOUND = 127;    // "Bad command or file name"
inline constexpr uint8_t HOST_STATUS_INTERRUPTED = 130;  // a break ended the line or its batch file

// What the first shell of the PC tells the host.
struct HostReport {
    // The status of the last command line of a first shell that ended normally, for the
    // host's exit status.
    std::optional<uint8_t> first_shell_status;
    // A permanent shell was asked to end when its standard input had ended: nobody can
    // ever type to it again, so it stopped the PC instead of refusing for ever.
    bool permanent_shell_stopped = false;
};

// What the file commands keep from one command to the next: DIR's sort order (only /O sets
// it).
struct FileCommandState {
    std::array<uint8_t, 5> dir_sort_keys{};
    uint8_t dir_group_dirs = 0;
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
    SwapState swap;
    FileCommandState files;
    HostSettings host;
    // The history that lasts, once an interactive first shell has loaded it.
    std::shared_ptr<LastingHistory> lasting_history;

    // Where the shell reports to the host; null when nobody listens.
    HostReport* host_report = nullptr;
};

}  // namespace zorvane::shell
