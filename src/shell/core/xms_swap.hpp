// The extended-memory swap: the set-up that gets the XMS block and fills the resident swap
// area, the swapped run through the resident stub (after which the shell follows its
// memory to wherever DOS reloaded it), and the release of the block.
#pragma once

#include <cstdint>

#include "shell/core/shell.hpp"

namespace zorvane::shell {

// Once, at start-up: loads the catalogue, finds the XMS driver, allocates the block, fills
// the swap area and copies the catalogue to the block. Without a driver or a block,
// programs run without swapping for the rest of the shell's life.
void xms_swap_init(Shell& shell);

bool swap_ready(const Shell& shell);

// Sets swap_mode for the next command (On or Off), as CALL /S and /N do; it stays
// Unavailable when swapping is not possible.
void set_swap_mode(Shell& shell, SwapMode mode);

// Runs the program whose path, FCBs and environment word exec_program has put into the
// swap area, through the resident stub: 0 or the DOS error of EXEC. The shell's memory
// block has usually moved afterwards; the shell's guest-side data has moved with it.
uint16_t run_swapped(Shell& shell);

// Frees the XMS block (when the set-up got one).
void xms_release(Shell& shell);

}  // namespace zorvane::shell
