// The built-in country settings and code-page tables, and the country block built from them.
#include <gtest/gtest.h>

#include <set>

#include "platform/dos/country_tables.hpp"

namespace zorvane {
namespace {

TEST(CountryTables, KnownCountriesHaveTheirFormats) {
    struct Case {
        uint16_t code;
        uint16_t date_format;
        char date_separator;
        char decimal_separator;
        uint8_t time_format;
    };
    // Date format 0 is month-day-year, 1 day-month-year and 2 year-month-day. Time format 0 is the
    // 12-hour clock, 1 the 24-hour clock.
    const Case cases[] = {
        {1, 0, '-', '.', 0},  {44, 1, '/', '.', 1}, {49, 1, '.', ',', 1},
        {33, 1, '/', ',', 1}, {81, 2, '-', '.', 1},
    };
    for (const auto& c : cases) {
        const CountrySettings* s = find_country(c.code);
        ASSERT_NE(s, nullptr) << c.code;
        EXPECT_EQ(s->date_format, c.date_format) << c.code;
        EXPECT_EQ(s->date_separator, c.date_separator) << c.code;
        EXPECT_EQ(s->decimal_separator, c.decimal_separator) << c.code;
        EXPECT_EQ(s->time_format, c.time_format) << c.code;
    }
    // An unknown country or code page gives null, with no default in its place.
    EXPECT_EQ(find_country(0), nullptr);
    EXPECT_EQ(find_country(7), nullptr);
    EXPECT_EQ(find_code_page(852), nullptr);
}

TEST(CountryTables, UpperCaseByCodePage) {
    struct Case {
        uint16_t code_page;
        uint8_t in, out;
    };
    // The result depends on which capitals the code page has. 83h (â) becomes a plain A in 437,
    // which has no Â, but B6h in 850. Capitals and characters without a capital map to themselves.
    const Case cases[] = {
        {437, 'a', 'A'},   {437, 'z', 'Z'},   {437, '{', '{'},   {437, 0x81, 0x9A}, {437, 0x83, 'A'},
        {437, 0xA4, 0xA5}, {437, 0x9A, 0x9A}, {437, 0xE1, 0xE1}, {850, 0x83, 0xB6}, {850, 0x9B, 0x9D},
        {850, 0xA0, 0xB5}, {850, 0xEC, 0xED}, {850, 0x98, 'Y'},  {850, 0xB6, 0xB6},
    };
    for (const auto& c : cases) {
        const CodePageTables* t = find_code_page(c.code_page);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(upper_case(*t, c.in), c.out) << c.code_page << " " << int(c.in);
    }
}

TEST(CountryTables, LowerCaseUndoesUpperCaseOfCapitals) {
    for (const auto& t : known_code_pages()) {
        for (int c = 0; c < 256; ++c) {
            // The check starts from capitals because the other direction loses accents: in 437, â
            // becomes A, and A becomes a.
            uint8_t lower = t.lower[size_t(c)];
            // A character that lower-cases to something else is a capital of that letter.
            if (lower != c) {
                EXPECT_EQ(upper_case(t, lower), c) << t.code_page << " " << c;
            }
        }
        EXPECT_EQ(t.lower['Q'], 'q');
        EXPECT_EQ(t.lower[0x8E], 0x84);
    }
    // B6h is a line-drawing character in 437 and so stays as it is; in 850 it is Â.
    EXPECT_EQ(find_code_page(437)->lower[0xB6], 0xB6);
    EXPECT_EQ(find_code_page(850)->lower[0xB6], 0x83);
}

TEST(CountryTables, CollatingIgnoresCaseAndAccents) {
    const CodePageTables& t = *find_code_page(437);
    // Equal weights make letters compare as the same whatever their case or accent.
    EXPECT_EQ(t.collate['a'], t.collate['A']);
    EXPECT_EQ(t.collate[0x82], t.collate['E']);  // é
    EXPECT_EQ(t.collate[0xA4], t.collate['N']);  // ñ
    EXPECT_LT(t.collate['a'], t.collate['b']);
    EXPECT_EQ(t.collate['1'], '1');
    EXPECT_EQ(find_code_page(850)->collate[0xB7], 'A');  // À
}

TEST(CountryTables, CountryBlockLayout) {
    // Germany gives the date order 1 in the first word. The currency symbol starts at byte 2 with
    // its terminator at byte 4, and each separator is followed by a zero byte.
    auto b = country_block(*find_country(49), GuestAddress{0xF000, 0x1234});
    EXPECT_EQ(b[0] | b[1] << 8, 1);
    EXPECT_EQ(b[2], 'D');
    EXPECT_EQ(b[3], 'M');
    EXPECT_EQ(b[4], 0);
    EXPECT_EQ(b[7], '.');
    EXPECT_EQ(b[8], 0);
    EXPECT_EQ(b[9], ',');
    EXPECT_EQ(b[11], '.');
    EXPECT_EQ(b[13], ':');
    EXPECT_EQ(b[15], 3);
    EXPECT_EQ(b[16], 2);
    EXPECT_EQ(b[17], 1);
    // The case-map address is stored as a far pointer, offset first and then segment.
    EXPECT_EQ(b[18] | b[19] << 8, 0x1234);
    EXPECT_EQ(b[20] | b[21] << 8, 0xF000);
    EXPECT_EQ(b[22], ';');
    // The rest of the block is reserved and must be zero.
    for (size_t i = 23; i < b.size(); ++i) EXPECT_EQ(b[i], 0) << i;
}

TEST(CountryTables, FilenameCharacterTable) {
    auto t = filename_character_table();
    ASSERT_GE(t.size(), 10u);
    // The length word does not count its own two bytes.
    EXPECT_EQ(size_t(t[0] | t[1] << 8), t.size() - 2);
    // Bytes 3 and 4 bound the permitted characters, bytes 6 and 7 the range excluded from them,
    // here 00h to 20h.
    EXPECT_EQ(t[3], 0x00);
    EXPECT_EQ(t[4], 0xFF);
    EXPECT_EQ(t[6], 0x00);
    EXPECT_EQ(t[7], 0x20);
    // Byte 9 counts the terminators, which run from byte 10 to the end of the table.
    ASSERT_EQ(size_t(t[9]), t.size() - 10);
    std::set<uint8_t> terminators(t.begin() + 10, t.end());
    for (char c : std::string(".\"/\\[]:|<>+=;,")) EXPECT_TRUE(terminators.count(uint8_t(c))) << c;
    EXPECT_FALSE(terminators.count('A'));
}

}  // namespace
}  // namespace zorvane
