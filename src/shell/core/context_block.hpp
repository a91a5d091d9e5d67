// The context store's DOS block, and lifting it out of the way while a program runs.
#pragma once

#include <cstdint>

#include "shell/core/shell.hpp"

namespace zorvane::shell {

// A new empty block of `bytes` becomes the context segment; when none can be had, message
// 18 and the shell ends (through its fatal unwind point).
void context_alloc_segment(Shell& shell, uint32_t bytes);

// The block is copied into the shell's own memory and freed, so that it does not split the
// memory a program gets, and put back in a new block afterwards.
void save_context_segment(Shell& shell);
void restore_context_segment(Shell& shell);

}  // namespace zorvane::shell
