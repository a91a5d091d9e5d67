// The prompt's $ codes, read from the PROMPT variable found without regard to case.
#include <gtest/gtest.h>

#include <regex>

#include "shell/core/shell_core.hpp"
#include "kernel_fixture.hpp"

namespace zorvane {
namespace {

using namespace shell;

struct Prompt : testing::KernelFixture {
    std::string show(const std::string& environment) {
        uint16_t env = allocate(8);
        memory.fill(uint32_t(env) << 4, 0, 128);
        memory.copy_to_guest(
            GuestAddress{env, 0},
            std::span(reinterpret_cast<const uint8_t*>(environment.data()), environment.size()));
        auto owned = make_shell();
        Shell& sh = *owned;
        make_process(sh, env);
        use_command_com(sh);  // weekday names and the am/pm texts
        console.output.clear();
        print_prompt(sh);
        return console.output;
    }
};

TEST_F(Prompt, CodesAreInterpreted) {
    struct Case {
        const char* prompt;
        const char* output;
    };
    const Case cases[] = {
        {"$V$Q$G", "Zorvane=>"}, {"$$$B$L", "$|<"}, {"a$_b", "a\r\nb"}, {"$e$h", "\x1B\b"},
        {"x$Xy", "xy"},          {"end$", "end"},   {"$n:", "C:"},      {"plain", "plain"},
    };
    for (const Case& c : cases) {
        std::string env = std::string("PROMPT=") + c.prompt + std::string("\0\0\0", 3);
        EXPECT_EQ(show(env), c.output) << c.prompt;
    }
}

TEST_F(Prompt, DateAndTimeFollowTheCountry) {
    Registers d;
    d.ax = 0x2B00;  // Tuesday, 22 December 2026
    d.cx = 2026;
    d.dx = 0x0C16;
    kernel->dos_call(d);
    ASSERT_EQ(d.al(), 0);
    Registers t;
    t.ax = 0x2D00;  // 13:05:09.50
    t.cx = 0x0D05;
    t.dx = 0x0932;
    kernel->dos_call(t);
    ASSERT_EQ(t.al(), 0);
    std::string out = show(std::string("PROMPT=[$D|$t]\0\0\0", 20));
    // The clock runs on while the test does: the seconds are not fixed.
    EXPECT_TRUE(std::regex_match(out, std::regex(R"(\[Tue 12-22-2026\| 1:05:[01]\d\.\d\dpm\])"))) << out;
}

TEST_F(Prompt, LowerCaseVariableNameIsFound) {
    EXPECT_EQ(show(std::string("prompt=[$v]\0\0\0", 15)), "[Zorvane]");
}

}  // namespace
}  // namespace zorvane
