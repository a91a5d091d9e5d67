// Fixed places in the guest address space: where the PC and the kernel keep what DOS and
// programs can see.
#pragma once

#include <cstdint>

#include "platform/machine/guest_memory.hpp"

namespace zorvane::layout {

inline constexpr uint32_t IVT_LINEAR = 0x00000;
inline constexpr uint16_t BIOS_DATA_SEGMENT = 0x0040;

// The kernel's guest-visible data (list of lists, swappable data, device headers, country
// tables) lies in the ROM segment behind the native entry thunks (F100h..F29Fh), out of the
// memory that programs get; the memory arena begins right after the BIOS data area.
inline constexpr uint16_t KERNEL_DATA_SEGMENT = 0xF100;
inline constexpr uint16_t KERNEL_DATA_END_SEGMENT = 0xF2A0;
inline constexpr uint16_t FIRST_MCB_SEGMENT = 0x0050;

// Conventional memory ends at A000h. The upper-memory area, when present, is D000h..EFFFh,
// separated from conventional memory by the "SC" system block whose MCB sits at 9FFFh.
inline constexpr uint16_t CONVENTIONAL_END_SEGMENT = 0xA000;
inline constexpr uint16_t UMB_FIRST_MCB_SEGMENT = 0xD000;
inline constexpr uint16_t UMB_END_SEGMENT = 0xF000;

inline constexpr uint16_t VIDEO_TEXT_SEGMENT = 0xB800;

// BIOS code that runs as guest code (the INT 15h E820h memory map, which answers in 32-bit
// registers) and its tables: the ROM paragraphs behind the kernel's data.
inline constexpr uint16_t BIOS_ROM_CODE_SEGMENT = KERNEL_DATA_END_SEGMENT;

// Native entry thunks: 4 bytes each from F000:0000.
inline constexpr uint16_t THUNK_SEGMENT = 0xF000;
inline constexpr uint16_t THUNK_AREA_SIZE = 0x1000;
inline constexpr uint16_t THUNK_SIZE = 4;
inline constexpr uint8_t THUNK_TRAP_PORT = 0xFE;

inline constexpr GuestAddress ivt_entry(uint8_t vector) { return {0x0000, uint16_t(vector * 4)}; }

}  // namespace zorvane::layout
