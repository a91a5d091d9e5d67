// Environment-format blocks over guest memory. Every access stays inside the block that
// the memory control block describes: a list without its terminator ends at the block end.
#include "shell/environment/environment.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/dos/layout/mcb.hpp"
#include "platform/dos/layout/psp.hpp"
#include "shell/dos/country_services.hpp"
#include "shell/dos/int21.hpp"
#include "shell/dos/memory_services.hpp"
#include "shell/text/ascii.hpp"

namespace zorvane::shell {

namespace {

struct Block {
    GuestMemory& m;
    uint16_t seg;
    uint32_t size;

    uint32_t linear(uint32_t off) const { return (uint32_t(seg) << 4) + off; }
    uint8_t at(uint32_t off) const { return off < size ? m.read8(linear(off)) : 0; }
    void put(uint32_t off, uint8_t v) {
        if (off < size) m.write8(linear(off), v);
    }
    // Length of the string at off, bounded by the block.
    uint32_t length(uint32_t off) const {
        uint32_t n = 0;
        while (off + n < size && at(off + n) != 0) ++n;
        return n;
    }
    void write_string(uint32_t off, std::string_view s) {
        for (size_t i = 0; i < s.size(); ++i) put(off + uint32_t(i), uint8_t(s[i]));
    }
    // Overlap-safe move of [from, from+count) to `to`, clipped to the block.
    void move(uint32_t to, uint32_t from, uint32_t count) {
        if (from >= size || to >= size) return;
        count = std::min({count, size - from, size - to});
        m.copy_within(linear(to), linear(from), count);
    }
};

Block block_of(EnvironmentContext& shell, uint16_t seg) {
    return Block{shell.memory(), seg, block_size_bytes(shell, seg)};
}

// A copy of a block's used bytes, read from guest memory at the start of an operation:
// the operation's scans (list end, used size, lookups) all run over it, and its changes go
// straight to guest memory afterwards. A copy lives only for one operation. It holds the
// block up to its list end and count word (all of it when strings follow the list); a
// byte past the copy is read from guest memory.
struct BlockBytes {
    const GuestMemory* memory = nullptr;
    uint32_t base = 0;  // linear address of the block
    std::unique_ptr<uint8_t[]> bytes;
    uint32_t count = 0;   // the block's size
    uint32_t copied = 0;  // bytes[0, copied) hold the block's first bytes
    // The list end, found by the first walk over the entries.
    mutable std::optional<uint32_t> end;
    uint16_t seg = 0;
    // The block's index, when the copy matches the bytes it stands for.
    EnvironmentIndex* index = nullptr;

    uint32_t size() const { return count; }
    uint8_t at(uint32_t off) const {
        if (off < copied) return bytes[off];
        return off < count ? memory->read8(base + off) : 0;
    }
    // Length of the string at off, bounded by the block.
    uint32_t length(uint32_t off) const {
        uint32_t n = 0;
        if (off < copied) {
            if (const void* nul = std::memchr(&bytes[off], 0, copied - off))
                return uint32_t(static_cast<const uint8_t*>(nul) - &bytes[off]);
            n = copied - off;
        }
        while (off + n < count && at(off + n) != 0) ++n;
        return n;
    }
};

// The exact marks of the 0 bytes of a word: 80h in each byte that is 0, nothing else.
uint64_t zero_bytes(uint64_t word) {
    constexpr uint64_t LOW7 = 0x7F7F7F7F7F7F7F7FULL;
    return ~(((word & LOW7) + LOW7) | word | LOW7);
}

// The first offset i in [from, to - 1) where bytes i and i + 1 are both 0.
std::optional<uint32_t> first_zero_pair(const uint8_t* bytes, uint32_t from, uint32_t to) {
    uint32_t i = from;
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + 9 <= to; i += 8) {
            uint64_t here, next;
            std::memcpy(&here, bytes + i, 8);
            std::memcpy(&next, bytes + i + 1, 8);
            if (uint64_t pairs = zero_bytes(here) & zero_bytes(next); pairs != 0)
                return i + uint32_t(std::countr_zero(pairs)) / 8;
        }
    }
    for (; i + 1 < to; ++i)
        if (bytes[i] == 0 && bytes[i + 1] == 0) return i;
    return std::nullopt;
}

void index_block(EnvironmentContext& shell, BlockBytes& b);

// Copies the block in growing pieces until the copy holds the end of the list (offset 0
// when the first byte is 0, else the second of the first two 0 bytes in a row) and the
// count word behind it, or the whole block.
BlockBytes bytes_of(EnvironmentContext& shell, uint16_t seg) {
    BlockBytes b;
    b.memory = &shell.memory();
    b.seg = seg;
    b.base = uint32_t(seg) << 4;
    b.count = block_size_bytes(shell, seg);
    // A block that runs past the end of guest memory is read byte by byte (at).
    if (!GuestMemory::range_ok(b.base, b.count)) {
        b.bytes = std::make_unique_for_overwrite<uint8_t[]>(1);
        return b;
    }
    // With an index of the block, its list bytes and the count word are read at once; when
    // they are still the bytes the index stands for, the index holds (and the copy holds
    // just them: the rest of the block is read where it lies, as `at` does).
    if (EnvironmentIndex* index = shell.env_indices.find(seg, b.count)) {
        std::span<const uint8_t> list = index->list();
        uint32_t n = std::min<uint32_t>(b.count, uint32_t(list.size()) + 3);
        b.bytes = std::make_unique_for_overwrite<uint8_t[]>(std::max<uint32_t>(n, 1));
        shell.memory().copy_from_guest(b.base, std::span(b.bytes.get(), n));
        if (std::memcmp(b.bytes.get(), list.data(), list.size()) == 0) {
            b.copied = n;
            b.end = index->end();
            b.index = index;
            return b;
        }
        index->clear();
    }
    b.bytes = std::make_unique_for_overwrite<uint8_t[]>(std::max<uint32_t>(b.count, 1));
    std::optional<uint32_t> wanted;  // bytes the copy must hold
    uint32_t scanned = 0;            // pairs starting before this offset were looked at
    for (uint32_t piece = 512; b.copied < b.count && (!wanted || b.copied < *wanted); piece *= 2) {
        uint32_t n = std::min(piece, b.count - b.copied);
        shell.memory().copy_from_guest(b.base + b.copied, std::span(&b.bytes[b.copied], n));
        b.copied += n;
        if (wanted) continue;
        if (b.bytes[0] == 0) {
            wanted = 3;
        } else if (auto pair = first_zero_pair(b.bytes.get(), scanned, b.copied)) {
            wanted = *pair + 4;
        } else {
            scanned = b.copied - 1;
        }
    }
    index_block(shell, b);
    return b;
}

// Walks the entries in order, calling visit(offset) for each until it answers true.
// Entries start at 0 and after every 0 byte of the list; the list ends at the first entry
// that starts with a 0 byte, or at the block end. The 0 bytes are found a word at a time.
// Returns the offset of the entry that stopped the walk, or the list end.
template <class Visit>
uint32_t walk_entries(const BlockBytes& b, Visit visit) {
    const uint32_t size = b.size();
    if (size == 0 || b.at(0) == 0) return b.end.emplace(0);
    if (visit(0u)) return 0;
    // The entry after the 0 byte at p: true when the walk ends there (result in `out`).
    uint32_t out = 0;
    auto after_zero = [&](uint32_t p) {
        uint32_t next = p + 1;
        if (next >= size) {
            out = b.end.emplace(size);
            return true;
        }
        if (b.at(next) == 0) {
            out = b.end.emplace(next);
            return true;
        }
        if (visit(next)) {
            out = next;
            return true;
        }
        return false;
    };
    uint32_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + 8 <= b.copied; i += 8) {
            uint64_t word;
            std::memcpy(&word, &b.bytes[i], 8);
            for (uint64_t zeros = zero_bytes(word); zeros != 0; zeros &= zeros - 1)
                if (after_zero(i + uint32_t(std::countr_zero(zeros)) / 8)) return out;
        }
    }
    for (; i < size; ++i)
        if (b.at(i) == 0 && after_zero(i)) return out;
    return b.end.emplace(size);
}

uint32_t list_end(const BlockBytes& b) {
    if (!b.end) walk_entries(b, [](uint32_t) { return false; });
    return *b.end;
}

// Builds the block's index from a copy that holds its whole list.
void index_block(EnvironmentContext& shell, BlockBytes& b) {
    if (b.seg == 0 || b.count == 0) return;
    uint32_t end = list_end(b);
    uint32_t list_size = std::min(end + 1, b.count);
    if (b.copied < list_size) return;
    EnvironmentIndex& index = shell.env_indices.slot_for(b.seg, b.count);
    index.build(b.seg, b.count, std::span<const uint8_t>(b.bytes.get(), list_size), end);
    if (index.built()) b.index = &index;
}

// Whether a name can be looked up through the index: ASCII with no "=" in it.
bool indexable_name(std::string_view name) {
    return std::all_of(name.begin(), name.end(), [](char c) { return uint8_t(c) < 0x80 && c != '='; });
}

std::string ascii_folded(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) c = ascii_upper(c);
    return folded;
}

uint32_t used_size(const BlockBytes& b) {
    uint32_t end = list_end(b);
    uint16_t count = uint16_t(b.at(end + 1) | (b.at(end + 2) << 8));
    uint32_t off = end + 3;
    for (uint16_t i = 0; i < count && off < b.size(); ++i) off += b.length(off) + 1;
    return std::min<uint32_t>(off, 0xFFFF);
}

uint32_t free_size(const BlockBytes& b) {
    uint32_t used = used_size(b);
    return b.size() > used ? b.size() - used : 0;
}

// Whether the entry at off starts with the name and an "=".
bool names_entry(const BlockBytes& b, uint32_t off, std::string_view name) {
    uint32_t n = uint32_t(name.size());
    if (b.at(off + n) != '=') return false;
    for (uint32_t i = 0; i < n; ++i)
        if (b.at(off + i) != uint8_t(name[i])) return false;
    return true;
}

// The first entry NAME=..., -1 when none; a walk to its end also finds the list end.
int find_entry(const BlockBytes& b, std::string_view name) {
    if (b.index != nullptr && indexable_name(name)) {
        int found = -1;
        b.index->for_each_candidate(ascii_folded(name), [&](uint32_t off) {
            if (found < 0 && names_entry(b, off, name)) found = int(off);
        });
        return found;
    }
    uint32_t at = walk_entries(b, [&](uint32_t off) { return names_entry(b, off, name); });
    return b.end && at == *b.end ? -1 : int(at);
}

// The country's upper-case mapping, each character read from DOS's table once per survey.
class UpcaseMemo {
public:
    explicit UpcaseMemo(EnvironmentContext& shell) : shell_(shell) { known_.fill(false); }
    // Whether the country folds ASCII letters as ASCII does (its table covers only the
    // characters from 80h).
    bool folds_ascii_plainly() { return country_info(shell_).upcase_count <= 128; }
    uint8_t operator()(uint8_t c) {
        if (!known_[c]) {
            mapped_[c] = country_upcase(shell_, c);
            known_[c] = true;
        }
        return mapped_[c];
    }

private:
    EnvironmentContext& shell_;
    std::array<uint8_t, 256> mapped_{};
    std::array<bool, 256> known_{};
};

// The list bytes from `from` on of a block whose list now ends at `end`, for patching its
// index.
std::vector<uint8_t> list_bytes(EnvironmentContext& shell, uint16_t seg, uint32_t size, uint32_t end,
                                uint32_t from = 0) {
    std::vector<uint8_t> list(std::min(end + 1, size) - std::min(from, std::min(end + 1, size)));
    shell.memory().copy_from_guest((uint32_t(seg) << 4) + from, list);
    return list;
}

int delete_entry(EnvironmentContext& shell, uint16_t seg, const BlockBytes& b, uint16_t offset) {
    uint32_t len = b.length(offset) + 1;
    uint32_t used = used_size(b);
    if (offset + len <= used) block_of(shell, seg).move(offset, offset + len, used - (offset + len));
    return 0;
}

int insert_entry(EnvironmentContext& shell, uint16_t seg, const BlockBytes& b, uint32_t offset,
                 std::string_view name, std::string_view value) {
    uint32_t need = uint32_t(name.size() + value.size() + 2);
    if (need > free_size(b) || need > 0xFFFF) return 1;
    uint32_t used = used_size(b);
    if (offset > used) return 1;
    Block block = block_of(shell, seg);
    block.move(offset + need, offset, used - offset);
    block.write_string(offset, name);
    block.put(offset + uint32_t(name.size()), '=');
    block.write_string(offset + uint32_t(name.size()) + 1, value);
    block.put(offset + need - 1, 0);
    if (b.index != nullptr && b.end && offset == *b.end)
        b.index->entry_appended(list_bytes(shell, seg, b.size(), offset + need, offset));
    return 0;
}

int replace_entry(EnvironmentContext& shell, uint16_t seg, const BlockBytes& b, uint16_t offset,
                  std::optional<std::string_view> name, std::optional<std::string_view> value) {
    if (!value) return delete_entry(shell, seg, b, offset);
    uint32_t off = offset, k = 0;
    std::string_view stored_name;
    if (!name) {
        while (b.at(off) != '=') {
            if (b.at(off) == 0) return 51;
            ++off;
            ++k;
        }
    } else {
        stored_name = *name;
    }
    uint32_t old_size = b.length(off) + 1;
    uint32_t new_size = uint32_t(stored_name.size() + value->size() + 2);
    if (new_size + k > 0x7FFF) return 1;
    if (new_size > old_size && new_size - old_size >= free_size(b)) return 1;
    uint32_t used = used_size(b);
    Block block = block_of(shell, seg);
    if (new_size != old_size && off + old_size <= used)
        block.move(off + new_size, off + old_size, used - (off + old_size));
    uint32_t at = off;
    if (!stored_name.empty()) {
        block.write_string(at, stored_name);
        at += uint32_t(stored_name.size());
    }
    block.put(at++, '=');
    block.write_string(at, *value);
    block.put(at + uint32_t(value->size()), 0);
    if (b.index != nullptr && b.end && stored_name.empty()) {
        int32_t delta = int32_t(new_size) - int32_t(old_size);
        int64_t end = int64_t(*b.end) + delta;
        if (end >= 0) b.index->entry_resized(offset, delta, list_bytes(shell, seg, b.size(), uint32_t(end)));
    }
    return 0;
}

// The value of the entry at off, whose name is `name`.
std::string value_at(const BlockBytes& b, uint32_t off, std::string_view name) {
    uint32_t start = off + uint32_t(name.size()) + 1;
    uint32_t n = b.length(start);
    std::string value(n, '\0');
    for (uint32_t i = 0; i < n; ++i) value[i] = char(b.at(start + i));
    return value;
}

uint16_t paragraphs_for(uint32_t bytes) { return uint16_t(std::min<uint32_t>((bytes + 15) / 16, 0xFFFF)); }

bool resize_dos_block(EnvironmentContext& shell, uint16_t seg, uint32_t bytes) {
    return dos::resize(shell, seg, paragraphs_for(bytes)).ok();
}

}  // namespace

uint16_t env_segment(EnvironmentContext& shell, uint16_t seg) {
    if (seg != 0) return seg;
    return shell.memory().read16(GuestAddress{shell.psp, psp::ENVIRONMENT});
}

uint16_t block_size_bytes(EnvironmentContext& shell, uint16_t seg) {
    if (seg == 0) return 0;
    uint16_t paragraphs = shell.memory().read16(mcb::of_block(seg, mcb::SIZE));
    return paragraphs >= 0x1000 ? 0xFFFF : uint16_t(paragraphs * 16);
}

uint16_t env_list_end(EnvironmentContext& shell, uint16_t seg) {
    return uint16_t(list_end(bytes_of(shell, env_segment(shell, seg))));
}

uint16_t env_used_size(EnvironmentContext& shell, uint16_t seg) {
    return uint16_t(used_size(bytes_of(shell, env_segment(shell, seg))));
}

uint16_t env_free_size(EnvironmentContext& shell, uint16_t seg) {
    check_memory_chain(shell);
    return uint16_t(free_size(bytes_of(shell, env_segment(shell, seg))));
}

int env_find_entry(EnvironmentContext& shell, uint16_t seg, std::string_view name) {
    check_memory_chain(shell);
    if (seg == 0) return -1;
    return find_entry(bytes_of(shell, seg), name);
}

std::optional<std::string> env_get_value(EnvironmentContext& shell, uint16_t seg, std::string_view name) {
    check_memory_chain(shell);
    seg = env_segment(shell, seg);
    if (seg == 0) return std::nullopt;
    BlockBytes b = bytes_of(shell, seg);
    int off = find_entry(b, name);
    if (off < 0) return std::nullopt;
    return value_at(b, uint32_t(off), name);
}

namespace {

// env_match_name's walk: the ENV_MATCH_* bits (0 for no match at all), the first entry
// that matches only without regard to case before any other match, and the first exact one.
struct NameSurvey {
    int bits = 0;
    uint32_t remembered = 0;
    std::optional<uint32_t> first_exact;
};

NameSurvey survey_name(const BlockBytes& b, std::string_view name, UpcaseMemo& upcase) {
    std::string folded(name);
    for (char& c : folded) c = char(upcase(uint8_t(c)));
    uint32_t n = uint32_t(name.size());
    NameSurvey s;
    auto survey_entry = [&](uint32_t off) {
        if (b.at(off + n) != '=') return false;
        bool exact = true, cased = true;
        for (uint32_t i = 0; i < n && cased; ++i) {
            uint8_t c = b.at(off + i), w = uint8_t(name[i]);
            if (c == w) continue;
            exact = false;
            cased = upcase(c) == uint8_t(folded[i]);
        }
        if (exact) {
            if (!s.first_exact) s.first_exact = off;
            s.bits |= (s.bits & ENV_MATCH_EXACT) ? ENV_MATCH_EXACT_MORE : ENV_MATCH_EXACT;
        } else if (cased) {
            if (s.bits == 0) s.remembered = off;
            s.bits |= (s.bits & ENV_MATCH_CASED) ? ENV_MATCH_CASED_MORE : ENV_MATCH_CASED;
        }
        return false;
    };
    // Only the index's candidates can match: the entries whose name folds to the same
    // ASCII name, and those with bytes the country's table folds.
    if (b.index != nullptr && indexable_name(name) && upcase.folds_ascii_plainly())
        b.index->for_each_candidate(folded, survey_entry);
    else
        walk_entries(b, survey_entry);
    return s;
}

// The result of env_match_name for a survey; without an exact match the name takes the
// spelling of the remembered entry.
int match_result(const BlockBytes& b, const NameSurvey& s, std::string& name) {
    if (s.bits == 0) return 2;
    if ((s.bits & (ENV_MATCH_EXACT | ENV_MATCH_EXACT_MORE)) == 0)
        for (uint32_t i = 0; i < name.size(); ++i) name[i] = char(b.at(s.remembered + i));
    return s.bits & 0x3C;
}

}  // namespace

int env_match_name(EnvironmentContext& shell, uint16_t seg, std::string& name) {
    seg = env_segment(shell, seg);
    if (seg == 0) return 3;
    BlockBytes b = bytes_of(shell, seg);
    UpcaseMemo upcase(shell);
    return match_result(b, survey_name(b, name, upcase), name);
}

int env_set_entry_matching(EnvironmentContext& shell, std::string& name,
                           std::optional<std::string_view> value) {
    check_memory_chain(shell);
    uint16_t seg = env_segment(shell, 0);
    UpcaseMemo upcase(shell);
    if (seg == 0) {
        for (char& c : name) c = char(upcase(uint8_t(c)));
        return 4;
    }
    BlockBytes b = bytes_of(shell, seg);
    NameSurvey survey = survey_name(b, name, upcase);
    int bits = match_result(b, survey, name);
    std::optional<uint32_t> at;
    if ((bits & 0x07) != 0) {
        bool folds_to_itself = true;
        for (char& c : name) {
            c = char(upcase(uint8_t(c)));
            folds_to_itself = folds_to_itself && upcase(uint8_t(c)) == uint8_t(c);
        }
        // No entry matched the name without regard to case, so none is the upper-cased
        // name, when that maps to itself; otherwise it is looked up.
        if (bits != 2 || !folds_to_itself) {
            int off = find_entry(b, name);
            if (off >= 0) at = uint32_t(off);
        }
    } else {
        // The first exact match, or the remembered entry whose spelling the name took:
        // what an exact lookup of the name finds first.
        at = survey.first_exact.value_or(survey.remembered);
    }
    if (at) return replace_entry(shell, seg, b, uint16_t(*at), std::nullopt, value) == 0 ? 1 : 0;
    if (!value) return 2;
    return insert_entry(shell, seg, b, list_end(b), name, *value) == 0 ? 3 : 0;
}

// The survey and the value from one read of the block: the entry an exact lookup of the
// rewritten name finds is the survey's first exact match or the remembered one.
std::optional<std::string> get_env_var(EnvironmentContext& shell, std::string& name) {
    uint16_t seg = env_segment(shell, 0);
    if (seg == 0) return std::nullopt;
    BlockBytes b = bytes_of(shell, seg);
    UpcaseMemo upcase(shell);
    NameSurvey survey = survey_name(b, name, upcase);
    if ((match_result(b, survey, name) & 0x07) != 0) return std::nullopt;
    check_memory_chain(shell);
    return value_at(b, survey.first_exact.value_or(survey.remembered), name);
}

// One memory-chain check and one read of the block serve the lookup and the change.
int env_set_entry(EnvironmentContext& shell, uint16_t seg, std::string_view name,
                  std::optional<std::string_view> value) {
    check_memory_chain(shell);
    seg = env_segment(shell, seg);
    if (seg == 0) return 4;
    BlockBytes b = bytes_of(shell, seg);
    int off = find_entry(b, name);
    if (off >= 0) return replace_entry(shell, seg, b, uint16_t(off), std::nullopt, value) == 0 ? 1 : 0;
    if (!value) return 2;
    return insert_entry(shell, seg, b, list_end(b), name, *value) == 0 ? 3 : 0;
}

int env_append_entry(EnvironmentContext& shell, uint16_t seg, std::string_view name,
                     std::optional<std::string_view> value) {
    check_memory_chain(shell);
    seg = env_segment(shell, seg);
    if (seg == 0) return 53;
    if (!value) return 0;
    BlockBytes b = bytes_of(shell, seg);
    return insert_entry(shell, seg, b, list_end(b), name, *value);
}

int env_insert_entry(EnvironmentContext& shell, uint16_t seg, uint16_t offset, std::string_view name,
                     std::optional<std::string_view> value) {
    check_memory_chain(shell);
    seg = env_segment(shell, seg);
    if (seg == 0) return 53;
    if (!value) return 0;
    return insert_entry(shell, seg, bytes_of(shell, seg), offset, name, *value);
}

int env_replace_entry(EnvironmentContext& shell, uint16_t seg, uint16_t offset,
                      std::optional<std::string_view> name, std::optional<std::string_view> value) {
    check_memory_chain(shell);
    seg = env_segment(shell, seg);
    if (seg == 0) return 53;
    return replace_entry(shell, seg, bytes_of(shell, seg), offset, name, value);
}

void env_delete_entry(EnvironmentContext& shell, uint16_t seg, uint16_t offset) {
    check_memory_chain(shell);
    seg = env_segment(shell, seg);
    if (seg == 0) return;
    delete_entry(shell, seg, bytes_of(shell, seg), offset);
}

int env_for_each(EnvironmentContext& shell, uint16_t seg,
                 const std::function<int(uint16_t, uint16_t)>& callback) {
    check_memory_chain(shell);
    seg = env_segment(shell, seg);
    if (seg == 0 || !callback) return -1;
    uint32_t off = 0;
    for (;;) {
        Block b = block_of(shell, seg);
        if (off >= b.size || b.at(off) == 0) return 0;
        int r = callback(seg, uint16_t(off));
        if (r != 0) return r;
        Block after = block_of(shell, seg);
        if (after.at(off) == 0) return r;
        off += after.length(off) + 1;
    }
}

// A block by the environment's allocation policy: from upper memory alone first when the
// policy asks for it, then from conventional memory, with the policy's fit.
uint16_t alloc_policy_block(EnvironmentContext& shell, uint16_t paragraphs, uint16_t policy) {
    if (paragraphs == 0) return 0;
    uint16_t fit = ALLOC_BEST_FIT;
    if ((policy & ENV_STRATEGY_MASK) == ENV_STRATEGY_FIRST_FIT) fit = ALLOC_FIRST_FIT;
    if ((policy & ENV_STRATEGY_MASK) == ENV_STRATEGY_LAST_FIT) fit = ALLOC_LAST_FIT;
    uint16_t seg = 0;
    if (policy & ENV_UPPER_MEMORY_FIRST)
        seg = dos_alloc_block(shell, paragraphs, uint16_t(fit | ALLOC_UPPER_ONLY));
    if (seg == 0) seg = dos_alloc_block(shell, paragraphs, fit);
    return seg;
}

uint16_t env_alloc_block(EnvironmentContext& shell, uint32_t bytes) {
    check_memory_chain(shell);
    if (bytes == 0) return 0;
    uint16_t seg = alloc_policy_block(shell, paragraphs_for(bytes), shell.env_alloc_flags);
    if (seg != 0) shell.memory().fill(uint32_t(seg) << 4, 0, 4);
    return seg;
}

void env_free_block(EnvironmentContext& shell, uint16_t seg) {
    seg = env_segment(shell, seg);
    if (seg == 0) return;
    shell.memory().write16(mcb::of_block(seg, mcb::OWNER), shell.psp);
    // A block DOS did not free is still there, and whatever names it keeps naming it.
    if (!dos::free(shell, seg)) return;
    env_retarget(shell, seg, 0);
}

void env_retarget(EnvironmentContext& shell, uint16_t old_seg, uint16_t new_seg) {
    GuestAddress at{shell.psp, psp::ENVIRONMENT};
    if (shell.memory().read16(at) == old_seg) shell.memory().write16(at, new_seg);
}

uint16_t env_relocate(EnvironmentContext& shell, uint16_t seg, uint16_t flags, uint32_t x) {
    check_memory_chain(shell);
    uint16_t given = seg;
    seg = env_segment(shell, seg);
    uint16_t target = 0;
    if (flags & RELOC_NEW_BLOCK) {
        uint32_t used = seg != 0 ? env_used_size(shell, seg) : 0;
        uint32_t size = x;
        if (flags & RELOC_SIZE_USED) {
            size = used;
        } else if (flags & RELOC_SIZE_PLUS_USED) {
            size = x + used;
            if (size > 0xFFFF) return 0;
        }
        target = env_alloc_block(shell, size);
        if (target == 0) return 0;
    } else {
        target = x == 0 ? env_segment(shell, 0) : uint16_t(x);
        if (target == seg || target == 0) return 0;
    }
    auto& m = shell.memory();
    if (flags & RELOC_COPY) {
        uint32_t n = std::min(block_size_bytes(shell, target), block_size_bytes(shell, seg));
        m.copy_within(uint32_t(target) << 4, uint32_t(seg) << 4, n);
    } else if (flags & RELOC_CLEAR) {
        m.fill(uint32_t(target) << 4, 0, 4);
    }
    if (given == 0) env_retarget(shell, seg, target);
    if ((flags & RELOC_FREE_OLD) && seg != 0) env_free_block(shell, seg);
    return target;
}

uint16_t env_resize(EnvironmentContext& shell, uint16_t seg, uint32_t bytes) {
    check_memory_chain(shell);
    if (bytes == 0) {
        env_free_block(shell, seg);
        return 0;
    }
    bytes = std::min<uint32_t>(bytes, 0xFFFF);
    uint16_t given = seg;
    seg = env_segment(shell, seg);
    uint32_t current = block_size_bytes(shell, seg);
    if (seg != 0 && current > bytes) {
        uint16_t used = env_used_size(shell, seg);
        if (bytes < used && !(shell.env_alloc_flags & ENV_SHRINK_BELOW_USED)) bytes = used;
        resize_dos_block(shell, seg, bytes);
        return seg;
    }
    if (seg != 0 && current == bytes) return seg;
    if (seg == 0) {
        uint16_t fresh = env_alloc_block(shell, bytes);
        if (fresh != 0) shell.memory().write16(GuestAddress{shell.psp, psp::ENVIRONMENT}, fresh);
        return fresh;
    }
    if (resize_dos_block(shell, seg, bytes)) return seg;
    if (shell.env_alloc_flags & ENV_RELOCATE_ON_GROW)
        return env_relocate(shell, given, RELOC_NEW_BLOCK | RELOC_COPY | RELOC_FREE_OLD, bytes);
    return 0;
}

uint32_t env_resize_by(EnvironmentContext& shell, uint16_t seg, int32_t delta) {
    uint32_t size = block_size_bytes(shell, env_segment(shell, seg));
    if (delta == 0) return size;
    uint32_t wanted;
    if (delta < 0)
        wanted = uint32_t(-delta) >= size ? 0 : size - uint32_t(-delta);
    else
        wanted = uint32_t(delta) > 0xFFFF - size ? 0xFFFF : size + uint32_t(delta);
    return env_resize(shell, seg, wanted);
}

uint16_t env_extra_string(EnvironmentContext& shell, uint16_t seg, uint16_t n) {
    seg = env_segment(shell, seg);
    if (seg == 0) return 0;
    Block b = block_of(shell, seg);
    uint32_t end = env_list_end(shell, seg);
    int16_t count = int16_t(b.at(end + 1) | (b.at(end + 2) << 8));
    if (count < int32_t(n)) return 0;
    uint32_t off = end + 3;
    for (uint16_t i = 0; i < n; ++i) off += b.length(off) + 1;
    return off < b.size ? uint16_t(off) : 0;
}

uint16_t env_adjust_extra_count(EnvironmentContext& shell, uint16_t seg, int16_t delta) {
    seg = env_segment(shell, seg);
    if (seg == 0) return 0;
    Block b = block_of(shell, seg);
    uint32_t end = env_list_end(shell, seg);
    if (end + 3 > b.size) return 0;
    uint16_t count = uint16_t((b.at(end + 1) | (b.at(end + 2) << 8)) + delta);
    b.put(end + 1, uint8_t(count));
    b.put(end + 2, uint8_t(count >> 8));
    return count;
}

int env_clear_extra_strings(EnvironmentContext& shell, uint16_t seg) {
    seg = env_segment(shell, seg);
    if (seg == 0) return 53;
    Block b = block_of(shell, seg);
    uint32_t end = env_list_end(shell, seg);
    if (b.size < 2 || end + 1 >= b.size - 2) return 1;
    b.put(end + 1, 0);
    b.put(end + 2, 0);
    return 0;
}

}  // namespace zorvane::shell
