// The context store's DOS block: allocated in the environment block's format and placed as
// the environment's policy places blocks.
#pragma once

#include <cstdint>

#include "core/shell.hpp"

namespace zorvane::shell {

// A new empty block of `bytes` becomes the context segment; when none can be had, message
// 18 and the shell ends (through its fatal unwind point).
void context_alloc_segment(Shell& shell, uint32_t bytes);

}  // namespace zorvane::shell
