// The catalogue's printf formatter: the DOS C forms, and arguments that are missing or of
// the wrong kind.
#include "shell/text/message_format.hpp"
#include "shell/dos/far_strings.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace zorvane::shell {
namespace {

template <typename... Args>
std::string fmt(std::string_view format, const Args&... args) {
    auto packed = make_format_args(args...);
    return format_message(format, packed, nullptr);
}

TEST(MessageFormat, Forms) {
    struct Case {
        std::string got;
        const char* expected;
    };
    const Case cases[] = {
        {fmt("plain"), "plain"},
        {fmt("%s!", "hi"), "hi!"},
        {fmt("[%5s]", "ab"), "[   ab]"},
        {fmt("[%-5s]", "ab"), "[ab   ]"},
        {fmt("[%.2s]", "abcdef"), "[ab]"},
        {fmt("%c%c", 'A', 'z'), "Az"},
        {fmt("%u", uint16_t(65535)), "65535"},
        {fmt("%u", 7), "7"},
        {fmt("%d", -5), "-5"},
        {fmt("%u", -1), "65535"},  // a 16-bit word, as DOS C passes an int
        {fmt("%d", uint16_t(0xFFFF)), "-1"},
        {fmt("%05u", uint16_t(42)), "00042"},
        {fmt("%-5u|", uint16_t(42)), "42   |"},
        {fmt("%.2u", uint16_t(5)), "05"},
        {fmt("%02u", uint16_t(2026)), "2026"},
        {fmt("%x %X", uint16_t(0xBEEF), uint16_t(0xbeef)), "beef BEEF"},
        {fmt("%04X-%04X", uint16_t(0x12), uint16_t(0xAB)), "0012-00AB"},
        {fmt("%#x", uint16_t(255)), "0xff"},
        {fmt("%lu", uint32_t(4000000000u)), "4000000000"},
        {fmt("%ld", long(-70000)), "-70000"},
        {fmt("%lX", uint32_t(0xDEADBEEF)), "DEADBEEF"},
        {fmt("%+d % d", 3, 4), "+3  4"},
        {fmt("100%%"), "100%"},
        {fmt("%2u%s%02u", uint16_t(1), ":", uint16_t(5)), " 1:05"},
        {fmt("%-2u", uint16_t(5)), "5 "},
        {fmt("%s", std::string("std")), "std"},
        {fmt("a\0b"), "a"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(MessageFormat, MismatchedOrMissingArgumentsAreShownAsWritten) {
    struct Case {
        std::string got;
        const char* expected;
    };
    const Case cases[] = {
        {fmt("%s"), "%s"},                            // missing
        {fmt("%u and %u", uint16_t(1)), "1 and %u"},  // one missing
        {fmt("%s", uint16_t(3)), "%s"},               // number for a string
        {fmt("%u", "text"), "%u"},                    // string for a number
        {fmt("%lu", uint16_t(3)), "%lu"},             // 16 bits for 32
        {fmt("%u", uint32_t(3)), "%u"},               // 32 bits for 16
        {fmt("%s %u", 5, uint16_t(6)), "%s 6"},       // the mismatch is used up
        {fmt("%q %s", "x"), "%q x"},                  // unknown conversion takes none
        {fmt("%*d", 5, 6), "%*d"},                    // star widths are not supported
        {fmt("end %"), "end %"},
        {fmt("%-0"), "%-0"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(MessageFormat, FarStringsStayInsideTheirSegment) {
    GuestMemory memory;
    const char text[] = "far text";
    memory.copy_to_guest(GuestAddress{0x1000, 0x10},
                         std::span(reinterpret_cast<const uint8_t*>(text), sizeof text));
    auto a = make_format_args(FarString{0x1000, 0x10});
    EXPECT_EQ(format_message("[%Fs]", a, guest_far_strings(memory)), "[far text]");
    EXPECT_EQ(format_message("[%s]", a, guest_far_strings(memory)), "[far text]");
    EXPECT_EQ(format_message("[%.3Fs]", a, guest_far_strings(memory)), "[far]");
    // No terminator up to the end of the segment: the text stops there.
    memory.fill(GuestAddress{0x2000, 0xFFF0}.linear(), 'x', 0x20);
    auto b = make_format_args(FarString{0x2000, 0xFFF0});
    EXPECT_EQ(format_message("%Fs", b, guest_far_strings(memory)), std::string(16, 'x'));
    // The last byte of a segment near the top of guest memory: one byte, no more.
    memory.write8(GuestAddress{0xFFFF, 0xFFFF}, 'y');
    memory.write8(GuestAddress{0xFFFF, 0xFFFF}.linear() + 1, 'z');
    auto c = make_format_args(FarString{0xFFFF, 0xFFFF});
    EXPECT_EQ(format_message("%Fs", c, guest_far_strings(memory)), "y");
}

TEST(MessageFormat, HugeWidthsAreBounded) {
    EXPECT_LE(fmt("%99999999u", uint16_t(1)).size(), 1024u);
    EXPECT_LE(fmt("%.99999999u", uint16_t(1)).size(), 1024u);
}

}  // namespace
}  // namespace zorvane::shell
