// DOS memory blocks for the shell, and the fatal checks of the memory chain and the heap.
#include "dosmem/dos_memory.hpp"

#include <array>
#include <string>

#include "core/shell_io.hpp"
#include "dosmem/dos_calls.hpp"

namespace zorvane::shell {

namespace {

// The guard pattern before and after the transient data area.
constexpr std::array<uint8_t, HEAP_GUARD_SIZE> HEAP_GUARD = {'Z', 'v', 'H', 'G', 0xA5, 0x5A, 0xC3, 0x3C};

constexpr char CHAIN_CORRUPTED_TEXT[] =
    "\r\nMemory Chain corrupted!\r\n\aPress any key to terminate application\r\n\a";
constexpr char HEAP_CORRUPTED_NOTICE[] = "\r\nHeap corrupted\r\nPress any key to terminate application\r\n";

// MCB fields.
constexpr uint16_t MCB_TYPE = 0;
constexpr uint16_t MCB_OWNER = 1;
constexpr uint16_t MCB_SIZE = 3;
constexpr uint16_t MCB_NAME = 8;

// List of lists: the first upper-memory MCB (FFFFh when there is none).
constexpr uint16_t LOL_FIRST_UMB_MCB = 0x66;

// Walks one chain from an MCB; false at a block that is not M or Z or runs past the top
// of the address space.
bool chain_from_sound(GuestMemory& m, uint16_t segment) {
    // Every step moves forward by at least one paragraph, so the walk ends.
    for (;;) {
        uint8_t type = m.read8(GuestAddress{segment, MCB_TYPE});
        uint16_t size = m.read16(GuestAddress{segment, MCB_SIZE});
        if (type != 'M' && type != 'Z') return false;
        // The size leaves out the control block itself, so the block ends at segment + size. At
        // segment 9000h the largest size that passes is 6FFEh, and the step to the next block
        // therefore cannot wrap past FFFFh.
        if (size >= uint16_t(0xFFFF - segment)) return false;
        if (type == 'Z') return true;
        segment = uint16_t(segment + size + 1);
    }
}

}  // namespace

// Rounds up: 16 bytes need 1 paragraph and 17 need 2. The result has 16 bits, so the count must
// not exceed FFFF0h bytes.
uint16_t bytes_to_paragraphs(uint32_t bytes) { return uint16_t((bytes + 15) / 16); }

uint16_t get_alloc_strategy(Shell& shell) {
    Registers r;
    r.ax = 0x5800;
    // A failure reads as 0, which is also the code for first fit; dos_alloc_block raises 5800h
    // itself and so can tell the two apart.
    if (!dos_ok(shell, r)) return 0;
    return r.ax;
}

void set_alloc_strategy(Shell& shell, uint16_t strategy) {
    Registers r;
    r.ax = 0x5801;
    r.bx = strategy;
    dos_ok(shell, r);
}

uint8_t get_umb_link(Shell& shell) {
    Registers r;
    r.ax = 0x5802;
    if (!dos_ok(shell, r)) return 0;
    return r.al();
}

void set_umb_link(Shell& shell, uint16_t state) {
    Registers r;
    r.ax = 0x5803;
    r.bx = state;
    dos_ok(shell, r);
}

// Links upper memory if the mode wants it, sets the strategy, allocates, then undoes both changes
// in reverse order whether or not a block was found.
uint16_t dos_alloc_block(Shell& shell, uint16_t paragraphs, uint16_t mode) {
    // No request for FFFFh paragraphs can be met, so function 48h fails and reports the largest
    // free block in BX, which is the answer wanted here.
    if (mode & ALLOC_QUERY_LARGEST)
        paragraphs = 0xFFFF;
    else if (paragraphs == 0)
        return 0;

    bool unlink_after = false;
    if (mode & (ALLOC_UPPER_ONLY | ALLOC_UPPER_FIRST)) {
        Registers r;
        r.ax = 0x5802;
        // Carry is set beforehand so that a DOS that does not know 5802h and leaves the flags
        // alone counts as a failure.
        r.set_carry(true);
        if (!dos_ok(shell, r)) {
            mode &= 0x0F;  // no upper-memory support: conventional memory, and no query
        } else if (r.al() == 0) {
            // Only a link made here is undone at the end; one that was already in place stays.
            set_umb_link(shell, 1);
            unlink_after = true;
        }
    }

    uint16_t result = 0;
    bool keep = (mode & 0x0F) == ALLOC_KEEP_STRATEGY;
    // Stays true when the caller keeps the current strategy. If 5800h fails, there would be
    // nothing to restore, so no allocation is tried and the result is 0.
    bool strategy_read = true;
    uint16_t saved_strategy = 0;
    if (!keep) {
        Registers r;
        r.ax = 0x5800;
        if (!dos_ok(shell, r)) {
            strategy_read = false;
        } else {
            saved_strategy = r.ax;
            // The query bit is this function's own and must not reach DOS: mode 91h sets strategy
            // 81h, best fit with upper memory first.
            set_alloc_strategy(shell, uint16_t(mode & ~ALLOC_QUERY_LARGEST));
        }
    }

    if (strategy_read) {
        Registers r;
        r.ax = 0x4800;
        r.bx = paragraphs;
        if (dos_ok(shell, r)) {
            result = r.ax;
            if (shell.psp != 0) {
                GuestMemory& m = shell.kernel.memory();
                std::array<uint8_t, 8> name{};
                // A segment's control block lies one paragraph below it. Copying the name field
                // from the shell's own block marks the new block with the same program name.
                m.copy_from_guest(GuestAddress{uint16_t(shell.psp - 1), MCB_NAME}, name);
                m.copy_to_guest(GuestAddress{uint16_t(result - 1), MCB_NAME}, name);
            }
        } else if (mode & ALLOC_QUERY_LARGEST) {
            result = r.bx;
        }
        if (!keep) set_alloc_strategy(shell, saved_strategy);
    }

    if (unlink_after) set_umb_link(shell, 0);
    return result;
}

void dos_free_block(Shell& shell, uint16_t segment) {
    Registers r;
    r.ax = 0x4900;
    r.es = segment;
    dos_ok(shell, r);
}

uint16_t dos_resize_block(Shell& shell, uint16_t segment, uint16_t paragraphs) {
    // Segment 0 is what a failed dos_alloc_block returns, so it is refused without a DOS call.
    if (segment == 0) return 1;
    Registers r;
    r.ax = 0x4A00;
    r.es = segment;
    r.bx = paragraphs;
    return dos_ok(shell, r) ? 0 : 1;
}

bool memory_chain_sound(Shell& shell) {
    GuestMemory& m = shell.kernel.memory();
    Registers r;
    r.ax = 0x5200;
    if (!dos_ok(shell, r)) return true;  // no list of lists: nothing to walk
    GuestAddress lol{r.es, r.bx};
    // The word just before the list of lists holds the segment of the first control block.
    uint16_t first = m.read16(GuestAddress{lol.segment, uint16_t(lol.offset - 2)});
    if (!chain_from_sound(m, first)) return false;
    // With upper memory unlinked, its chain is not reached from the first block.
    uint16_t umb = m.read16(lol.plus(LOL_FIRST_UMB_MCB));
    // If upper memory is linked, the first walk may already have covered these blocks; reading
    // them twice does no harm.
    if (umb != 0xFFFF && umb != 0 && !chain_from_sound(m, umb)) return false;
    return true;
}

void check_memory_chain(Shell& shell) {
    uint16_t& nesting = shell.dosmem.chain_check_nesting;
    // The chain is walked only when the counter was 1 on entry; a higher value suspends the check.
    // A check started during the walk takes the counter from 0 to FFFFh, skips its own walk and
    // puts the counter back.
    --nesting;
    if (nesting == 0 && !memory_chain_sound(shell)) {
        // fatal_exit throws, so the increment at the end is not reached and the counter is
        // restored here.
        nesting = 1;
        write_console_direct(shell, CHAIN_CORRUPTED_TEXT);
        wait_console_key(shell);
        fatal_exit(shell, nullptr);
    }
    ++nesting;
}

bool place_guarded_scratch(Shell& shell, GuestAddress area, uint16_t size) {
    // Two guards take 16 bytes, so 17 is the smallest size and leaves a scratch buffer of one
    // byte.
    if (size <= 2 * HEAP_GUARD_SIZE) return false;
    // The area must also end within its segment, because offsets into it have 16 bits and would
    // wrap.
    if (uint32_t(area.offset) + size > 0x10000 || !GuestMemory::range_ok(area.linear(), size)) return false;
    GuestMemory& m = shell.kernel.memory();
    m.copy_to_guest(area, HEAP_GUARD);
    m.copy_to_guest(area.plus(uint16_t(size - HEAP_GUARD_SIZE)), HEAP_GUARD);
    // heap_sound compares the scratch fields with these two, so all four must change together.
    shell.dosmem.guarded_area = area;
    shell.dosmem.guarded_size = size;
    shell.scratch = area.plus(HEAP_GUARD_SIZE);
    shell.scratch_size = uint16_t(size - 2 * HEAP_GUARD_SIZE);
    return true;
}

bool heap_sound(Shell& shell) {
    const DosMemoryState& d = shell.dosmem;
    if (d.guarded_size == 0) return true;  // no guarded area placed yet
    GuestMemory& m = shell.kernel.memory();
    std::array<uint8_t, HEAP_GUARD_SIZE> low{}, high{};
    m.copy_from_guest(d.guarded_area, low);
    m.copy_from_guest(d.guarded_area.plus(uint16_t(d.guarded_size - HEAP_GUARD_SIZE)), high);
    if (low != HEAP_GUARD || high != HEAP_GUARD) return false;
    // The scratch buffer must still be the inside of the guarded area.
    if (shell.scratch != d.guarded_area.plus(HEAP_GUARD_SIZE) ||
        shell.scratch_size != d.guarded_size - 2 * HEAP_GUARD_SIZE)
        return false;
    // And the area must lie inside a block the shell owns (its MCB sits right before it).
    if (shell.psp != 0) {
        // Linear addresses are compared because the area and the block may be expressed with
        // different segments.
        uint32_t start = d.guarded_area.linear();
        uint32_t end = start + d.guarded_size;
        // Find the block that holds the area by walking the MCB chain.
        Registers r;
        r.ax = 0x5200;
        // Without a list of lists ownership cannot be tested, and the guards have already matched.
        if (!dos_ok(shell, r)) return true;
        uint16_t mcb = m.read16(GuestAddress{r.es, uint16_t(r.bx - 2)});
        for (int guard = 0; guard < 0x10000; ++guard) {
            uint8_t type = m.read8(GuestAddress{mcb, MCB_TYPE});
            uint16_t size = m.read16(GuestAddress{mcb, MCB_SIZE});
            if (type != 'M' && type != 'Z') return false;
            // The data starts one paragraph after the control block: one at 1000h covers memory
            // from 10010h.
            uint32_t block_start = (uint32_t(mcb) + 1) << 4;
            uint32_t block_end = block_start + (uint32_t(size) << 4);
            if (start >= block_start && start < block_end) {
                uint16_t owner = m.read16(GuestAddress{mcb, MCB_OWNER});
                // The block holding the start decides the outcome: the area must also end inside
                // it, and the shell must own it.
                return end <= block_end && owner == shell.psp;
            }
            if (type == 'Z' || size >= uint16_t(0xFFFF - mcb)) return false;
            mcb = uint16_t(mcb + size + 1);
        }
        return false;
    }
    return true;
}

void check_heap(Shell& shell) {
    if (heap_sound(shell)) return;
    write_console_direct(shell, HEAP_CORRUPTED_NOTICE);
    wait_console_key(shell);
    fatal_exit(shell, "Heap corrupted");
}

void fatal_exit(Shell& shell, const char* text) {
    if (text != nullptr) write_console_direct(shell, std::string("\r\n") + text + "\r\n");
    if (shell.dosmem.exit_routine != nullptr) {
        shell.dosmem.exit_routine(shell, FATAL_EXIT_STATUS);
    } else {
        Registers r;
        r.ax = uint16_t(0x4C00 | FATAL_EXIT_STATUS);
        shell.kernel.dos_call(r);
    }
    // Reached after either way of ending the process, since both calls can return to this native
    // code.
    throw FatalExit{FATAL_EXIT_STATUS};
}

void write_console_direct(Shell& shell, std::string_view text) {
    // The name goes through the scratch buffer, so with no buffer placed the open fails and the
    // text goes to standard error instead.
    auto con = dos_open(shell, "CON", 0x01);
    if (!con) {
        write_handle(shell, STDERR_HANDLE, text);
        return;
    }
    write_handle(shell, *con, text);
    dos_close(shell, *con);
}

std::optional<uint8_t> wait_console_key(Shell& shell) {
    Registers r;
    // Function 07h waits without echoing the key. An extended key gives 0 first and leaves its
    // second code for the next read.
    r.ax = 0x0700;
    if (dos_ok(shell, r)) return r.al();
    auto con = dos_open(shell, "CON", 0x00);
    if (!con || shell.scratch_size == 0) return std::nullopt;
    // The key overwrites the name CON in the scratch buffer, which DOS no longer needs once the
    // device is open.
    auto n = dos_read(shell, *con, shell.scratch, 1);
    std::optional<uint8_t> key;
    if (n && *n == 1) key = shell.kernel.memory().read8(shell.scratch);
    dos_close(shell, *con);
    return key;
}

}  // namespace zorvane::shell
