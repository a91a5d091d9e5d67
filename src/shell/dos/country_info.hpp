// The country record the shell fills from DOS (INT 21h 65xxh): case tables, file-name limits,
// date, time and number separators. Kept apart from its operations so that the DOS
// context can hold one without depending on them.
#pragma once

#include <cstdint>

#include "platform/machine/guest_memory.hpp"

namespace zorvane::shell {

struct CountryInfo {
    GuestAddress upcase_table{};  // entry for character c at index c
    GuestAddress lowcase_table{};
    GuestAddress filename_upcase_table{};
    GuestAddress collate_table{};
    GuestAddress filename_terminators{};  // characters not allowed in file names
    uint16_t filename_terminator_count = 0;
    uint16_t upcase_count = 0;
    uint16_t lowcase_count = 0;
    uint16_t filename_upcase_count = 0;
    uint16_t collate_count = 0;
    uint16_t country_id = 0;
    uint16_t code_page = 0;
    uint16_t date_format = 0;  // 0 month-day-year, 1 day-month-year, 2 year-month-day
    char currency_symbol[6] = {};
    char thousands_separator[3] = {};
    char decimal_separator[3] = {};
    char date_separator[3] = {};
    char time_separator[3] = {};
    char list_separator[3] = {};
    uint8_t currency_format = 0;
    uint8_t currency_digits = 0;
    uint8_t time_format = 0;  // bit 0: 24-hour clock
    uint8_t filename_low = 0;
    uint8_t filename_high = 0;
    uint8_t filename_excl_low = 0;
    uint8_t filename_excl_high = 0;
    bool loaded = false;
};

}  // namespace zorvane::shell
