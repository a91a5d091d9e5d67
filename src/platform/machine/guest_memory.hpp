// The guest address space: 1 MiB of real-mode memory plus the 64 KiB high memory area, in
// one host buffer. Every byte that DOS or a DOS program can see lives here; native code
// reaches it only through this narrow, bounds-checked API.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zorvane {

// A real-mode segment:offset pair.
struct GuestAddress {
    uint16_t segment = 0;
    uint16_t offset = 0;

    constexpr uint32_t linear() const { return (uint32_t(segment) << 4) + offset; }
    constexpr GuestAddress plus(uint16_t delta) const { return {segment, uint16_t(offset + delta)}; }
    constexpr bool operator==(const GuestAddress&) const = default;
};

// A far pointer as stored in guest memory: offset word, then segment word.
constexpr uint32_t far_pointer_value(GuestAddress a) { return (uint32_t(a.segment) << 16) | a.offset; }
constexpr GuestAddress far_pointer_address(uint32_t v) { return {uint16_t(v >> 16), uint16_t(v)}; }

class GuestMemory {
public:
    static constexpr uint32_t SIZE = 0x110000;  // 1 MiB + 64 KiB (HMA, A20 always on)

    GuestMemory();
    ~GuestMemory();
    GuestMemory(const GuestMemory&) = delete;
    GuestMemory& operator=(const GuestMemory&) = delete;

    // Whether [linear, linear+length) lies wholly inside guest memory.
    static constexpr bool range_ok(uint32_t linear, size_t length) {
        return linear <= SIZE && length <= SIZE - linear;
    }

    uint8_t read8(uint32_t linear) const;
    uint16_t read16(uint32_t linear) const;
    uint32_t read32(uint32_t linear) const;
    void write8(uint32_t linear, uint8_t value);
    void write16(uint32_t linear, uint16_t value);
    void write32(uint32_t linear, uint32_t value);

    uint8_t read8(GuestAddress a) const { return read8(a.linear()); }
    uint16_t read16(GuestAddress a) const { return read16(a.linear()); }
    uint32_t read32(GuestAddress a) const { return read32(a.linear()); }
    void write8(GuestAddress a, uint8_t v) { write8(a.linear(), v); }
    void write16(GuestAddress a, uint16_t v) { write16(a.linear(), v); }
    void write32(GuestAddress a, uint32_t v) { write32(a.linear(), v); }

    // Reads a 0-terminated string of at most max_length bytes (the terminator not counted).
    // Returns nothing when no terminator is found within the limit or inside memory.
    std::optional<std::string> read_asciiz(GuestAddress a, size_t max_length) const;

    // Bulk copies. They fail (return false, copy nothing) when the range leaves guest memory.
    // Copies into guest memory tell the code-change listeners, since the bytes may be code.
    bool copy_to_guest(uint32_t linear, std::span<const uint8_t> bytes);
    bool copy_from_guest(uint32_t linear, std::span<uint8_t> out) const;
    // Reads out.size() bytes from a onwards as the CPU's string instructions do, the offset
    // wrapping round within the segment (FFFF:FFFF is followed by FFFF:0000). Every byte
    // read is a guest byte, so it cannot fail.
    void read_wrapping(GuestAddress a, std::span<uint8_t> out) const;
    bool copy_within(uint32_t dest, uint32_t source, size_t length);
    bool fill(uint32_t linear, uint8_t value, size_t length);
    bool copy_to_guest(GuestAddress a, std::span<const uint8_t> bytes) {
        return copy_to_guest(a.linear(), bytes);
    }
    bool copy_from_guest(GuestAddress a, std::span<uint8_t> out) const {
        return copy_from_guest(a.linear(), out);
    }

    // Host input and output straight from and to guest memory, with no copy between: `io`
    // is given the guest bytes of [linear, linear+length) and returns how many of them it
    // used (negative for none). The bytes that input filled are told to the code-change
    // listeners. Nothing is called, and -1 returned, when the range leaves guest memory.
    using HostInput = std::function<long(std::span<uint8_t>)>;
    using HostOutput = std::function<long(std::span<const uint8_t>)>;
    long input_from_host(uint32_t linear, size_t length, const HostInput& io);
    long output_to_host(uint32_t linear, size_t length, const HostOutput& io) const;

    // Called with (linear, length) after native code rewrote a range, so that translated
    // guest code over it can be discarded.
    using CodeChangeListener = std::function<void(uint32_t, size_t)>;
    void add_code_change_listener(CodeChangeListener listener);
    // A single write (write8/16/32) is told to the listeners when its byte lies in a line an
    // engine keeps decoded code for: `lines` has one byte per 2^line_shift bytes of memory,
    // not 0 for such a line. Without it, single writes are told to no one.
    void watch_code_lines(const uint8_t* lines, unsigned line_shift) {
        code_lines_ = lines;
        code_line_shift_ = line_shift;
    }

    // For the CPU binding only: the buffer the engine maps as guest memory.
    uint8_t* engine_buffer() { return bytes_; }

private:
    void code_changed(uint32_t linear, size_t length);

    uint8_t* bytes_;
    std::vector<CodeChangeListener> listeners_;
    const uint8_t* code_lines_ = nullptr;
    unsigned code_line_shift_ = 0;
};

}  // namespace zorvane
