// The DOS version the kernel reports through INT 21h 30h.
#pragma once

#include <cstdint>

namespace zorvane {

// DOS 5.0 from the Zorvane family's own OEM number.
inline constexpr uint8_t DOS_VERSION_MAJOR = 5;
inline constexpr uint8_t DOS_VERSION_MINOR = 0;
inline constexpr uint8_t ZORVANE_OEM_NUMBER = 0x5A;

}  // namespace zorvane
