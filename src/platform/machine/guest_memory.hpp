// The guest's physical memory (16 MiB unless the PC is given another size) and the A20 gate
// in front of it. Every byte that DOS or a DOS program can see lives here; native code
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

// The A20 address line. With the gate off, address bit 20 reads as 0, so that addresses
// from 1 MiB wrap round to 0 as on an 8086 (and every odd megabyte shows the even one
// below it); with it on, the high memory area and all of extended memory are reached.
enum class A20Gate : uint8_t { Off, On };

class GuestMemory {
public:
    static constexpr uint32_t MIB = 0x100000;
    // The end of what real-mode addressing reaches with A20 on: FFFF:FFFF is 10FFEFh.
    static constexpr uint32_t REAL_MODE_END = 0x110000;
    // Sizes in whole MiB: at least 1 MiB of extended memory, at most 2 GiB in all.
    static constexpr uint32_t DEFAULT_MIB = 16;
    static constexpr uint32_t MIN_MIB = 2;
    static constexpr uint32_t MAX_MIB = 2048;

    // Memory of `mib` MiB (MIN_MIB..MAX_MIB), all zero, with the A20 gate on.
    explicit GuestMemory(uint32_t mib);
    GuestMemory() : GuestMemory(DEFAULT_MIB) {}
    ~GuestMemory();
    GuestMemory(const GuestMemory&) = delete;
    GuestMemory& operator=(const GuestMemory&) = delete;

    // The size of physical memory in bytes.
    uint32_t size() const { return size_; }

    // Whether [linear, linear+length) lies wholly inside what real-mode addressing reaches
    // (1 MiB and the high memory area): the ranges that DOS calls name.
    static constexpr bool range_ok(uint32_t linear, size_t length) {
        return linear <= REAL_MODE_END && length <= REAL_MODE_END - linear;
    }
    // Whether [linear, linear+length) lies wholly inside memory.
    bool in_memory(uint32_t linear, size_t length) const {
        return linear <= size_ && length <= size_ - linear;
    }

    // The A20 gate, which port 92h, the keyboard controller and the XMS driver all drive.
    // Everything below that takes a linear address goes through it, as the CPU's accesses
    // do; the *_physical calls do not.
    A20Gate a20() const { return a20_; }
    void set_a20(A20Gate gate);

    // Reads and writes past the end of memory read as 0xFF and are dropped, as on a bus
    // with nothing behind it. (Here, so that the many small accesses of native code are
    // inlined.)
    uint8_t read8(uint32_t linear) const { return linear < size_ ? bytes_[linear] : 0xFF; }
    uint16_t read16(uint32_t linear) const { return uint16_t(read8(linear) | (read8(linear + 1) << 8)); }
    uint32_t read32(uint32_t linear) const {
        return uint32_t(read16(linear)) | (uint32_t(read16(linear + 2)) << 16);
    }
    void write8(uint32_t linear, uint8_t value) {
        if (linear >= size_) return;
        bytes_[linear] = value;
        if (code_lines_ != nullptr && linear < code_lines_end_ &&
            code_lines_[linear >> code_line_shift_] != 0)
            code_changed(linear, 1);
    }
    void write16(uint32_t linear, uint16_t value) {
        write8(linear, uint8_t(value));
        write8(linear + 1, uint8_t(value >> 8));
    }
    void write32(uint32_t linear, uint32_t value) {
        write16(linear, uint16_t(value));
        write16(linear + 2, uint16_t(value >> 16));
    }

    uint8_t read8(GuestAddress a) const { return read8(a.linear()); }
    uint16_t read16(GuestAddress a) const { return read16(a.linear()); }
    uint32_t read32(GuestAddress a) const { return read32(a.linear()); }
    void write8(GuestAddress a, uint8_t v) { write8(a.linear(), v); }
    void write16(GuestAddress a, uint16_t v) { write16(a.linear(), v); }
    void write32(GuestAddress a, uint32_t v) { write32(a.linear(), v); }

    // Reads a 0-terminated string of at most max_length bytes (the terminator not counted).
    // Returns nothing when no terminator is found within the limit or inside memory.
    std::optional<std::string> read_asciiz(GuestAddress a, size_t max_length) const;

    // Bulk copies. They fail (return false, copy nothing) when the range leaves memory.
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

    // Physical memory as the XMS driver reaches it, whatever the A20 gate says (it moves
    // with A20 on, as an XMS driver does). They fail, doing nothing, when a range leaves
    // memory; writes tell the code-change listeners where the bytes show.
    bool copy_within_physical(uint32_t dest, uint32_t source, size_t length);
    bool copy_from_physical(uint32_t physical, std::span<uint8_t> out) const;
    // Sets the range to zero; whole pages are given back to the host.
    bool clear_physical(uint32_t physical, size_t length);

    // Called with (linear, length) after native code rewrote a range, or when the A20 gate
    // changed what a range shows, so that translated guest code over it can be discarded.
    using CodeChangeListener = std::function<void(uint32_t, size_t)>;
    void add_code_change_listener(CodeChangeListener listener);
    // A single write (write8/16/32) is told to the listeners when its byte lies in a line an
    // engine keeps decoded code for: `lines` has one byte per 2^line_shift bytes of the
    // first `watched` bytes of memory, not 0 for such a line. Without it, single writes are
    // told to no one.
    void watch_code_lines(const uint8_t* lines, unsigned line_shift, uint32_t watched) {
        code_lines_ = lines;
        code_line_shift_ = line_shift;
        code_lines_end_ = watched;
    }

    // For the CPU binding only: the buffer the engine maps as guest memory, size() bytes
    // seen through the A20 gate.
    uint8_t* engine_buffer() { return bytes_; }

private:
    // Tells the listeners that the bytes at [linear, linear+length) changed, and, with A20
    // off, the addresses one megabyte away that show the same bytes.
    void code_changed(uint32_t linear, size_t length);
    // Maps megabyte `mib` of the gated view onto physical megabyte `physical_mib`.
    void map_megabyte(uint32_t mib, uint32_t physical_mib);

    uint8_t* bytes_ = nullptr;     // through the A20 gate: what the CPU sees
    uint8_t* physical_ = nullptr;  // straight
    uint32_t size_ = 0;
    A20Gate a20_ = A20Gate::On;
    std::vector<CodeChangeListener> listeners_;
    const uint8_t* code_lines_ = nullptr;
    unsigned code_line_shift_ = 0;
    uint32_t code_lines_end_ = 0;
};

}  // namespace zorvane
