// What the shell's dialogue with the user works with, on top of DOS and the environment:
// the message catalogue, the break check's state, the shell's own file (where its
// resources are) and the help message of the command that runs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/machine/guest_memory.hpp"
#include "shell/environment/environment.hpp"

namespace zorvane::shell {

// The message catalogue block and its load state.
struct CatalogueState {
    uint16_t catalogue_segment = 0;          // DOS block holding index and texts; 0: none loaded
    uint16_t catalogue_count = 0;            // N of the catalogue last loaded
    uint16_t catalogue_bytes = 0;            // bytes of index and texts that the block holds
    uint16_t catalogue_copy_paragraphs = 0;  // size of the copy in the swap's XMS block; 0: none
    bool catalogue_loading = false;          // a load runs (a message it shows must not load again)
    bool catalogue_failure_shown = false;    // the "could not load" notice was shown
    // The XMS driver's entry point and the swap's block that holds the catalogue copy; set
    // by the swap set-up together with catalogue_copy_paragraphs.
    GuestAddress xms_entry{};
    uint16_t xms_handle = 0;
};

// Break handling. The batch reader keeps the two batch fields up to date, so that the break
// check knows whether a batch file runs and which one, without knowing the batch stack.
struct BreakState {
    // The resident word pending_break (in the resident block). 0:0 while no resident block
    // is installed; the break check then has no pending break to look at.
    GuestAddress pending_break{};
    bool abandon_all_batch = false;
    bool batch_running = false;  // a batch file, a FOR loop or CALL's placeholder is on the stack
    std::string batch_path;      // the top context's path; empty for a FOR loop or a placeholder
    // A command's break question was answered Yes: the batch reader ends the running batch
    // file (and the FOR loops in it) before its next line.
    bool end_batch_file = false;
    // A break stopped something: a break question was answered Yes or All, a command saw a
    // break, or a program ended by Ctrl-C. The main loop takes it as the line's status.
    bool interrupted = false;
};

struct DialogueContext : EnvironmentContext {
    using EnvironmentContext::EnvironmentContext;

    CatalogueState catalogue;
    BreakState breaks;

    // The shell's own file: its path as found at start-up (COMSPEC takes its place once
    // start-up is over), and where its ".SWP" extension was (0: it was started as .COM).
    std::optional<std::string> comspec_path;
    uint16_t swp_extension_offset = 0;
    bool shell_initialising = true;

    // The help message of the command that runs; /? shows it.
    uint16_t command_help_id = 0;
    // How many error messages the shell has shown: a command that showed one has failed,
    // whatever status it returns.
    uint32_t errors_reported = 0;
};

}  // namespace zorvane::shell
