// Country settings from DOS (INT 21h 6501h-6506h) and the case mappings and file-name
// character test built on them.
#pragma once

#include <cstdint>

#include "shell/dos/country_info.hpp"
#include "shell/dos/dos_context.hpp"

namespace zorvane::shell {

// The record, loaded on the first call.
const CountryInfo& country_info(DosContext& shell);
// Reloads the record when it is not current (after CHCP, a program, an installable
// command), and marks it current.
void ensure_country_info(DosContext& shell);
const CountryInfo& load_country_info(DosContext& shell);

uint8_t country_upcase(DosContext& shell, uint8_t c);
uint8_t country_filename_upcase(DosContext& shell, uint8_t c);
// The character's weight in the country's collating order (INT 21h 6506h).
uint8_t country_collate(DosContext& shell, uint8_t c);
bool is_filename_char(DosContext& shell, uint8_t c);

}  // namespace zorvane::shell
