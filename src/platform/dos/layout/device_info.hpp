// The device-information word of INT 21h 4400h, and the attribute word of a device header.
#pragma once

#include <cstdint>

namespace zorvane::device_info {

// Bits of the information word of a character device (IS_DEVICE set).
inline constexpr uint16_t STDIN = 0x0001;    // the console input device
inline constexpr uint16_t STDOUT = 0x0002;   // the console output device
inline constexpr uint16_t NUL = 0x0004;      // the NUL device
inline constexpr uint16_t CLOCK = 0x0008;    // the clock device
inline constexpr uint16_t SPECIAL = 0x0010;  // INT 29h output
inline constexpr uint16_t RAW = 0x0020;      // binary mode
inline constexpr uint16_t NOT_EOF = 0x0040;  // input not at its end
inline constexpr uint16_t IS_DEVICE = 0x0080;
// For a file (IS_DEVICE clear): the low bits are the drive (0 = A:); NOT_WRITTEN says the
// file has not been written since it was opened.
inline constexpr uint16_t DRIVE_MASK = 0x003F;
inline constexpr uint16_t NOT_WRITTEN = 0x0040;

// Bits of the attribute word of a device header (offset 4).
inline constexpr uint16_t HEADER_CHARACTER = 0x8000;
inline constexpr uint16_t HEADER_IOCTL = 0x4000;
inline constexpr uint16_t HEADER_OUTPUT_UNTIL_BUSY = 0x2000;

}  // namespace zorvane::device_info
