// The file control block of the FCB file functions (INT 21h 0Fh-28h), and the extended
// FCB's header in front of it.
#pragma once

#include <cstdint>

namespace zorvane::fcb {

inline constexpr uint16_t DRIVE = 0x00;           // 0 the current drive, 1 A:, ...
inline constexpr uint16_t NAME = 0x01;            // 8 + 3 bytes, blank-padded
inline constexpr uint16_t CURRENT_BLOCK = 0x0C;   // word: block of 128 records
inline constexpr uint16_t RECORD_SIZE = 0x0E;     // word
inline constexpr uint16_t FILE_SIZE = 0x10;       // dword
inline constexpr uint16_t DATE = 0x14;            // word, DOS date
inline constexpr uint16_t TIME = 0x16;            // word, DOS time
inline constexpr uint16_t RESERVED = 0x18;        // 8 bytes for the kernel
inline constexpr uint16_t CURRENT_RECORD = 0x20;  // byte: record in the current block
inline constexpr uint16_t RANDOM_RECORD = 0x21;   // dword (3 bytes used with records of 64 bytes and more)
inline constexpr uint16_t SIZE = 0x25;
inline constexpr uint16_t NEW_NAME = 0x11;  // rename (17h): the new name, 8 + 3 bytes

inline constexpr uint16_t DEFAULT_RECORD_SIZE = 128;
inline constexpr uint16_t RECORDS_PER_BLOCK = 128;

// Extended FCB: FFh, five reserved bytes, the attribute, then the FCB.
inline constexpr uint8_t EXTENDED_SIGNATURE = 0xFF;
inline constexpr uint16_t EXTENDED_ATTRIBUTE = 6;
inline constexpr uint16_t EXTENDED_HEADER = 7;

// The kernel's use of the reserved bytes of an opened FCB: its slot and the slot's tag.
inline constexpr uint16_t OPEN_SLOT = RESERVED + 0;       // byte
inline constexpr uint16_t OPEN_TAG = RESERVED + 1;        // word
inline constexpr uint16_t OPEN_SIGNATURE = RESERVED + 3;  // byte
// And of an FCB searched with 11h/12h: the search slot, its tag and the position.
inline constexpr uint16_t FIND_INDEX = CURRENT_BLOCK;      // dword over block and record size
inline constexpr uint16_t FIND_SLOT = FILE_SIZE;           // byte
inline constexpr uint16_t FIND_TAG = FILE_SIZE + 1;        // word
inline constexpr uint16_t FIND_ATTRIBUTE = FILE_SIZE + 3;  // byte: the search attribute
inline constexpr uint16_t FIND_SIGNATURE = DATE;           // byte
inline constexpr uint8_t KERNEL_SIGNATURE = 'Z';

// What a search leaves in the DTA: the drive byte, then a 32-byte directory entry.
inline constexpr uint16_t ENTRY_NAME = 0x00;
inline constexpr uint16_t ENTRY_ATTRIBUTE = 0x0B;
inline constexpr uint16_t ENTRY_TIME = 0x16;
inline constexpr uint16_t ENTRY_DATE = 0x18;
inline constexpr uint16_t ENTRY_CLUSTER = 0x1A;
inline constexpr uint16_t ENTRY_SIZE = 0x1C;
inline constexpr uint16_t ENTRY_BYTES = 0x20;

// AL after a record transfer.
inline constexpr uint8_t TRANSFER_OK = 0x00;
inline constexpr uint8_t TRANSFER_END = 0x01;      // end of file, nothing read (writes: disk full)
inline constexpr uint8_t TRANSFER_WRAP = 0x02;     // the DTA would cross its segment's end
inline constexpr uint8_t TRANSFER_PARTIAL = 0x03;  // end of file in a record, padded with zeros
// AL of the other functions.
inline constexpr uint8_t DONE = 0x00;
inline constexpr uint8_t FAILED = 0xFF;

}  // namespace zorvane::fcb
