// The kernel's guest-visible data in its own segment: the list of lists (INT 21h 52h), the
// kernel variables that programs may look at, and room for device headers and tables.
#pragma once

#include <cstdint>

#include "platform/dos/layout/list_of_lists.hpp"
#include "platform/machine/guest_memory.hpp"
#include "platform/machine/layout.hpp"

namespace zorvane::kernel_data {

inline constexpr uint16_t SEGMENT = layout::KERNEL_DATA_SEGMENT;

// List of lists: ES:BX of INT 21h 52h (laid out as layout/list_of_lists.hpp says); the
// word before it is the first MCB's segment.
inline constexpr uint16_t LIST_OF_LISTS = 0x0026;
inline constexpr uint16_t LOL_FIRST_MCB = LIST_OF_LISTS - 2;
inline constexpr uint16_t LOL_MAX_SECTOR = LIST_OF_LISTS + list_of_lists::MAX_SECTOR;
inline constexpr uint16_t LOL_BLOCK_DEVICES = LIST_OF_LISTS + list_of_lists::BLOCK_DEVICES;
inline constexpr uint16_t LOL_LAST_DRIVE = LIST_OF_LISTS + list_of_lists::LAST_DRIVE;
inline constexpr uint16_t LOL_NUL_DEVICE = LIST_OF_LISTS + list_of_lists::NUL_DEVICE;
inline constexpr uint16_t LOL_FIRST_UMB_MCB = LIST_OF_LISTS + list_of_lists::FIRST_UMB_MCB;

// Kernel variables.
inline constexpr uint16_t VARS = 0x0100;
inline constexpr uint16_t CURRENT_PSP = VARS + 0x00;     // word
inline constexpr uint16_t DTA = VARS + 0x02;             // dword (offset, segment)
inline constexpr uint16_t RETURN_CODE = VARS + 0x06;     // word: AL exit code, AH end type
inline constexpr uint16_t ALLOC_STRATEGY = VARS + 0x08;  // byte
inline constexpr uint16_t BREAK_FLAG = VARS + 0x09;      // byte
inline constexpr uint16_t VERIFY_FLAG = VARS + 0x0A;     // byte
inline constexpr uint16_t CURRENT_DRIVE = VARS + 0x0B;   // byte, 0 = A:
inline constexpr uint16_t BOOT_DRIVE = VARS + 0x0C;      // byte, 1 = A:
// The last error a call reported (INT 21h 59h): code, class, suggested action, locus.
inline constexpr uint16_t EXTENDED_ERROR = VARS + 0x0E;  // word
inline constexpr uint16_t ERROR_CLASS = VARS + 0x10;     // byte
inline constexpr uint16_t ERROR_ACTION = VARS + 0x11;    // byte
inline constexpr uint16_t ERROR_LOCUS = VARS + 0x12;     // byte
// The critical-error flag and, right after it, the InDOS flag (INT 21h 34h points at it):
// non-zero while a DOS call is being served.
inline constexpr uint16_t CRITICAL_ERROR_FLAG = VARS + 0x14;  // byte
inline constexpr uint16_t INDOS_FLAG = VARS + 0x15;           // byte
inline constexpr uint16_t MEDIA_ID = VARS + 0x16;             // byte: what 1Bh/1Ch point at
inline constexpr uint16_t SWITCH_CHAR = VARS + 0x17;          // byte: "/" (INT 21h 3700h)

// Areas for the kernel's tables (offsets in this segment, which ends at 1A00h):
inline constexpr uint16_t TABLES = 0x0200;        // 100h: the first program's tail and FCBs
inline constexpr uint16_t FILES_AREA = 0x0300;    // 500h: device headers, drive and file data
inline constexpr uint16_t COUNTRY_AREA = 0x0800;  // 800h: country and code-page tables, XMS
inline constexpr uint16_t CONSOLE_AREA = 0x1000;  // 400h: console and BIOS-side data
inline constexpr uint16_t SPARE_AREA = 0x1400;    // up to 19FFh

// Far address (offset, segment) of the native shell's entry, which COMMAND.COM's start stub
// calls; 0:0 when no shell is present.
inline constexpr uint16_t SHELL_ENTRY = SPARE_AREA;
// Far address of the native entry that the DOS utilities' start stubs call (Z:\CHOICE.COM
// and the others); 0:0 when the utilities are not present.
inline constexpr uint16_t UTILITY_ENTRY = SPARE_AREA + 4;
// The stack that the code at a process's own terminate address starts on.
inline constexpr uint16_t TERMINATE_STACK_TOP = SPARE_AREA + 0x100;

// The XMS driver's handle table (INT 2Fh AX=4309h), behind that stack.
inline constexpr uint16_t XMS_HANDLE_TABLE = TERMINATE_STACK_TOP;
inline constexpr uint16_t XMS_HANDLE_TABLE_END = 0x1A00;

inline constexpr GuestAddress at(uint16_t offset) { return {SEGMENT, offset}; }

}  // namespace zorvane::kernel_data
