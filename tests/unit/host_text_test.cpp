// Host command-line text to code-page bytes: UTF-8 decoded, other bytes kept, characters
// the code page lacks refused.
#include "host/host_text.hpp"

#include <gtest/gtest.h>

namespace zorvane {
namespace {

TEST(HostText, DecodesUtf8ToTheCodePage) {
    struct Case {
        const char* in;
        uint16_t code_page;
        const char* out;  // nullptr: refused
        char32_t missing;
    };
    const Case cases[] = {
        {"echo hi", 437, "echo hi", 0},
        {"echo \xC3\xBC"
         "ber",
         437,
         "echo \x81"
         "ber",
         0},                               // u with diaeresis
        {"\xC3\x98", 850, "\x9D", 0},      // O with stroke: 850 has it
        {"\xC3\x98", 437, nullptr, 0xD8},  // 437 has not
        {"a\xFF\xFE"
         "b",
         437,
         "a\xFF\xFE"
         "b",
         0},  // not UTF-8: kept as bytes
        {"\xC3"
         "x",
         437,
         "\xC3"
         "x",
         0},                                 // a sequence broken off
        {"x\xE2\x94", 437, "x\xE2\x94", 0},  // a sequence cut at the end
        {"\xE2\x94\x80", 437, "\xC4", 0},    // box drawing line
        {"\xC0\xAF", 437, "\xC0\xAF", 0},    // overlong: not a character
        {"", 437, "", 0},
    };
    for (const auto& c : cases) {
        HostTextResult r = host_text_to_code_page(c.in, c.code_page);
        if (c.out == nullptr) {
            EXPECT_FALSE(r.text.has_value()) << c.in;
            EXPECT_EQ(r.missing, c.missing) << c.in;
        } else {
            EXPECT_EQ(r.text, std::optional<std::string>(c.out)) << c.in;
        }
    }
}

}  // namespace
}  // namespace zorvane
