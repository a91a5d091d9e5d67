// The --history option: a file, none, or (not given) the default place.
#include <gtest/gtest.h>

#include "host/host_options.hpp"

namespace zorvane {
namespace {

// An accepted result with an empty history means that the option was not given. An empty file name
// would look the same, so "--history=" is refused. The word none comes back unchanged here.
TEST(HostOptionsHistory, Table) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        std::string history;
    };
    const Case cases[] = {
        {{}, true, ""},
        {{"--history", "my.txt"}, true, "my.txt"},
        {{"--history=/tmp/h"}, true, "/tmp/h"},
        {{"--history", "none", "/K", "rem"}, true, "none"},
        {{"--history="}, false, ""},
        {{"--history"}, false, ""},
    };
    for (const auto& c : cases) {
        std::string where;
        // Brackets show in a failure message where one argument ends and the next begins.
        for (const auto& a : c.args) where += "[" + a + "]";
        std::string error;
        auto o = parse_host_options(c.args, &error);
        ASSERT_EQ(bool(o), c.ok) << where << ": " << error;
        if (o) {
            EXPECT_EQ(o->history, c.history) << where;
        } else {
            // The error has to name the option.
            EXPECT_NE(error.find("--history"), std::string::npos) << where << ": " << error;
        }
    }
}

}  // namespace
}  // namespace zorvane
