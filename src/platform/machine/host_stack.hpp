// How much of the host thread's stack is left. Guest code nested from native code (an
// interrupt handler that never returns, programs that start programs) deepens the native
// call chain a little at each level; the CPU refuses a level before the stack runs out
// instead of letting the host crash.
#pragma once

#include <cstddef>

namespace zorvane::host_stack {

// Bytes between the caller's frame and the lowest address the calling thread's stack may
// grow to; a very large value when the limit cannot be learnt.
std::size_t headroom();

// Code that switches the calling thread onto a stack of its own tells its lowest address
// here (and 0 when it has switched back).
void set_stack_floor(const void* lowest);

}  // namespace zorvane::host_stack
