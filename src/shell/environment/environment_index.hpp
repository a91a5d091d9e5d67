// A host-side index of an environment-format block, so that a lookup or a SET need not
// walk every entry of a large block: the entries in block order and, for names in ASCII,
// the entries by their name in upper case. The index stands for the bytes of the list it
// was built from (every entry and the 0 that ends the list). Each use first compares those
// bytes with the block in guest memory, so a change that anybody else made (a program
// writing the block, a copy or a move) is seen and the index is built anew; the shell's
// own changes through the block operations patch it in place.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zorvane::shell {

class EnvironmentIndex {
public:
    // Blocks with fewer entries are walked: their walk is cheaper than an index.
    static constexpr uint32_t MIN_ENTRIES = 48;

    // Builds the index of the list held in `list`: the block's bytes from 0 through the list
    // end, which is `end` (the 0 that ends the list, or the block size when it has none).
    void build(uint16_t segment, uint32_t block_size, std::span<const uint8_t> list, uint32_t end);
    void clear();

    bool built() const { return segment_ != 0; }
    bool is_for(uint16_t segment, uint32_t block_size) const {
        return segment_ != 0 && segment_ == segment && block_size_ == block_size;
    }
    // The list bytes the index stands for, and where the list ends in them.
    std::span<const uint8_t> list() const { return list_; }
    uint32_t end() const { return end_; }

    // Calls visit(offset) for each entry, in block order, that a name of ASCII characters
    // other than "=" can match: those whose name is that name in upper case (with
    // `folded` the name already upper-cased) and those whose name holds a byte of 80h or
    // above, which the country's table may fold to anything. No other entry can match.
    template <class Visit>
    void for_each_candidate(std::string_view folded, Visit visit) const {
        static const std::vector<uint32_t> none;
        auto it = by_name_.find(std::string(folded));
        const std::vector<uint32_t>& named = it == by_name_.end() ? none : it->second;
        size_t i = 0, j = 0;
        while (i < named.size() || j < unfolded_.size()) {
            bool take_named = j == unfolded_.size() || (i < named.size() && named[i] < unfolded_[j]);
            uint32_t entry = take_named ? named[i++] : unfolded_[j++];
            visit(entries_[entry].offset);
        }
    }

    // The entry at `offset` kept its name and changed its size by `delta`, moving the
    // entries behind it; `list` holds the block's list bytes afterwards. Returns false (and
    // clears the index) when the new bytes do not have that shape.
    bool entry_resized(uint32_t offset, int32_t delta, std::span<const uint8_t> list);
    // An entry was added at the old list end, the bytes before it unchanged; `tail` holds
    // the block's bytes from the old list end on, through the list's new end. Returns false
    // (and clears the index) when they do not have that shape.
    bool entry_appended(std::span<const uint8_t> tail);

private:
    struct Entry {
        uint32_t offset = 0;
        uint32_t name_size = 0;  // bytes before the entry's first "="
    };
    // Adds the entry at `offset` of list_ when it has a name; false when its bytes run past
    // the list.
    bool add_entry(uint32_t offset);

    uint16_t segment_ = 0;
    uint32_t block_size_ = 0;
    uint32_t end_ = 0;
    std::vector<uint8_t> list_;
    std::vector<Entry> entries_;
    // Indices into entries_, each list in block order.
    std::unordered_map<std::string, std::vector<uint32_t>> by_name_;
    std::vector<uint32_t> unfolded_;
};

// The indices of the two blocks used last (the environment and the context segment).
class EnvironmentIndexCache {
public:
    // The slot that holds the block's index, or the one to build it in.
    EnvironmentIndex& slot_for(uint16_t segment, uint32_t block_size);
    EnvironmentIndex* find(uint16_t segment, uint32_t block_size);

private:
    std::array<EnvironmentIndex, 2> slots_;
    size_t last_used_ = 0;
};

}  // namespace zorvane::shell
