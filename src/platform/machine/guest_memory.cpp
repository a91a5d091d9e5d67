// Bounds-checked access to the guest address space.
#include "platform/machine/guest_memory.hpp"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace zorvane {

GuestMemory::GuestMemory() {
    // Anonymous pages: page aligned, as the engine maps the buffer page by page, and zero
    // without being written, so that a page no one uses costs nothing at start-up.
    void* p = mmap(nullptr, SIZE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    bytes_ = static_cast<uint8_t*>(p);
}

GuestMemory::~GuestMemory() { munmap(bytes_, SIZE); }

// Reads and writes past the end of memory read as 0xFF and are dropped, as on a bus with
// nothing behind it; they cannot happen through real-mode addressing with A20 on except at
// the very top of the high memory area.
uint8_t GuestMemory::read8(uint32_t linear) const { return linear < SIZE ? bytes_[linear] : 0xFF; }

uint16_t GuestMemory::read16(uint32_t linear) const {
    return uint16_t(read8(linear) | (read8(linear + 1) << 8));
}

uint32_t GuestMemory::read32(uint32_t linear) const {
    return uint32_t(read16(linear)) | (uint32_t(read16(linear + 2)) << 16);
}

void GuestMemory::write8(uint32_t linear, uint8_t value) {
    if (linear >= SIZE) return;
    bytes_[linear] = value;
    if (code_lines_ != nullptr && code_lines_[linear >> code_line_shift_] != 0) code_changed(linear, 1);
}

void GuestMemory::write16(uint32_t linear, uint16_t value) {
    write8(linear, uint8_t(value));
    write8(linear + 1, uint8_t(value >> 8));
}

void GuestMemory::write32(uint32_t linear, uint32_t value) {
    write16(linear, uint16_t(value));
    write16(linear + 2, uint16_t(value >> 16));
}

std::optional<std::string> GuestMemory::read_asciiz(GuestAddress a, size_t max_length) const {
    std::string out;
    uint32_t p = a.linear();
    for (size_t i = 0; i <= max_length; ++i, ++p) {
        if (p >= SIZE) return std::nullopt;
        uint8_t c = bytes_[p];
        if (c == 0) return out;
        if (i == max_length) break;
        out.push_back(char(c));
    }
    return std::nullopt;
}

bool GuestMemory::copy_to_guest(uint32_t linear, std::span<const uint8_t> bytes) {
    if (!range_ok(linear, bytes.size())) return false;
    if (!bytes.empty()) {
        std::memcpy(bytes_ + linear, bytes.data(), bytes.size());
        code_changed(linear, bytes.size());
    }
    return true;
}

bool GuestMemory::copy_from_guest(uint32_t linear, std::span<uint8_t> out) const {
    if (!range_ok(linear, out.size())) return false;
    if (!out.empty()) std::memcpy(out.data(), bytes_ + linear, out.size());
    return true;
}

long GuestMemory::input_from_host(uint32_t linear, size_t length, const HostInput& io) {
    if (!range_ok(linear, length)) return -1;
    long used = io(std::span<uint8_t>(bytes_ + linear, length));
    if (used > 0) code_changed(linear, std::min(size_t(used), length));
    return used;
}

long GuestMemory::output_to_host(uint32_t linear, size_t length, const HostOutput& io) const {
    if (!range_ok(linear, length)) return -1;
    return io(std::span<const uint8_t>(bytes_ + linear, length));
}

void GuestMemory::read_wrapping(GuestAddress a, std::span<uint8_t> out) const {
    for (size_t i = 0; i < out.size(); ++i) out[i] = bytes_[a.plus(uint16_t(i)).linear()];
}

bool GuestMemory::copy_within(uint32_t dest, uint32_t source, size_t length) {
    if (!range_ok(dest, length) || !range_ok(source, length)) return false;
    if (length != 0) {
        std::memmove(bytes_ + dest, bytes_ + source, length);
        code_changed(dest, length);
    }
    return true;
}

bool GuestMemory::fill(uint32_t linear, uint8_t value, size_t length) {
    if (!range_ok(linear, length)) return false;
    if (length != 0) {
        std::memset(bytes_ + linear, value, length);
        code_changed(linear, length);
    }
    return true;
}

void GuestMemory::add_code_change_listener(CodeChangeListener listener) {
    listeners_.push_back(std::move(listener));
}

void GuestMemory::code_changed(uint32_t linear, size_t length) {
    for (auto& l : listeners_) l(linear, length);
}

}  // namespace zorvane
