// The DATE and TIME commands, and the reading of typed dates and times in the country's
// date order.
#pragma once

#include <cstdint>
#include <string_view>

#include "shell/core/shell.hpp"
#include "shell/dos/int21.hpp"

namespace zorvane::shell {

// parse_date: 0 valid (record filled), 9 not a date, 11 invalid date.
inline constexpr int DATE_VALID = 0;
inline constexpr int DATE_NOT_A_DATE = 9;
inline constexpr int DATE_INVALID = 11;
// parse_time: 0 valid, 9 no number, 1 only one number, 10 not a time, 11 out of range.
inline constexpr int TIME_VALID = 0;
inline constexpr int TIME_ONE_NUMBER = 1;
inline constexpr int TIME_NO_NUMBER = 9;
inline constexpr int TIME_NOT_A_TIME = 10;
inline constexpr int TIME_OUT_OF_RANGE = 11;

int parse_date(Shell& shell, const char* text, dos::Date& record);
int parse_time(Shell& shell, const char* text, dos::Time& record);
// 1 done (set, or left unchanged for a reply that is no date), 0 ask again.
int set_date_from_text(Shell& shell, const char* text);
int set_time_from_text(Shell& shell, const char* text);

// The commands' handlers, with the argument text after the command name.
uint16_t cmd_date(Shell& shell, std::string_view args);
uint16_t cmd_time(Shell& shell, std::string_view args);

}  // namespace zorvane::shell
