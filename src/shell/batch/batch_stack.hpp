// The stack of running batch files and FOR loops, and the reader that produces their
// command lines one at a time for the main loop.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shell/batch/batch_context.hpp"

namespace zorvane::shell {

// How many contexts the stack holds at most: the shell's stand-in for the heap that holds
// them, so that a batch file that CALLs itself without end meets "out of memory" rather
// than exhausting the host.
inline constexpr size_t MAX_BATCH_CONTEXTS = 1024;

// Parameter %n (0 to 9) of the context with its SHIFT applied: %0 the name, then the
// arguments, empty beyond them. Nothing for a null context: no batch file is running.
std::optional<std::string> batch_param(const BatchContext* context, int n);

// The innermost batch file's context below any FOR loops, or null.
BatchContext* innermost_batch(BatchRunContext& shell);

// Splits the text into the top context's arguments as command words are split; false,
// after message 17, when memory runs out.
bool batch_set_args(BatchRunContext& shell, const char* text);

// Closes the context's file and drops everything it holds; the link below stays.
void batch_release(BatchRunContext& shell, BatchContext& context);
// Releases the context and makes it as new (restart set); the link below stays.
void batch_reset(BatchRunContext& shell, BatchContext& context);

// Pushes a new context that remembers echo_on; null after message 17 when there is no room.
BatchContext* batch_push(BatchRunContext& shell);
// Pops the top context, restoring its echo state; an emptied stack clears the state in
// which every batch file is being abandoned.
void batch_pop(BatchRunContext& shell);
// Pops every FOR loop on top of the stack.
void batch_pop_for_loops(BatchRunContext& shell);
// Takes the context out of the stack wherever it lies and frees it, echo state untouched.
void batch_unlink(BatchRunContext& shell, BatchContext* context);

// Starts a batch file found at found_path and typed as typed_name, with the rest of the
// command line as its arguments: it replaces the running batch file (or takes over CALL's
// placeholder), or starts the stack. 0 on success, 1 on failure (reported).
int batch_start(BatchRunContext& shell, const std::string& found_path, const std::string& typed_name,
                std::string_view arguments);

// Pushes the FOR context of a FOR line: the variable and the command as written, the
// elements split from the set after its expansion. 0 on success, 1 on failure (reported).
int start_for(BatchRunContext& shell, std::string_view variable, std::string_view command,
              const std::string& expanded_set);

struct BatchLine {
    std::string text;
    bool echo = false;  // the main loop echoes the line
};

// The next command line of the running batch files and FOR loops; nothing when none is
// left.
std::optional<BatchLine> read_batch_line(BatchRunContext& shell);

}  // namespace zorvane::shell
