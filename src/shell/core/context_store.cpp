// The context store over the context segment, with the environment-block operations.
#include "shell/core/context_store.hpp"

#include <algorithm>
#include <cstdio>

#include "shell/core/shell_core.hpp"
#include "shell/dialogue/catalogue.hpp"
#include "shell/dialogue/current_directory.hpp"
#include "shell/dos/country_services.hpp"
#include "shell/environment/environment.hpp"
#include "shell/messages/message_ids.hpp"

namespace zorvane::shell {

namespace {

// Keeps history, directory stack, aliases and last directory as name=value entries in one DOS
// block laid out like an environment. Numbered items are named by a kind byte and four hex digits,
// aliases by their own name. Additions go through context_put, which may drop old items to make
// room; context_take_item reads or removes one item. The counters in shell.context.kinds shadow
// the block and must change with it: the items of a kind lie above lowest, up to and including
// highest. The block must exist before entries can be stored.
constexpr uint16_t BLOCK_OVERHEAD = 267;
constexpr uint16_t RESERVED_UNIT = 99;  // bytes of the block per unit of the reserved kind
// Sets the lowest bit of the low byte and the highest bit of the high byte, so neither byte of a
// status word is zero and ends the entry early. A limit of 0400h becomes 8401h, stored as 01h 84h.
constexpr uint16_t STATUS_MARK = 0x8001;

// The entry at off of the block, bounded by the block; nothing past the list's end.
std::optional<std::string> entry_at(Shell& shell, uint16_t seg, uint16_t off) {
    uint16_t size = block_size_bytes(shell, seg);
    if (off >= size) return std::nullopt;
    // The read stops at the block's last byte, so a damaged list without a terminator cannot lead
    // beyond the block.
    auto text = shell.memory().read_asciiz(GuestAddress{seg, off}, size_t(size - off - 1));
    if (!text || text->empty()) return std::nullopt;
    return text;
}

// An item entry of the kind: the kind code, four digits, "=".
bool is_item_of(const std::string& entry, uint8_t kind) {
    // The status entry of a kind has no digits and is only four bytes long (kind, "=", two bytes),
    // so the length test keeps it out of lists, clearing and renumbering.
    return entry.size() >= 6 && uint8_t(entry[0]) == kind && entry[5] == '=';
}

// Calls visit(offset, entry) for each entry in block order. visit returns true when it
// has deleted the entry, so that the walk looks at the same offset again.
template <typename Visit>
void walk_entries(Shell& shell, uint16_t seg, Visit visit) {
    if (seg == 0) return;
    // Held in 32 bits so that stepping past FFFFh is noticed below instead of wrapping to the
    // start of the block and walking it again.
    uint32_t off = 0;
    while (auto entry = entry_at(shell, seg, uint16_t(off))) {
        if (!visit(uint16_t(off), *entry)) off += uint32_t(entry->size()) + 1;
        if (off > 0xFFFF) return;
    }
}

// Gives up the oldest item of the fuller of history and directory stack (the history on
// a tie) until the block has `need` bytes free. False when nothing is left to give up.
bool make_room(Shell& shell, uint16_t seg, uint32_t need) {
    bool candidates[2] = {true, true};
    const uint8_t kinds[2] = {CTX_HISTORY, CTX_DIRSTACK};
    while (env_free_size(shell, seg) < need) {
        for (int i = 0; i < 2; ++i) {
            const ContextKindState& k = context_kind(shell, kinds[i]);
            // A kind at or below its limit gives up nothing, so the limit works as a share that
            // the other kinds cannot take from it.
            if (k.used <= k.limit || k.lowest >= k.highest) candidates[i] = false;
        }
        int victim;
        if (candidates[0] && candidates[1]) {
            auto ratio = [&](uint8_t kind) {
                const ContextKindState& k = context_kind(shell, kind);
                // Fullness as a fraction with 16 binary places: 1536 bytes used of a limit of 1024
                // gives 98304, which is 1.5 times 65536. A limit of 0 counts as fullest and avoids
                // the division.
                return k.limit == 0 ? UINT32_MAX : (uint32_t(k.used) << 16) / k.limit;
            };
            victim = ratio(CTX_DIRSTACK) > ratio(CTX_HISTORY) ? 1 : 0;
        } else if (candidates[0]) {
            victim = 0;
        } else if (candidates[1]) {
            victim = 1;
        } else {
            return false;
        }
        ContextKindState& k = context_kind(shell, kinds[victim]);
        // lowest is the number just below the oldest item, so it is raised first and then names
        // the item to drop. With lowest 4 and highest 9, item 5 goes and 6 to 9 remain. A number
        // missing from the block still moves lowest on, so the loop ends.
        ++k.lowest;
        context_take_item(shell, ItemRemoval::Remove, kinds[victim], k.lowest);
    }
    return true;
}

void write_block(Shell& shell, GuestAddress to, GuestAddress from, uint16_t bytes) {
    shell.memory().copy_within(to.linear(), from.linear(), bytes);
}

}  // namespace

// Returns a reference, so callers change the shared counters directly. Codes outside the range
// from CTX_HISTORY to CTX_ALIAS share the slot of kind 06h.
ContextKindState& context_kind(Shell& shell, uint8_t kind) {
    size_t i =
        kind >= CTX_HISTORY && kind <= CTX_ALIAS ? size_t(kind - CTX_HISTORY) : size_t(0x06 - CTX_HISTORY);
    return shell.context.kinds[i];
}

// The reserved limit counts units of 99 bytes, the others plain bytes. Limits of 1 reserved unit,
// 1024, 1024 and 256 bytes give 99 + 2304 + 267 = 2670. The sum is 32 bits wide so that
// context_store_init can see when it is too large.
uint32_t context_block_size(const Shell& shell) {
    auto limit = [&](uint8_t kind) { return uint32_t(shell.context.kinds[kind - CTX_HISTORY].limit); };
    return limit(CTX_RESERVED) * RESERVED_UNIT + limit(CTX_ALIAS) + limit(CTX_HISTORY) + limit(CTX_DIRSTACK) +
           BLOCK_OVERHEAD;
}

uint16_t context_block_bytes_reserved() {
    // Uses the default limits of a fresh ContextState, not those of a running shell.
    ContextState standard;
    uint32_t bytes = uint32_t(standard.kinds[CTX_RESERVED - CTX_HISTORY].limit) * RESERVED_UNIT +
                     standard.kinds[CTX_ALIAS - CTX_HISTORY].limit + standard.kinds[0].limit +
                     standard.kinds[CTX_DIRSTACK - CTX_HISTORY].limit + BLOCK_OVERHEAD;
    bytes = std::min<uint32_t>(bytes, CTX_MAX_BLOCK);
    // Rounds up to whole 16-byte paragraphs, the unit of DOS memory: 2670 becomes 2672.
    return uint16_t((bytes + 15) / 16 * 16);
}

void context_store_init(Shell& shell) {
    uint32_t size = context_block_size(shell);
    if (size > CTX_MAX_BLOCK) {
        error_message(shell, MSG_CONTEXT_TOO_LARGE, size, CTX_MAX_BLOCK);
        size = CTX_MAX_BLOCK;
    }
    context_alloc_segment(shell, uint16_t(size));
    for (uint8_t kind : {CTX_RESERVED, CTX_ALIAS, CTX_HISTORY, CTX_DIRSTACK}) {
        uint16_t word = uint16_t(context_kind(shell, kind).limit | STATUS_MARK);
        std::string value{char(word & 0xFF), char(word >> 8)};
        if (context_put_item(shell, kind, 0, value) != CTX_OK) {
            error_message(shell, MSG_CONTEXT_NOT_SET_UP);
            throw FatalUnwind{};
        }
    }
}

void context_alloc_segment(Shell& shell, uint16_t bytes) {
    shell.env_alloc_flags = ENV_STARTUP_FLAGS;
    uint16_t seg = env_alloc_block(shell, bytes);
    if (seg == 0) {
        error_message(shell, MSG_NO_DOS_BLOCK);
        throw FatalUnwind{};
    }
    shell.context.context_segment = seg;
}

// Adds or replaces an entry, or deletes it when value is empty as an optional. The block is
// changed first and the counter after it, so a failure leaves no bytes counted that were not
// stored.
uint16_t context_put(Shell& shell, uint8_t kind, std::string_view name,
                     std::optional<std::string_view> value) {
    uint16_t seg = shell.context.context_segment;
    if (seg == 0 || name.empty()) return CTX_FAILED;
    // The 2 covers "=" and the closing zero. Replacing HI=a (5 bytes with its zero) by HI=abc (7
    // bytes) leaves a need of 2, for which 3 free bytes are asked below.
    int32_t need = value ? int32_t(name.size() + value->size() + 2) : 0;
    int existing = env_find_entry(shell, seg, name);
    if (existing >= 0) {
        auto old = entry_at(shell, seg, uint16_t(existing));
        need -= old ? int32_t(old->size() + 1) : 0;
    }
    ContextKindState& k = context_kind(shell, kind);
    if (need > 0) {
        // Aliases are held to their limit because make_room does not drop them. History and
        // directory stack may grow past theirs while the block has room.
        if (kind == CTX_ALIAS && uint16_t(k.limit - k.used) < uint32_t(need)) {
            error_message(shell, MSG_ALIAS_SPACE_EXHAUSTED);
            return CTX_NO_ROOM;
        }
        // A replacement in place needs one byte more than it grows by: the block keeps
        // its list terminator behind the moved entries.
        if (!make_room(shell, seg, uint32_t(need) + (existing >= 0 ? 1 : 0))) {
            error_message(shell, MSG_CONTEXT_FULL);
            return CTX_NO_ROOM;
        }
    }
    // The entry is looked up again by name: make_room may have moved entries, so the offset in
    // existing no longer has to be right.
    int r = env_set_entry(shell, seg, name, value);
    if (r == 0) {
        error_message(shell, MSG_CONTEXT_FULL);
        return CTX_NO_ROOM;
    }
    if (r < 1 || r > 3) return CTX_FAILED;
    // k.used is read only now, since make_room may have lowered it by dropping items of this same
    // kind.
    int32_t used = int32_t(k.used) + need;
    k.used = uint16_t(std::clamp<int32_t>(used, 0, 0xFFFF));
    return CTX_OK;
}

// Number 0 gives the bare kind byte, the name of the status entry; 26 gives the kind byte and
// "001a". The fixed width keeps "=" at index 5, which is_item_of and context_renumber rely on.
std::string context_item_name(uint8_t kind, uint16_t number) {
    std::string name(1, char(kind));
    if (number != 0) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%04x", unsigned(number));
        name += digits;
    }
    return name;
}

uint16_t context_put_item(Shell& shell, uint8_t kind, uint16_t number,
                          std::optional<std::string_view> value) {
    uint16_t r = context_put(shell, kind, context_item_name(kind, number), value);
    // The range widens only after the entry is stored, so a failed put does not make a missing
    // item count as present.
    if (r == CTX_OK) {
        ContextKindState& k = context_kind(shell, kind);
        k.lowest = std::min(k.lowest, number);
        k.highest = std::max(k.highest, number);
    }
    return r;
}

// Leaves lowest and highest alone: a caller that removes an item at either end moves that bound
// itself, as make_room and context_pop do.
std::optional<std::string> context_take_item(Shell& shell, ItemRemoval removal, uint8_t kind,
                                             uint16_t number) {
    uint16_t seg = shell.context.context_segment;
    if (seg == 0) return std::nullopt;
    std::string name = context_item_name(kind, number);
    int off = env_find_entry(shell, seg, name);
    if (off < 0) return std::nullopt;
    auto entry = entry_at(shell, seg, uint16_t(off));
    if (!entry) return std::nullopt;
    // The text is copied out before the entry is deleted; the extra 1 skips "=".
    std::string text = entry->substr(name.size() + 1);
    if (removal == ItemRemoval::Remove) {
        env_delete_entry(shell, seg, uint16_t(off));
        ContextKindState& k = context_kind(shell, kind);
        uint16_t length = uint16_t(entry->size() + 1);
        k.used = k.used > length ? uint16_t(k.used - length) : 0;
    }
    return text;
}

// The counters are reset even when there is no block. Status entries stay, as is_item_of does not
// accept them.
void context_clear_kind(Shell& shell, uint8_t kind) {
    ContextKindState& k = context_kind(shell, kind);
    k.used = k.highest = k.lowest = 0;
    uint16_t seg = shell.context.context_segment;
    walk_entries(shell, seg, [&](uint16_t off, const std::string& entry) {
        if (!is_item_of(entry, kind)) return false;
        env_delete_entry(shell, seg, off);
        // The following entry has moved to this offset, so the walk must look here again.
        return true;
    });
}

// Numbers the items from 1 in block order and closes gaps: items 65530 and 65533 become 1 and 2.
// The digits are overwritten in place at the same width, so no entry moves and the used bytes stay
// as they are.
void context_renumber(Shell& shell, uint8_t kind) {
    ContextKindState& k = context_kind(shell, kind);
    k.highest = k.lowest = 0;
    uint16_t seg = shell.context.context_segment;
    uint16_t count = 0;
    walk_entries(shell, seg, [&](uint16_t off, const std::string& entry) {
        if (!is_item_of(entry, kind)) return false;
        std::string name = context_item_name(kind, ++count);
        for (size_t i = 1; i < name.size(); ++i)
            shell.memory().write8(GuestAddress{seg, uint16_t(off + i)}, uint8_t(name[i]));
        return false;
    });
    k.highest = count;
}

std::optional<std::string> context_pop(Shell& shell, uint8_t kind) {
    for (;;) {
        ContextKindState& k = context_kind(shell, kind);
        if (k.highest <= k.lowest) {
            // Clearing an exhausted kind sets its counters back to 0, so the next push starts
            // again at number 1.
            context_clear_kind(shell, kind);
            return std::nullopt;
        }
        uint16_t h = k.highest;
        // Lowered before the item is taken, so a number with no entry is skipped and the loop
        // still comes to an end.
        k.highest = uint16_t(h - 1);
        if (auto text = context_take_item(shell, ItemRemoval::Remove, kind, h)) return text;
    }
}

uint16_t context_push(Shell& shell, uint8_t kind, const std::string& text) {
    if (context_kind(shell, kind).highest == CTX_NO_ITEM) context_renumber(shell, kind);
    uint16_t highest = context_kind(shell, kind).highest;
    // Still at the top after renumbering means that the items present use up the numbers.
    if (highest == CTX_NO_ITEM) return CTX_NUMBERS_USED_UP;
    return context_put_item(shell, kind, uint16_t(highest + 1), text) == CTX_OK ? CTX_OK : CTX_NO_ROOM;
}

void context_list_kind(Shell& shell, uint8_t kind, uint16_t empty_message) {
    uint16_t seg = shell.context.context_segment;
    uint16_t count = 0;
    walk_entries(shell, seg, [&](uint16_t off, const std::string& entry) {
        if (!is_item_of(entry, kind)) return false;
        print_format(shell, "%Fs\n", FarString{seg, uint16_t(off + 1)});
        ++count;
        return false;
    });
    if (count > 0)
        print_message(shell, MSG_ENTRIES_SHOWN, count);
    else
        print_message(shell, empty_message);
}

void context_list_aliases(Shell& shell) {
    uint16_t seg = shell.context.context_segment;
    walk_entries(shell, seg, [&](uint16_t off, const std::string& entry) {
        if (uint8_t(entry[0]) > 0x20) print_format(shell, "%Fs\n", FarString{seg, off});
        return false;
    });
}

// Turns a relative position into an item number: 0 is the next new item, negative values count
// back from the newest, and positive ones are item numbers already. With lowest 4 and highest 9,
// -1 gives 9, -5 gives 5, and -6 gives CTX_NO_ITEM.
uint16_t history_position(Shell& shell, uint8_t kind, int relative) {
    const ContextKindState& k = context_kind(shell, kind);
    if (relative == 0) return uint16_t(k.highest + 1);
    if (relative < 0) {
        int32_t n = int32_t(k.highest) + relative + 1;
        return n > int32_t(k.lowest) ? uint16_t(n) : CTX_NO_ITEM;
    }
    return uint16_t(relative);
}

std::optional<std::string> history_get(Shell& shell, int relative) {
    uint16_t n = history_position(shell, CTX_HISTORY, relative);
    // Number 0 would name the status entry, whose bytes are not a command line.
    if (n == 0 || n == CTX_NO_ITEM) return std::nullopt;
    return context_take_item(shell, ItemRemoval::Keep, CTX_HISTORY, n);
}

uint16_t history_add(Shell& shell, int relative, const std::string& line) {
    // When the item numbers run out, the entries present are numbered from 1 again; the
    // number 0 (the status entry) and FFFFh (none) are never given to an entry.
    if (relative == 0 && context_kind(shell, CTX_HISTORY).highest >= CTX_NO_ITEM - 1)
        context_renumber(shell, CTX_HISTORY);
    // Worked out after any renumbering, which changes highest.
    uint16_t n = history_position(shell, CTX_HISTORY, relative);
    if (n == 0 || n == CTX_NO_ITEM) return CTX_FAILED;
    return context_put_item(shell, CTX_HISTORY, n, line);
}

// The last directory is a single item, number 1, which save_last_dir overwrites each time.
std::optional<std::string> get_last_dir(Shell& shell) {
    return context_take_item(shell, ItemRemoval::Keep, CTX_LASTDIR, 1);
}

void save_last_dir(Shell& shell) {
    // An unreadable directory has been reported (message 17); nothing is stored then.
    if (auto dir = current_directory_text(shell, 0)) context_put_item(shell, CTX_LASTDIR, 1, *dir);
}

// The word is upcased by the country's file name rules, so an alias must be stored under its
// upcased name to be found. The offset returned holds only until the block next changes.
std::optional<AliasEntry> find_alias(Shell& shell, std::string_view word) {
    uint16_t seg = shell.context.context_segment;
    if (seg == 0 || word.empty()) return std::nullopt;
    std::string name;
    for (char c : word) name.push_back(char(country_filename_upcase(shell, uint8_t(c))));
    int off = env_find_entry(shell, seg, name);
    if (off < 0) return std::nullopt;
    auto entry = entry_at(shell, seg, uint16_t(off));
    if (!entry) return std::nullopt;
    return AliasEntry{uint16_t(off), entry->substr(name.size() + 1)};
}

void save_context_segment(Shell& shell) {
    ContextState& c = shell.context;
    // A nonzero saved_bytes means that the save area is occupied, so a second save does not
    // overwrite it.
    if (c.context_segment == 0 || c.saved_bytes != 0) return;
    uint16_t bytes = block_size_bytes(shell, c.context_segment);
    // A block that does not fit the save area stays where it is, and the later restore then does
    // nothing.
    if (bytes == 0 || bytes > c.save_area_size) return;
    write_block(shell, c.save_area, GuestAddress{c.context_segment, 0}, bytes);
    // Freed only after the copy, since DOS may reuse the memory from here on.
    env_free_block(shell, c.context_segment);
    c.context_segment = 0;
    c.saved_bytes = bytes;
}

void restore_context_segment(Shell& shell) {
    ContextState& c = shell.context;
    if (c.saved_bytes == 0) return;
    uint16_t bytes = c.saved_bytes;
    // Cleared before the allocation, which ends the shell by throwing when there is no memory.
    c.saved_bytes = 0;
    context_alloc_segment(shell, bytes);
    // The new block may lie at another segment. Offsets within it and the counters still hold,
    // because the bytes return unchanged.
    write_block(shell, GuestAddress{c.context_segment, 0}, c.save_area, bytes);
}

}  // namespace zorvane::shell
