// Taking redirections and pipe stages out of command lines.
#include "shell/core/redirection_syntax.hpp"

#include <gtest/gtest.h>

namespace zorvane::shell {
namespace {

// Stages joined as [stage][stage]...
std::string stages_of(const Redirections& r) {
    // The brackets make blanks and empty stages visible: a||b gives [a][][b], and an empty line
    // still gives one stage, [].
    std::string s;
    for (const auto& stage : r.stages) s += "[" + stage + "]";
    return s;
}

TEST(RedirectionSyntax, Forms) {
    struct Case {
        const char* line;
        const char* stages;
        // An empty string differs from null: a sign was there but no name followed, as in "dir >".
        // The same holds for output.
        const char* input;   // null: none
        const char* output;  // null: none
        // Compared only in rows that expect an output name. The last sign decides it, so "dir >> a
        // > b" truncates b.
        OutputMode mode;
    };
    // A sign, the separators after it and the name are cut out and the text on both sides is
    // joined: "echo a>b c" leaves "echo a c". Double quotes protect the signs, to the end of the
    // line if left open, while single quotes do not. A name itself is not read as quoted, so it
    // stops at the blank in "a b". There is one input and one output name for the whole line,
    // whichever stage held the sign.
    const Case cases[] = {
        {"dir", "[dir]", nullptr, nullptr, OutputMode::Truncate},
        {"", "[]", nullptr, nullptr, OutputMode::Truncate},
        {"dir > x.txt", "[dir ]", nullptr, "x.txt", OutputMode::Truncate},
        {"dir >> x.txt", "[dir ]", nullptr, "x.txt", OutputMode::Append},
        {"dir >>x.txt", "[dir ]", nullptr, "x.txt", OutputMode::Append},
        {"> x.txt dir", "[ dir]", nullptr, "x.txt", OutputMode::Truncate},
        {"echo a>b", "[echo a]", nullptr, "b", OutputMode::Truncate},
        {"echo a>b c", "[echo a c]", nullptr, "b", OutputMode::Truncate},
        {"dir > a > b", "[dir  ]", nullptr, "b", OutputMode::Truncate},
        {"dir >> a > b", "[dir  ]", nullptr, "b", OutputMode::Truncate},
        {"dir > a >> b", "[dir  ]", nullptr, "b", OutputMode::Append},
        {"sort < in.txt", "[sort ]", "in.txt", nullptr, OutputMode::Truncate},
        {"sort<in.txt>out.txt", "[sort]", "in.txt", "out.txt", OutputMode::Truncate},
        {"sort < a < b", "[sort  ]", "b", nullptr, OutputMode::Truncate},
        {"dir | sort", "[dir ][ sort]", nullptr, nullptr, OutputMode::Truncate},
        {"dir | sort | more", "[dir ][ sort ][ more]", nullptr, nullptr, OutputMode::Truncate},
        {"sort < in.txt | more > out", "[sort  ][ more ]", "in.txt", "out", OutputMode::Truncate},
        {"echo \"a>b\"", "[echo \"a>b\"]", nullptr, nullptr, OutputMode::Truncate},
        {"echo 'a|b' | x", "[echo 'a][b' ][ x]", nullptr, nullptr, OutputMode::Truncate},
        {"echo don't > q.txt", "[echo don't ]", nullptr, "q.txt", OutputMode::Truncate},
        {"echo it's | more", "[echo it's ][ more]", nullptr, nullptr, OutputMode::Truncate},
        {"echo \"a>b", "[echo \"a>b]", nullptr, nullptr, OutputMode::Truncate},
        {"echo 'it\"s' > f", "[echo 'it\"s' > f]", nullptr, nullptr, OutputMode::Truncate},
        {"echo \"it's\" > f", "[echo \"it's\" ]", nullptr, "f", OutputMode::Truncate},
        {"echo > \"a b\"", "[echo  b\"]", nullptr, "\"a", OutputMode::Truncate},
        {"type > prn:", "[type ]", nullptr, "prn:", OutputMode::Truncate},
        {"dir >,;=x", "[dir ]", nullptr, "x", OutputMode::Truncate},
        {"dir >x,y", "[dir ,y]", nullptr, "x", OutputMode::Truncate},
        {"dir >", "[dir ]", nullptr, "", OutputMode::Truncate},
        {"dir > | sort", "[dir ][ sort]", nullptr, "", OutputMode::Truncate},
        {"<", "[]", "", nullptr, OutputMode::Truncate},
        {"|", "[][]", nullptr, nullptr, OutputMode::Truncate},
        {"| |", "[][ ][]", nullptr, nullptr, OutputMode::Truncate},
        {"a||b", "[a][][b]", nullptr, nullptr, OutputMode::Truncate},
        {"dir >>>x", "[dir ]", nullptr, "x", OutputMode::Truncate},
        {"dir><x", "[dir]", "x", "", OutputMode::Truncate},
    };
    for (const Case& c : cases) {
        Redirections r = parse_redirections(c.line);
        EXPECT_EQ(stages_of(r), c.stages) << c.line;
        if (c.input == nullptr)
            EXPECT_FALSE(r.input_name) << c.line;
        else
            EXPECT_EQ(r.input_name.value_or("<none>"), c.input) << c.line;
        if (c.output == nullptr) {
            EXPECT_FALSE(r.output_name) << c.line;
        } else {
            // value_or makes a missing name fail the comparison with a readable text and lets the
            // remaining rows run. Reading an empty optional would not.
            EXPECT_EQ(r.output_name.value_or("<none>"), c.output) << c.line;
            EXPECT_EQ(r.output_mode, c.mode) << c.line;
        }
    }
}

TEST(RedirectionSyntax, RedirectionCharacters) {
    // Starts at 1, so the zero character is not tested. From 128 up, char(c) is negative where
    // char is signed, and such characters must not be taken for a sign either.
    for (int c = 1; c < 256; ++c) {
        bool expected = c == '<' || c == '>' || c == '|';
        EXPECT_EQ(is_redirection_char(char(c)), expected) << c;
    }
}

}  // namespace
}  // namespace zorvane::shell
