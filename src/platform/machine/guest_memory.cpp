// Bounds-checked access to the guest's physical memory, and the A20 gate in front of it.
#include "platform/machine/guest_memory.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

namespace zorvane {

// The memory is one shared anonymous mapping (the physical view) with a second mapping of
// the same pages (the view through the A20 gate, which the engines map), whose odd
// megabytes are remapped onto the even ones below them while the gate is off. The pages are
// zero without being written, so memory no one uses costs nothing, and both engines and
// native code see the wrap with no check on any access.
GuestMemory::GuestMemory(uint32_t mib) {
    if (mib < MIN_MIB || mib > MAX_MIB) throw std::invalid_argument("guest memory size out of range");
    size_ = mib * MIB;
    void* straight = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (straight == MAP_FAILED) throw std::bad_alloc();
    // An old size of 0 makes mremap map the same shared pages once more.
    void* gated = mremap(straight, 0, size_, MREMAP_MAYMOVE);
    if (gated == MAP_FAILED) {
        munmap(straight, size_);
        throw std::bad_alloc();
    }
    physical_ = static_cast<uint8_t*>(straight);
    bytes_ = static_cast<uint8_t*>(gated);
}

GuestMemory::~GuestMemory() {
    munmap(bytes_, size_);
    munmap(physical_, size_);
}

void GuestMemory::map_megabyte(uint32_t mib, uint32_t physical_mib) {
    void* p = mremap(physical_ + size_t(physical_mib) * MIB, 0, MIB, MREMAP_MAYMOVE | MREMAP_FIXED,
                     bytes_ + size_t(mib) * MIB);
    // Replacing a mapping of our own pages with another cannot fail for want of room; if
    // the host refuses even that, the PC cannot go on with memory it no longer sees.
    if (p == MAP_FAILED) throw std::bad_alloc();
}

void GuestMemory::set_a20(A20Gate gate) {
    if (gate == a20_) return;
    a20_ = gate;
    for (uint32_t mib = 1; mib < size_ / MIB; mib += 2) {
        map_megabyte(mib, gate == A20Gate::On ? mib : mib - 1);
        for (auto& l : listeners_) l(mib * MIB, MIB);
    }
}

std::optional<std::string> GuestMemory::read_asciiz(GuestAddress a, size_t max_length) const {
    std::string out;
    uint32_t p = a.linear();
    for (size_t i = 0; i <= max_length; ++i, ++p) {
        if (p >= size_) return std::nullopt;
        uint8_t c = bytes_[p];
        if (c == 0) return out;
        if (i == max_length) break;
        out.push_back(char(c));
    }
    return std::nullopt;
}

bool GuestMemory::copy_to_guest(uint32_t linear, std::span<const uint8_t> bytes) {
    if (!in_memory(linear, bytes.size())) return false;
    if (!bytes.empty()) {
        std::memcpy(bytes_ + linear, bytes.data(), bytes.size());
        code_changed(linear, bytes.size());
    }
    return true;
}

bool GuestMemory::copy_from_guest(uint32_t linear, std::span<uint8_t> out) const {
    if (!in_memory(linear, out.size())) return false;
    if (!out.empty()) std::memcpy(out.data(), bytes_ + linear, out.size());
    return true;
}

long GuestMemory::input_from_host(uint32_t linear, size_t length, const HostInput& io) {
    if (!in_memory(linear, length)) return -1;
    long used = io(std::span<uint8_t>(bytes_ + linear, length));
    if (used > 0) code_changed(linear, std::min(size_t(used), length));
    return used;
}

long GuestMemory::output_to_host(uint32_t linear, size_t length, const HostOutput& io) const {
    if (!in_memory(linear, length)) return -1;
    return io(std::span<const uint8_t>(bytes_ + linear, length));
}

void GuestMemory::read_wrapping(GuestAddress a, std::span<uint8_t> out) const {
    for (size_t i = 0; i < out.size(); ++i) out[i] = bytes_[a.plus(uint16_t(i)).linear()];
}

bool GuestMemory::copy_within(uint32_t dest, uint32_t source, size_t length) {
    if (!in_memory(dest, length) || !in_memory(source, length)) return false;
    if (length != 0) {
        std::memmove(bytes_ + dest, bytes_ + source, length);
        code_changed(dest, length);
    }
    return true;
}

bool GuestMemory::fill(uint32_t linear, uint8_t value, size_t length) {
    if (!in_memory(linear, length)) return false;
    if (length != 0) {
        std::memset(bytes_ + linear, value, length);
        code_changed(linear, length);
    }
    return true;
}

bool GuestMemory::copy_within_physical(uint32_t dest, uint32_t source, size_t length) {
    if (!in_memory(dest, length) || !in_memory(source, length)) return false;
    if (length != 0) {
        std::memmove(physical_ + dest, physical_ + source, length);
        code_changed(dest, length);
    }
    return true;
}

bool GuestMemory::copy_from_physical(uint32_t physical, std::span<uint8_t> out) const {
    if (!in_memory(physical, out.size())) return false;
    if (!out.empty()) std::memcpy(out.data(), physical_ + physical, out.size());
    return true;
}

bool GuestMemory::clear_physical(uint32_t physical, size_t length) {
    if (!in_memory(physical, length)) return false;
    if (length == 0) return true;
    // Whole pages are removed, which frees them and makes them read as zero in every view;
    // the bytes of partial pages (and of all, on a host that cannot remove) are written.
    const uint64_t page = uint64_t(sysconf(_SC_PAGESIZE));
    uint64_t first = (uint64_t(physical) + page - 1) / page * page;
    uint64_t last = (uint64_t(physical) + length) / page * page;
    if (first < last && madvise(physical_ + first, last - first, MADV_REMOVE) == 0) {
        std::memset(physical_ + physical, 0, first - physical);
        std::memset(physical_ + last, 0, physical + length - last);
    } else {
        std::memset(physical_ + physical, 0, length);
    }
    code_changed(physical, length);
    return true;
}

void GuestMemory::add_code_change_listener(CodeChangeListener listener) {
    listeners_.push_back(std::move(listener));
}

void GuestMemory::code_changed(uint32_t linear, size_t length) {
    for (auto& l : listeners_) l(linear, length);
    if (a20_ == A20Gate::On) return;
    // With A20 off an address and the one a megabyte from it show the same byte: each
    // megabyte's piece of the range is told at its partner too.
    uint64_t end = uint64_t(linear) + length;
    for (uint64_t at = linear; at < end;) {
        uint64_t piece_end = std::min(end, (at | (MIB - 1)) + 1);
        uint64_t partner = at ^ MIB;
        if (partner < size_)
            for (auto& l : listeners_)
                l(uint32_t(partner), size_t(std::min<uint64_t>(piece_end - at, size_ - partner)));
        at = piece_end;
    }
}

}  // namespace zorvane
