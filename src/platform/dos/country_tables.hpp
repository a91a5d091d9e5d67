// The built-in country and code-page data: the settings of each country the kernel knows,
// the case, collating and file-name tables of each code page, and where the kernel lays
// them out in guest memory for INT 21h 38h, 65h and 66h.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/dos/layout/country_info.hpp"
#include "platform/machine/guest_memory.hpp"

namespace zorvane {

struct CountrySettings {
    uint16_t code;         // the international dialling code, as INT 21h 38h uses it
    uint16_t date_format;  // 0 month-day-year, 1 day-month-year, 2 year-month-day
    char currency[5];      // NUL-padded
    char thousands_separator;
    char decimal_separator;
    char date_separator;
    char time_separator;
    uint8_t currency_format;  // bit 0 symbol follows, bit 1 space between, bit 2 symbol replaces the decimal
                              // point
    uint8_t currency_digits;
    uint8_t time_format;  // bit 0: 24-hour clock
    char list_separator;
    char yes;  // the answers INT 21h 6523h recognises
    char no;
};

struct CodePageTables {
    uint16_t code_page;
    std::array<uint8_t, 128> upper;    // characters 80h..FFh in upper case
    std::array<uint8_t, 256> lower;    // every character in lower case
    std::array<uint8_t, 256> collate;  // sort weights
};

const CountrySettings* find_country(uint16_t code);
const CodePageTables* find_code_page(uint16_t code_page);
std::span<const CountrySettings> known_countries();
std::span<const CodePageTables> known_code_pages();

// Upper case of a character through a code page's table (ASCII below 80h).
uint8_t upper_case(const CodePageTables& tables, uint8_t c);

// The 34-byte country block of INT 21h 38h (and of 6501h from its byte 7 on).
inline constexpr size_t COUNTRY_BLOCK_SIZE = country_info::BLOCK_SIZE;
std::array<uint8_t, COUNTRY_BLOCK_SIZE> country_block(const CountrySettings& country, GuestAddress case_map);

// The file-name character table of 6505h, size word included.
std::span<const uint8_t> filename_character_table();

// The kernel's country area in guest memory (offsets from kernel_data::COUNTRY_AREA).
namespace country_area {
inline constexpr uint16_t CURRENT_COUNTRY = 0x00;    // word
inline constexpr uint16_t CURRENT_CODE_PAGE = 0x02;  // word
inline constexpr uint16_t SYSTEM_CODE_PAGE = 0x04;   // word: the code page the PC started with
// Per code page, one after the other: each table's entry-count word, then its entries.
inline constexpr uint16_t CODE_PAGE_TABLES = 0x10;
inline constexpr uint16_t UPPER_TABLE = 0x000;           // 2 + 128 bytes (6502h)
inline constexpr uint16_t FILENAME_UPPER_TABLE = 0x082;  // 2 + 128 bytes (6504h)
inline constexpr uint16_t LOWER_TABLE = 0x104;           // 2 + 256 bytes (6503h)
inline constexpr uint16_t COLLATE_TABLE = 0x206;         // 2 + 256 bytes (6506h)
inline constexpr uint16_t CODE_PAGE_STRIDE = 0x310;
inline constexpr uint16_t FILENAME_CHARS = 0x640;  // 6505h
inline constexpr uint16_t DBCS_TABLE = 0x660;      // 6507h: an empty lead-byte list
inline constexpr uint16_t END = 0x670;
}  // namespace country_area

}  // namespace zorvane
