// The shell's state: one record per running COMMAND.COM instance, so that nested shells
// never share mutable state.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "frontend/country_info.hpp"
#include "platform/dos/kernel.hpp"
#include "platform/machine/guest_memory.hpp"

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

struct Shell;

// The message catalogue block and its load state.
struct CatalogueState {
    uint16_t catalogue_segment = 0;          // DOS block holding index and texts; 0: none loaded
    uint16_t catalogue_count = 0;            // N of the catalogue last loaded
    uint16_t catalogue_bytes = 0;            // bytes of index and texts that the block holds
    uint16_t catalogue_copy_paragraphs = 0;  // size of the copy in the swap's XMS block; 0: none
    uint16_t catalogue_load_guard = 1;       // 0 while a load runs
    bool catalogue_failure_shown = false;    // the "could not load" notice was shown
    // The XMS driver's entry point and the swap's block that holds the catalogue copy; set
    // by the swap set-up together with catalogue_copy_paragraphs.
    GuestAddress xms_entry{};
    uint16_t xms_handle = 0;
};

// Break handling. The batch-context stack is not the break check's own: it asks through
// the two queries, which the batch reader sets; null means no batch context is running.
struct BreakState {
    // The resident word pending_break (in the resident block). 0:0 while no resident block
    // is installed; the break check then has no pending break to look at.
    GuestAddress pending_break{};
    uint16_t abandon_all_batch = 0;
    bool (*batch_active)(const Shell&) = nullptr;
    std::optional<std::string> (*batch_top_path)(const Shell&) = nullptr;
};

// DOS memory services: the chain-check nesting counter, the guarded transient data area
// that the heap check tests, and the shell's exit routine for fatal ends.
struct DosMemoryState {
    uint16_t chain_check_nesting = 1;
    GuestAddress guarded_area{};  // start of the area framed by guard words; 0:0 none
    uint16_t guarded_size = 0;    // bytes, guards included
    // Ends the shell with a status and does not come back (shell_exit); null: the fatal
    // end terminates the process itself.
    void (*exit_routine)(Shell&, uint8_t status) = nullptr;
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

// Country settings and whether they must be reloaded before the next use.
struct CountryState {
    CountryInfo info;
    const CountryInfo* country_info_current = nullptr;
};

struct Shell {
    explicit Shell(DosKernel& k) : kernel(k) {}

    // DOS as the shell reaches it: every call goes through INT 21h (kernel.dos_call), so
    // programs that hook the vector see the shell's calls too.
    DosKernel& kernel;
    uint16_t psp = 0;  // the shell's PSP segment

    // A buffer in the shell's own memory block for strings and data passed to DOS calls.
    GuestAddress scratch{};
    uint16_t scratch_size = 0;

    ResidentBlock resident;

    // Start-up and its options.
    std::optional<std::string> comspec_path;
    uint16_t swp_extension_offset = 0;
    uint16_t shell_initialising = 1;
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
    uint16_t command_help_id = 0;
    uint16_t echo_on = 1;
    bool input_ended = false;  // standard input has reached its end

    // Handles that become standard input and output when the current line ends: the
    // originals while a line runs redirected, or a new console from CTTY.
    std::optional<uint16_t> saved_stdin;
    std::optional<uint16_t> saved_stdout;

    // Running programs.
    uint16_t error_level = 0;
    uint16_t swap_mode = 2;
    uint16_t default_swap_mode = 0;

    // The environment block: allocation policy and the result ring of get_env_var, whose
    // next slot to reuse is the oldest result.
    uint16_t env_alloc_flags = 0x0004;
    std::array<std::optional<std::string>, 3> env_results;
    uint16_t env_result_next = 0;


    CatalogueState catalogue;
    BreakState breaks;
    DosMemoryState dosmem;
    CountryState country;
    ContextState context;
};

}  // namespace zorvane::shell
