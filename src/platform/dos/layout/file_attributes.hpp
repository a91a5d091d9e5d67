// File attribute bits of directory entries, find records and INT 21h 43h.
#pragma once

#include <cstdint>

namespace zorvane::file_attr {

inline constexpr uint8_t READ_ONLY = 0x01;
inline constexpr uint8_t HIDDEN = 0x02;
inline constexpr uint8_t SYSTEM = 0x04;
inline constexpr uint8_t VOLUME = 0x08;
inline constexpr uint8_t DIRECTORY = 0x10;
inline constexpr uint8_t ARCHIVE = 0x20;
inline constexpr uint8_t DEVICE = 0x40;  // only in the entry a search for a device finds

}  // namespace zorvane::file_attr
