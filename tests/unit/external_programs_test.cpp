// run_external on lines that only expansion can make: an argument text over 125 characters
// and a program word longer than any DOS path are refused with their messages, the error
// level untouched; a text of exactly 125 characters reaches the program whole.
#include "shell/core/external_programs.hpp"

#include <gtest/gtest.h>

#include "test_machine.hpp"

namespace zorvane::shell {
namespace {

using test::Machine;

struct ExternalRun {
    std::string output;
    uint16_t error_level = 0;
};

ExternalRun run_external_in_machine(const std::string& program, const std::string& arguments) {
    Machine pc;
    std::filesystem::copy_file(std::filesystem::path(ZORVANE_GUEST_DIR) / "ARGS.COM", pc.dir() / "ARGS.COM");
    ExternalRun r;
    pc.run([&](Shell& sh) {
        sh.session.error_level = 77;
        run_external(sh, program, arguments, program);
        r.error_level = sh.session.error_level;
    });
    r.output = pc.console().output;
    return r;
}

TEST(ExternalPrograms, ArgumentTextOf126CharactersIsRefused) {
    ExternalRun r = run_external_in_machine("ARGS", " 9" + std::string(124, 'x'));
    EXPECT_NE(r.output.find("String #35"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("[ 9x"), std::string::npos) << r.output;
    EXPECT_EQ(r.error_level, 77);
}

TEST(ExternalPrograms, ArgumentTextOf125CharactersRunsWhole) {
    std::string tail = " 9" + std::string(123, 'x');
    ExternalRun r = run_external_in_machine("ARGS", tail);
    EXPECT_NE(r.output.find("[" + tail + "]"), std::string::npos) << r.output;
    EXPECT_EQ(r.error_level, 9);
}

TEST(ExternalPrograms, ProgramWordsThatNameNoProgram) {
    for (const std::string& word :
         {std::string(200, 'A'), std::string(130, 'B') + "\\ARGS", std::string("ARG?")}) {
        ExternalRun r = run_external_in_machine(word, " 5");
        EXPECT_NE(r.output.find("String #16"), std::string::npos) << word;
        EXPECT_EQ(r.error_level, 77) << word;
    }
}

}  // namespace
}  // namespace zorvane::shell
