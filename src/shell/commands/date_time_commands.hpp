// The DATE and TIME commands, and the reading of typed dates and times in the country's
// date order.
#pragma once

#include <cstdint>
#include <string_view>

#include "shell/core/shell.hpp"
#include "shell/dos/int21.hpp"

namespace zorvane::shell {

// What a typed date or time is (the numbers are those DOS shells have used for them).
enum class DateParse : uint8_t { Valid = 0, NotADate = 9, Invalid = 11 };
enum class TimeParse : uint8_t { Valid = 0, OneNumber = 1, NoNumber = 9, NotATime = 10, OutOfRange = 11 };

DateParse parse_date(Shell& shell, const char* text, dos::Date& record);
TimeParse parse_time(Shell& shell, const char* text, dos::Time& record);
// True when done (set, or left unchanged for a reply that is no date or time); false: ask
// again.
bool set_date_from_text(Shell& shell, const char* text);
bool set_time_from_text(Shell& shell, const char* text);

// The commands' handlers, with the argument text after the command name.
uint16_t cmd_date(Shell& shell, std::string_view args);
uint16_t cmd_time(Shell& shell, std::string_view args);

}  // namespace zorvane::shell
