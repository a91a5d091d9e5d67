// The store of decoded blocks and the watch over the bytes they came from.
#include "platform/cpu/block_cache.hpp"

#include <algorithm>

namespace zorvane::x86 {

namespace {

// More blocks than a DOS program's code makes; past it the cache starts again empty, which
// bounds its memory when program after program is loaded.
constexpr size_t MAX_BLOCKS = 1u << 14;

}  // namespace

// Keeps each decoded block in a map that owns it, with a direct-mapped table of raw pointers in
// front and, for every 256-byte line, a list of the blocks with bytes there. A guest write goes
// from the line flags to the lists, and the overlapping blocks are discarded. Discarding only
// unlinks: ownership moves to a waiting list, so a block still being run stays readable until a
// collect call that doesn't name it.
BlockCache::BlockCache()
    : fast_(size_t(1) << FAST_BITS), line_chunks_((LINES + CHUNK_LINES - 1) / CHUNK_LINES), lines_(LINES) {}

std::vector<Block*>& BlockCache::line_blocks(uint32_t line) {
    auto& chunk = line_chunks_[line / CHUNK_LINES];
    if (!chunk) chunk = std::make_unique<LineChunk>();
    return (*chunk)[line % CHUNK_LINES];
}

Block* BlockCache::find_slow(uint64_t k) {
    auto it = blocks_.find(k);
    if (it == blocks_.end()) return nullptr;
    // The slot holds one block, so this evicts a colliding key, which stays in the map and is
    // found here again.
    fast_[slot(k)] = it->second.get();
    return it->second.get();
}

Block* BlockCache::add(std::unique_ptr<Block> block) {
    if (blocks_.size() >= MAX_BLOCKS) clear();
    Block* b = block.get();
    uint64_t k = b->key.packed();
    auto [it, inserted] = blocks_.try_emplace(k, nullptr);
    if (!inserted) {
        // Only a block that is not there is decoded; one of the same key is stale.
        discard(it->second.get());
        // discard() erased the entry that `it` pointed to, so the key must be inserted anew.
        it = blocks_.try_emplace(k, nullptr).first;
    }
    it->second = std::move(block);
    for (uint32_t line = b->first >> LINE_SHIFT; line <= (b->end - 1) >> LINE_SHIFT; ++line) {
        line_blocks(line).push_back(b);
        lines_[line] = 1;
    }
    fast_[slot(k)] = b;
    return b;
}

bool BlockCache::watched(uint32_t linear, size_t length) const {
    if (length == 0 || linear >= MEMORY_SIZE) return false;
    uint32_t last = uint32_t(std::min<size_t>(MEMORY_SIZE - 1, linear + length - 1));
    for (uint32_t line = linear >> LINE_SHIFT; line <= last >> LINE_SHIFT; ++line)
        if (lines_[line] != 0) return true;
    return false;
}

bool BlockCache::written(uint32_t linear, size_t length, const Block* running) {
    // This also turns away a length of 0 and a start past memory, without which `last` below would
    // be wrong.
    if (!watched(linear, length)) return false;
    uint64_t end = uint64_t(linear) + length;
    uint32_t last = uint32_t(std::min<uint64_t>(MEMORY_SIZE, end) - 1);
    bool hit_running = false;
    std::vector<Block*> hit;
    // Hits are gathered first because discard() edits the very lists walked here.
    for (uint32_t line = linear >> LINE_SHIFT; line <= last >> LINE_SHIFT; ++line) {
        if (lines_[line] == 0) continue;
        for (Block* b : line_blocks(line))
            if (b->first < end && linear < b->end) hit.push_back(b);
    }
    // A block over several lines is found once in each.
    std::sort(hit.begin(), hit.end());
    hit.erase(std::unique(hit.begin(), hit.end()), hit.end());
    for (Block* b : hit) {
        if (b == running) hit_running = true;
        discard(b);
        ++invalidations_;
    }
    return hit_running;
}

void BlockCache::discard(Block* b) {
    // Makes every link between blocks stale at once, so none can lead to this block.
    ++generation_;
    for (uint32_t line = b->first >> LINE_SHIFT; line <= (b->end - 1) >> LINE_SHIFT; ++line) {
        auto& list = line_blocks(line);
        list.erase(std::remove(list.begin(), list.end(), b), list.end());
        if (list.empty()) lines_[line] = 0;
    }
    size_t s = slot(b->key.packed());
    // Another block may have taken the slot since; it must keep it.
    if (fast_[s] == b) fast_[s] = nullptr;
    auto it = blocks_.find(b->key.packed());
    if (it != blocks_.end() && it->second.get() == b) {
        discarded_.push_back(std::move(it->second));
        blocks_.erase(it);
    }
}

void BlockCache::collect_now(std::span<Block* const> in_use) {
    // Blocks still in use stay on the list for a later call.
    std::erase_if(discarded_, [&](const std::unique_ptr<Block>& b) {
        return std::find(in_use.begin(), in_use.end(), b.get()) == in_use.end();
    });
}

void BlockCache::clear() {
    ++generation_;
    for (auto& [key, block] : blocks_) discarded_.push_back(std::move(block));
    blocks_.clear();
    fast_.clear();
    for (auto& chunk : line_chunks_)
        if (chunk)
            for (auto& list : *chunk) list.clear();
    lines_.clear();
}

}  // namespace zorvane::x86
