// The shell's state: one record per running COMMAND.COM instance, so that nested shells
// never share mutable state.
#pragma once

#include <cstdint>

#include "platform/dos/kernel.hpp"
#include "platform/machine/guest_memory.hpp"

namespace zorvane::shell {

struct Shell {
    explicit Shell(DosKernel& k) : kernel(k) {}

    // DOS as the shell reaches it: every call goes through INT 21h (kernel.dos_call), so
    // programs that hook the vector see the shell's calls too.
    DosKernel& kernel;
    uint16_t psp = 0;  // the shell's PSP segment

    // A buffer in the shell's own memory block for strings and data passed to DOS calls.
    GuestAddress scratch{};
    uint16_t scratch_size = 0;
};

}  // namespace zorvane::shell
