// Country information as DOS returns it: the 34-byte block of INT 21h 38h, which 6501h
// returns behind a 7-byte head, and the file-name character table that 6505h points at.
#pragma once

#include <cstdint>

namespace zorvane::country_info {

// The country block (INT 21h 38h).
inline constexpr uint16_t DATE_FORMAT = 0;  // word: 0 m-d-y, 1 d-m-y, 2 y-m-d
inline constexpr uint16_t CURRENCY = 2;     // 5 bytes, 0-terminated
inline constexpr uint16_t CURRENCY_SIZE = 5;
inline constexpr uint16_t THOUSANDS_SEPARATOR = 7;  // 2 bytes, 0-terminated
inline constexpr uint16_t DECIMAL_SEPARATOR = 9;
inline constexpr uint16_t DATE_SEPARATOR = 11;
inline constexpr uint16_t TIME_SEPARATOR = 13;
inline constexpr uint16_t CURRENCY_FORMAT = 15;  // byte
inline constexpr uint16_t CURRENCY_DIGITS = 16;  // byte
inline constexpr uint16_t TIME_FORMAT = 17;      // byte: bit 0 the 24-hour clock
inline constexpr uint16_t CASE_MAP = 18;         // far pointer to the upper-case routine
inline constexpr uint16_t LIST_SEPARATOR = 22;   // 2 bytes, 0-terminated
inline constexpr uint16_t BLOCK_SIZE = 34;

// INT 21h 6501h: the head, then the country block.
inline constexpr uint16_t EXT_INFO_ID = 0;    // byte: 01h
inline constexpr uint16_t EXT_SIZE = 1;       // word: bytes that follow
inline constexpr uint16_t EXT_COUNTRY = 3;    // word
inline constexpr uint16_t EXT_CODE_PAGE = 5;  // word
inline constexpr uint16_t EXT_BLOCK = 7;      // the country block
inline constexpr uint16_t EXT_INFO_SIZE = EXT_BLOCK + BLOCK_SIZE;

// INT 21h 6502h-6507h: the function number, then a far pointer to the table.
inline constexpr uint16_t TABLE_POINTER = 1;
inline constexpr uint16_t TABLE_POINTER_SIZE = 5;

// The file-name character table (6505h), from its size word.
inline constexpr uint16_t FILENAME_LOWEST = 3;            // byte: the lowest allowed character
inline constexpr uint16_t FILENAME_HIGHEST = 4;           // byte
inline constexpr uint16_t FILENAME_EXCLUDED_LOW = 6;      // byte: an excluded range
inline constexpr uint16_t FILENAME_EXCLUDED_HIGH = 7;     // byte
inline constexpr uint16_t FILENAME_TERMINATOR_COUNT = 9;  // byte
inline constexpr uint16_t FILENAME_TERMINATORS = 10;      // that many characters

}  // namespace zorvane::country_info
