// The context store's DOS block.
#include "shell/core/context_block.hpp"

#include <vector>

#include "shell/core/shell_core.hpp"
#include "shell/dialogue/catalogue.hpp"
#include "shell/dos/memory_services.hpp"
#include "shell/environment/environment.hpp"
#include "shell/messages/message_ids.hpp"

namespace zorvane::shell {

// Moves the context block between DOS memory and a vector owned by the shell. Saving copies the
// bytes before freeing the block, and a failed copy leaves the block in use. Restoring allocates a
// block of the same size, possibly at another segment, and copies the bytes back.
void context_alloc_segment(Shell& shell, uint32_t bytes) {
    shell.env_alloc_flags = ENV_STARTUP_FLAGS;
    uint16_t segment = env_alloc_block(shell, bytes);
    if (segment == 0) {
        error_message(shell, MSG_NO_DOS_BLOCK);
        throw FatalUnwind{1};
    }
    shell.context.context_segment = segment;
}

void save_context_segment(Shell& shell) {
    ContextState& c = shell.context;
    c.saved_bytes.reset();
    if (c.context_segment == 0) return;
    std::vector<uint8_t> copy(block_size_bytes(shell, c.context_segment));
    if (!shell.memory().copy_from_guest(GuestAddress{c.context_segment, 0}, copy)) return;
    c.saved_bytes = std::move(copy);
    dos_free_block(shell, c.context_segment);
    c.context_segment = 0;
}

void restore_context_segment(Shell& shell) {
    ContextState& c = shell.context;
    if (!c.saved_bytes) return;
    std::vector<uint8_t> copy = std::move(*c.saved_bytes);
    // Cleared before the allocation, which can throw, so no emptied vector is left behind looking
    // like a saved block.
    c.saved_bytes.reset();
    // Ends the shell when no block can be had.
    context_alloc_segment(shell, uint32_t(copy.size()));
    shell.memory().copy_to_guest(GuestAddress{c.context_segment, 0}, copy);
}

}  // namespace zorvane::shell
