// Choice prompts and the break check, with keys from the console's input.
#include "shell/dialogue/choice.hpp"

#include <gtest/gtest.h>

#include "shell/dialogue/keyboard.hpp"
#include "shell/dos/memory_services.hpp"
#include "shell/messages/message_ids.hpp"
#include "shell/messages/resource_format.hpp"
#include "test_machine.hpp"

namespace zorvane::shell {
namespace {

using test::Machine;

// Builds a choice message in its stored form: a count byte, that many key bytes, one answer byte
// per key, then the question text. choice("YyH", "110", "Delete %s? ") gives 3, 'Y', 'y', 'H', 1,
// 1, 0 and the text. The count comes from keys alone, so answers must be just as long, or the
// question starts at the wrong byte; each answer is a single digit.
std::string choice(std::string keys, std::string answers, std::string question) {
    std::string t(1, char(keys.size()));
    t += keys;
    for (char a : answers) t += char(a - '0');
    return t + question;
}

// Upper and lower case are separate table entries with the same answer. Only the overwrite
// question lists Ctrl-C as a key, with an answer of its own, 4.
MessageTexts standard_texts() {
    return {
        {MSG_CHOICE_TRACE, choice("YyNn", "1122", "Run (Y/N)? ")},
        {MSG_CHOICE_END_BATCH, choice("YyNnAa", "112233", "Terminate %s (Yes/No/All)? ")},
        {MSG_CHOICE_OVERWRITE, choice("YyNnAa\x03", "1122334", "Overwrite %s (Yes/No/All)? ")},
        {MSG_CHOICE_DELETE_ALL, choice("YyH", "110", "Delete %s? ")},  // H: scan code of cursor up
        {MSG_CHOICE_DELETE_FILE, std::string("\x05YyNn", 5)},          // shorter than its table
        {MSG_BATCH_JOB_NAME, "the batch job"},
    };
}

// A virtual PC whose SHELL.COM is filler bytes with the message catalogue appended as a resource.
// Passing a smaller set of texts makes the other messages unfetchable.
struct ChoiceMachine {
    explicit ChoiceMachine(std::string input, MessageTexts texts = standard_texts()) {
        auto image = std::vector<uint8_t>(64, 0x90);
        auto c = build_catalogue(texts);
        append_resource(image, 0, 0, *c);
        pc.write_file("SHELL.COM", image);
        pc.console().input = std::move(input);
    }
    // Runs body with the catalogue loaded (so that its loading prints nothing) and a
    // pending_break word in a block of the shell's.
    void run(const std::function<void(Shell&)>& body) {
        // A failed ASSERT_NE leaves only this lambda, so body is skipped and the test goes on to
        // its output checks. The path must be set before the catalogue is loaded, and the word
        // starts at zero so that no break is pending when body begins.
        pc.run([&](Shell& sh) {
            sh.comspec_path = "C:\\SHELL.COM";
            ASSERT_NE(load_catalogue(sh), 0);
            uint16_t seg = dos_alloc_block(sh, 1, ALLOC_FIRST_FIT);
            sh.memory().write16(GuestAddress{seg, 0}, 0);
            sh.breaks.pending_break = GuestAddress{seg, 0};
            body(sh);
        });
    }
    std::string output() { return pc.console().output; }
    const std::vector<size_t>& bells() { return pc.console().bells; }
    Machine pc;
};

TEST(Choice, AskRefusesKeysOutsideTheTable) {
    ChoiceMachine m("xy");
    m.run([&](Shell& sh) { EXPECT_EQ(ask_choice(sh, MSG_CHOICE_OVERWRITE, "A.TXT"), 1); });
    const std::string before_bell = "Overwrite A.TXT (Yes/No/All)? x\b";
    EXPECT_EQ(m.output(), before_bell + "y\b\r\n");
    // The braces make a vector of one element, the position 32: 30 bytes of question, then the
    // refused x and its backspace. The backspace lets the next key overwrite the refused one.
    EXPECT_EQ(m.bells(), std::vector<size_t>{before_bell.size()});
}

TEST(Choice, AnswersByKey) {
    struct Case {
        std::string input;
        uint16_t message;
        uint8_t answer;
    };
    // Inputs with a zero byte need an explicit length, since a plain literal would end at that
    // byte.
    const Case cases[] = {
        {"Y", MSG_CHOICE_OVERWRITE, 1},
        {"n", MSG_CHOICE_OVERWRITE, 2},
        {"a", MSG_CHOICE_OVERWRITE, 3},
        {"\x03", MSG_CHOICE_OVERWRITE, 4},
        {"", MSG_CHOICE_OVERWRITE, 0},                       // input ended: no answer
        {"q", MSG_CHOICE_OVERWRITE, 0},                      // refused, then the input ended
        {"H", MSG_CHOICE_DELETE_ALL, 0},                     // answer byte 0: refused
        {std::string("\0Hy", 3), MSG_CHOICE_DELETE_ALL, 1},  // extended key 148h matches 'H' but is refused
        {"y", MSG_CHOICE_DELETE_FILE, 0},                    // too short for its key table
        {"y", 199, 0},                                       // not in the catalogue
    };
    // A fresh machine for each case keeps unread keys from reaching the next one.
    for (const Case& c : cases) {
        ChoiceMachine m(c.input);
        m.run([&](Shell& sh) { EXPECT_EQ(ask_choice(sh, c.message, "F"), c.answer) << c.input; });
    }
}

TEST(Choice, ExtendedKeyMatchesItsScanCode) {
    // The same key bytes as in the refused case above, but with a nonzero answer: the answer byte
    // decides the refusal, not the extended key.
    MessageTexts texts{{MSG_CHOICE_DELETE_ALL, choice("H", "1", "Up? ")}};
    ChoiceMachine m(std::string("\0H", 2), texts);
    m.run([&](Shell& sh) { EXPECT_EQ(ask_choice(sh, MSG_CHOICE_DELETE_ALL), 1); });
}

TEST(Choice, NoCatalogueAnswersZeroWithoutAsking) {
    Machine pc;
    pc.console().input = "y";
    pc.run([&](Shell& sh) { EXPECT_EQ(ask_choice(sh, MSG_CHOICE_TRACE), 0); });
    EXPECT_EQ(pc.console().output, "\r\n\a[Could not load STRINGS resource.]\r\n");
    // The key is still unread, so the failure came before any input was taken.
    EXPECT_EQ(pc.console().input, "y");
}

TEST(BreakCheck, WithoutBatchNoQuestion) {
    ChoiceMachine m("");
    m.run([&](Shell& sh) {
        EXPECT_EQ(check_break(sh, BreakCheck::Command), 0);
        write_pending_break(sh, 2);
        EXPECT_EQ(check_break(sh, BreakCheck::Command), 1);
        // Reporting a break also uses it up, so the next check finds nothing.
        EXPECT_EQ(read_pending_break(sh), 0);
        EXPECT_EQ(check_break(sh, BreakCheck::ForElement), 0);
        write_pending_break(sh, 1);
        EXPECT_EQ(check_break(sh, BreakCheck::ForElement), 1);
        EXPECT_EQ(read_pending_break(sh), 0);
        // The order of the next checks matters: ForElement and BatchLine both still see the flag,
        // and after BatchEmpty it is zero, so the last BatchLine check reports nothing.
        sh.breaks.abandon_all_batch = 1;
        EXPECT_EQ(check_break(sh, BreakCheck::ForElement), 1);
        EXPECT_EQ(check_break(sh, BreakCheck::BatchLine), 1);
        EXPECT_EQ(check_break(sh, BreakCheck::BatchEmpty), 0);
        EXPECT_EQ(sh.breaks.abandon_all_batch, 0);
        EXPECT_EQ(check_break(sh, BreakCheck::BatchLine), 0);
        // No resident block: nothing is ever pending.
        sh.breaks.pending_break = GuestAddress{};
        write_pending_break(sh, 1);
        EXPECT_EQ(check_break(sh, BreakCheck::Command), 0);
    });
    EXPECT_EQ(m.output(), "");
}

TEST(BreakCheck, InsideBatchAsksWhatToEnd) {
    struct Case {
        const char* key;
        int result;
        uint16_t abandon;
        const char* echo;  // the answer as it stays after the question
    };
    // "y" ends one batch file, "n" goes on, and "a" also sets abandon_all_batch. Input that has
    // ended counts as "a", so a batch file cannot go on asking with nobody to answer.
    const Case cases[] = {
        {"y", 1, 0, "y"}, {"n", 0, 0, "n"}, {"a", 1, 1, "a"}, {"xN", 0, 0, "N"}, {"", 1, 1, ""}};
    for (const Case& c : cases) {
        ChoiceMachine m(c.key);
        m.run([&](Shell& sh) {
            sh.breaks.batch_running = true;
            sh.breaks.batch_path = "C:\\JOB.BAT";
            write_pending_break(sh, 1);
            EXPECT_EQ(check_break(sh, BreakCheck::Command), c.result) << c.key;
            EXPECT_EQ(sh.breaks.abandon_all_batch, c.abandon) << c.key;
            EXPECT_EQ(read_pending_break(sh), 0) << c.key;
        });
        std::string expected = "Terminate C:\\JOB.BAT (Yes/No/All)? ";
        std::vector<size_t> bells;
        // Unlike ask_choice, the break question leaves no trace of a refused key in the output:
        // the bell for x rings right after the 35 bytes of the question.
        if (std::string(c.key) == "xN") bells.push_back(expected.size());
        EXPECT_EQ(m.output(), expected + c.echo + "\r\n") << c.key;
        EXPECT_EQ(m.bells(), bells) << c.key;
    }
}

TEST(BreakCheck, JobNameWhenTheTopContextHasNoPath) {
    ChoiceMachine m("y");
    m.run([&](Shell& sh) {
        sh.breaks.batch_running = true;
        // With an empty path the question takes its name from MSG_BATCH_JOB_NAME.
        sh.breaks.batch_path.clear();
        write_pending_break(sh, 1);
        EXPECT_EQ(check_break(sh, BreakCheck::BatchLine), 1);
    });
    EXPECT_EQ(m.output(), "Terminate the batch job (Yes/No/All)? y\r\n");
}

TEST(BreakCheck, UnfetchableQuestionEndsAllBatchFiles) {
    // Only the trace question is in this catalogue, so the break question cannot be fetched. The
    // check then acts as if "all" had been answered, without reading the waiting key.
    MessageTexts texts{{MSG_CHOICE_TRACE, choice("Yy", "11", "Run? ")}};
    ChoiceMachine m("y", texts);
    m.run([&](Shell& sh) {
        sh.breaks.batch_running = true;
        write_pending_break(sh, 1);
        EXPECT_EQ(check_break(sh, BreakCheck::BatchLine), 1);
        EXPECT_EQ(sh.breaks.abandon_all_batch, 1);
        EXPECT_EQ(read_pending_break(sh), 0);
    });
    EXPECT_EQ(m.pc.console().input, "y");
}

TEST(BreakCheck, BreakDuringAChoicePromptInsideBatch) {
    // Ctrl-C at the prompt raises the break; "n" at the break question lets the batch file
    // go on and the prompt gets the Ctrl-C key, which its table refuses; "y" then answers.
    ChoiceMachine m("\x03ny");
    m.run([&](Shell& sh) {
        // No break is written beforehand; it has to come from the Ctrl-C read at the prompt.
        sh.breaks.batch_running = true;
        sh.breaks.batch_path = "C:\\JOB.BAT";
        EXPECT_EQ(ask_choice(sh, MSG_CHOICE_TRACE), 1);
        EXPECT_EQ(sh.breaks.abandon_all_batch, 0);
    });
    // Ctrl-C shows as a space and a backspace after the question's own trailing space. The bell
    // rings once the break question is finished, at position 51 (13 + 35 + 3), and the first
    // question is not printed again before "y" is echoed.
    const std::string before_bell = "Run (Y/N)?  \bTerminate C:\\JOB.BAT (Yes/No/All)? n\r\n";
    EXPECT_EQ(m.output(), before_bell + "y\b\r\n");
    EXPECT_EQ(m.bells(), std::vector<size_t>{before_bell.size()});
}

}  // namespace
}  // namespace zorvane::shell
