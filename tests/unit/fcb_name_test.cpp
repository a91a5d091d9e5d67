// INT 21h 29h name parsing into FCB fields.
#include <gtest/gtest.h>

#include <string>

#include "platform/dos/fcb_name.hpp"

namespace zorvane {
namespace {

// Runs parse_fcb_name over a table of inputs, with this callback accepting drives 1 to 3 as valid,
// and compares the padded name, drive, result code and characters consumed.
bool drives_a_to_c(uint8_t drive, void*) { return drive >= 1 && drive <= 3; }

std::string field(const FcbParse& p) {
    return std::string(p.name.begin(), p.name.end()) + "." +
           std::string(p.extension.begin(), p.extension.end());
}

TEST(FcbName, Table) {
    struct Case {
        const char* input;
        uint8_t control;
        const char* name;  // "NAME    .EXT"
        uint8_t drive;
        uint8_t result;
        size_t consumed;
    };
    // In "  c:file.txt rest" the count is 2 blanks + 2 for the drive + 8 for the name = 12. A
    // refused drive gives 0xFF, yet the name is still parsed. Characters beyond eight and three
    // are dropped from the fields but still consumed.
    const Case cases[] = {
        {"hello.com", 0, "HELLO   .COM", 0, 0, 9},
        {"  c:file.txt rest", 0, "FILE    .TXT", 3, 0, 12},
        {" *.BAT", 0, "????????.BAT", 0, 1, 6},
        {"ab?d", 0, "AB?D    .   ", 0, 1, 4},
        {"z:x", 0, "X       .   ", 26, 0xFF, 3},
        {",  one", FCB_PARSE_SKIP_SEPARATOR, "ONE     .   ", 0, 0, 6},
        {"verylongname.text", 0, "VERYLONG.TEX", 0, 0, 17},
        {"a/b", 0, "A       .   ", 0, 0, 1},
        {"", 0, "        .   ", 0, 0, 0},
    };
    for (const auto& c : cases) {
        FcbParse p = parse_fcb_name(c.input, c.control, drives_a_to_c, nullptr);
        EXPECT_EQ(field(p), c.name) << c.input;
        // Without a drive in the input, 0 stands in for it, so p.drive is compared only when
        // has_drive is set.
        EXPECT_EQ(p.has_drive ? p.drive : 0, c.drive) << c.input;
        EXPECT_EQ(p.result, c.result) << c.input;
        EXPECT_EQ(p.consumed, c.consumed) << c.input;
    }
}

}  // namespace
}  // namespace zorvane
