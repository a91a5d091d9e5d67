// Code-page glyph tables and the UTF-8 decoder.
#include <gtest/gtest.h>

#include <string>

#include "platform/machine/code_page.hpp"

namespace zorvane {
namespace {

TEST(CodePage, GlyphsOfBothCodePages) {
    struct Case {
        uint16_t code_page;
        uint8_t byte;
        char32_t glyph;
    };
    const Case cases[] = {
        {437, 0x00, U' '},      {437, 0x01, U'\u263A'}, {437, 0x41, U'A'},      {437, 0x7F, U'\u2302'},
        {437, 0x80, U'\u00C7'}, {437, 0x9B, U'\u00A2'}, {437, 0xB3, U'\u2502'}, {437, 0xC9, U'\u2554'},
        {437, 0xDB, U'\u2588'}, {437, 0xE1, U'\u00DF'}, {437, 0xFE, U'\u25A0'}, {437, 0xFF, U'\u00A0'},
        {850, 0x9B, U'\u00F8'}, {850, 0x9D, U'\u00D8'}, {850, 0xB5, U'\u00C1'}, {850, 0xD5, U'\u0131'},
        {850, 0xEE, U'\u00AF'}, {850, 0xF2, U'\u2017'}, {850, 0xC9, U'\u2554'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(code_page_glyph(c.code_page, c.byte), c.glyph) << c.code_page << " " << int(c.byte);
}

TEST(CodePage, EveryHighByteMapsBack) {
    for (uint16_t cp : {CODE_PAGE_US, CODE_PAGE_MULTILINGUAL})
        for (int b = 0x80; b <= 0xFF; ++b) {
            auto back = code_page_byte(cp, code_page_glyph(cp, uint8_t(b)));
            ASSERT_TRUE(back.has_value()) << cp << " " << b;
            EXPECT_EQ(*back, b) << cp;
        }
    EXPECT_FALSE(code_page_byte(CODE_PAGE_US, U'\u20AC').has_value());
}

TEST(Utf8, EncodesAndDecodes) {
    for (char32_t c : {U'A', U'\u00E9', U'\u2554', U'\U0001F600'}) {
        std::string s;
        append_utf8(s, c);
        Utf8Decoder d;
        char32_t got = 0;
        Utf8Decoder::Result r = Utf8Decoder::Result::Pending;
        for (char b : s) r = d.feed(uint8_t(b), &got);
        EXPECT_EQ(r, Utf8Decoder::Result::Character);
        EXPECT_EQ(got, c);
    }
}

TEST(Utf8, RejectsWhatIsNotUtf8) {
    for (std::string bad : {"\x80", "\xff", "\xc0\x80", "\xed\xa0\x80", "\xc3(", "\xf4\x90\x80\x80"}) {
        Utf8Decoder d;
        char32_t got = 0;
        bool invalid = false;
        for (char b : bad) invalid |= d.feed(uint8_t(b), &got) == Utf8Decoder::Result::Invalid;
        EXPECT_TRUE(invalid) << bad;
    }
}

// File names: every byte 80h-FFh goes to the host as UTF-8 and comes back as itself, in
// both code pages; text that is not UTF-8, or holds a character outside bytes 80h-FFh of
// the code page, has no spelling.
TEST(CodePageNames, RoundTripAndRefusals) {
    for (uint16_t cp : {CODE_PAGE_US, CODE_PAGE_MULTILINGUAL}) {
        std::string all;
        for (int b = 0x80; b <= 0xFF; ++b) all.push_back(char(b));
        std::string host = code_page_to_utf8(cp, "a" + all + ".txt");
        auto back = utf8_to_code_page(cp, host);
        ASSERT_TRUE(back.has_value()) << cp;
        EXPECT_EQ(*back, "a" + all + ".txt") << cp;
    }
    struct Case {
        const char* host;
        const char* spelling;  // nullptr: none
    };
    const Case cases[] = {
        {"plain.txt", "plain.txt"},
        {"caf\xc3\xa9.txt", "caf\x82.txt"},
        {"\xe2\x95\x94.txt", "\xc9.txt"},  // a box-drawing glyph
        {"\xe9t\xe9", nullptr},            // Latin-1 bytes, not UTF-8
        {"\xc3", nullptr},                 // cut off inside a character
        {"\xe2\x82\xac.txt", nullptr},     // the euro sign: not in code page 437
        {"\xe2\x98\xba", nullptr},         // the glyph of byte 01h, a control byte
    };
    for (const auto& c : cases) {
        auto got = utf8_to_code_page(CODE_PAGE_US, c.host);
        if (c.spelling == nullptr) {
            EXPECT_FALSE(got.has_value()) << c.host;
        } else {
            ASSERT_TRUE(got.has_value()) << c.host;
            EXPECT_EQ(*got, c.spelling) << c.host;
        }
    }
}

}  // namespace
}  // namespace zorvane
