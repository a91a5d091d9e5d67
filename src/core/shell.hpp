// The shell's state: one record per running COMMAND.COM instance, so that nested shells
// never share mutable state.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "frontend/country_info.hpp"
#include "platform/dos/kernel.hpp"
#include "platform/machine/guest_memory.hpp"

namespace zorvane::shell {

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

    // The DOS path of the file whose appended resources the shell reads (its own
    // executable, or its .swp twin).
    std::string shell_resource_file;
    // The help message of the internal command that is running, or 0; set by the dispatcher.
    uint16_t command_help_id = 0;

    CatalogueState catalogue;
    BreakState breaks;
    DosMemoryState dosmem;
    CountryState country;
};

}  // namespace zorvane::shell
