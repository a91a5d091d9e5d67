// DOS memory services of the shell: block allocation with a chosen fit and upper memory,
// the thin wrappers of the other memory functions, and the checks of the memory chain and
// of the shell's guarded transient data that end the shell when either is damaged.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/shell.hpp"

namespace zorvane::shell {

// Mode word of dos_alloc_block: the fit in bits 0-3 (or ALLOC_KEEP_STRATEGY), and the DOS
// upper-memory strategy bits.
inline constexpr uint16_t ALLOC_FIRST_FIT = 0x00;
inline constexpr uint16_t ALLOC_BEST_FIT = 0x01;
inline constexpr uint16_t ALLOC_LAST_FIT = 0x02;
inline constexpr uint16_t ALLOC_KEEP_STRATEGY = 0x0F;
inline constexpr uint16_t ALLOC_QUERY_LARGEST = 0x10;
inline constexpr uint16_t ALLOC_UPPER_ONLY = 0x40;
inline constexpr uint16_t ALLOC_UPPER_FIRST = 0x80;

// The exit status of a shell ended by a damaged heap or memory chain.
inline constexpr uint8_t FATAL_EXIT_STATUS = 124;

// Thrown by fatal_exit once the process has been ended, so that the native frames of the
// shell unwind to its entry point (the fatal unwind point), which catches it and returns.
struct FatalExit {
    uint8_t status;
};

uint16_t bytes_to_paragraphs(uint32_t bytes);

// Returns the new block's segment (0 on failure), or with ALLOC_QUERY_LARGEST the size of
// the largest free block. The strategy and upper-memory link are put back as they were.
uint16_t dos_alloc_block(Shell& shell, uint16_t paragraphs, uint16_t mode);
void dos_free_block(Shell& shell, uint16_t segment);                             // AH=49h
uint16_t dos_resize_block(Shell& shell, uint16_t segment, uint16_t paragraphs);  // AH=4Ah: 0 ok, 1 failed
uint16_t get_alloc_strategy(Shell& shell);                                       // AX=5800h
void set_alloc_strategy(Shell& shell, uint16_t strategy);                        // AX=5801h
uint8_t get_umb_link(Shell& shell);                                              // AX=5802h
void set_umb_link(Shell& shell, uint16_t state);                                 // AX=5803h

// Whether every memory control block of the chain (conventional and upper memory) has an
// M or Z type and ends inside the address space.
bool memory_chain_sound(Shell& shell);
// Returns when the chain is sound; otherwise shows the fixed notice, waits for a key and
// ends the shell with status 124.
void check_memory_chain(Shell& shell);

// The shell's "heap" in guest memory: the transient data area in the shell's own block that
// holds the scratch buffer for DOS calls. A guard pattern frames it on both sides; the heap
// check tests the guards and that the area still lies inside a block the shell owns.
inline constexpr uint16_t HEAP_GUARD_SIZE = 8;
// Frames [area, area + size) with guards and makes the inside the shell's scratch buffer.
// False when the area is too small or leaves guest memory.
bool place_guarded_scratch(Shell& shell, GuestAddress area, uint16_t size);
bool heap_sound(Shell& shell);
// Returns when the heap is sound; otherwise shows the fixed notice, waits for a key and
// ends the shell with status 124.
void check_heap(Shell& shell);

// Writes the text (when given) on a line of its own to the console, then ends the shell
// with status 124 through its exit routine (or INT 21h 4Ch), and throws FatalExit.
[[noreturn]] void fatal_exit(Shell& shell, const char* text);

// Console output that bypasses the shell's standard handles: written to the CON device,
// so that it reaches the screen when standard output is redirected.
void write_console_direct(Shell& shell, std::string_view text);
// Waits for one key from the console (INT 21h 07h, or one byte from CON where 07h is not
// served). Returns nothing at the end of input.
std::optional<uint8_t> wait_console_key(Shell& shell);

}  // namespace zorvane::shell
