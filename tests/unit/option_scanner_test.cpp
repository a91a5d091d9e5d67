// The option scanner: words, quotes and slashes, options and their handlers, the setters,
// and the word and number readers.
#include "shell/dialogue/option_scanner.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "shell/dialogue/catalogue.hpp"
#include "shell/dialogue/option_table.hpp"
#include "shell/messages/resource_format.hpp"
#include "test_machine.hpp"

namespace zorvane::shell {
namespace {

using test::Machine;

// The brackets keep word limits visible in a comparison: one empty word gives "[]", while no words
// give an empty string.
std::string join(const WordVector& words) {
    std::string s;
    for (const auto& w : words) s += "[" + w + "]";
    return s;
}

// A slash outside quotes begins a new word, even in the middle of one, and that word then keeps
// commas and colons as part of its value. Quotes are removed, and delimiters between them belong
// to the word.
TEST(OptionScanner, SplitWords) {
    struct Case {
        const char* text;
        const char* words;
    };
    // "/A:H,S next" gives two words because the comma belongs to the option, while in "a,b" it
    // separates. A second slash directly after the first does not split again. Control characters
    // separate words, but bytes above 7Fh such as E9h must not, so characters cannot be compared
    // as signed values here.
    const Case cases[] = {
        {"", ""},
        {" ,;= \t", ""},
        {"a,b;c=d", "[a][b][c][d]"},
        {"x/w", "[x][/w]"},
        {"/w/p", "[/w][/p]"},
        {"/A:H,S next", "[/A:H,S][next]"},
        {"/A H", "[/A][H]"},
        {"\"a b\"c d", "[a bc][d]"},
        {"ab\"c d", "[abc d]"},
        {"\"/X\" y", "[/X][y]"},
        {"//x", "[//x]"},
        {"name/v", "[name][/v]"},
        {"a\x01"
         "b",
         "[a][b]"},
        {"\xE9t\xE9", "[\xE9t\xE9]"},
    };
    for (const Case& c : cases) {
        auto words = split_words(c.text);
        ASSERT_TRUE(words) << c.text;
        EXPECT_EQ(join(*words), c.words) << c.text;
    }
    // Null text is accepted as an empty line: the result is present and holds no words, which
    // differs from a failed split.
    auto none = split_words(nullptr);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

// Elements of a FOR set follow other slash rules than command words: the slash itself is dropped
// and the one character after it becomes an element of its own.
TEST(OptionScanner, ForSetElements) {
    struct Case {
        const char* text;
        const char* elements;
    };
    // In "/abc" the slash takes "a", and "bc" starts the next element. In "//x" the first slash
    // takes the second one as its character, leaving "x". A slash before a space takes nothing.
    // Inside quotes a slash is plain text, and an empty pair of quotes still counts as an element.
    const Case cases[] = {
        {"", ""},
        {"one two,three;four=five", "[one][two][three][four][five]"},
        {"/abc", "[a][bc]"},
        {"x/w", "[x][w]"},
        {"/w/p", "[w][p]"},
        {"/A:H,S", "[A][:H][S]"},
        {"a/ b", "[a][b]"},
        {"//x", "[/][x]"},
        {"\"a b\" c", "[a b][c]"},
        {"\"/abc\"", "[/abc]"},
        {"\"\"", "[]"},
        {"sub\\*.txt", "[sub\\*.txt]"},
    };
    for (const Case& c : cases) {
        auto elements = split_for_set(c.text);
        ASSERT_TRUE(elements) << c.text;
        EXPECT_EQ(join(*elements), c.elements) << c.text;
    }
}

// The text is given as a start and an end pointer. Each quote is dropped wherever it stands,
// including one without a partner: a"b"c"d gives abcd.
TEST(OptionScanner, Unquote) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"\"a b\"c", "a bc"}, {"ab\"c", "abc"}, {"\"\"", ""}, {"a\"b\"c\"d", "abcd"}, {"plain", "plain"}};
    for (const Case& c : cases)
        EXPECT_EQ(unquote_copy(c.text, c.text + std::strlen(c.text)), c.expected) << c.text;
}

TEST(OptionScanner, OnOffAndKeywords) {
    struct Case {
        const char* text;
        OnOff expected;
    };
    // Delimiters around the word are ignored, but a second word makes the answer Other. Text made
    // of delimiters alone is Empty, which is kept apart from a null pointer, reported as Missing.
    const Case cases[] = {{"on", OnOff::On},     {"  ON  ", OnOff::On},    {"Off,", OnOff::Off},
                          {"onx", OnOff::Other}, {"on off", OnOff::Other}, {"", OnOff::Empty},
                          {" ; ", OnOff::Empty}, {" ,; ", OnOff::Empty},   {"maybe", OnOff::Other}};
    for (const Case& c : cases) EXPECT_EQ(parse_on_off(c.text), c.expected) << c.text;
    EXPECT_EQ(parse_on_off(nullptr), OnOff::Missing);
    const char* t = "EXIST  file";
    // A match ignores case and moves the caller's pointer past the keyword and the spaces after
    // it, ready for the next word.
    EXPECT_EQ(match_keyword(t, "exist", 5), 1);
    EXPECT_STREQ(t, "file");
    const char* u = "existing";
    // The keyword must end where the word ends, so "existing" does not match "exist". The pointer
    // then stays put, and the caller can try another keyword on the same text.
    EXPECT_EQ(match_keyword(u, "exist", 5), 0);
    EXPECT_STREQ(u, "existing");
}

TEST(OptionScanner, NumberLists) {
    struct Case {
        const char* text;
        int max;
        std::vector<uint16_t> values;
        const char* rest;  // null: the call fails
    };
    // A separator after a number is consumed while another number may still follow: "1-2-" with
    // room for three is read to its end, but with room for two the last "-" is left over. Text
    // that starts with no number gives a count of zero and is returned unread. Six digits make the
    // call fail, while five digits beyond the range give 65535.
    const Case cases[] = {
        {"10:20:30", 3, {10, 20, 30}, ""}, {" 31.12.03  ", 3, {31, 12, 3}, ""},
        {"1-2-", 3, {1, 2}, ""},           {"1-2-", 2, {1, 2}, "-"},
        {"123456", 3, {}, nullptr},        {"1:30pm", 4, {1, 30}, "pm"},
        {"1:30 p.m.", 4, {1, 30}, "p.m."}, {"x", 3, {}, "x"},
        {"99999", 1, {65535}, ""},  // beyond 16 bits: the largest word, so range checks refuse it
    };
    for (const Case& c : cases) {
        uint16_t values[4] = {};
        // The count starts at an impossible value, so a call that returned text without setting it
        // could not pass for one that found no numbers.
        int count = -1;
        // The array has four places and the call may fill as many as the maximum, so no case may
        // ask for more than four.
        const char* rest = parse_number_list(c.text, c.max, &count, values);
        if (c.rest == nullptr) {
            EXPECT_EQ(rest, nullptr) << c.text;
            continue;
        }
        ASSERT_NE(rest, nullptr) << c.text;
        EXPECT_STREQ(rest, c.rest) << c.text;
        EXPECT_EQ(std::vector<uint16_t>(values, values + count), c.values) << c.text;
    }
    uint16_t v[1];
    int n;
    // A maximum of zero and null text both fail with a null result instead of returning the rest
    // of the text.
    EXPECT_EQ(parse_number_list("1", 0, &n, v), nullptr);
    EXPECT_EQ(parse_number_list(nullptr, 1, &n, v), nullptr);
}

TEST(OptionScanner, WordEndsAndTrimming) {
    const char* t = "\"a==b\"==c";
    // The "==" between the quotes is passed over; the word ends at the one after the closing
    // quote.
    EXPECT_STREQ(find_word_end(t, "=="), "==c");
    // With null in place of a separator the word ends at a delimiter, here the space. If the
    // separator is not found, the result points to the end of the string and is not null.
    EXPECT_STREQ(find_word_end("abc def", nullptr), " def");
    EXPECT_STREQ(find_word_end("abc", "=="), "");
    std::string s = "word ,; ";
    trim_trailing_delimiters(s);
    EXPECT_EQ(s, "word");
    std::string w = "word ,; ";
    // This one removes spaces alone, so it stops at the semicolon, where the trimming of
    // delimiters above went on to the "d".
    trim_trailing_spaces(w);
    EXPECT_EQ(w, "word ,;");
    // An option word is skipped with its value: "=" and "," after the slash do not end it, but the
    // space does.
    EXPECT_STREQ(skip_word("/A=1,2 x"), " x");
    EXPECT_STREQ(skip_delimiters(" ,=x"), "x");
}

// Options given to a handler: the calls it saw, and the messages shown (each catalogue
// text shows its number and argument).
struct ScanMachine {
    // The catalogue is appended as a resource to a small filler image, and the result is written
    // as SHELL.COM. This must happen before run, whose shell is pointed at that file. Text 195
    // takes no argument because it stands for a help text.
    ScanMachine() {
        MessageTexts texts;
        for (uint16_t n : {1, 2, 3, 4, 5, 17}) texts[n] = "<" + std::to_string(n) + ":%s>";
        texts[195] = "<help>";
        auto image = std::vector<uint8_t>(16, 0x90);
        append_resource(image, 0, 0, *build_catalogue(texts));
        pc.write_file("SHELL.COM", image);
    }
    // The path can be set only here, where the shell exists, and it has to be set before the body
    // shows its first message.
    void run(const std::function<void(Shell&)>& body) {
        pc.run([&](Shell& sh) {
            sh.comspec_path = "C:\\SHELL.COM";
            body(sh);
        });
    }
    Machine pc;
};

// An absent value leaves out the last part, while an empty one shows as ",=". So "/LOW" and "/p:"
// can be told apart: {LOW,0,0} against {p,P,0,=}. The letter is zero for names longer than one
// character.
std::string describe(std::string_view name, char letter, int sign, std::optional<std::string_view> value) {
    std::string s =
        "{" + std::string(name) + "," + (letter ? std::string(1, letter) : "0") + "," + std::to_string(sign);
    if (value) s += ",=" + std::string(*value);
    return s + "}";
}

TEST(OptionScanner, OptionsReachTheHandler) {
    struct Case {
        const char* line;
        const char* calls;
        const char* arguments;  // null: the scan fails
        const char* messages;
    };
    // A sign may stand before or after the name, and in "/+Y-" the later one counts. A lone slash
    // is skipped, but a slash followed by a sign or another character that cannot start a name
    // fails with message 2. The scan stops at the first failure: after "/bad" the handler never
    // sees "/x". The help request also ends the scan, without a call to the handler.
    const Case cases[] = {
        {"a /x b", "{x,X,0}", "[a][b]", ""},
        {"/X- /-X /+Y-", "{X,X,-1}{X,X,-1}{Y,Y,-1}", "", ""},
        {"/X+:v", "{X,X,1,=v}", "", ""},
        {"/A:H,S /p: /LOW", "{A,A,0,=H,S}{p,P,0,=}{LOW,0,0}", "", ""},
        {"/ a", "", "[a]", ""},
        {"/- a", "", nullptr, "<2:/->"},
        {"/+", "", nullptr, "<2:/+>"},
        {"/=x", "", nullptr, "<2:/=x>"},
        {"/\xE9", "", nullptr, "<2:/\xE9>"},
        {"/K x /Z- y", "{K,K,0}{Z,Z,-1}", "[/K][x][/Z-][y]", ""},  // kept words stay as typed
        {"\"/q\" z", "{q,Q,0}", "[z]", ""},
        {"/bad /x", "{bad,0,0}", nullptr, "<1:bad>"},
        {"/? /x", "", nullptr, "<help>"},
    };
    for (const Case& c : cases) {
        // Each case gets a machine of its own because the console output is compared as a whole
        // and would otherwise still hold the messages of earlier cases.
        ScanMachine m;
        std::string calls;
        m.run([&](Shell& sh) {
            sh.command_help_id = 195;
            OptionHandler handler = [&](DialogueContext& s, std::string_view name, char letter, int sign,
                                        std::optional<std::string_view> value) -> OptionStatus {
                // The call is recorded before the status is chosen, so kept and refused options
                // show up in the list as well.
                calls += describe(name, letter, sign, value);
                if (letter == 'K' || letter == 'Z') return OptionStatus::Keep;
                if (name == "bad") {
                    // The scan adds no message of its own when a handler fails, so the handler has
                    // to show one before it returns Failed.
                    error_message(s, 1, name);
                    return OptionStatus::Failed;
                }
                return OptionStatus::Ok;
            };
            auto line = scan_command_line(sh, c.line, handler);
            if (c.arguments == nullptr) {
                EXPECT_FALSE(line) << c.line;
            } else {
                ASSERT_TRUE(line) << c.line;
                EXPECT_EQ(join(line->arguments), c.arguments) << c.line;
            }
        });
        EXPECT_EQ(calls, c.calls) << c.line;
        EXPECT_EQ(m.pc.console().output, c.messages) << c.line;
    }
}

TEST(OptionScanner, CommandWithoutOptionsOrHelp) {
    ScanMachine m;
    m.run([&](Shell& sh) {
        auto none = scan_command_line(sh, "a / b", nullptr);
        ASSERT_TRUE(none);
        EXPECT_EQ(join(none->arguments), "[a][b]");
        // The lone slash leaves no argument behind, yet it counts as an option. A command can thus
        // notice it even when no handler is given.
        EXPECT_EQ(none->option_count, 1u);
        // Without a handler a named option is refused by the scanner itself, with message 1.
        EXPECT_FALSE(scan_command_line(sh, "a /x", nullptr));
        // Without a help text, /? is an ordinary option named "?".
        sh.command_help_id = 0;
        EXPECT_FALSE(scan_command_line(sh, "/?", nullptr));
    });
    EXPECT_EQ(m.pc.console().output, "<1:x><1:?>");
}

TEST(OptionScanner, Setters) {
    ScanMachine m;
    m.run([&](Shell& sh) {
        bool flag = false;
        // Sign 0 toggles the flag, while 1 and -1 set it to a fixed state however often they are
        // given. The flag is carried from call to call, so the order of these lines matters.
        EXPECT_EQ(opt_bool(sh, "Y", 0, std::nullopt, flag), OptionStatus::Ok);
        EXPECT_TRUE(flag);
        EXPECT_EQ(opt_bool(sh, "Y", 0, std::nullopt, flag), OptionStatus::Ok);
        EXPECT_FALSE(flag);  // given twice without a sign: back where it started
        EXPECT_EQ(opt_bool(sh, "Y", 1, std::nullopt, flag), OptionStatus::Ok);
        EXPECT_EQ(opt_bool(sh, "Y", 1, std::nullopt, flag), OptionStatus::Ok);
        EXPECT_TRUE(flag);
        EXPECT_EQ(opt_bool(sh, "Y", -1, std::nullopt, flag), OptionStatus::Ok);
        EXPECT_FALSE(flag);
        // A switch takes no value, and even an empty one, as in "/Y:", is refused.
        EXPECT_EQ(opt_bool(sh, "Y", 0, std::string_view(""), flag), OptionStatus::Failed);

        uint16_t n = 7;
        EXPECT_EQ(opt_number(sh, "E", 0, std::string_view("1024"), n), OptionStatus::Ok);
        EXPECT_EQ(n, 1024);
        // An absent and an empty value both count as a missing number (message 4); text that is no
        // number or exceeds 16 bits gives message 5. A failed call leaves the old value alone,
        // which is why n is still 1024 afterwards.
        EXPECT_EQ(opt_number(sh, "E", 0, std::nullopt, n), OptionStatus::Failed);
        EXPECT_EQ(opt_number(sh, "E", 0, std::string_view(""), n), OptionStatus::Failed);
        EXPECT_EQ(opt_number(sh, "E", 0, std::string_view("12k"), n), OptionStatus::Failed);
        EXPECT_EQ(n, 1024);
        EXPECT_EQ(opt_number(sh, "E", 0, std::string_view("70000"), n), OptionStatus::Failed);
        // This value does not fit in 32 bits either, so the limit has to hold while the digits are
        // read, not just for a narrowed result.
        EXPECT_EQ(opt_number(sh, "E", 0, std::string_view("99999999999"), n), OptionStatus::Failed);
        EXPECT_EQ(n, 1024);
        EXPECT_EQ(opt_number(sh, "E", 0, std::string_view("65535"), n), OptionStatus::Ok);
        EXPECT_EQ(n, 65535);

        std::optional<std::string> s;
        // A string option needs its colon: no value at all fails and leaves the setting empty,
        // while an empty value is accepted and stored as an empty string.
        EXPECT_EQ(opt_string(sh, "P", 0, std::nullopt, s), OptionStatus::Failed);
        EXPECT_FALSE(s);
        EXPECT_EQ(opt_string(sh, "P", 0, std::string_view(""), s), OptionStatus::Ok);
        EXPECT_EQ(s, "");
        EXPECT_EQ(opt_string(sh, "P", 0, std::string_view("X.BAT"), s), OptionStatus::Ok);
        EXPECT_EQ(s, "X.BAT");
    });
    EXPECT_EQ(m.pc.console().output, "<3:Y><4:E><4:E><5:E><5:E><5:E><4:P>");
}

// The type of each field decides how its option is read: a bool as a switch, a 16-bit word as a
// number and an optional string as text.
struct TableSettings {
    bool wide = false;
    uint16_t lines = 0;
    std::optional<std::string> name;
};

// A row joins an option name to a member of the settings, and the case of the typed name does not
// matter. The last row names no member: its option is left among the arguments for the command to
// deal with.
const OptionRow<TableSettings> TABLE_OPTIONS[] = {
    {"W", &TableSettings::wide},
    {"LINES", &TableSettings::lines},
    {"N", &TableSettings::name},
    {"K", KeptInPlace{}},
};

TEST(OptionScanner, OptionTableFillsTheFieldsItNames) {
    ScanMachine m;
    m.run([&](Shell& sh) {
        TableSettings settings;
        auto line = scan_command_line(sh, "a /w /Lines:25 /N:x.txt /K b /-W /+w",
                                      option_table_handler(TABLE_OPTIONS, settings));
        ASSERT_TRUE(line);
        EXPECT_EQ(join(line->arguments), "[a][/K][b]");  // a kept option stays in place
        // Six options are typed, but the kept one is not counted: /w, /Lines, /N, /-W and /+w make
        // five.
        EXPECT_EQ(line->option_count, 5u);
        EXPECT_TRUE(settings.wide);  // on, off with "-", on with "+"
        EXPECT_EQ(settings.lines, 25);
        EXPECT_EQ(settings.name, "x.txt");

        // What the table does not name is refused, or goes to the command's own handler.
        EXPECT_FALSE(scan_command_line(sh, "/Q", option_table_handler(TABLE_OPTIONS, settings)));
        // Names must match in full: "LINE" is not taken as a short form of "LINES".
        EXPECT_FALSE(scan_command_line(sh, "/LINE:3", option_table_handler(TABLE_OPTIONS, settings)));
        std::string others;
        // The extra handler is asked just for names the table lacks, so "/w" below still changes
        // its field and does not appear in the recorded names.
        OptionHandler with_others = option_table_handler(
            TABLE_OPTIONS, settings,
            [&](DialogueContext&, std::string_view name, char, int, std::optional<std::string_view>) {
                others += std::string(name) + ";";
                return OptionStatus::Ok;
            });
        EXPECT_TRUE(scan_command_line(sh, "/Q /w /Z:1", with_others));
        EXPECT_EQ(others, "Q;Z;");
        // The earlier scan left the switch on, and the unsigned "/w" toggled it off. The settings
        // are not reset between scans.
        EXPECT_FALSE(settings.wide);

        // Each field's kind checks its value as the setters do.
        EXPECT_FALSE(scan_command_line(sh, "/W:1", with_others));
        EXPECT_FALSE(scan_command_line(sh, "/LINES:x", with_others));
        EXPECT_FALSE(scan_command_line(sh, "/N", with_others));
        // The refused "x" has not overwritten the 25 from the first scan.
        EXPECT_EQ(settings.lines, 25);
    });
    EXPECT_EQ(m.pc.console().output, "<1:Q><1:LINE><3:W><5:LINES><4:N>");
}

// Both scans share one handler and one set of flags, so the command line starts from what the
// option variable left behind.
TEST(OptionScanner, OptionVariableThenCommandLine) {
    ScanMachine m;
    m.run([&](Shell& sh) {
        bool wide = false, pause = false;
        OptionHandler handler = [&](DialogueContext& s, std::string_view name, char letter, int sign,
                                    std::optional<std::string_view> value) -> OptionStatus {
            if (letter == 'W') return opt_bool(s, name, sign, value, wide);
            if (letter == 'P') return opt_bool(s, name, sign, value, pause);
            error_message(s, 1, name);
            return OptionStatus::Failed;
        };
        EXPECT_EQ(scan_option_variable(sh, "/W /P", handler), OptionStatus::Ok);
        auto line = scan_command_line(sh, "*.TXT /W /+P", handler);
        ASSERT_TRUE(line);
        EXPECT_EQ(join(line->arguments), "[*.TXT]");
        // Off at first, the flag is turned on by the variable and off again by the same option on
        // the line. Because "/+P" has a sign, it leaves pause on instead of cancelling it.
        EXPECT_FALSE(wide);  // toggled by both: cancelled
        EXPECT_TRUE(pause);  // forced on
        EXPECT_EQ(scan_option_variable(sh, "/Q", handler), OptionStatus::Failed);
    });
    EXPECT_EQ(m.pc.console().output, "<1:Q>");
}

// Only the options at the front are read. The scan stops at the first ordinary word, and the rest
// is left exactly as typed, including quotes and later slashes.
TEST(OptionScanner, LeadingOptions) {
    struct Case {
        const char* text;
        OptionStatus status;
        const char* rest;
        const char* calls;
    };
    // After success the pointer has passed the options and the spaces behind them. After a failure
    // it stays at the option refused: "/T /bad x" leaves "/bad x". An option answered with Keep is
    // passed over too and does not remain in the text.
    const Case cases[] = {
        {"/T 12:00", OptionStatus::Ok, "12:00", "{T,T,0}"},
        {"  /D  /T", OptionStatus::Ok, "", "{D,D,0}{T,T,0}"},
        {"12:00 /T", OptionStatus::Ok, "12:00 /T", ""},
        {"/K rest \"quoted /x\"", OptionStatus::Ok, "rest \"quoted /x\"", "{K,K,0}"},
        {"/T /bad x", OptionStatus::Failed, "/bad x", "{T,T,0}{bad,0,0}"},
        {"", OptionStatus::Ok, "", ""},
    };
    for (const Case& c : cases) {
        ScanMachine m;
        std::string calls;
        m.run([&](Shell& sh) {
            OptionHandler handler = [&](DialogueContext&, std::string_view name, char letter, int sign,
                                        std::optional<std::string_view> value) -> OptionStatus {
                calls += describe(name, letter, sign, value);
                if (letter == 'K') return OptionStatus::Keep;
                return name == "bad" ? OptionStatus::Failed : OptionStatus::Ok;
            };
            const char* p = c.text;
            EXPECT_EQ(scan_leading_options(sh, p, handler), c.status) << c.text;
            EXPECT_STREQ(p, c.rest) << c.text;
            // The pointer is passed by reference, and null is replaced by an empty string, so
            // callers can go on reading the rest without a test for null.
            const char* null_text = nullptr;
            EXPECT_EQ(scan_leading_options(sh, null_text, handler), OptionStatus::Ok);
            EXPECT_STREQ(null_text, "");
        });
        EXPECT_EQ(calls, c.calls) << c.text;
    }
}

}  // namespace
}  // namespace zorvane::shell
