// The built-in country settings and the tables of code pages 437 and 850.
#include "platform/dos/country_tables.hpp"

#include <algorithm>
#include <utility>

namespace zorvane {

namespace {

const CountrySettings COUNTRIES[] = {
    // code, date, currency, 1000, dec, date, time, cur. format, digits, time format, list, yes, no
    {1, 0, "$", ',', '.', '-', ':', 0, 2, 0, ',', 'Y', 'N'},      // United States
    {33, 1, "F", ' ', ',', '/', ':', 3, 2, 1, ';', 'O', 'N'},     // France
    {44, 1, "\x9C", ',', '.', '/', ':', 0, 2, 1, ',', 'Y', 'N'},  // United Kingdom
    {49, 1, "DM", '.', ',', '.', ':', 3, 2, 1, ';', 'J', 'N'},    // Germany
    {81, 2, "\\", ',', '.', '-', ':', 0, 0, 1, ',', 'Y', 'N'},    // Japan
};

using Pair = std::pair<uint8_t, uint8_t>;

// Upper case of the characters from 80h on that have one; the others map to themselves.
constexpr Pair UPPER_437[] = {
    {0x81, 0x9A}, {0x82, 0x90}, {0x83, 0x41}, {0x84, 0x8E}, {0x85, 0x41}, {0x86, 0x8F}, {0x87, 0x80},
    {0x88, 0x45}, {0x89, 0x45}, {0x8A, 0x45}, {0x8B, 0x49}, {0x8C, 0x49}, {0x8D, 0x49}, {0x91, 0x92},
    {0x93, 0x4F}, {0x94, 0x99}, {0x95, 0x4F}, {0x96, 0x55}, {0x97, 0x55}, {0x98, 0x59}, {0xA0, 0x41},
    {0xA1, 0x49}, {0xA2, 0x4F}, {0xA3, 0x55}, {0xA4, 0xA5},
};
constexpr Pair UPPER_850[] = {
    {0x81, 0x9A}, {0x82, 0x90}, {0x83, 0xB6}, {0x84, 0x8E}, {0x85, 0xB7}, {0x86, 0x8F}, {0x87, 0x80},
    {0x88, 0xD2}, {0x89, 0xD3}, {0x8A, 0xD4}, {0x8B, 0xD8}, {0x8C, 0xD7}, {0x8D, 0xDE}, {0x91, 0x92},
    {0x93, 0xE2}, {0x94, 0x99}, {0x95, 0xE3}, {0x96, 0xEA}, {0x97, 0xEB}, {0x98, 0x59}, {0x9B, 0x9D},
    {0xA0, 0xB5}, {0xA1, 0xD6}, {0xA2, 0xE0}, {0xA3, 0xE9}, {0xA4, 0xA5}, {0xC6, 0xC7}, {0xD0, 0xD1},
    {0xE4, 0xE5}, {0xE7, 0xE8}, {0xEC, 0xED},
};

// Sort weights of 80h..FFh: a letter weighs as its plain capital, a currency sign as '$';
// '.' marks a character that weighs itself.
constexpr char COLLATE_437[] =
    "CUEAAAACEEEIIIAA"
    "EAAOOOUUYOU$$$$$"
    "AIOUNN.........."
    "................"
    "................"
    "................"
    ".S.............."
    "................";
constexpr char COLLATE_850[] =
    "CUEAAAACEEEIIIAA"
    "EAAOOOUUYOUO$O.$"
    "AIOUNN.........."
    ".....AAA.....$$."
    "......AA.......$"
    "DDEEEIIII.....I."
    "OSOOOO...UUUYY.."
    "................";
static_assert(sizeof COLLATE_437 == 129 && sizeof COLLATE_850 == 129);

CodePageTables build_tables(uint16_t code_page, std::span<const Pair> upper_pairs, const char* collate_high) {
    CodePageTables t{};
    t.code_page = code_page;
    for (int c = 0; c < 128; ++c) t.upper[size_t(c)] = uint8_t(0x80 + c);
    for (auto [from, to] : upper_pairs) t.upper[from - 0x80u] = to;
    // Lower case: ASCII letters, and the inverse of each pair whose capital lies above 7Fh.
    for (int c = 0; c < 256; ++c) t.lower[size_t(c)] = uint8_t(c >= 'A' && c <= 'Z' ? c + 0x20 : c);
    for (auto [from, to] : upper_pairs)
        if (to >= 0x80) t.lower[to] = from;
    for (int c = 0; c < 256; ++c) {
        uint8_t w = uint8_t(c);
        if (c >= 'a' && c <= 'z') w = uint8_t(c - 0x20);
        if (c >= 0x80 && collate_high[c - 0x80] != '.') w = uint8_t(collate_high[c - 0x80]);
        t.collate[size_t(c)] = w;
    }
    return t;
}

const CodePageTables& tables_437() {
    static const CodePageTables t = build_tables(437, UPPER_437, COLLATE_437);
    return t;
}
const CodePageTables& tables_850() {
    static const CodePageTables t = build_tables(850, UPPER_850, COLLATE_850);
    return t;
}

// The published layout: size word, 1, lowest and highest allowed character, 0, the
// excluded range, 2, the number of terminators and the terminators.
constexpr uint8_t FILENAME_CHARS[] = {0x16, 0x00, 0x01, 0x00, 0xFF, 0x00, 0x00, 0x20, 0x02, 0x0E, '.', '"',
                                      '/',  '\\', '[',  ']',  ':',  '|',  '<',  '>',  '+',  '=',  ';', ','};
static_assert(sizeof FILENAME_CHARS == 2 + 0x16);

}  // namespace

std::span<const CountrySettings> known_countries() { return COUNTRIES; }

const CountrySettings* find_country(uint16_t code) {
    for (const auto& c : COUNTRIES)
        if (c.code == code) return &c;
    return nullptr;
}

std::span<const CodePageTables> known_code_pages() {
    static const CodePageTables all[] = {tables_437(), tables_850()};
    return all;
}

const CodePageTables* find_code_page(uint16_t code_page) {
    for (const auto& t : known_code_pages())
        if (t.code_page == code_page) return &t;
    return nullptr;
}

uint8_t upper_case(const CodePageTables& tables, uint8_t c) {
    if (c >= 0x80) return tables.upper[c - 0x80u];
    return c >= 'a' && c <= 'z' ? uint8_t(c - 0x20) : c;
}

std::array<uint8_t, COUNTRY_BLOCK_SIZE> country_block(const CountrySettings& c, GuestAddress case_map) {
    namespace ci = country_info;
    std::array<uint8_t, COUNTRY_BLOCK_SIZE> b{};
    b[ci::DATE_FORMAT] = uint8_t(c.date_format);
    b[ci::DATE_FORMAT + 1] = uint8_t(c.date_format >> 8);
    std::copy(std::begin(c.currency), std::end(c.currency), b.begin() + ci::CURRENCY);
    b[ci::THOUSANDS_SEPARATOR] = uint8_t(c.thousands_separator);
    b[ci::DECIMAL_SEPARATOR] = uint8_t(c.decimal_separator);
    b[ci::DATE_SEPARATOR] = uint8_t(c.date_separator);
    b[ci::TIME_SEPARATOR] = uint8_t(c.time_separator);
    b[ci::CURRENCY_FORMAT] = c.currency_format;
    b[ci::CURRENCY_DIGITS] = c.currency_digits;
    b[ci::TIME_FORMAT] = c.time_format;
    b[ci::CASE_MAP] = uint8_t(case_map.offset);
    b[ci::CASE_MAP + 1] = uint8_t(case_map.offset >> 8);
    b[ci::CASE_MAP + 2] = uint8_t(case_map.segment);
    b[ci::CASE_MAP + 3] = uint8_t(case_map.segment >> 8);
    b[ci::LIST_SEPARATOR] = uint8_t(c.list_separator);
    return b;
}

std::span<const uint8_t> filename_character_table() { return FILENAME_CHARS; }

}  // namespace zorvane
