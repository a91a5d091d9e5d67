// The stream back end keeps the error stream apart: each stream gets its own text, and
// where both reach one file the text stands in the order written.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/bios/stream_backend.hpp"
#include "platform/machine/guest_memory.hpp"

namespace zorvane {
namespace {

std::string contents(FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string s;
    int c;
    while ((c = std::fgetc(f)) != EOF) s.push_back(char(c));
    return s;
}

// The back end shows no screen; finish only wants one to be there.
struct Screen {
    GuestMemory memory;
    TextScreen screen{memory};
};

std::span<const uint8_t> bytes(const char* text) {
    return {reinterpret_cast<const uint8_t*>(text), std::char_traits<char>::length(text)};
}

TEST(StreamErrorOutput, EachStreamGetsItsText) {
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    ASSERT_NE(out, nullptr);
    ASSERT_NE(err, nullptr);
    {
        StreamBackend b(-1, out, err, StreamOutput::Text);
        b.text_output(bytes("one\r\n"));
        b.error_output(bytes("bad\r"));
        b.error_output(bytes("\n"));
        b.text_output(bytes("two\r"));
        b.error_output(bytes("worse\r\n"));
        b.text_output(bytes("\xB0three\r\n"));
        b.finish(Screen{}.screen);
    }
    // A CR held back on one stream when the other one writes does not wait for its LF.
    EXPECT_EQ(contents(out), "one\ntwo\r\xE2\x96\x91three\n");
    EXPECT_EQ(contents(err), "bad\nworse\n");
    std::fclose(out);
    std::fclose(err);
}

TEST(StreamErrorOutput, OneFileKeepsTheOrder) {
    FILE* both = std::tmpfile();
    ASSERT_NE(both, nullptr);
    {
        StreamBackend b(-1, both, both, StreamOutput::Raw);
        b.text_output(bytes("a\r\n"));
        b.error_output(bytes("b\r\n"));
        b.text_output(bytes("c\r\n"));
        b.error_output(bytes("d"));
        b.finish(Screen{}.screen);
    }
    EXPECT_EQ(contents(both), "a\r\nb\r\nc\r\nd");
    std::fclose(both);
}

}  // namespace
}  // namespace zorvane
