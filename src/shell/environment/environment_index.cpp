// The host-side index of an environment-format block.
#include "shell/environment/environment_index.hpp"

#include <algorithm>

#include "shell/text/ascii.hpp"

namespace zorvane::shell {

void EnvironmentIndex::clear() {
    segment_ = 0;
    block_size_ = 0;
    end_ = 0;
    list_.clear();
    entries_.clear();
    by_name_.clear();
    unfolded_.clear();
}

bool EnvironmentIndex::add_entry(uint32_t offset) {
    uint32_t at = offset;
    bool ascii = true;
    for (; at < list_.size() && list_[at] != '=' && list_[at] != 0; ++at)
        if (list_[at] >= 0x80) ascii = false;
    if (at >= list_.size()) return false;
    if (list_[at] != '=') return true;  // no name: no lookup can match it
    uint32_t index = uint32_t(entries_.size());
    entries_.push_back(Entry{offset, at - offset});
    if (!ascii) {
        unfolded_.push_back(index);
        return true;
    }
    std::string key(reinterpret_cast<const char*>(&list_[offset]), at - offset);
    for (char& c : key) c = char(ascii_upper(uint8_t(c)));
    by_name_[std::move(key)].push_back(index);
    return true;
}

void EnvironmentIndex::build(uint16_t segment, uint32_t block_size, std::span<const uint8_t> list,
                             uint32_t end) {
    clear();
    list_.assign(list.begin(), list.end());
    end_ = end;
    // Entries start at 0 and after every 0 byte before the list end.
    for (uint32_t off = 0; off < end;) {
        if (!add_entry(off)) {
            clear();
            return;
        }
        const uint8_t* nul = std::find(&list_[off], list_.data() + end, uint8_t(0));
        off = uint32_t(nul - list_.data()) + 1;
    }
    segment_ = segment;
    block_size_ = block_size;
}

bool EnvironmentIndex::entry_resized(uint32_t offset, int32_t delta, std::span<const uint8_t> list) {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), offset,
                               [](const Entry& e, uint32_t off) { return e.offset < off; });
    int64_t new_end = int64_t(end_) + delta;
    bool shaped = it != entries_.end() && it->offset == offset && new_end >= 0 &&
                  list.size() == std::min<uint64_t>(uint64_t(new_end) + 1, block_size_) &&
                  (uint64_t(new_end) >= block_size_ || list[size_t(new_end)] == 0) &&
                  offset + it->name_size < list.size() && list[offset + it->name_size] == '=';
    if (!shaped) {
        clear();
        return false;
    }
    for (++it; it != entries_.end(); ++it) it->offset = uint32_t(int64_t(it->offset) + delta);
    end_ = uint32_t(new_end);
    list_.assign(list.begin(), list.end());
    return true;
}

bool EnvironmentIndex::entry_appended(std::span<const uint8_t> tail) {
    const uint32_t old_end = end_;
    // Only the appended bytes are new: the list before them is the one the index holds.
    bool shaped = old_end <= list_.size();
    if (shaped) {
        list_.resize(old_end);
        list_.insert(list_.end(), tail.begin(), tail.end());
    }
    std::span<const uint8_t> list = list_;
    const uint8_t* nul = shaped && old_end < list.size()
                             ? std::find(&list[old_end], list.data() + list.size(), uint8_t(0))
                             : list.data() + list.size();
    uint32_t new_end = uint32_t(nul - list.data()) + 1;
    shaped = shaped && old_end < list.size() && list[old_end] != 0 && nul != list.data() + list.size() &&
             list.size() == std::min<uint64_t>(uint64_t(new_end) + 1, block_size_) &&
             (new_end >= block_size_ || list[new_end] == 0);
    if (shaped) {
        end_ = new_end;
        shaped = add_entry(old_end);
    }
    if (!shaped) clear();
    return shaped;
}

EnvironmentIndex* EnvironmentIndexCache::find(uint16_t segment, uint32_t block_size) {
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].is_for(segment, block_size)) {
            last_used_ = i;
            return &slots_[i];
        }
    }
    return nullptr;
}

EnvironmentIndex& EnvironmentIndexCache::slot_for(uint16_t segment, uint32_t block_size) {
    if (EnvironmentIndex* hit = find(segment, block_size)) return *hit;
    // A slot not built yet, else the one used less lately.
    size_t pick = (last_used_ + 1) % slots_.size();
    for (size_t i = 0; i < slots_.size(); ++i)
        if (!slots_[i].built()) pick = i;
    last_used_ = pick;
    return slots_[pick];
}

}  // namespace zorvane::shell
