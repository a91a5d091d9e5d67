// The prompt's $ codes, read from the PROMPT variable found without regard to case.
#include <gtest/gtest.h>

#include <regex>

#include "shell/core/shell_core.hpp"
#include "shell/dos/int21.hpp"
#include "test_machine.hpp"

namespace zorvane {
namespace {

using namespace shell;

// The shell's process has the real catalogue: weekday names and the am/pm texts.
struct Prompt : test::MachineTest {
    // The prompt with the environment given.
    std::string show(const std::string& environment) {
        pc.set_environment(*sh, 8, environment);
        console.output.clear();
        print_prompt(*sh);
        return console.output;
    }
};

TEST_F(Prompt, CodesAreInterpreted) {
    in_process([&] {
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
    });
}

TEST_F(Prompt, DateAndTimeFollowTheCountry) {
    in_process([&] {
        ASSERT_TRUE(dos::set_date(*sh, dos::Date{22, 12, 2026, 0}));  // a Tuesday
        ASSERT_TRUE(dos::set_time(*sh, dos::Time{13, 5, 9, 50}));
        std::string out = show(std::string("PROMPT=[$D|$t]\0\0\0", 17));
        // The clock runs on while the test does: the seconds are not fixed.
        EXPECT_TRUE(std::regex_match(out, std::regex(R"(\[Tue 12-22-2026\| 1:05:[01]\d\.\d\dpm\])"))) << out;
    });
}

TEST_F(Prompt, LowerCaseVariableNameIsFound) {
    in_process([&] { EXPECT_EQ(show(std::string("prompt=[$v]\0\0\0", 15)), "[Zorvane]"); });
}

}  // namespace
}  // namespace zorvane
