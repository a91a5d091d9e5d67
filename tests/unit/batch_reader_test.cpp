// The batch reader against the DOS kernel: the file is opened for each read and closed
// again, so a batch file that changes, shrinks or disappears between two reads is read as
// it then is; the stack gives back every record.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "shell/batch/batch_stack.hpp"
#include "shell/commands/command_table.hpp"
#include "shell/core/for_line.hpp"
#include "shell/dialogue/keyboard.hpp"
#include "shell/dos/int21.hpp"
#include "test_machine.hpp"

namespace zorvane {
namespace {

using namespace shell;

struct BatchReader : test::MachineTest {
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(drive_c / name, std::ios::binary) << bytes;
    }
    std::string next_line() {
        auto line = read_batch_line(*sh);
        return line ? line->text : "(none)";
    }
    // Which of the process's handles are open.
    std::vector<bool> open_handles() {
        std::vector<bool> open;
        for (uint16_t h = 0; h < 20; ++h) open.push_back(dos::device_information(*sh, h).ok());
        return open;
    }
};

TEST_F(BatchReader, NoHandleStaysOpenBetweenReads) {
    in_process([&] {
        write("A.BAT", "echo one\r\necho two\r\n");
        const std::vector<bool> before = open_handles();
        ASSERT_EQ(batch_start(*sh, "A.BAT", "a", ""), 0);
        EXPECT_EQ(next_line(), "echo one");
        EXPECT_EQ(open_handles(), before);
        EXPECT_FALSE(sh->current_batch->file.has_value());
        EXPECT_EQ(next_line(), "echo two");
        EXPECT_EQ(next_line(), "(none)");
        EXPECT_EQ(sh->current_batch, nullptr);
        EXPECT_EQ(open_handles(), before);
    });
}

TEST_F(BatchReader, FileRewrittenBetweenReadsIsReadFromTheSamePosition) {
    in_process([&] {
        write("A.BAT", "echo one\r\necho two\r\n");
        ASSERT_EQ(batch_start(*sh, "A.BAT", "a", ""), 0);
        EXPECT_EQ(next_line(), "echo one");
        // The first line keeps its length; what follows it is new.
        write("A.BAT", "echo ONE\r\necho new\r\n");
        EXPECT_EQ(next_line(), "echo new");
        // Shrunk below the position: the file has ended.
        write("A.BAT", "x\r\n");
        EXPECT_EQ(next_line(), "(none)");
    });
}

TEST_F(BatchReader, DeletedFileEndsWithMessage21AndTheCallerGoesOn) {
    in_process([&] {
        write("OUTER.BAT", "call inner\r\necho outer goes on\r\n");
        write("INNER.BAT", "echo inner\r\necho never\r\n");
        ASSERT_EQ(batch_start(*sh, "OUTER.BAT", "outer", ""), 0);
        EXPECT_EQ(next_line(), "call inner");
        // What CALL does: a placeholder that the batch file takes over.
        ASSERT_NE(batch_push(*sh), nullptr);
        ASSERT_EQ(batch_start(*sh, "INNER.BAT", "inner", "x y"), 0);
        EXPECT_EQ(batch_param(sh->current_batch.get(), 2), "y");
        EXPECT_EQ(next_line(), "echo inner");
        std::filesystem::remove(drive_c / "INNER.BAT");
        console.output.clear();
        EXPECT_EQ(next_line(), "echo outer goes on");
        EXPECT_EQ(console.output, "Cannot open batch file C:\\INNER.BAT\r\n");
        EXPECT_EQ(next_line(), "(none)");
    });
}

TEST_F(BatchReader, EchoStateComesBackAndEveryRecordIsFreed) {
    in_process([&] {
        sh->echo_on = true;
        write("D.BAT", "x\r\n");
        ASSERT_EQ(batch_start(*sh, "D.BAT", "d", ""), 0);
        for (int i = 0; i < 30; ++i) {
            sh->echo_on = i % 2 == 1;
            ASSERT_NE(batch_push(*sh), nullptr);
            ASSERT_EQ(batch_start(*sh, "D.BAT", "d", ""), 0);
        }
        sh->echo_on = false;
        int lines = 0;
        while (read_batch_line(*sh)) ++lines;
        EXPECT_EQ(lines, 31);
        EXPECT_EQ(sh->current_batch, nullptr);
        EXPECT_TRUE(sh->echo_on);
    });
}

TEST_F(BatchReader, OnlyASearchThatReadTheWholeFileMissesItsLabel) {
    in_process([&] {
        write("G.BAT", "goto there\r\necho skipped\r\n:elsewhere\r\n");
        struct Case {
            bool break_during_search;
            const char* output;
        };
        const Case cases[] = {{false, "Label not found in C:\\G.BAT - there\r\n"}, {true, ""}};
        for (const Case& c : cases) {
            ASSERT_EQ(batch_start(*sh, "G.BAT", "g", ""), 0);
            EXPECT_EQ(next_line(), "goto there");
            EXPECT_EQ(goto_command(*sh, "there"), 0);
            // A break that ends every batch file, noticed before the search's first line.
            sh->breaks.abandon_all_batch = c.break_during_search;
            console.output.clear();
            EXPECT_EQ(next_line(), "(none)");
            EXPECT_EQ(console.output, c.output) << c.break_during_search;
            EXPECT_FALSE(sh->breaks.abandon_all_batch);
        }
    });
}

TEST_F(BatchReader, PendingBreakEndsTheForLoopWithoutAQuestion) {
    in_process([&] {
        // The resident word, in a free part of the process's block.
        sh->breaks.pending_break = GuestAddress{sh->psp, 0x5FE};
        write_pending_break(*sh, 0);
        write("F.BAT", "for %%a in (1 2 3) do echo %%a\r\necho after\r\n");
        ASSERT_EQ(batch_start(*sh, "F.BAT", "f", ""), 0);
        std::string line = next_line();
        ASSERT_TRUE(try_for_line(*sh, line.c_str()));
        EXPECT_EQ(next_line(), "echo 1");
        write_pending_break(*sh, 1);
        console.output.clear();
        EXPECT_EQ(next_line(), "echo after");
        EXPECT_EQ(console.output, "");
        EXPECT_EQ(read_pending_break(*sh), 0);
    });
}

}  // namespace
}  // namespace zorvane
