// Internal commands run from the dispatcher against the kernel: BREAK changes the DOS
// break flag, ECHO and EXIT change the shell's state, and a bad follower runs nothing. The
// shell's messages come from the catalogue in the built COMMAND.COM.
#include <gtest/gtest.h>

#include "shell/commands/command_table.hpp"
#include "shell/core/shell_core.hpp"
#include "test_machine.hpp"

namespace zorvane {
namespace {

using namespace shell;

// Runs command lines through dispatch_command and compares the console text and the shell's state
// with what each line should leave behind. run() empties the captured output first, so the string
// it returns belongs to one line alone, while the shell's state and the DOS break flag carry over
// from line to line within a test. dos_break_flag() asks DOS for the flag and counts a failed
// query as 0.
struct Commands : test::MachineTest {
    uint8_t dos_break_flag() { return dos::get_break(*sh).value_or(false) ? 1 : 0; }
    std::string run(const char* line) {
        console.output.clear();
        dispatch_command(*sh, line);
        return console.output;
    }
};

TEST_F(Commands, BreakSetsTheDosFlag) {
    in_process([&] {
        EXPECT_EQ(run("BREAK ON"), "");
        EXPECT_EQ(dos_break_flag(), 1);
        EXPECT_EQ(run("break,off"), "");
        EXPECT_EQ(dos_break_flag(), 0);
        // The flag is already off here, so the refused ONX must leave it at 0, and the bare BREAK
        // below reports that same state.
        EXPECT_EQ(run("BREAK ONX"), "Must specify ON or OFF\r\n");
        EXPECT_EQ(dos_break_flag(), 0);
        EXPECT_EQ(run("BREAK"), "BREAK is off\r\n");
    });
}

TEST_F(Commands, EchoAndExitChangeTheShellState) {
    in_process([&] {
        EXPECT_EQ(run("ECHO OFF"), "");
        EXPECT_EQ(sh->echo_on, 0);
        EXPECT_EQ(run("echo.on"), "");
        EXPECT_EQ(sh->echo_on, 1);
        // With more text after ON the line is a message: it is printed and echo_on stays 1.
        EXPECT_EQ(run("ECHO ON please"), "ON please\r\n");
        EXPECT_EQ(sh->echo_on, 1);
        EXPECT_EQ(sh->session.exit_requested, 0);
        EXPECT_EQ(run("EXIT now"), "");
        EXPECT_EQ(sh->session.exit_requested, 1);
    });
}

TEST_F(Commands, FollowerRulesAndHelp) {
    in_process([&] {
        const char* REM_HELP = "Records comments (remarks) in a batch file.\r\n\r\nREM [comment]\r\n";
        struct Case {
            const char* line;
            const char* output;
            uint16_t help_id;
        };
        const Case cases[] = {
            {"EXIT.", "Syntax error\r\n", 0},
            {"ECHO.", "\r\n", 200},
            {"ECHO:x", "x\r\n", 200},
            {"REM/?", REM_HELP, 216},
            {"rem ,; /?", REM_HELP, 216},
            {"REMX", "Bad command or file name - \"REMX\"\r\n", 0},
            {"\"REM\"", "Bad command or file name - \"REM\"\r\n", 0},
        };
        for (const Case& c : cases) {
            // Reset for each row, since a value left by the row before, such as 200 after ECHO.,
            // could pass for this row's result.
            sh->command_help_id = 0;
            sh->session.exit_requested = 0;
            EXPECT_EQ(run(c.line), c.output) << c.line;
            EXPECT_EQ(sh->command_help_id, c.help_id) << c.line;
            EXPECT_EQ(sh->session.exit_requested, 0) << c.line;
        }
    });
}

}  // namespace
}  // namespace zorvane
