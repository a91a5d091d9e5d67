// The XMS handle table in guest memory, which INT 2Fh AX=4309h points ES:BX at: a header
// and one descriptor per handle, so that memory reports can see what each block holds.
// The driver writes it after every change to its blocks; programs only read it.
#pragma once

#include <cstdint>

namespace zorvane::xms_handle_table {

// The header.
inline constexpr uint16_t SIGNATURE = 0;        // byte: SIGNATURE_VALUE
inline constexpr uint16_t DESCRIPTOR_SIZE = 1;  // byte: DESCRIPTOR_BYTES
inline constexpr uint16_t HANDLE_COUNT = 2;     // word: descriptors in the array
inline constexpr uint16_t DESCRIPTORS = 4;      // dword: far pointer to the first descriptor
inline constexpr uint16_t HEADER_SIZE = 8;
inline constexpr uint8_t SIGNATURE_VALUE = 0x01;

// A descriptor.
inline constexpr uint16_t FLAGS = 0;     // byte: FLAG_USED for a block, FLAG_UNUSED for a free handle
inline constexpr uint16_t LOCKS = 1;     // byte: the lock count
inline constexpr uint16_t BASE_KIB = 2;  // dword: where the block starts, KiB from the start of XMS memory
inline constexpr uint16_t SIZE_KIB = 6;  // dword: the block's size in KiB
inline constexpr uint16_t DESCRIPTOR_BYTES = 10;
inline constexpr uint8_t FLAG_USED = 0x02;
inline constexpr uint8_t FLAG_UNUSED = 0x04;

// The descriptor of handle h (1 and up) is the (h - 1)th.
constexpr uint16_t descriptor_offset(uint16_t handle) {
    return uint16_t(HEADER_SIZE + (handle - 1) * DESCRIPTOR_BYTES);
}

}  // namespace zorvane::xms_handle_table
