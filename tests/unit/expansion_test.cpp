// Variable and alias expansion over fixed lookup tables.
#include "shell/core/expansion.hpp"

#include <gtest/gtest.h>

#include <map>
#include <span>
#include <vector>

namespace zorvane::shell {
namespace {

// Drives expand_variables and expand_aliases with lookup tables held in memory, so no shell or DOS
// machine is needed. TableVariables and TableAliases answer the expander's questions, and each
// test fills one before it passes in lines. Both fold the asked name with upper(), which changes
// ASCII letters only, so table names must be stored in upper case to be found. Variable expansion
// returns a new text with a status, while alias expansion rewrites the line in place. The limit
// tests sit on both sides of the longest line that fits.
char ascii_upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = ascii_upper(c);
    return out;
}

// A line and what it must become.
struct TextCase {
    const char* line;
    const char* expected;
};

// Variables of a fixed table, names matched without case; an optional batch file with
// parameters; a current directory that may be unreadable.
class TableVariables : public VariableSource {
public:
    std::map<std::string, std::string> variables;
    // No value means that no batch file is running, and then %1 stays in the line as written. A
    // present list makes a missing parameter expand to nothing.
    std::optional<std::vector<std::string>> params;
    uint16_t level = 0;
    std::optional<std::string> directory = "C:\\TOOLS";

    // With three parameters, digits 0 to 2 give their text and digit 3 gives an empty string, not
    // nullopt, because nullopt would say there is no batch file.
    std::optional<std::string> batch_param(int digit) override {
        if (!params) return std::nullopt;
        return size_t(digit) < params->size() ? (*params)[size_t(digit)] : std::string();
    }
    // A variable set to an empty text is still found. Only nullopt lets the built-in ERRORLEVEL
    // and _CWD take effect, so the two results must stay distinct.
    std::optional<std::string> environment(const std::string& name) override {
        auto it = variables.find(upper(name));
        if (it == variables.end()) return std::nullopt;
        return it->second;
    }
    uint16_t error_level() override { return level; }
    std::optional<std::string> current_directory() override { return directory; }
};

// Each line expands completely to its expected text.
void expect_expansions(VariableSource& values, std::span<const TextCase> cases) {
    for (const TextCase& c : cases) {
        ExpandedLine e = expand_variables(c.line, values);
        EXPECT_EQ(e.status, ExpandStatus::Done) << c.line;
        EXPECT_EQ(e.text, c.expected) << c.line;
    }
}

// Percent signs pair from left to right and the result is not scanned again. In "%a%b%" the first
// pair gives x, b is copied, and the last sign has no partner and stays, giving "xb%". An unpaired
// sign before other text is dropped, as in "a%b", but one at the end of the line is kept.
// "%%path%%" therefore ends as "%path%", not as the value of PATH.
TEST(VariableExpansion, Cases) {
    TableVariables v;
    // A and "A B" are both present so that "%a b%" shows the whole text between the signs is the
    // name, spaces included.
    v.variables = {{"PATH", "C:\\DOS;C:\\BIN"}, {"EMPTY", ""}, {"A", "x"}, {"A B", "spaced"}};
    v.level = 42;
    const TextCase cases[] = {
        {"echo hi", "echo hi"},
        {"100%%", "100%"},
        {"100%", "100%"},
        {"50% done", "50 done"},
        {"%%%%", "%%"},
        {"%%path%%", "%path%"},
        {"%path%", "C:\\DOS;C:\\BIN"},
        {"[%PaTh%]", "[C:\\DOS;C:\\BIN]"},
        {"[%NOSUCHVARIABLE%]", "[]"},
        {"[%EMPTY%]", "[]"},
        {"%a%%a%", "xx"},
        {"%a b%", "spaced"},
        {"%errorlevel%", "42"},
        {"%ERRORLEVEL%", "42"},
        {"%errorlevel junk%", "42"},
        {"[%errorlevelx%]", "[]"},
        {"%_cwd%", "C:\\TOOLS"},
        {"%_CWD%\\x", "C:\\TOOLS\\x"},
        {"%1", "%1"},
        {"a %0 %9 b", "a %0 %9 b"},
        {"%", "%"},
        {"a%b", "ab"},
        {"%%1", "%1"},
        {"%a%b%", "xb%"},
    };
    expect_expansions(v, cases);
}

TEST(VariableExpansion, VariablesHideBuiltInNames) {
    TableVariables v;
    v.level = 3;
    v.variables = {{"ERRORLEVEL", "mine"}, {"_CWD", "here"}};
    EXPECT_EQ(expand_variables("%errorlevel% %_cwd%", v).text, "mine here");
    v.level = 65535;
    // The table must be emptied first, or the ERRORLEVEL variable would go on hiding the number.
    // 65535 is the largest value a uint16_t holds, and 0 must print as a digit, not as nothing.
    v.variables.clear();
    EXPECT_EQ(expand_variables("%ERRORLEVEL%", v).text, "65535");
    v.level = 0;
    EXPECT_EQ(expand_variables("%ERRORLEVEL%", v).text, "0");
}

// A parameter is one digit long and needs no closing sign: "%10" is parameter 1 followed by 0, and
// in "%1%" the last sign is left over and stays. "%%1" is reduced to a literal sign before the
// digit can count as a parameter.
TEST(VariableExpansion, BatchParameters) {
    TableVariables v;
    v.params = std::vector<std::string>{"TEST.BAT", "one", "two"};
    const TextCase cases[] = {
        {"%0 %1 %2", "TEST.BAT one two"},
        {"[%3][%9]", "[][]"},
        {"%%1", "%1"},
        {"%10", "one0"},
        {"%1%", "one%"},
    };
    expect_expansions(v, cases);
}

// The limit of 254 applies to the expanded text, not to the source. 244 letters plus the ten of
// TEN just fit and 245 do not, while 250 letters plus "%NONE%" are 256 characters of source but
// only 250 of result. Each kind of value has its own pair of cases around the limit.
TEST(VariableExpansion, LineLimit) {
    TableVariables v;
    v.variables = {{"TEN", "0123456789"}};
    v.params = std::vector<std::string>{"P", std::string(10, 'p')};
    // Five digits, so 249 letters before %ERRORLEVEL% reach exactly 254.
    v.level = 12345;
    struct Case {
        std::string source;
        ExpandStatus status;
        size_t length;  // of the text, when Done
    };
    const Case cases[] = {
        {std::string(254, 'a'), ExpandStatus::Done, 254},
        {std::string(255, 'a'), ExpandStatus::TooLong, 0},
        {std::string(244, 'a') + "%TEN%", ExpandStatus::Done, 254},
        {std::string(245, 'a') + "%TEN%", ExpandStatus::TooLong, 0},
        {std::string(244, 'a') + "%1", ExpandStatus::Done, 254},
        {std::string(245, 'a') + "%1", ExpandStatus::TooLong, 0},
        {std::string(249, 'a') + "%ERRORLEVEL%", ExpandStatus::Done, 254},
        {std::string(250, 'a') + "%ERRORLEVEL%", ExpandStatus::TooLong, 0},
        {std::string(246, 'a') + "%_CWD%", ExpandStatus::Done, 254},
        {std::string(247, 'a') + "%_CWD%", ExpandStatus::TooLong, 0},
        {std::string(200, 'a') + "%TEN%%TEN%%TEN%%TEN%%TEN%%TEN%", ExpandStatus::TooLong, 0},
        {std::string(250, 'a') + "%NONE%", ExpandStatus::Done, 250},
        {std::string(253, 'a') + "%%", ExpandStatus::Done, 254},
    };
    // Eight characters long: 246 letters before %_CWD% fit and 247 do not.
    v.directory = "C:\\TOOLS";
    for (const Case& c : cases) {
        ExpandedLine e = expand_variables(c.source, v);
        EXPECT_EQ(e.status, c.status) << c.source.size();
        if (c.status == ExpandStatus::Done) {
            EXPECT_EQ(e.text.size(), c.length) << c.source.size();
        }
        // Checked for refused lines too: whatever text comes back with TooLong must also stay
        // within the limit.
        EXPECT_LE(e.text.size(), MAX_EXPANDED_LINE);
    }
}

// An unreadable directory fails only a line that asks for it; the same source still expands
// %ERRORLEVEL%.
TEST(VariableExpansion, UnreadableDirectory) {
    TableVariables v;
    v.directory = std::nullopt;
    EXPECT_EQ(expand_variables("cd %_CWD%", v).status, ExpandStatus::NoDirectory);
    EXPECT_EQ(expand_variables("cd %ERRORLEVEL%", v).status, ExpandStatus::Done);
}

// Aliases of a fixed table, names in upper case; positions are the table order.
class TableAliases : public AliasSource {
public:
    std::vector<std::pair<std::string, std::string>> aliases;
    // Counts misses as well as hits, so a test can tell how often the expander asked.
    int lookups = 0;

    // Taking the byte as unsigned lets characters from 0x80 up pass the first comparison, while
    // spaces and control characters fail it.
    bool is_filename_char(uint8_t c) override {
        return c > ' ' && c != '.' && c != '"' && c != '/' && c != '\\' && c != '[' && c != ']' && c != ':' &&
               c != '|' && c != '<' && c != '>' && c != '+' && c != '=' && c != ';' && c != ',' && c != '*' &&
               c != '?' && c != 0x7F;
    }
    // Positions are the table index times ten (0, 10, 20), so they are distinct but not
    // consecutive. If a name occurs twice, the first entry wins.
    std::optional<AliasEntry> find_alias(std::string_view word) override {
        ++lookups;
        std::string name = upper(word);
        for (size_t i = 0; i < aliases.size(); ++i)
            if (aliases[i].first == name) return AliasEntry{uint16_t(i * 10), aliases[i].second};
        return std::nullopt;
    }
};

// Each line's aliases expand, within a 256-byte line, to its expected text.
void expect_aliases(AliasSource& aliases, std::span<const TextCase> cases) {
    for (const TextCase& c : cases) {
        std::string line = c.line;
        EXPECT_EQ(expand_aliases(line, 256, aliases), AliasStatus::Done) << c.line;
        EXPECT_EQ(line, c.expected) << c.line;
    }
}

// Only the first word is looked up, and its replacement is looked up again until no alias applies
// or one would repeat. "ping" becomes "PONG x", then "PING y x", and stops there because PING was
// already used. A leading star is removed and blocks the lookup, also when it comes from an alias:
// STAR gives "*D", which ends as "D".
TEST(AliasExpansion, Cases) {
    TableAliases a;
    a.aliases = {{"D", "DIR /W"}, {"PING", "PONG x"}, {"PONG", "PING y"},    {"LS.", "DIR /B"},
                 {"STAR", "*D"},  {"E", "ECHO"},      {"CHAIN", "E chained"}};
    const TextCase cases[] = {
        {"d *.com", "DIR /W *.com"},
        {"  d *.com", "DIR /W *.com"},
        {"*d *.com", "d *.com"},
        {" ,*d", "d"},
        {"D.\\", "D.\\"},
        {"D:X", "D:X"},
        {"d\"x\"", "d\"x\""},
        {"ping", "PING y x"},
        {"ls.", "DIR /B"},
        {"star", "D"},
        {"chain here", "ECHO chained here"},
        {"nothing d", "nothing d"},
        {"", ""},
        {"   ", "   "},
        {"/d", "/d"},
        {"d/w", "DIR /W/w"},
    };
    expect_aliases(a, cases);
}

// For "d a", D gives "DIR /W a" and DIR then gives "DIR /P /W a". The new first word is DIR again,
// and without the stop the line would grow until it no longer fitted.
TEST(AliasExpansion, AliasNamingItselfExpandsOnce) {
    TableAliases a;
    a.aliases = {{"DIR", "DIR /P"}, {"D", "DIR /W"}};
    const TextCase cases[] = {
        {"dir", "DIR /P"},
        {"dir a", "DIR /P a"},
        {"d a", "DIR /P /W a"},
        {"*dir a", "dir a"},
    };
    expect_aliases(a, cases);
}

// A size of 256 leaves room for 255 characters. With five r's the result would be 250 + 6 = 256,
// so the line is refused and keeps its old text.
TEST(AliasExpansion, SizeLimit) {
    TableAliases a;
    a.aliases = {{"L", std::string(250, 'x')}, {"S", "L"}};
    std::string fits = "L " + std::string(4, 'r');  // 250 + 5 = 255 characters
    EXPECT_EQ(expand_aliases(fits, 256, a), AliasStatus::Done);
    EXPECT_EQ(fits.size(), 255u);
    std::string too_long = "L " + std::string(5, 'r');
    EXPECT_EQ(expand_aliases(too_long, 256, a), AliasStatus::TooLong);
    EXPECT_EQ(too_long, "L " + std::string(5, 'r'));
    // The line stays as far as it was expanded before the alias that did not fit.
    std::string partly = "S " + std::string(5, 'r');
    EXPECT_EQ(expand_aliases(partly, 256, a), AliasStatus::TooLong);
    EXPECT_EQ(partly, "L " + std::string(5, 'r'));
}

// Leading and double spaces survive because the line is rewritten only when an alias applies. One
// lookup shows that "x" was never asked about.
TEST(AliasExpansion, NoAliasesLeavesLineAlone) {
    TableAliases a;
    std::string line = "  echo  x";
    EXPECT_EQ(expand_aliases(line, 256, a), AliasStatus::Done);
    EXPECT_EQ(line, "  echo  x");
    EXPECT_EQ(a.lookups, 1);
}

}  // namespace
}  // namespace zorvane::shell
