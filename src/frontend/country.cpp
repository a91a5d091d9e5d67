// Country information, formatting, and the DOS date, time and drive calls.
#include "frontend/country.hpp"

#include <cstring>

#include "dosmem/dos_calls.hpp"
#include "messages/catalogue.hpp"
#include "messages/message_ids.hpp"

namespace zorvane::shell {

namespace {

// Reads the country record from INT 21h 65h into shell state, then uses it to map case, test
// file-name characters and format dates and times. Each answer lands in the shared scratch buffer,
// so load_country_info takes what it needs before making the next call. The case and collating
// tables stay in guest memory and only their addresses and counts are kept, so lookups read guest
// memory each time. Where a table is missing, ASCII rules take over. The clock, drive and
// directory functions call DOS directly, and the text functions return nothing on failure.
constexpr uint16_t COUNTRY_BUFFER_SIZE = 50;

// File-name characters where DOS supplies no table: above the blank, without the
// characters that end a file name.
constexpr char DEFAULT_TERMINATORS[] = ".\"/\\[]:|<>+=;,";

// Touches only a to z; bytes from 80h up pass through unchanged.
char ascii_upper(uint8_t c) { return char((c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c); }

// INT 21h 65xxh into the scratch buffer; true when DOS answered.
bool extended_country_call(Shell& shell, uint8_t function) {
    // DOS is told in CX that it may write this many bytes, so a smaller scratch buffer rules the
    // call out.
    if (shell.scratch_size < COUNTRY_BUFFER_SIZE) return false;
    Registers r;
    r.ax = uint16_t(0x6500 | function);
    // FFFFh in BX and DX asks for the current code page and the current country.
    r.bx = 0xFFFF;
    r.dx = 0xFFFF;
    r.cx = COUNTRY_BUFFER_SIZE;
    r.es = shell.scratch.segment;
    r.di = shell.scratch.offset;
    return dos_ok(shell, r);
}

void copy_separator(GuestMemory& m, GuestAddress from, char (&to)[3]) {
    to[0] = char(m.read8(from));
    to[1] = char(m.read8(from.plus(1)));
    to[2] = 0;
    if (to[0] == 0) to[1] = 0;
}

// Loads one of the case or collating tables: the pointer is placed so that the entry for
// character c is at index c.
void load_table(Shell& shell, uint8_t function, GuestAddress& table, uint16_t& count) {
    // On failure the table and count keep the values from the record's reset.
    if (!extended_country_call(shell, function)) return;
    GuestMemory& m = shell.kernel.memory();
    // Byte 0 of the answer repeats the function number, so the far pointer starts at byte 1.
    GuestAddress at = far_pointer_address(m.read32(shell.scratch.plus(1)));
    if (at.segment == 0 && at.offset == 0) return;
    uint16_t n = m.read16(at);
    count = n;
    // A table of 128 entries covers only 80h to FFh. With its length word at offset 0100h the
    // entries start at 0102h and the stored offset is 0082h, so character 80h lands on 0102h. A
    // longer table starts at character 0 and only its length word is skipped.
    table = n <= 128 ? GuestAddress{at.segment, uint16_t(at.offset + 2 - 128)} : at.plus(2);
}

uint8_t map_through(Shell& shell, GuestAddress table, uint16_t count, uint8_t c) {
    if (count == 0) return uint8_t(c < 0x80 ? ascii_upper(c) : c);
    // The stored address of a short table points below its first entry, so ASCII characters must
    // not be looked up in it.
    if (count <= 128 && c < 0x80) return uint8_t(ascii_upper(c));
    // A short table covers only its own entries; characters past them stay unchanged.
    if (count <= 128 && c - 0x80 >= count) return c;
    // The sum is cut to 16 bits, which cancels any wrap below zero that load_table caused by
    // subtracting 128.
    return shell.kernel.memory().read8(GuestAddress{table.segment, uint16_t(table.offset + c)});
}

template <typename... Args>
std::string printf_text(Shell& shell, std::string_view format, const Args&... args) {
    auto packed = make_format_args(args...);
    return format_message(format, packed, &shell.kernel.memory());
}

}  // namespace

const CountryInfo& load_country_info(Shell& shell) {
    CountryInfo& c = shell.country.info;
    // Starting from a fresh record keeps values of an earlier country from surviving a call that
    // fails now.
    c = CountryInfo{};
    GuestMemory& m = shell.kernel.memory();
    if (extended_country_call(shell, 0x01)) {
        GuestAddress b = shell.scratch;
        // The function byte and a length word come first, so the country data begins at byte 3.
        c.country_id = m.read16(b.plus(3));
        c.code_page = m.read16(b.plus(5));
        c.date_format = m.read16(b.plus(7));
        for (uint16_t i = 0; i < 5; ++i) c.currency_symbol[i] = char(m.read8(b.plus(uint16_t(9 + i))));
        c.currency_symbol[5] = 0;
        copy_separator(m, b.plus(14), c.thousands_separator);
        copy_separator(m, b.plus(16), c.decimal_separator);
        copy_separator(m, b.plus(18), c.date_separator);
        copy_separator(m, b.plus(20), c.time_separator);
        c.currency_format = m.read8(b.plus(22));
        c.currency_digits = m.read8(b.plus(23));
        c.time_format = m.read8(b.plus(24));
        // Bytes 25 to 28 hold the far address of DOS's case-map routine, which is not used here.
        copy_separator(m, b.plus(29), c.list_separator);
    }
    load_table(shell, 0x02, c.upcase_table, c.upcase_count);
    load_table(shell, 0x03, c.lowcase_table, c.lowcase_count);
    load_table(shell, 0x04, c.filename_upcase_table, c.filename_upcase_count);
    load_table(shell, 0x06, c.collate_table, c.collate_count);
    if (extended_country_call(shell, 0x05)) {
        GuestAddress t = far_pointer_address(m.read32(shell.scratch.plus(1)));
        if (t.segment != 0 || t.offset != 0) {
            // The table opens with a length word, and bytes 2, 5 and 8 are skipped. The
            // terminators themselves stay in guest memory, with only their address and count kept.
            c.filename_low = m.read8(t.plus(3));
            c.filename_high = m.read8(t.plus(4));
            c.filename_excl_low = m.read8(t.plus(6));
            c.filename_excl_high = m.read8(t.plus(7));
            c.filename_terminator_count = m.read8(t.plus(9));
            c.filename_terminators = t.plus(10);
        }
    }
    // Set even when DOS answered none of the calls, so country_info does not ask again; a direct
    // call here does refresh the record.
    c.loaded = true;
    return c;
}

const CountryInfo& country_info(Shell& shell) {
    if (!shell.country.info.loaded) load_country_info(shell);
    return shell.country.info;
}

void ensure_country_info(Shell& shell) {
    // The test is on the pointer and not on the loaded flag: while the pointer is null, DOS is
    // asked again even if country_info has already filled the record.
    if (shell.country.country_info_current != nullptr) return;
    load_country_info(shell);
    shell.country.country_info_current = &shell.country.info;
}

uint8_t country_upcase(Shell& shell, uint8_t c) {
    const CountryInfo& info = country_info(shell);
    return map_through(shell, info.upcase_table, info.upcase_count, c);
}

uint8_t country_filename_upcase(Shell& shell, uint8_t c) {
    const CountryInfo& info = country_info(shell);
    return map_through(shell, info.filename_upcase_table, info.filename_upcase_count, c);
}

bool is_filename_char(Shell& shell, uint8_t c) {
    ensure_country_info(shell);
    const CountryInfo& info = shell.country.info;
    // No table from DOS (its highest character would never be 0): DOS's usual rules.
    if (info.filename_high == 0) return c > ' ' && std::strchr(DEFAULT_TERMINATORS, c) == nullptr;
    if (c < info.filename_low || c > info.filename_high) return false;
    // The bounds of the excluded range are themselves excluded.
    if (c >= info.filename_excl_low && c <= info.filename_excl_high) return false;
    GuestMemory& m = shell.kernel.memory();
    for (uint16_t i = 0; i < info.filename_terminator_count; ++i)
        if (m.read8(info.filename_terminators.plus(i)) == c) return false;
    return true;
}

std::optional<std::string> format_date(Shell& shell, uint16_t, uint16_t year, uint16_t month, uint16_t day) {
    ensure_country_info(shell);
    const CountryInfo& info = shell.country.info;
    std::string sep = info.date_separator;
    switch (info.date_format) {
        // The widths are minimums, so the year is not cut: 7 March 1994 with "-" gives 03-07-1994.
        case 0: return printf_text(shell, "%.2u%s%.2u%s%02u", month, sep, day, sep, year);
        case 1: return printf_text(shell, "%02u%s%02u%s%02u", day, sep, month, sep, year);
        case 2: return printf_text(shell, "%02u%s%02u%s%02u", year, sep, month, sep, day);
        // An unknown date order gives an empty string, which callers see as success, unlike
        // nothing.
        default: return std::string();
    }
}

std::optional<std::string> format_time(Shell& shell, uint16_t flags, uint16_t hour, uint16_t minute,
                                       int second, uint16_t hundredths) {
    ensure_country_info(shell);
    const CountryInfo& info = shell.country.info;
    // Bit 0 set means a 24-hour clock.
    bool twelve_hour = (info.time_format & 1) == 0;
    bool pm = false;
    if (twelve_hour) {
        pm = hour >= 12;
        // Hour 13 becomes 1, while 12 becomes 0 and the next step turns it back into 12. Hour 0
        // also shows as 12, but with pm false.
        if (pm) hour = uint16_t(hour - 12);
        if (hour == 0) hour = 12;
    }
    std::string sep = info.time_separator;
    std::string text = printf_text(shell, "%2u%s%02u", hour, sep, minute);
    // A negative second leaves out both the seconds and the hundredths.
    if (second >= 0) {
        text += printf_text(shell, "%s%02u", sep, uint16_t(second));
        if (hundredths != 0) {
            text += printf_text(shell, "%s%-2u", std::string(info.decimal_separator), hundredths);
            for (size_t i = text.size(); i > 0 && text[i - 1] == ' '; --i) text[i - 1] = '0';
        }
    }
    if (twelve_hour) {
        auto designator = fetch_message(shell, pm ? MSG_PM : MSG_AM);
        if (!designator) return std::nullopt;
        // Flag bit 0 shortens the designator to its first character that is not white space.
        if (flags & 1) {
            size_t first = designator->text.find_first_not_of(" \t\r\n\v\f");
            if (first != std::string::npos) text += designator->text[first];
        } else {
            text += designator->text;
        }
    }
    return text;
}

std::optional<std::string> date_text(Shell& shell) {
    DosDate d;
    std::optional<std::string> text;
    // The weekday is added to a message number below, so a value above 6 would fetch an unrelated
    // message.
    if (get_date(shell, d) && d.weekday <= 6) {
        auto date = format_date(shell, 0, d.year, d.month, d.day);
        auto weekday = fetch_message(shell, uint16_t(MSG_WEEKDAY_SUNDAY + d.weekday));
        if (date && weekday) text = weekday->text + " " + *date;
    }
    if (!text) error_message(shell, MSG_OUT_OF_MEMORY);
    return text;
}

std::optional<std::string> time_text(Shell& shell) {
    DosTime t;
    std::optional<std::string> text;
    if (get_time(shell, t)) text = format_time(shell, 0, t.hour, t.minute, t.second, t.hundredths);
    if (!text) error_message(shell, MSG_OUT_OF_MEMORY);
    return text;
}

std::string format_number_grouped(uint32_t value) {
    if (value == 0) return "0";
    std::string reversed;
    for (uint32_t v = value; v != 0; v /= 10) {
        // Digits are collected from the right, and each group of three plus its comma fills four
        // places, so a comma is due at sizes 3, 7 and 11. 1234567 builds 765,432,1 and is reversed
        // to 1,234,567. The comma is fixed and does not follow the country record.
        if (reversed.size() % 4 == 3) reversed += ',';
        reversed += char('0' + v % 10);
    }
    return std::string(reversed.rbegin(), reversed.rend());
}

// Takes 0 for the current drive, 1 to 20h as a drive number with 1 for A:, and anything higher as
// a letter in either case.
int change_drive(Shell& shell, uint8_t letter) {
    uint8_t drive;
    if (letter == 0) {
        Registers q;
        q.ax = 0x1900;
        if (!dos_ok(shell, q)) return 1;
        drive = q.al();
    } else if (letter > 0x20) {
        drive = uint8_t(ascii_upper(letter) - 'A');
    } else {
        drive = uint8_t(letter - 1);
    }
    Registers r;
    r.ax = 0x0E00;
    r.dx = drive;
    // Function 0Eh does not report an invalid drive, so its outcome is ignored and the current
    // drive is read back to decide.
    dos_ok(shell, r);
    Registers check;
    check.ax = 0x1900;
    if (dos_ok(shell, check) && check.al() == drive) return 0;
    error_message(shell, MSG_DRIVE_NOT_CURRENT, char('A' + drive));
    return 1;
}

std::optional<std::string> current_directory_text(Shell& shell, uint8_t drive) {
    uint8_t number = 0;  // 0 the current drive, 1 = A:
    if (drive > 0x20)
        number = uint8_t(ascii_upper(drive) - 'A' + 1);
    else
        number = drive;
    // Stays 0, which shows as A, if the current drive cannot be read.
    uint8_t letter_index = 0;
    if (number == 0) {
        Registers q;
        q.ax = 0x1900;
        if (dos_ok(shell, q)) letter_index = q.al();
    } else {
        letter_index = uint8_t(number - 1);
    }
    char letter = char('A' + letter_index);
    // Function 47h can write 64 bytes: up to 63 characters of path and the terminating zero.
    if (shell.scratch_size >= 64) {
        Registers r;
        r.ax = 0x4700;
        r.dx = number;
        r.ds = shell.scratch.segment;
        r.si = shell.scratch.offset;
        if (dos_ok(shell, r)) {
            auto path = shell.kernel.memory().read_asciiz(shell.scratch, 63);
            // DOS returns the path without drive or leading backslash, so the root directory is an
            // empty string and drive C gives C:\.
            if (path) return std::string(1, letter) + ":\\" + *path;
        }
    }
    if (number == 0)
        error_message(shell, MSG_OUT_OF_MEMORY);
    else
        error_message(shell, MSG_CURRENT_DIR_UNREADABLE, letter);
    return std::nullopt;
}

bool get_date(Shell& shell, DosDate& date) {
    Registers r;
    r.ax = 0x2A00;
    if (!dos_ok(shell, r)) return false;
    date.year = r.cx;
    date.month = r.dh();
    date.day = r.dl();
    // DOS counts weekdays from 0 for Sunday, which date_text relies on when it picks the name.
    date.weekday = r.al();
    return true;
}

int set_date(Shell& shell, const DosDate& date) {
    Registers r;
    r.ax = 0x2B00;
    r.cx = date.year;
    r.set_dh(date.month);
    r.set_dl(date.day);
    // DOS reports a refused date as FFh in AL, so the carry flag alone is not enough.
    if (!dos_ok(shell, r) || r.al() == 0xFF) return 1;
    return 0;
}

bool get_time(Shell& shell, DosTime& time) {
    Registers r;
    r.ax = 0x2C00;
    if (!dos_ok(shell, r)) return false;
    time.hour = r.ch();
    time.minute = r.cl();
    time.second = r.dh();
    time.hundredths = r.dl();
    return true;
}

int set_time(Shell& shell, const DosTime& time) {
    Registers r;
    r.ax = 0x2D00;
    r.set_ch(time.hour);
    r.set_cl(time.minute);
    r.set_dh(time.second);
    r.set_dl(time.hundredths);
    // Failure is -1 here but 1 in set_date, so a test that serves both must compare with 0.
    if (!dos_ok(shell, r) || r.al() == 0xFF) return -1;
    return 0;
}

}  // namespace zorvane::shell
