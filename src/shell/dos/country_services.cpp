// Country information from DOS and the case mappings and file-name test built on it.
#include "shell/dos/country_services.hpp"

#include <cstring>

#include "platform/dos/layout/country_info.hpp"
#include "shell/dos/int21.hpp"
#include "shell/text/ascii.hpp"

namespace zorvane::shell {

namespace {

namespace ci = zorvane::country_info;

// Fills the shell's country record from DOS and answers upper-casing and file-name questions from
// it. Each DOS call answers into the scratch buffer, from which load_country_info copies the
// separators and formats; for the tables it keeps only pointers into guest memory, read again at
// each lookup. Where DOS gives no table, plain ASCII rules stand in. The record has two flags:
// loaded means it was filled once, current means nothing has since made it stale.
constexpr uint16_t COUNTRY_BUFFER_SIZE = 50;

// File-name characters where DOS supplies no table: above the blank, without the
// characters that end a file name.
constexpr char DEFAULT_TERMINATORS[] = ".\"/\\[]:|<>+=;,";

// INT 21h 65xxh into the scratch buffer; true when DOS answered.
bool extended_country_call(DosContext& shell, uint8_t function) {
    // A scratch buffer too small for the answer is treated like a DOS error, so callers fall back
    // to their defaults.
    if (shell.scratch_size < COUNTRY_BUFFER_SIZE) return false;
    return dos::extended_country_info(shell, function, shell.scratch, COUNTRY_BUFFER_SIZE).ok();
}

void copy_separator(GuestMemory& m, GuestAddress from, char (&to)[3]) {
    to[0] = char(m.read8(from));
    to[1] = char(m.read8(from.plus(1)));
    to[2] = 0;
    // An empty separator gets a zero second byte too, so nothing stale follows the terminator.
    if (to[0] == 0) to[1] = 0;
}

// Loads one of the case or collating tables: the pointer is placed so that the entry for
// character c is at index c.
void load_table(DosContext& shell, uint8_t function, GuestAddress& table, uint16_t& count) {
    // On failure the count stays 0, which map_through takes as no table.
    if (!extended_country_call(shell, function)) return;
    GuestMemory& m = shell.memory();
    GuestAddress at = far_pointer_address(m.read32(shell.scratch.plus(ci::TABLE_POINTER)));
    if (at.segment == 0 && at.offset == 0) return;
    // The table begins with a word holding its number of entries; the entries follow it.
    uint16_t n = m.read16(at);
    count = n;
    // A table of up to 128 entries starts at character 80h, so the pointer is moved back by 128.
    // With the table at offset 200h the entries start at 202h, the pointer becomes 182h, and
    // character 80h lands on 202h again. Below 80h such a pointer leads outside the table.
    table = n <= 128 ? GuestAddress{at.segment, uint16_t(at.offset + 2 - 128)} : at.plus(2);
}

uint8_t map_through(DosContext& shell, GuestAddress table, uint16_t count, uint8_t c) {
    if (count == 0) return uint8_t(c < 0x80 ? ascii_upper(c) : c);
    // Must come before the table read, because a short table has no entries for these characters.
    if (count <= 128 && c < 0x80) return uint8_t(ascii_upper(c));
    // A short table covers only its own entries; characters past them stay unchanged.
    if (count <= 128 && c - 0x80 >= count) return c;
    // The sum is cut to 16 bits on purpose: a pointer moved back past offset 0 wraps round and
    // comes right again here. Offset 10h gives FF92h, and adding 80h gives 12h.
    return shell.memory().read8(GuestAddress{table.segment, uint16_t(table.offset + c)});
}

}  // namespace

const CountryInfo& load_country_info(DosContext& shell) {
    CountryInfo& c = shell.country.info;
    // Starts from zeros, so that whatever DOS does not answer reads as empty and not as the
    // previous country's value.
    c = CountryInfo{};
    GuestMemory& m = shell.memory();
    if (extended_country_call(shell, 0x01)) {
        GuestAddress b = shell.scratch;
        c.country_id = m.read16(b.plus(ci::EXT_COUNTRY));
        c.code_page = m.read16(b.plus(ci::EXT_CODE_PAGE));
        GuestAddress block = b.plus(ci::EXT_BLOCK);
        c.date_format = m.read16(block.plus(ci::DATE_FORMAT));
        for (uint16_t i = 0; i < ci::CURRENCY_SIZE; ++i)
            c.currency_symbol[i] = char(m.read8(block.plus(uint16_t(ci::CURRENCY + i))));
        c.currency_symbol[ci::CURRENCY_SIZE] = 0;
        copy_separator(m, block.plus(ci::THOUSANDS_SEPARATOR), c.thousands_separator);
        copy_separator(m, block.plus(ci::DECIMAL_SEPARATOR), c.decimal_separator);
        copy_separator(m, block.plus(ci::DATE_SEPARATOR), c.date_separator);
        copy_separator(m, block.plus(ci::TIME_SEPARATOR), c.time_separator);
        c.currency_format = m.read8(block.plus(ci::CURRENCY_FORMAT));
        c.currency_digits = m.read8(block.plus(ci::CURRENCY_DIGITS));
        c.time_format = m.read8(block.plus(ci::TIME_FORMAT));
        copy_separator(m, block.plus(ci::LIST_SEPARATOR), c.list_separator);
    }
    // These calls reuse the scratch buffer, so everything wanted from the first answer has to be
    // copied by now.
    load_table(shell, 0x02, c.upcase_table, c.upcase_count);
    load_table(shell, 0x03, c.lowcase_table, c.lowcase_count);
    load_table(shell, 0x04, c.filename_upcase_table, c.filename_upcase_count);
    load_table(shell, 0x06, c.collate_table, c.collate_count);
    if (extended_country_call(shell, 0x05)) {
        GuestAddress t = far_pointer_address(m.read32(shell.scratch.plus(ci::TABLE_POINTER)));
        // With a 0:0 pointer the limits stay 0, which is_filename_char takes as no table.
        if (t.segment != 0 || t.offset != 0) {
            c.filename_low = m.read8(t.plus(ci::FILENAME_LOWEST));
            c.filename_high = m.read8(t.plus(ci::FILENAME_HIGHEST));
            c.filename_excl_low = m.read8(t.plus(ci::FILENAME_EXCLUDED_LOW));
            c.filename_excl_high = m.read8(t.plus(ci::FILENAME_EXCLUDED_HIGH));
            c.filename_terminator_count = m.read8(t.plus(ci::FILENAME_TERMINATOR_COUNT));
            c.filename_terminators = t.plus(ci::FILENAME_TERMINATORS);
        }
    }
    // Set even when DOS answered nothing, so that country_info does not ask again for every
    // character.
    c.loaded = true;
    return c;
}

const CountryInfo& country_info(DosContext& shell) {
    // Looks at loaded only: a record gone stale is still used here until ensure_country_info
    // reloads it.
    if (!shell.country.info.loaded) load_country_info(shell);
    return shell.country.info;
}

void ensure_country_info(DosContext& shell) {
    // Looks at current only, so it reloads even a record that is already loaded.
    if (shell.country.current) return;
    load_country_info(shell);
    shell.country.current = true;
}

uint8_t country_upcase(DosContext& shell, uint8_t c) {
    const CountryInfo& info = country_info(shell);
    return map_through(shell, info.upcase_table, info.upcase_count, c);
}

uint8_t country_collate(DosContext& shell, uint8_t c) {
    const CountryInfo& info = country_info(shell);
    // Without a table every character weighs itself.
    if (info.collate_count == 0) return c;
    return map_through(shell, info.collate_table, info.collate_count, c);
}

uint8_t country_filename_upcase(DosContext& shell, uint8_t c) {
    const CountryInfo& info = country_info(shell);
    return map_through(shell, info.filename_upcase_table, info.filename_upcase_count, c);
}

bool is_filename_char(DosContext& shell, uint8_t c) {
    // Also refreshes the record that the case mappings use.
    ensure_country_info(shell);
    const CountryInfo& info = shell.country.info;
    // No table from DOS (its highest character would never be 0): DOS's usual rules.
    if (info.filename_high == 0) return c > ' ' && std::strchr(DEFAULT_TERMINATORS, c) == nullptr;
    if (c < info.filename_low || c > info.filename_high) return false;
    // Both ends of the excluded range are refused. This comes before the terminator list, which
    // costs a guest memory read per entry.
    if (c >= info.filename_excl_low && c <= info.filename_excl_high) return false;
    GuestMemory& m = shell.memory();
    for (uint16_t i = 0; i < info.filename_terminator_count; ++i)
        if (m.read8(info.filename_terminators.plus(i)) == c) return false;
    return true;
}

}  // namespace zorvane::shell
