// Where the launcher's options end and the shell's command line begins.
#include <gtest/gtest.h>

#include "host/host_options.hpp"

namespace zorvane {
namespace {

// The options end at the first word that is not one, or at "--". The "--" that ends them is
// dropped and a later one belongs to the shell: --fast-clock -- -- x leaves the shell with -- and
// x.
TEST(HostOptionsEnd, Table) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> shell_arguments;
        bool show_version;
        bool fast_clock;
    };
    // Two rows guard the border: --log does not take the "--" after it as a value, and --nonsense
    // is no error once dir has ended the options.
    const Case cases[] = {
        {{}, {}, false, false},
        {{"--version"}, {}, true, false},
        {{"/C", "echo", "--version"}, {"/C", "echo", "--version"}, false, false},
        {{"--fast-clock", "/C", "echo", "--version"}, {"/C", "echo", "--version"}, false, true},
        {{"--", "--version"}, {"--version"}, false, false},
        {{"--fast-clock", "--", "/C", "ver"}, {"/C", "ver"}, false, true},
        {{"--fast-clock", "--", "--", "x"}, {"--", "x"}, false, true},
        {{"/C", "echo", "--", "--fast-clock"}, {"/C", "echo", "--", "--fast-clock"}, false, false},
        {{"--log", "--", "/C", "rem"}, {"/C", "rem"}, false, false},
        {{"--country=49", "dir", "--nonsense"}, {"dir", "--nonsense"}, false, false},
    };
    for (const auto& c : cases) {
        std::string where;
        for (const auto& a : c.args) where += "[" + a + "]";
        std::string error;
        auto o = parse_host_options(c.args, &error);
        // ASSERT stops the test here, since the lines below read through o.
        ASSERT_TRUE(o) << where << ": " << error;
        EXPECT_EQ(o->shell_arguments, c.shell_arguments) << where;
        EXPECT_EQ(o->show_version, c.show_version) << where;
        EXPECT_EQ(o->fast_clock, c.fast_clock) << where;
    }
}

// Without "--" or a shell word before it, an unknown option is an error that names it, not the
// start of the command line.
TEST(HostOptionsEnd, UnknownOptionBeforeTheShellWordsIsRefused) {
    std::string error;
    EXPECT_FALSE(parse_host_options({"--frobnicate", "/C", "ver"}, &error));
    EXPECT_NE(error.find("--frobnicate"), std::string::npos) << error;
}

}  // namespace
}  // namespace zorvane
