// COPY's words into groups and items with their modes, and the choice of the destination.
#include "shell/commands/copy_arguments.hpp"

#include <gtest/gtest.h>

namespace zorvane::shell {
namespace {

// Mode words as COPY applies them: /A and /B toggle their flag (a sign forces it), and
// setting one clears the other; /X is refused.
struct Modes {
    // At most one of the two flags is set at a time. They carry over from word to word, so a mode
    // stays in force for the names that follow.
    bool ascii = false;
    bool binary = false;
    // Returns the mode in force after the word, 0 when both flags are off, or nothing when the
    // word is refused. The word must not be empty, since its first character is dropped unseen.
    std::optional<uint8_t> apply(std::string_view word) {
        std::string_view name = word.substr(1);
        int sign = 0;
        if (!name.empty() && (name[0] == '-' || name[0] == '+')) {
            sign = name[0] == '-' ? -1 : 1;
            name.remove_prefix(1);
        }
        if (name != "A" && name != "B") return std::nullopt;
        bool& flag = name == "A" ? ascii : binary;
        bool& other = name == "A" ? binary : ascii;
        // A sign fixes the value; without one the flag flips, so a second /A undoes the first.
        flag = sign < 0 ? false : sign > 0 ? true : !flag;
        // Clearing a flag leaves the other as it was; setting one clears it.
        if (flag) other = false;
        return uint8_t(ascii ? COPY_ASCII : binary ? COPY_BINARY : 0);
    }
};

// Groups as "name:mode,name:mode | ...".
std::string describe(const CopyArguments& a) {
    std::string out;
    for (const auto& g : a.groups) {
        if (!out.empty()) out += " | ";
        for (size_t i = 0; i < g.items.size(); ++i) {
            if (i) out += ",";
            out += g.items[i].name + ":" + std::to_string(g.items[i].mode);
        }
    }
    return out;
}

TEST(CopyArguments, Grammar) {
    struct Case {
        std::vector<std::string> words;
        const char* groups;
        CopyGrammarError error;
    };
    // A plus joins names into one group, except at the end of a word, where the next word starts a
    // new group. A mode also applies to the name just before it: in "A /A + B /B C", A gets 1, B
    // and C get 2. Some errors still return the groups gathered so far.
    const Case cases[] = {
        {{"A.TXT", "B.TXT"}, "A.TXT:0 | B.TXT:0", CopyGrammarError::None},
        {{"A+B+C", "ALL"}, "A:0,B:0,C:0 | ALL:0", CopyGrammarError::None},
        {{"A", "+", "B", "C"}, "A:0,B:0 | C:0", CopyGrammarError::None},
        {{"A", "+B", "C"}, "A:0,B:0 | C:0", CopyGrammarError::None},
        {{"A+", "B", "C"}, "A:0 | B:0 | C:0", CopyGrammarError::None},
        {{"A++B"}, "A:0,B:0", CopyGrammarError::None},
        {{"/A", "A+B", "C"}, "A:1,B:1 | C:1", CopyGrammarError::None},
        {{"A+B", "C", "/A"}, "A:1,B:1 | C:1", CopyGrammarError::None},
        {{"A", "/A", "+", "B", "/B", "C"}, "A:1,B:2 | C:2", CopyGrammarError::None},
        {{"A", "B", "/A", "/B"}, "A:1 | B:1", CopyGrammarError::None},
        {{"/A", "/A", "X", "Y"}, "X:0 | Y:0", CopyGrammarError::None},
        {{"+A", "B"}, "", CopyGrammarError::NothingBeforePlus},
        {{"A", "+"}, "A:0", CopyGrammarError::NothingAfterPlus},
        {{}, "", CopyGrammarError::NoSource},
        {{"/B"}, "", CopyGrammarError::NoSource},
        {{"A", "/X", "B"}, "A:0", CopyGrammarError::ModeRefused},
        {{"A", "B", "/X"}, "", CopyGrammarError::ModeRefused},
    };
    for (const Case& c : cases) {
        // New flags for each case, or a mode left on by one command line would change the next.
        Modes modes;
        CopyArguments a =
            parse_copy_words(c.words, 0, [&modes](std::string_view w) { return modes.apply(w); });
        std::string label;
        for (const auto& w : c.words) label += w + " ";
        EXPECT_EQ(a.error, c.error) << label;
        EXPECT_EQ(describe(a), c.groups) << label;
    }
}

TEST(CopyArguments, Destination) {
    Modes modes;
    auto apply = [&modes](std::string_view w) { return modes.apply(w); };
    CopyArguments one = parse_copy_words({"A.TXT"}, 0, apply);
    // With a single group there is no destination word, so the current directory with all names is
    // used and the group stays a source.
    Destination d = take_destination(one.groups);
    EXPECT_EQ(d.error, DestinationError::None);
    EXPECT_EQ(d.name, ".\\*.*");
    EXPECT_EQ(one.groups.size(), 1u);

    CopyArguments two = parse_copy_words({"A+B", "C", "D"}, 0, apply);
    // The last group is taken off the list and becomes the destination, leaving only sources.
    d = take_destination(two.groups);
    EXPECT_EQ(d.name, "D");
    EXPECT_EQ(describe(two), "A:0,B:0 | C:0");

    CopyArguments joined = parse_copy_words({"A", "B+C"}, 0, apply);
    // A destination must be one name, so a last group of two joined items is an error.
    d = take_destination(joined.groups);
    EXPECT_EQ(d.error, DestinationError::Concatenation);
}

}  // namespace
}  // namespace zorvane::shell
