// Country settings from DOS (INT 21h 6501h-6506h), the case mappings and file-name
// character test built on them, the formatting of dates, times and grouped numbers, the
// DOS date and time calls, and the current drive and directory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/shell.hpp"
#include "frontend/country_info.hpp"

namespace zorvane::shell {

struct DosDate {
    uint8_t day = 0;
    uint8_t month = 0;
    uint16_t year = 0;
    uint8_t weekday = 0;  // 0 = Sunday
};

struct DosTime {
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint8_t second = 0;
    uint8_t hundredths = 0;
};

// The record, loaded on the first call.
const CountryInfo& country_info(Shell& shell);
// Reloads the record when country_info_current is null (after CHCP, a program, an
// installable command), and sets it.
void ensure_country_info(Shell& shell);
const CountryInfo& load_country_info(Shell& shell);

uint8_t country_upcase(Shell& shell, uint8_t c);
uint8_t country_filename_upcase(Shell& shell, uint8_t c);
bool is_filename_char(Shell& shell, uint8_t c);

// Nothing on failure.
std::optional<std::string> format_date(Shell& shell, uint16_t flags, uint16_t year, uint16_t month,
                                       uint16_t day);
// second < 0 leaves out seconds and hundredths; hundredths 0 leaves them out; flags bit 0
// asks for the one-letter am/pm designator.
std::optional<std::string> format_time(Shell& shell, uint16_t flags, uint16_t hour, uint16_t minute,
                                       int second, uint16_t hundredths);
// The weekday and today's date; the current time. Message 17 and nothing on failure.
std::optional<std::string> date_text(Shell& shell);
std::optional<std::string> time_text(Shell& shell);
// Decimal with a comma before every group of three digits, whatever the country.
std::string format_number_grouped(uint32_t value);

// 0 when the drive is now current; 1 after message 15.
int change_drive(Shell& shell, uint8_t letter);
// "X:\PATH" of the drive (0 current, a letter, or a number from 1); nothing after message
// 17 (current drive) or 80.
std::optional<std::string> current_directory_text(Shell& shell, uint8_t drive);

bool get_date(Shell& shell, DosDate& date);       // AH=2Ah
int set_date(Shell& shell, const DosDate& date);  // AH=2Bh: 1 when DOS refuses
bool get_time(Shell& shell, DosTime& time);       // AH=2Ch
int set_time(Shell& shell, const DosTime& time);  // AH=2Dh: -1 when DOS refuses

}  // namespace zorvane::shell
