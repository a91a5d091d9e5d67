// Text-mode line ends: writing (every line feed as CR LF) and the text-mode copy of TYPE and
// COPY /A (carriage returns dropped, line feeds as CR LF, the end at the first Ctrl-Z).
#include "shell/text/line_ends.hpp"

#include <gtest/gtest.h>

namespace zorvane::shell {
namespace {

TEST(LineEnds, Written) {
    EXPECT_EQ(text_line_ends("a\nb\n"), "a\r\nb\r\n");
    EXPECT_EQ(text_line_ends("no end"), "no end");
    EXPECT_EQ(text_line_ends(""), "");
}

TEST(LineEnds, TextModeCopy) {
    using namespace std::string_literals;
    struct Case {
        std::string bytes;
        std::string text;
        bool ended;
    };
    const Case cases[] = {
        {"one\r\ntwo\n", "one\r\ntwo\r\n", false},
        {"lone\rcr", "lonecr", false},
        {"a\nb\x1A"
         "after\n",
         "a\r\nb", true},
        {"\x1A", "", true},
        {"", "", false},
        {"x\0y\n"s, "x\0y\r\n"s, false},
        {"\r\r\n\n", "\r\n\r\n", false},
    };
    for (const Case& c : cases) {
        TextPiece piece = text_mode_copy(c.bytes);
        EXPECT_EQ(piece.text, c.text) << c.bytes;
        EXPECT_EQ(piece.ended, c.ended) << c.bytes;
    }
}

}  // namespace
}  // namespace zorvane::shell
