// INT 21h country information (38h), extended country information (65h) and the global
// code page (66h). The tables lie in the kernel's country area in guest memory, so the far
// pointers handed out point at real bytes; the current country and code page are kept there.
#include <algorithm>
#include <array>

#include "platform/dos/country_tables.hpp"
#include "platform/dos/kernel.hpp"
#include "platform/dos/kernel_data.hpp"

namespace zorvane {

namespace {

// The sum is cut to 16 bits, so an offset plus COUNTRY_AREA must not pass FFFFh.
GuestAddress area(uint16_t offset) { return kernel_data::at(uint16_t(kernel_data::COUNTRY_AREA + offset)); }

// Where a code page's tables start in the country area.
GuestAddress code_page_tables(const CodePageTables& tables) {
    // The index comes from pointer subtraction, so the argument must be an element of
    // known_code_pages() itself and not a copy. The element with index 2 has its tables at
    // CODE_PAGE_TABLES + 2 * CODE_PAGE_STRIDE.
    auto all = known_code_pages();
    size_t index = size_t(&tables - all.data());
    return area(uint16_t(country_area::CODE_PAGE_TABLES + index * country_area::CODE_PAGE_STRIDE));
}

constexpr uint16_t CURRENT = 0xFFFF;  // BX or DX of 65h: the current code page or country
constexpr size_t EXTENDED_INFO_SIZE = country_info::EXT_INFO_SIZE;
constexpr size_t TABLE_POINTER_SIZE = country_info::TABLE_POINTER_SIZE;

}  // namespace

// Both configured codes are checked before anything is written, so a refusal leaves guest memory,
// console and drives as they were. The error text is optional: a null pointer just drops it.
bool DosKernel::install_country(std::string* error) {
    using namespace country_area;
    // If the area grew past this limit, the table writes below would run into the console area.
    static_assert(END <= kernel_data::CONSOLE_AREA - kernel_data::COUNTRY_AREA);
    if (find_country(config_.country) == nullptr) {
        if (error) *error = "unknown country code " + std::to_string(config_.country);
        return false;
    }
    if (find_code_page(config_.code_page) == nullptr) {
        if (error) *error = "unsupported code page " + std::to_string(config_.code_page);
        return false;
    }
    memory_.write16(area(CURRENT_COUNTRY), config_.country);
    memory_.write16(area(CURRENT_CODE_PAGE), config_.code_page);
    // Both words start out equal, but 66h later changes only the current one; this one keeps the
    // configured page.
    memory_.write16(area(SYSTEM_CODE_PAGE), config_.code_page);
    console_.set_code_page(config_.code_page);
    drives_.set_code_page(config_.code_page);
    // The tables of every known page are laid out now, so that 65h can point at those of a page
    // that is not current. Each table is a length word followed by its bytes. The upper-case
    // tables cover only 80h-FFh, hence 128 entries against 256 for the others.
    for (const auto& t : known_code_pages()) {
        GuestAddress base = code_page_tables(t);
        memory_.write16(base.plus(UPPER_TABLE), 128);
        memory_.copy_to_guest(base.plus(UPPER_TABLE + 2), t.upper);
        memory_.write16(base.plus(FILENAME_UPPER_TABLE), 128);
        memory_.copy_to_guest(base.plus(FILENAME_UPPER_TABLE + 2), t.upper);
        memory_.write16(base.plus(LOWER_TABLE), 256);
        memory_.copy_to_guest(base.plus(LOWER_TABLE + 2), t.lower);
        memory_.write16(base.plus(COLLATE_TABLE), 256);
        memory_.copy_to_guest(base.plus(COLLATE_TABLE + 2), t.collate);
    }
    memory_.copy_to_guest(area(FILENAME_CHARS), filename_character_table());
    // A zero length and a zero end mark make an empty table: no lead-byte ranges.
    memory_.write16(area(DBCS_TABLE), 0);
    memory_.write16(area(DBCS_TABLE + 2), 0);
    // The case-map routine of the country block: upper-cases AL from 80h on through the
    // current code page's table in guest memory.
    case_map_routine_ = cpu_.add_service(ServiceKind::FarCall, "country case map", [this](Registers& r) {
        if (r.al() < 0x80) return;
        // The current page is looked up at each call, so the routine follows a change made through
        // 66h without being installed again.
        const CodePageTables* t = find_code_page(memory_.read16(area(CURRENT_CODE_PAGE)));
        if (t == nullptr) return;
        // The +2 skips the length word and the table starts at character 80h: AL = 81h reads the
        // byte at UPPER_TABLE + 3.
        r.set_al(memory_.read8(
            code_page_tables(*t).plus(uint16_t(country_area::UPPER_TABLE + 2 + r.al() - 0x80))));
    });
    return true;
}

DosError DosKernel::int21_country_info(Registers& r) {  // AH=38h
    // AL holds codes up to 254; FFh says that the code is in BX, so country 358 comes as AL = FFh,
    // BX = 358.
    uint16_t code = r.al() == 0xFF ? r.bx : r.al();
    if (r.dx == 0xFFFF) {
        // Set the current country.
        if (code == 0 || find_country(code) == nullptr) return DosError::FileNotFound;
        // Only the country changes; the current code page and the tables that belong to it stay.
        memory_.write16(area(country_area::CURRENT_COUNTRY), code);
        return DosError::None;
    }
    // Code 0 stands for the current country when reading, while the set request above refuses it.
    if (code == 0) code = memory_.read16(area(country_area::CURRENT_COUNTRY));
    const CountrySettings* c = find_country(code);
    if (c == nullptr) return DosError::FileNotFound;
    auto block = country_block(*c, case_map_routine_);
    memory_.copy_to_guest(GuestAddress{r.ds, r.dx}, block);
    // BX gets the resolved code, so a caller that passed 0 learns which country is current.
    r.bx = code;
    return DosError::None;
}

// Subfunctions 20h-23h work on characters and return from the first switch. The others go on to
// the table part, which needs a country, a code page and a buffer.
DosError DosKernel::int21_extended_country_info(Registers& r) {  // AH=65h
    const CodePageTables* current = find_code_page(memory_.read16(area(country_area::CURRENT_CODE_PAGE)));
    // If the code page word in guest memory names no known page, characters pass through
    // unchanged.
    auto upper = [&](uint8_t c) { return current ? upper_case(*current, c) : c; };
    switch (r.al()) {
        case 0x20:  // upper-case the character in DL
            r.set_dl(upper(r.dl()));
            return DosError::None;
        case 0x21:    // upper-case CX bytes at DS:DX
        case 0x22: {  // upper-case the ASCIIZ string at DS:DX
            uint32_t at = GuestAddress{r.ds, r.dx}.linear();
            // For 22h the limit only bounds a string that has no terminating zero.
            size_t limit = r.al() == 0x21 ? r.cx : size_t(0x10000);
            // The range check at each byte ends the loop quietly at the end of guest memory; the
            // bytes before it stay converted.
            for (size_t i = 0; i < limit && GuestMemory::range_ok(at + uint32_t(i), 1); ++i) {
                uint8_t c = memory_.read8(at + uint32_t(i));
                if (r.al() == 0x22 && c == 0) break;
                memory_.write8(at + uint32_t(i), upper(c));
            }
            return DosError::None;
        }
        case 0x23: {  // yes or no: AX = 1 yes, 0 no, 2 neither
            const CountrySettings* c = find_country(memory_.read16(area(country_area::CURRENT_COUNTRY)));
            uint8_t answer = upper(r.dl());
            // DL was upper-cased first, so either case of the answer letter matches. With an
            // unknown country the result is 2.
            r.ax = c && answer == uint8_t(c->yes) ? 1 : c && answer == uint8_t(c->no) ? 0 : 2;
            return DosError::None;
        }
        default: break;
    }

    uint16_t country_code = r.dx == CURRENT ? memory_.read16(area(country_area::CURRENT_COUNTRY)) : r.dx;
    uint16_t code_page = r.bx == CURRENT ? memory_.read16(area(country_area::CURRENT_CODE_PAGE)) : r.bx;
    const CountrySettings* country = find_country(country_code);
    const CodePageTables* tables = find_code_page(code_page);
    // The order of the checks decides the error: an unknown subfunction is InvalidFunction even
    // when the country or page is unknown too.
    if (r.al() < 0x01 || r.al() > 0x07) return DosError::InvalidFunction;
    if (country == nullptr || tables == nullptr) return DosError::FileNotFound;
    // CX is the size of the caller's buffer. The minimum holds for 01h as well, although that one
    // accepts a cut record.
    if (r.cx < TABLE_POINTER_SIZE) return DosError::InvalidFunction;
    GuestAddress buffer{r.es, r.di};

    if (r.al() == 0x01) {
        std::array<uint8_t, EXTENDED_INFO_SIZE> info{};
        info[country_info::EXT_INFO_ID] = 0x01;
        // The size counts from the country code to the end of the record, leaving out the fields
        // before it.
        info[country_info::EXT_SIZE] = uint8_t(EXTENDED_INFO_SIZE - country_info::EXT_COUNTRY);
        info[country_info::EXT_COUNTRY] = uint8_t(country_code);
        info[country_info::EXT_COUNTRY + 1] = uint8_t(country_code >> 8);
        info[country_info::EXT_CODE_PAGE] = uint8_t(code_page);
        info[country_info::EXT_CODE_PAGE + 1] = uint8_t(code_page >> 8);
        auto block = country_block(*country, case_map_routine_);
        std::copy(block.begin(), block.end(), info.begin() + country_info::EXT_BLOCK);
        // A short buffer gets the start of the record, and CX returns what was written: with CX =
        // 10, ten bytes.
        size_t n = std::min<size_t>(r.cx, info.size());
        memory_.copy_to_guest(buffer, std::span<const uint8_t>(info.data(), n));
        r.cx = uint16_t(n);
        return DosError::None;
    }

    GuestAddress base = code_page_tables(*tables);
    GuestAddress table;
    switch (r.al()) {
        case 0x02: table = base.plus(country_area::UPPER_TABLE); break;
        case 0x03: table = base.plus(country_area::LOWER_TABLE); break;
        case 0x04: table = base.plus(country_area::FILENAME_UPPER_TABLE); break;
        case 0x05: table = area(country_area::FILENAME_CHARS); break;
        case 0x06: table = base.plus(country_area::COLLATE_TABLE); break;
        // Only 07h gets here, since the range was checked above.
        default: table = area(country_area::DBCS_TABLE); break;
    }
    memory_.write8(buffer, r.al());
    // The caller gets a pointer to the table's length word, not a copy of the table.
    memory_.write32(buffer.plus(country_info::TABLE_POINTER), far_pointer_value(table));
    r.cx = TABLE_POINTER_SIZE;
    return DosError::None;
}

DosError DosKernel::int21_dbcs_table(Registers& r) {  // AH=63h
    if (r.al() != 0x00) {
        // Korean input modes (6301h, 6302h): this DOS has none.
        r.set_al(0xFF);
        return DosError::None;
    }
    // The lead-byte ranges, behind the length word of the table 6507h gives: none, only
    // the terminating pair of zeros.
    GuestAddress ranges = area(uint16_t(country_area::DBCS_TABLE + 2));
    r.ds = ranges.segment;
    r.si = ranges.offset;
    r.set_al(0x00);
    return DosError::None;
}

DosError DosKernel::int21_code_page(Registers& r) {  // AH=66h
    switch (r.al()) {
        case 0x01:
            r.bx = memory_.read16(area(country_area::CURRENT_CODE_PAGE));
            r.dx = memory_.read16(area(country_area::SYSTEM_CODE_PAGE));
            return DosError::None;
        case 0x02:
            // An unknown page is refused before any of the three places that hold the current page
            // is touched, so they stay in step.
            if (find_code_page(r.bx) == nullptr) return DosError::FileNotFound;
            memory_.write16(area(country_area::CURRENT_CODE_PAGE), r.bx);
            console_.set_code_page(r.bx);  // the screen shows the glyphs of the new page
            drives_.set_code_page(r.bx);   // and file names are spelled in it
            return DosError::None;
        default: return DosError::InvalidFunction;
    }
}

}  // namespace zorvane
