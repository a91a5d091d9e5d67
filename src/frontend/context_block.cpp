// The context store's DOS block.
#include "frontend/context_block.hpp"

#include "core/shell_core.hpp"
#include "frontend/environment.hpp"
#include "messages/catalogue.hpp"
#include "messages/message_ids.hpp"

namespace zorvane::shell {

// Sets the start-up allocation flags, asks the environment's allocator for a block and records its
// segment; on failure it reports the error and throws, leaving the context segment unchanged.
void context_alloc_segment(Shell& shell, uint32_t bytes) {
    shell.env_alloc_flags = ENV_STARTUP_FLAGS;
    uint16_t segment = env_alloc_block(shell, bytes);
    if (segment == 0) {
        error_message(shell, MSG_NO_DOS_BLOCK);
        throw FatalUnwind{1};
    }
    shell.context_segment = segment;
}

}  // namespace zorvane::shell
