// The character devices: their names, their headers in the kernel's guest data, and the
// device information word that IOCTL reports.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/dos/file_table.hpp"
#include "platform/dos/kernel_data.hpp"

namespace zorvane::devices {

// The device a DOS name stands for in any directory and with any extension, or None.
DeviceId by_name(std::string_view dos_name);
// The 8-character name of a device ("CON", "CLOCK$", ...).
std::string_view name(DeviceId id);
// The attribute word of a device's header.
uint16_t attribute(DeviceId id);

// Headers in FILES_AREA: one 18-byte header per character device (CON, AUX, PRN, CLOCK$,
// COM1, LPT1 in DeviceId order), then the block device of the drives, then a RETF that the
// strategy and interrupt entries point at. The NUL header in the list of lists heads the
// chain.
inline constexpr uint16_t HEADER_SIZE = 18;
inline constexpr uint16_t FIRST_HEADER = kernel_data::FILES_AREA;
inline constexpr uint16_t BLOCK_HEADER = FIRST_HEADER + 6 * HEADER_SIZE;
inline constexpr uint16_t ENTRY_STUB = BLOCK_HEADER + HEADER_SIZE;
inline constexpr uint16_t AREA_END = ENTRY_STUB + 2;

}  // namespace zorvane::devices
