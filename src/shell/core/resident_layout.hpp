// The resident block of COMMAND.COM as the native shell sees it: the directory the start
// stub hands over and the fixed offsets of the ResidentSwapArea (resident/command.asm).
#pragma once

#include <cstdint>

namespace zorvane::shell::resident {

// The offset in COMMAND.COM's segment of the word that gives the directory's offset.
inline constexpr uint16_t DIRECTORY_POINTER = 0x103;

// The resident directory at DS:SI of the call into the shell: thirteen words.
inline constexpr uint16_t DIRECTORY_MAGIC = 0x525A;  // "ZR"
inline constexpr uint16_t DIRECTORY_VERSION = 2;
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
inline constexpr uint16_t DIR_ENTER_SWAP_STUB = 20;  // the swapped run's far entry
inline constexpr uint16_t DIR_XMS_CALL = 22;         // the last piece of resident code
inline constexpr uint16_t DIR_SWAP_CALL = 24;        // in the image: the shell's way in

// ResidentSwapArea: offsets from its start.
inline constexpr uint16_t FCB1 = 0x000;
inline constexpr uint16_t FCB2 = 0x025;
inline constexpr uint16_t FCB_SIZE = 37;
inline constexpr uint16_t PROGRAM_PATH = 0x04A;
inline constexpr uint16_t STUB_STACK_TOP = 0x1CA;
inline constexpr uint16_t EXEC_ENVIRONMENT = 0x1CA;
inline constexpr uint16_t EXEC_TAIL = 0x1CC;
inline constexpr uint16_t EXEC_FCB1 = 0x1D0;
inline constexpr uint16_t EXEC_FCB2 = 0x1D4;
inline constexpr uint16_t RESERVED = 0x1D8;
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

// The move structure in move_block: length, source handle and offset (a far pointer for
// handle 0), destination handle and offset.
inline constexpr uint16_t MOVE_LENGTH = MOVE_BLOCK + 0;
inline constexpr uint16_t MOVE_SOURCE_HANDLE = MOVE_BLOCK + 4;
inline constexpr uint16_t MOVE_SOURCE_OFFSET = MOVE_BLOCK + 6;
inline constexpr uint16_t MOVE_SOURCE_SEGMENT = MOVE_BLOCK + 8;
inline constexpr uint16_t MOVE_DESTINATION_HANDLE = MOVE_BLOCK + 10;
inline constexpr uint16_t MOVE_DESTINATION_OFFSET = MOVE_BLOCK + 12;

}  // namespace zorvane::shell::resident
