// The resident block of COMMAND.COM: the directory the start stub hands over and the fixed
// offsets of the ResidentSwapArea. This is the one source of the layout: the build writes
// resident_layout.inc from it, which resident/command.asm includes and checks its labels
// against, so the assembly and the native shell cannot drift apart.
#pragma once

#include <cstdint>

#include "platform/dos/layout/exec_block.hpp"
#include "platform/xms/xms_move_block.hpp"

namespace zorvane::resident {

// The offset in COMMAND.COM's segment of the word that gives the directory's offset.
inline constexpr uint16_t DIRECTORY_POINTER = 0x103;

// The resident directory at DS:SI of the call into the shell: fifteen words.
inline constexpr uint16_t DIRECTORY_MAGIC = 0x525A;  // "ZR"
inline constexpr uint16_t DIRECTORY_VERSION = 3;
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
inline constexpr uint16_t DIR_ENTER_SWAP_STUB = 20;         // the swapped run's far entry
inline constexpr uint16_t DIR_XMS_CALL = 22;                // the last piece of resident code
inline constexpr uint16_t DIR_SWAP_CALL = 24;               // in the image: the shell's way in
inline constexpr uint16_t DIR_FAIL_HANDLER = 26;            // a critical-error handler that fails at once
inline constexpr uint16_t DIR_PERMANENT_RESIDENT_END = 28;  // resident end of a permanent shell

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
inline constexpr uint16_t PROGRAM_PATH_ROOM = STUB_STACK_TOP - PROGRAM_PATH;

// The XMS move structure in move_block (a far pointer for the offset of handle 0).
inline constexpr uint16_t MOVE_LENGTH = MOVE_BLOCK + xms_move_block::LENGTH;
inline constexpr uint16_t MOVE_SOURCE_HANDLE = MOVE_BLOCK + xms_move_block::SOURCE_HANDLE;
inline constexpr uint16_t MOVE_SOURCE_OFFSET = MOVE_BLOCK + xms_move_block::SOURCE_OFFSET;
inline constexpr uint16_t MOVE_SOURCE_SEGMENT = MOVE_SOURCE_OFFSET + 2;
inline constexpr uint16_t MOVE_DESTINATION_HANDLE = MOVE_BLOCK + xms_move_block::DESTINATION_HANDLE;
inline constexpr uint16_t MOVE_DESTINATION_OFFSET = MOVE_BLOCK + xms_move_block::DESTINATION_OFFSET;

}  // namespace zorvane::resident
