// The resident block of COMMAND.COM: the directory the start stub hands over and the fixed
// offsets of the ResidentSwapArea. This is the one source of the layout: the build writes
// resident_layout.inc from it, which resident/command.asm includes and checks its labels
// against, so the assembly and the native shell cannot drift apart.
#pragma once

#include <cstdint>

#include "platform/dos/layout/exec_block.hpp"

namespace zorvane::resident {

// The resident directory at DS:SI of the call into the shell: ten words.
inline constexpr uint16_t DIRECTORY_MAGIC = 0x525A;  // "ZR"
inline constexpr uint16_t DIRECTORY_VERSION = 1;
inline constexpr uint16_t DIR_MAGIC = 0;
inline constexpr uint16_t DIR_VERSION = 2;
inline constexpr uint16_t DIR_SWAP_AREA = 4;
inline constexpr uint16_t DIR_PENDING_BREAK = 6;
inline constexpr uint16_t DIR_CTRL_C_HANDLER = 8;
inline constexpr uint16_t DIR_CHILD_CTRL_C_HANDLER = 10;
inline constexpr uint16_t DIR_CRITICAL_ERROR_HANDLER = 12;
inline constexpr uint16_t DIR_RESIDENT_TERMINATE = 14;
inline constexpr uint16_t DIR_RESIDENT_END = 16;
inline constexpr uint16_t DIR_IMAGE_END = 18;

// ResidentSwapArea: offsets from its start.
inline constexpr uint16_t FCB1 = 0x000;
inline constexpr uint16_t FCB2 = 0x025;
inline constexpr uint16_t FCB_SIZE = 37;
inline constexpr uint16_t PROGRAM_PATH = 0x04A;
inline constexpr uint16_t STUB_STACK_TOP = 0x1CA;
// The EXEC parameter block of the swap stub.
inline constexpr uint16_t EXEC_BLOCK = 0x1CA;
inline constexpr uint16_t EXEC_ENVIRONMENT = EXEC_BLOCK + exec_block::ENVIRONMENT;
inline constexpr uint16_t EXEC_TAIL = EXEC_BLOCK + exec_block::COMMAND_TAIL;
inline constexpr uint16_t EXEC_FCB1 = EXEC_BLOCK + exec_block::FCB1;
inline constexpr uint16_t EXEC_FCB2 = EXEC_BLOCK + exec_block::FCB2;
inline constexpr uint16_t RESERVED = EXEC_BLOCK + exec_block::SIZE;  // 1D8h
inline constexpr uint16_t XMS_ENTRY = 0x1E0;
inline constexpr uint16_t RESIDENT_PARAGRAPHS = 0x1E4;
inline constexpr uint16_t IMAGE_PARAGRAPHS = 0x1E6;
inline constexpr uint16_t MOVE_BLOCK = 0x1E8;
inline constexpr uint16_t SAVED_TERMINATE_ADDRESS = 0x1F8;
inline constexpr uint16_t PSP_SEGMENT = 0x1FC;
inline constexpr uint16_t RESIDENT_SEGMENT = 0x1FE;
inline constexpr uint16_t SAVED_PARENT_PSP = 0x200;
inline constexpr uint16_t MAY_EXIT = 0x202;
inline constexpr uint16_t SAVED_SS = 0x203;
inline constexpr uint16_t SAVED_SP = 0x205;
inline constexpr uint16_t EXEC_STATUS = 0x207;
inline constexpr uint16_t FIRST_SWAP = 0x209;
inline constexpr uint16_t SWAP_AREA_SIZE = 0x20A;

}  // namespace zorvane::resident
