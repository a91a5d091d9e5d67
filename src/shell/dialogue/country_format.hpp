// Dates, times and numbers formatted by the country settings, with the am/pm designators
// and weekday names from the message catalogue.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shell/dialogue/dialogue_context.hpp"

namespace zorvane::shell {

// Nothing on failure.
std::optional<std::string> format_date(DialogueContext& shell, uint16_t flags, uint16_t year, uint16_t month,
                                       uint16_t day);
// second < 0 leaves out seconds and hundredths; hundredths 0 leaves them out; flags bit 0
// asks for the one-letter am/pm designator.
std::optional<std::string> format_time(DialogueContext& shell, uint16_t flags, uint16_t hour, uint16_t minute,
                                       int second, uint16_t hundredths);
// The weekday and today's date; the current time. Message 17 and nothing on failure.
std::optional<std::string> date_text(DialogueContext& shell);
std::optional<std::string> time_text(DialogueContext& shell);
// Decimal with a comma before every group of three digits, whatever the country.
std::string format_number_grouped(uint32_t value);
// The same for any 64-bit value, with the separator given (the country's thousands
// separator in listings; a comma when it is empty).
std::string format_number_grouped(uint64_t value, std::string_view separator);

}  // namespace zorvane::shell
