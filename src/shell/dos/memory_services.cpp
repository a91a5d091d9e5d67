// DOS memory blocks for the shell, and the fatal checks of the memory chain and the heap.
#include "shell/dos/memory_services.hpp"

#include <array>
#include <string>

#include "platform/dos/layout/list_of_lists.hpp"
#include "platform/dos/layout/mcb.hpp"
#include "shell/dos/handle_io.hpp"
#include "shell/dos/int21.hpp"

namespace zorvane::shell {

namespace {

// The guard pattern before and after the transient data area.
constexpr std::array<uint8_t, HEAP_GUARD_SIZE> HEAP_GUARD = {'Z', 'v', 'H', 'G', 0xA5, 0x5A, 0xC3, 0x3C};

constexpr char CHAIN_CORRUPTED_TEXT[] =
    "\r\nMemory Chain corrupted!\r\n\aPress any key to terminate application\r\n\a";
constexpr char HEAP_CORRUPTED_NOTICE[] = "\r\nHeap corrupted\r\nPress any key to terminate application\r\n";

// Walks one chain from an MCB; false at a block that is not M or Z or runs past the top
// of the address space.
// The one walk over an MCB chain: from `first`, visit(mcb segment) for each block of type
// M or Z; the first nonzero result of visit ends the walk and is returned. 0 at the end of
// the chain (a Z block), -1 at a damaged block: one that is not M or Z, or that runs past
// the top of the address space.
int walk_mcbs(GuestMemory& m, uint16_t first, const std::function<int(uint16_t)>& visit) {
    uint16_t segment = first;
    // Every step moves forward by at least one paragraph, so the walk ends.
    for (;;) {
        uint8_t type = m.read8(GuestAddress{segment, mcb::TYPE});
        uint16_t size = m.read16(GuestAddress{segment, mcb::SIZE});
        if (type != mcb::TYPE_MIDDLE && type != mcb::TYPE_LAST) return -1;
        if (int v = visit(segment); v != 0) return v;
        if (size >= uint16_t(0xFFFF - segment)) return -1;
        if (type == mcb::TYPE_LAST) return 0;
        segment = uint16_t(segment + size + 1);
    }
}

bool chain_from_sound(GuestMemory& m, uint16_t first) {
    return walk_mcbs(m, first, [](uint16_t) { return 0; }) == 0;
}

}  // namespace

uint16_t bytes_to_paragraphs(uint32_t bytes) { return uint16_t((bytes + 15) / 16); }

uint16_t dos_alloc_block(DosContext& shell, uint16_t paragraphs, uint16_t mode) {
    if (mode & ALLOC_QUERY_LARGEST)
        paragraphs = 0xFFFF;
    else if (paragraphs == 0)
        return 0;

    bool unlink_after = false;
    if (mode & (ALLOC_UPPER_ONLY | ALLOC_UPPER_FIRST)) {
        auto linked = dos::get_umb_link(shell);
        if (!linked) {
            mode &= 0x0F;  // no upper-memory support: conventional memory, and no query
        } else if (!*linked) {
            if (dos::set_umb_link(shell, true))
                unlink_after = true;
            else
                mode &= 0x0F;  // upper memory cannot be linked in: as without it
        }
    }

    uint16_t result = 0;
    bool keep = (mode & 0x0F) == ALLOC_KEEP_STRATEGY;
    std::optional<uint16_t> saved_strategy;
    if (!keep) {
        if (auto strategy = dos::get_strategy(shell)) {
            // A strategy DOS refuses allocates nothing (saved_strategy stays empty).
            if (dos::set_strategy(shell, uint16_t(mode & ~ALLOC_QUERY_LARGEST))) saved_strategy = *strategy;
        }
    }

    if (keep || saved_strategy) {
        if (mode & ALLOC_QUERY_LARGEST) {
            result = dos::largest_free_block(shell);
        } else if (auto block = dos::allocate(shell, paragraphs)) {
            result = *block;
            if (shell.psp != 0) {
                GuestMemory& m = shell.memory();
                std::array<uint8_t, mcb::NAME_LENGTH> name{};
                m.copy_from_guest(GuestAddress{uint16_t(shell.psp - 1), mcb::NAME}, name);
                m.copy_to_guest(GuestAddress{uint16_t(result - 1), mcb::NAME}, name);
            }
        }
        // The strategy and link go back to what DOS reported a moment ago, values it took
        // then; a refusal now would leave nothing better to do than to go on.
        if (saved_strategy) static_cast<void>(dos::set_strategy(shell, *saved_strategy));
    }

    if (unlink_after) static_cast<void>(dos::set_umb_link(shell, false));
    return result;
}

void dos_free_block(DosContext& shell, uint16_t segment) {
    // The one place that lets a free's error go (see the header).
    static_cast<void>(dos::free(shell, segment));
}

uint16_t dos_resize_block(DosContext& shell, uint16_t segment, uint16_t paragraphs) {
    if (segment == 0) return 1;
    return dos::resize(shell, segment, paragraphs) ? 0 : 1;
}

uint16_t first_memory_block(DosContext& shell) {
    GuestAddress lol = dos::list_of_lists(shell).value_or(GuestAddress{});
    auto& m = shell.memory();
    if (lol.offset < 2) return m.read16(GuestAddress{uint16_t(lol.segment - 1), uint16_t(lol.offset + 14)});
    return m.read16(list_of_lists::first_mcb_word(lol));
}

MemoryControlBlock read_memory_control_block(DosContext& shell, uint16_t mcb_segment) {
    GuestMemory& m = shell.memory();
    MemoryControlBlock b;
    b.type = m.read8(GuestAddress{mcb_segment, mcb::TYPE});
    b.owner = m.read16(GuestAddress{mcb_segment, mcb::OWNER});
    b.size = m.read16(GuestAddress{mcb_segment, mcb::SIZE});
    for (uint16_t i = 0; i < mcb::NAME_LENGTH; ++i)
        b.name[i] = char(m.read8(GuestAddress{mcb_segment, uint16_t(mcb::NAME + i)}));
    return b;
}

int walk_memory_chain(DosContext& shell, uint16_t start, const std::function<int(uint16_t)>& callback) {
    auto linked = dos::get_umb_link(shell);
    bool relink = linked && !*linked && dos::set_umb_link(shell, true);
    int result = walk_mcbs(shell.memory(), start != 0 ? start : first_memory_block(shell), callback);
    if (relink) static_cast<void>(dos::set_umb_link(shell, false));  // back as it was read
    return result;
}

int is_memory_block(DosContext& shell, uint16_t mcb_segment) {
    return walk_memory_chain(shell, 0, [mcb_segment](uint16_t seg) { return seg == mcb_segment ? 1 : 0; });
}

namespace {

// The list of lists, asked of DOS once a line (memory_chain_may_have_changed forgets it).
DosResult<GuestAddress> line_list_of_lists(DosContext& shell) {
    if (shell.memory_checks.list_of_lists) return *shell.memory_checks.list_of_lists;
    auto lol = dos::list_of_lists(shell);
    if (lol) shell.memory_checks.list_of_lists = *lol;
    return lol;
}

}  // namespace

bool memory_chain_sound(DosContext& shell) {
    GuestMemory& m = shell.memory();
    auto lol_result = line_list_of_lists(shell);
    if (!lol_result) return true;  // no list of lists: nothing to walk
    GuestAddress lol = *lol_result;
    uint16_t first = m.read16(list_of_lists::first_mcb_word(lol));
    if (!chain_from_sound(m, first)) return false;
    // With upper memory unlinked, its chain is not reached from the first block.
    uint16_t umb = m.read16(lol.plus(list_of_lists::FIRST_UMB_MCB));
    if (umb != 0xFFFF && umb != 0 && !chain_from_sound(m, umb)) return false;
    return true;
}

void check_memory_chain(DosContext& shell) {
    if (shell.memory_checks.chain_sound_this_line) return;
    uint16_t& nesting = shell.memory_checks.chain_check_nesting;
    --nesting;
    if (nesting == 0) {
        if (!memory_chain_sound(shell)) {
            nesting = 1;
            write_console_direct(shell, CHAIN_CORRUPTED_TEXT);
            wait_console_key(shell);
            fatal_exit(shell, nullptr);
        }
        shell.memory_checks.chain_sound_this_line = true;
    }
    ++nesting;
}

void memory_chain_may_have_changed(DosContext& shell) {
    shell.memory_checks.chain_sound_this_line = false;
    shell.memory_checks.list_of_lists.reset();
}

bool place_guarded_scratch(DosContext& shell, GuestAddress area, uint16_t size) {
    if (size <= 2 * HEAP_GUARD_SIZE) return false;
    if (uint32_t(area.offset) + size > 0x10000 || !GuestMemory::range_ok(area.linear(), size)) return false;
    GuestMemory& m = shell.memory();
    m.copy_to_guest(area, HEAP_GUARD);
    m.copy_to_guest(area.plus(uint16_t(size - HEAP_GUARD_SIZE)), HEAP_GUARD);
    shell.memory_checks.guarded_area = area;
    shell.memory_checks.guarded_size = size;
    shell.scratch = area.plus(HEAP_GUARD_SIZE);
    shell.scratch_size = uint16_t(size - 2 * HEAP_GUARD_SIZE);
    return true;
}

bool heap_sound(DosContext& shell) {
    const MemoryCheckState& d = shell.memory_checks;
    if (d.guarded_size == 0) return true;  // no guarded area placed yet
    GuestMemory& m = shell.memory();
    std::array<uint8_t, HEAP_GUARD_SIZE> low{}, high{};
    m.copy_from_guest(d.guarded_area, low);
    m.copy_from_guest(d.guarded_area.plus(uint16_t(d.guarded_size - HEAP_GUARD_SIZE)), high);
    if (low != HEAP_GUARD || high != HEAP_GUARD) return false;
    // The scratch buffer must still be the inside of the guarded area.
    if (shell.scratch != d.guarded_area.plus(HEAP_GUARD_SIZE) ||
        shell.scratch_size != d.guarded_size - 2 * HEAP_GUARD_SIZE)
        return false;
    // And the area must lie inside a block the shell owns, in conventional or upper memory.
    // The chains are walked as they lie, conventional memory first and then upper memory
    // from its first block, so that the check, which runs before every command line,
    // costs one DOS call and leaves the upper-memory link alone.
    if (shell.psp != 0) {
        uint32_t start = d.guarded_area.linear();
        uint32_t end = start + d.guarded_size;
        auto owning_block = [&](uint16_t mcb) {
            uint32_t block_start = (uint32_t(mcb) + 1) << 4;
            uint32_t block_end = block_start + (uint32_t(m.read16(GuestAddress{mcb, mcb::SIZE})) << 4);
            if (start < block_start || start >= block_end) return 0;
            return end <= block_end && m.read16(GuestAddress{mcb, mcb::OWNER}) == shell.psp ? 1 : 2;
        };
        auto lol = line_list_of_lists(shell);
        if (!lol) return walk_memory_chain(shell, 0, owning_block) == 1;
        int found = walk_mcbs(m, m.read16(list_of_lists::first_mcb_word(*lol)), owning_block);
        uint16_t umb = m.read16(lol->plus(list_of_lists::FIRST_UMB_MCB));
        if (found == 0 && umb != 0xFFFF && umb != 0) found = walk_mcbs(m, umb, owning_block);
        return found == 1;
    }
    return true;
}

void check_heap(DosContext& shell) {
    if (heap_sound(shell)) return;
    write_console_direct(shell, HEAP_CORRUPTED_NOTICE);
    wait_console_key(shell);
    fatal_exit(shell, "Heap corrupted");
}

void fatal_exit(DosContext& shell, const char* text) {
    if (text != nullptr) write_console_direct(shell, std::string("\r\n") + text + "\r\n");
    throw FatalExit{FATAL_EXIT_STATUS};
}

void write_console_direct(DosContext& shell, std::string_view text) {
    auto con = dos::open(shell, "CON", dos::OPEN_WRITE);
    if (!con) {
        write_shown(shell, STDERR_HANDLE, text);
        return;
    }
    write_shown(shell, *con, text);
    dos::close_owned(shell, *con);
}

std::optional<uint8_t> wait_console_key(DosContext& shell) {
    if (auto key = dos::read_char_no_echo(shell)) return *key;
    auto con = dos::open(shell, "CON", dos::OPEN_READ);
    if (!con || shell.scratch_size == 0) return std::nullopt;
    auto n = dos::read(shell, *con, shell.scratch, 1);
    std::optional<uint8_t> key;
    if (n && *n == 1) key = shell.memory().read8(shell.scratch);
    dos::close_owned(shell, *con);
    return key;
}

}  // namespace zorvane::shell
