// DOS memory services of the shell: block allocation with a chosen fit and upper memory,
// the walk over the memory chain, and the checks of the chain and of the shell's guarded
// transient data that end the shell when either is damaged.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "shell/dos/dos_context.hpp"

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

// Thrown by fatal_exit, so that the native frames of the shell unwind to its entry point
// (the fatal unwind point), which ends the shell with the status.
struct FatalExit {
    uint8_t status;
};

uint16_t bytes_to_paragraphs(uint32_t bytes);

// Returns the new block's segment (0 on failure), or with ALLOC_QUERY_LARGEST the size of
// the largest free block. The strategy and upper-memory link are put back as they were.
uint16_t dos_alloc_block(DosContext& shell, uint16_t paragraphs, uint16_t mode);
void dos_free_block(DosContext& shell, uint16_t segment);  // AH=49h

// A DOS memory block owned for a while (a find record that must outlive other calls, which
// use the scratch buffer; a sort batch); freed when its owner goes.
class DosBlock {
public:
    DosBlock(DosContext& shell, uint16_t paragraphs, uint16_t mode = ALLOC_KEEP_STRATEGY)
        : shell_(shell), segment_(dos_alloc_block(shell, paragraphs, mode)) {}
    ~DosBlock() {
        if (segment_ != 0) dos_free_block(shell_, segment_);
    }
    DosBlock(const DosBlock&) = delete;
    DosBlock& operator=(const DosBlock&) = delete;
    bool ok() const { return segment_ != 0; }
    GuestAddress at(uint16_t offset = 0) const { return {segment_, offset}; }
    uint16_t segment() const { return segment_; }

private:
    DosContext& shell_;
    uint16_t segment_ = 0;
};
uint16_t dos_resize_block(DosContext& shell, uint16_t segment,
                          uint16_t paragraphs);  // AH=4Ah: 0 ok, 1 failed

// A memory control block as it lies in guest memory (the paragraph before its block).
struct MemoryControlBlock {
    uint8_t type = 0;    // 'M', or 'Z' for the last of the chain
    uint16_t owner = 0;  // PSP of the owner; 0 free, 8 DOS
    uint16_t size = 0;   // paragraphs
    char name[8] = {};   // owner name, blank or zero padded
};
MemoryControlBlock read_memory_control_block(DosContext& shell, uint16_t mcb_segment);

// The DOS memory chain: the first MCB (from the list of lists), and a walk over the chain
// with upper memory linked for the walk, calling callback(mcb segment) for each block; the
// first nonzero result ends the walk and is returned (0 at the end of the chain, -1 when it
// is damaged).
uint16_t first_memory_block(DosContext& shell);
int walk_memory_chain(DosContext& shell, uint16_t start, const std::function<int(uint16_t)>& callback);
// 1 when mcb_segment is the segment of an MCB of the chain, 0 when not, -1 when the chain is damaged.
int is_memory_block(DosContext& shell, uint16_t mcb_segment);

// Whether every memory control block of the chain (conventional and upper memory) has an
// M or Z type and ends inside the address space.
bool memory_chain_sound(DosContext& shell);
// Returns when the chain is sound; otherwise shows the fixed notice, waits for a key and
// ends the shell with status 124. The chain is walked once a command line: a check after
// one that found it sound returns at once, until the next line begins or a program runs
// (memory_chain_may_have_changed).
void check_memory_chain(DosContext& shell);
void memory_chain_may_have_changed(DosContext& shell);

// The shell's "heap" in guest memory: the transient data area in the shell's own block that
// holds the scratch buffer for DOS calls. A guard pattern frames it on both sides; the heap
// check tests the guards and that the area still lies inside a block the shell owns.
inline constexpr uint16_t HEAP_GUARD_SIZE = 8;
// Frames [area, area + size) with guards and makes the inside the shell's scratch buffer.
// False when the area is too small or leaves guest memory.
bool place_guarded_scratch(DosContext& shell, GuestAddress area, uint16_t size);
bool heap_sound(DosContext& shell);
// Returns when the heap is sound; otherwise shows the fixed notice, waits for a key and
// ends the shell with status 124.
void check_heap(DosContext& shell);

// Writes the text (when given) on a line of its own to the console, then throws FatalExit
// with status 124; the shell's entry catches it and ends the shell with that status.
[[noreturn]] void fatal_exit(DosContext& shell, const char* text);

// Console output that bypasses the shell's standard handles: written to the CON device,
// so that it reaches the screen when standard output is redirected.
void write_console_direct(DosContext& shell, std::string_view text);
// Waits for one key from the console (INT 21h 07h, or one byte from CON where 07h is not
// served). Returns nothing at the end of input.
std::optional<uint8_t> wait_console_key(DosContext& shell);

}  // namespace zorvane::shell
