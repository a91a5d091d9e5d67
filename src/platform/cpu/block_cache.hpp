// The interpreter's decoded code: straight-line runs of guest instructions (up to a branch),
// each decoded once into records that name a handler and carry the operands, kept by where
// they start and run many times.
//
// Guest memory stays the truth: every byte a block was decoded from is watched, and a write
// to any of them (a guest store, a string instruction, a native write through GuestMemory, a
// program load) throws the block away before it can run again. The watch is a byte per line
// of memory; a store looks at one byte to know that it touched no code.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/cpu/x86_interpreter.hpp"
#include "platform/machine/zeroed_pages.hpp"

namespace zorvane::x86 {

struct Decoded;
using Handler = void (*)(Interpreter::Exec&, const Decoded&);

// One decoded instruction. The handler knows the operation and the operand forms; the
// record has what varies: registers, the effective-address recipe, immediates and where
// the instruction lies.
struct Decoded {
    Handler run = nullptr;
    uint16_t ip = 0;    // the instruction's own IP
    uint16_t next = 0;  // the IP behind it
    uint8_t reg = 0;    // ModRM reg (or the register an opcode names)
    uint8_t rm = 0;     // ModRM r/m register, for a register operand
    uint8_t seg = 0;    // the memory operand's segment, an override applied
    uint8_t rep = 0;    // F2 or F3 on a string instruction, else 0
    bool op32 = false;
    bool addr32 = false;
    // It sets EIP itself (a branch, or an instruction that may stop part way); behind any
    // other, EIP is `next`.
    bool sets_ip = false;
    // The effective address: (base & base_mask) + ((index & index_mask) << scale) + disp,
    // in 16 or 32 bits as addr32 says. A mask of 0 leaves that register out.
    uint8_t base = 0, index = 0, scale = 0;
    uint32_t base_mask = 0, index_mask = 0;
    uint32_t disp = 0;
    uint32_t imm = 0;   // an immediate, or a branch's target IP
    uint16_t imm2 = 0;  // a second immediate (RET n)
};

// The key of a block: where it starts and the CPU mode it was decoded for (real mode is the
// only one so far; the operand size and addressing of another mode change the decoding, so
// a mode has blocks of its own).
struct BlockKey {
    uint32_t cs_base = 0;
    uint16_t ip = 0;
    uint8_t mode = 0;

    uint64_t packed() const { return (uint64_t(mode) << 48) | (uint64_t(cs_base) << 16) | ip; }
};

struct Block {
    BlockKey key;
    uint32_t first = 0, end = 0;  // the linear bytes [first, end) it was decoded from
    std::vector<Decoded> code;
    // code's records, fixed once the block is decoded: [begin, finish), `size` of them.
    const Decoded* begin = nullptr;
    const Decoded* finish = nullptr;
    int64_t size = 0;
    // The blocks run after this one last (a branch taken and not), in the same code segment
    // and mode, so that the next block is found without a look-up. A link holds while the
    // cache's generation is the one it was made in: no block has been thrown away since.
    struct Link {
        Block* to = nullptr;
        uint16_t ip = 0;
        uint64_t generation = 0;  // 0: none (the cache's generations start at 1)
    };
    Link links[2];
    uint8_t newest_link = 0;
    // It ends with an instruction run by step(), which may do anything (call the bus, set
    // TF, halt); after any other block only the budget needs a look.
    bool ends_in_step = false;
};

class BlockCache {
public:
    // A line of memory watched for code: 256 bytes.
    static constexpr unsigned LINE_SHIFT = 8;
    static constexpr uint32_t LINES = (MEMORY_SIZE + (1u << LINE_SHIFT) - 1) >> LINE_SHIFT;

    BlockCache();

    Block* find(const BlockKey& key) {
        uint64_t k = key.packed();
        Block* b = fast_[slot(k)];
        if (b != nullptr && b->key.packed() == k) [[likely]]
            return b;
        return find_slow(k);
    }
    // Takes a block just decoded and starts watching its bytes.
    Block* add(std::unique_ptr<Block> block);

    // One byte per line: not 0 while some block has bytes in the line.
    const uint8_t* lines() const { return lines_.data(); }
    bool watched(uint32_t linear, size_t length) const;

    // Bytes [linear, linear + length) were written: every block with a byte among them is
    // thrown away. Tells whether `running` was one of them.
    bool written(uint32_t linear, size_t length, const Block* running);
    // Throws every block away.
    void clear();
    // Frees the blocks thrown away but those in `in_use` (blocks a run is in the middle
    // of: they stay readable until it is done with them).
    void collect(std::span<Block* const> in_use) {
        if (!discarded_.empty()) [[unlikely]]
            collect_now(in_use);
    }

    size_t size() const { return blocks_.size(); }
    // Counts the times blocks were thrown away; a link made before is not followed.
    const uint64_t& generation() const { return generation_; }
    // Blocks thrown away because their bytes were written, for tests.
    uint64_t invalidations() const { return invalidations_; }

private:
    static constexpr unsigned FAST_BITS = 14;
    static size_t slot(uint64_t k) {
        return size_t((k ^ (k >> FAST_BITS) ^ (k >> 32)) & ((1u << FAST_BITS) - 1));
    }
    Block* find_slow(uint64_t k);
    void collect_now(std::span<Block* const> in_use);
    void discard(Block* b);

    // The blocks with bytes in each line, made a chunk of lines at a time where code is
    // first decoded: most of memory never holds any.
    static constexpr uint32_t CHUNK_LINES = 256;
    using LineChunk = std::array<std::vector<Block*>, CHUNK_LINES>;
    std::vector<Block*>& line_blocks(uint32_t line);

    // The tables are zero pages until used, so that a PC that runs little code touches
    // little of them.
    ZeroedPages<Block*> fast_;
    std::unordered_map<uint64_t, std::unique_ptr<Block>> blocks_;
    std::vector<std::unique_ptr<LineChunk>> line_chunks_;
    ZeroedPages<uint8_t> lines_;
    std::vector<std::unique_ptr<Block>> discarded_;
    uint64_t invalidations_ = 0;
    uint64_t generation_ = 1;
};

}  // namespace zorvane::x86
