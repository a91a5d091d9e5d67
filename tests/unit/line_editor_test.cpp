// The command-line editor over a model screen: the key families as tables of keys and the
// screen and line they leave, the template and history keys, completion's word, pattern
// and common prefix, the full line, wrapped lines at the bottom of the screen, and the
// beep that waits until the keys typed ahead are handled.
#include "shell/dialogue/line_editor.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace zorvane::shell {
namespace {

// A text screen with a teletype: characters wrap at the last column and the screen scrolls
// up at the bottom; CR, LF and backspace move the cursor as the BIOS teletype does.
class ModelConsole : public EditorConsole {
public:
    // The cells form one string, row after row, so column c of row r is at r * columns + c.
    // Nothing is on the screen at first, not even the prompt: the editor asks for that through
    // print_prompt().
    ModelConsole(int columns, int rows, std::string prompt = "C:\\>")
        : columns_(columns), rows_(rows), prompt_(std::move(prompt)), cells_(size_t(columns * rows), ' ') {}

    // Key codes still to be read. They are wider than a byte because some keys have codes above
    // FFh. A test must queue all its keys before it calls the editor, since an empty queue means
    // that the input has ended.
    std::deque<uint16_t> keys;
    std::vector<std::string> history;  // oldest first
    std::vector<FoundName> names;
    std::map<std::string, std::vector<FoundName>> names_for;  // by pattern, before `names`
    std::vector<std::string> patterns;
    std::vector<size_t> listings_asked;
    // The answer confirm_listing() gives; a test sets it to false to decline a long listing.
    bool list_all = true;
    int beeps = 0;
    int breaks = 0;
    bool echo = true;
    EditCursor shape = EditCursor::Normal;

    // The cast keeps bytes 80h and up as they are: where char is signed, 82h would otherwise be
    // queued as FF82h.
    void type(std::string_view text) {
        for (char c : text) keys.push_back(uint8_t(c));
    }

    // An empty queue gives nullopt rather than waiting, so a test that leaves out Enter ends the
    // input instead of hanging.
    std::optional<uint16_t> read_key() override {
        if (keys.empty()) return std::nullopt;
        uint16_t k = keys.front();
        keys.pop_front();
        return k;
    }
    bool key_waiting() override { return !keys.empty(); }
    // Each pending break is reported once and then used up.
    bool take_break() override {
        if (breaks == 0) return false;
        --breaks;
        return true;
    }
    void write(std::string_view text) override {
        for (char c : text) put(uint8_t(c));
    }
    ScreenPosition cursor() override { return {column_, row_}; }
    // ASSERT_ returns from this function when it fails, so a position off the screen fails the
    // test and leaves the cursor where it was. That also keeps put() from indexing outside cells_.
    void set_cursor(ScreenPosition p) override {
        ASSERT_GE(p.column, 0);
        ASSERT_LT(p.column, columns_);
        ASSERT_GE(p.row, 0);
        ASSERT_LT(p.row, rows_);
        column_ = p.column;
        row_ = p.row;
    }
    ScreenSize screen_size() override { return {columns_, rows_}; }
    void set_cursor_shape(EditCursor s) override { shape = s; }
    void beep() override { ++beeps; }
    bool echo_on() override { return echo; }
    void set_echo_on() override { echo = true; }
    void print_prompt() override { write(prompt_); }
    // Counts back from the end: -1 is the newest line. With three lines, -1 gives index 2, -3
    // gives index 0, and -4 gives n = -1 and so nullopt. Zero and positive numbers name no line.
    std::optional<std::string> history_get(int relative) override {
        int n = int(history.size()) + relative;
        if (relative >= 0 || n < 0) return std::nullopt;
        return history[size_t(n)];
    }
    void history_add(const std::string& line) override { history.push_back(line); }
    // Notes the pattern before looking anything up, so a test can check which searches were made
    // and in what order. The names come back as the test set them; nothing here matches them
    // against the pattern.
    std::vector<FoundName> find_names(const std::string& pattern) override {
        patterns.push_back(pattern);
        if (auto it = names_for.find(pattern); it != names_for.end()) return it->second;
        return names;
    }
    void history_clear() override { history.clear(); }
    void show_history_line(int number, const std::string& line) override {
        write(std::to_string(number) + ": " + line + "\n");
    }
    void ask_line_number() override { write("Line number: "); }
    // Records how many names the question was about, so a test can tell whether it was asked at
    // all.
    bool confirm_listing(size_t count) override {
        listings_asked.push_back(count);
        return list_all;
    }
    // Pads a name to 15 columns, so five fit in a row of 80. A longer text is written whole, not
    // cut.
    void show_match_cell(const std::string& text) override {
        std::string cell = text;
        if (cell.size() < 15) cell.resize(15, ' ');
        write(cell);
    }

    // The screen's rows, trailing blanks and blank rows at the end left out.
    std::string screen() const {
        // A line that ends in a blank looks the same here as one without it, which is why tests
        // compare the returned text as well. Blank rows above the last used row stay as empty
        // lines, so the result also shows how far down the text stands.
        std::vector<std::string> lines;
        for (int r = 0; r < rows_; ++r) {
            std::string line = cells_.substr(size_t(r * columns_), size_t(columns_));
            while (!line.empty() && line.back() == ' ') line.pop_back();
            lines.push_back(line);
        }
        while (!lines.empty() && lines.back().empty()) lines.pop_back();
        std::string out;
        for (const auto& l : lines) out += l + "\n";
        return out;
    }

    // Keeps the top left part that both sizes share and does not wrap the text anew. The old sizes
    // are needed to find the old cells, so columns_ and rows_ change after the copy. The cursor is
    // pulled back onto the screen if it fell outside, or the next put() would write past the
    // cells.
    void resize(int columns, int rows) {
        std::string fresh(size_t(columns * rows), ' ');
        for (int r = 0; r < std::min(rows, rows_); ++r)
            for (int c = 0; c < std::min(columns, columns_); ++c)
                fresh[size_t(r * columns + c)] = cells_[size_t(r * columns_ + c)];
        cells_ = fresh;
        columns_ = columns;
        rows_ = rows;
        column_ = std::min(column_, columns - 1);
        row_ = std::min(row_, rows - 1);
    }

private:
    void put(uint8_t c) {
        switch (c) {
            case '\r': column_ = 0; return;
            case '\n':
                line_feed();
                column_ = 0;
                return;  // write() takes LF as CR LF
            // Backspace moves the cursor but leaves the character in its cell, and it stops at
            // column 0 instead of going up a row. An editor that wants a character gone has to
            // write a blank over it.
            case '\b':
                if (column_ > 0) --column_;
                return;
            default: break;
        }
        cells_[size_t(row_ * columns_ + column_)] = char(c);
        // The wrap comes as soon as the last column is filled, not with the next character.
        // Filling the last cell of the bottom row therefore scrolls the screen at once, and a row
        // number the editor noted earlier is then one too high.
        if (++column_ == columns_) {
            column_ = 0;
            line_feed();
        }
    }
    // On the last row the cursor stays and the text moves: the top row is dropped and a blank one
    // is added, so cells_ keeps its size.
    void line_feed() {
        if (row_ + 1 < rows_) {
            ++row_;
            return;
        }
        cells_.erase(0, size_t(columns_));
        cells_.append(size_t(columns_), ' ');
    }

    int columns_, rows_;
    std::string prompt_;
    std::string cells_;
    int column_ = 0, row_ = 0;
};

// One row of a key table. The text is typed first, then the keys, then an Enter that run_keys()
// adds.
struct KeyCase {
    const char* what;
    std::vector<uint16_t> keys;  // typed after the text
    const char* text;
    std::string line;    // the line returned
    std::string screen;  // the screen afterwards
};

// The console belongs to the caller, so its screen, history and beeps can be checked after the
// line is returned, and a second call goes on with the same history. The limit is 254 characters.
EditedLine run_keys(ModelConsole& con, const char* text, const std::vector<uint16_t>& keys) {
    con.type(text);
    for (uint16_t k : keys) con.keys.push_back(k);
    con.keys.push_back(KEY_ENTER);
    return read_edited_line(con, 254);
}

TEST(LineEditor, EditingKeysChangeTheLineAndTheScreenAlike) {
    // The text and the screen are checked apart, since an edit can be right in one and wrong in
    // the other. In "Left and insert", two Lefts from the end of "abcd" put the cursor before c,
    // so X gives "abXcd", and the screen must show the moved tail too.
    const KeyCase cases[] = {
        {"plain text", {}, "echo hi", "echo hi", "C:\\>echo hi\n"},
        {"Left and insert", {KEY_LEFT, KEY_LEFT, 'X'}, "abcd", "abXcd", "C:\\>abXcd\n"},
        {"Home then insert", {KEY_HOME, '>'}, "abc", ">abc", "C:\\>>abc\n"},
        {"Ins overwrites", {KEY_HOME, KEY_INS, 'x', 'y'}, "abcd", "xycd", "C:\\>xycd\n"},
        {"Ins twice inserts again", {KEY_HOME, KEY_INS, KEY_INS, 'x'}, "ab", "xab", "C:\\>xab\n"},
        {"Backspace at the end", {KEY_BACKSPACE, KEY_BACKSPACE}, "abcd", "ab", "C:\\>ab\n"},
        {"Backspace inside", {KEY_LEFT, KEY_BACKSPACE}, "abcd", "abd", "C:\\>abd\n"},
        {"Backspace at the start", {KEY_HOME, KEY_BACKSPACE}, "ab", "ab", "C:\\>ab\n"},
        {"Del inside", {KEY_HOME, KEY_DEL, KEY_RIGHT, KEY_DEL}, "abcd", "bd", "C:\\>bd\n"},
        {"Del at the end", {KEY_DEL}, "ab", "ab", "C:\\>ab\n"},
        {"End after Home", {KEY_HOME, KEY_END, 'z'}, "ab", "abz", "C:\\>abz\n"},
        {"Esc clears", {KEY_ESC}, "dir /w", "", "C:\\>\n"},
        {"Esc then more", {KEY_ESC, 'v', 'e', 'r'}, "dir", "ver", "C:\\>ver\n"},
        {"Ctrl-C clears", {KEY_CTRL_C, 'x'}, "echo partial", "x", "C:\\>x\n"},
        {"Right at the end without a template", {KEY_RIGHT}, "ab", "ab", "C:\\>ab\n"},
        {"Left at the start", {KEY_HOME, KEY_LEFT, 'q'}, "ab", "qab", "C:\\>qab\n"},
    };
    for (const KeyCase& c : cases) {
        // A fresh console for each case, so that no history, template or cursor shape carries over
        // from the one before.
        ModelConsole con(40, 5);
        EditedLine got = run_keys(con, c.text, c.keys);
        EXPECT_EQ(got.text, c.line) << c.what;
        EXPECT_EQ(con.screen(), c.screen) << c.what;
        EXPECT_FALSE(got.input_ended) << c.what;
        // This matters for the cases that press Ins: the overwrite cursor must not outlast the
        // line.
        EXPECT_EQ(con.shape, EditCursor::Normal) << c.what;
    }
}

TEST(LineEditor, TemplateAndHistoryKeysWorkOnTheLinesEnteredBefore) {
    // The history below is "echo one", then "dir /w", so "dir /w" is both the newest line and the
    // first template. Template keys copy from the column the cursor is at: after "DIR", F3 adds
    // what follows the third character, " /w", and leaves the typed capitals alone.
    const KeyCase cases[] = {
        {"F3 copies the last line", {KEY_F3}, "", "dir /w", "C:\\>dir /w\n"},
        {"F1 copies one character", {KEY_F1, KEY_F1}, "", "di", "C:\\>di\n"},
        {"Right at the end acts as F1", {KEY_RIGHT, KEY_RIGHT, KEY_RIGHT}, "", "dir", "C:\\>dir\n"},
        {"F3 after typed text", {KEY_F3}, "DIR", "DIR /w", "C:\\>DIR /w\n"},
        {"Up recalls the newest", {KEY_UP}, "", "dir /w", "C:\\>dir /w\n"},
        {"Up twice", {KEY_UP, KEY_UP}, "", "echo one", "C:\\>echo one\n"},
        {"Up past the oldest stays", {KEY_UP, KEY_UP, KEY_UP}, "", "echo one", "C:\\>echo one\n"},
        {"Up replaces a longer line", {KEY_UP}, "a much longer line", "dir /w", "C:\\>dir /w\n"},
        {"Down from the newest gives an empty line", {KEY_UP, KEY_DOWN}, "", "", "C:\\>\n"},
        {"Down at the new line does nothing", {KEY_DOWN}, "ab", "ab", "C:\\>ab\n"},
        {"Up then Down then Down", {KEY_UP, KEY_UP, KEY_DOWN}, "", "dir /w", "C:\\>dir /w\n"},
        // After Up the template is the entry before the one shown.
        {"F3 after Up copies from the older entry",
         {KEY_UP, KEY_ESC, KEY_F3},
         "",
         "echo one",
         "C:\\>echo one\n"},
        {"F5 keeps the line as the template", {KEY_F5, KEY_F3}, "cls", "cls", "C:\\>@\n    cls\n"},
    };
    for (const KeyCase& c : cases) {
        // The F5 case takes a second row: the line given up ends in @, and the new one starts
        // under the old, four blanks in, which is the width of the prompt.
        ModelConsole con(40, 6);
        con.history = {"echo one", "dir /w"};
        EditedLine got = run_keys(con, c.text, c.keys);
        EXPECT_EQ(got.text, c.line) << c.what;
        EXPECT_EQ(con.screen(), c.screen) << c.what;
    }
}

TEST(LineEditor, EnterAddsANonEmptyLineExactlyAsTyped) {
    ModelConsole con(40, 5);
    run_keys(con, "  echo x  ", {});
    // The same console again: the empty line must leave the history at one entry.
    run_keys(con, "", {});
    ASSERT_EQ(con.history.size(), 1u);
    EXPECT_EQ(con.history[0], "  echo x  ");
}

TEST(LineEditor, InsOverwritesWithTheSolidCursorUntilEnter) {
    ModelConsole con(40, 5);
    con.type("a");
    con.keys.push_back(KEY_INS);
    // No Enter was queued, so the editor leaves through the end of the input with overwrite still
    // on. The normal cursor has to come back on that way out as well.
    read_edited_line(con, 254);  // the input ends
    EXPECT_EQ(con.shape, EditCursor::Normal);
    // Keeps every shape that is set, since the last one alone would not show that the solid cursor
    // was ever there.
    struct Probe : ModelConsole {
        using ModelConsole::ModelConsole;
        std::vector<EditCursor> shapes;
        void set_cursor_shape(EditCursor s) override {
            shapes.push_back(s);
            ModelConsole::set_cursor_shape(s);
        }
    } probe(40, 5);
    probe.keys = {'a', KEY_INS, KEY_ENTER};
    read_edited_line(probe, 254);
    // Stops the test here if the count differs, because the lines below index the list. The first
    // shape is the one set before Ins.
    ASSERT_EQ(probe.shapes.size(), 3u);
    EXPECT_EQ(probe.shapes[1], EditCursor::Solid);
    EXPECT_EQ(probe.shapes[2], EditCursor::Normal);
}

TEST(LineEditor, AFullLineRefusesEveryCharacterWithOneBeepAfterThePaste) {
    // Overwriting would not make the line longer, yet a full line refuses characters in that mode
    // too, so both modes expect the text unchanged.
    for (bool overwrite : {false, true}) {
        ModelConsole con(80, 25);
        std::string full(254, 'x');
        con.type(full);
        con.keys.push_back(KEY_HOME);
        if (overwrite) con.keys.push_back(KEY_INS);
        con.type(std::string(300, 'y'));  // a long paste into the full line
        con.keys.push_back(KEY_ENTER);
        EditedLine got = read_edited_line(con, 254);
        EXPECT_EQ(got.text, full) << overwrite;
        // 300 refused characters give one beep, because more keys were waiting behind them.
        EXPECT_EQ(con.beeps, 1) << overwrite;
    }
}

TEST(LineEditor, ARefusedKeyBeepsOnceTheInputIsIdle) {
    ModelConsole con(40, 5);
    // With no Enter behind it the queue is empty once the key is read, so the beep has to sound
    // before the end of the input is met.
    con.keys = {0x02};  // Ctrl-B has no meaning
    read_edited_line(con, 254);
    EXPECT_EQ(con.beeps, 1);
}

TEST(LineEditor, CtrlCWithEchoOffTurnsEchoOnAndShowsThePrompt) {
    ModelConsole con(40, 5);
    con.echo = false;
    con.type("abc");
    con.keys.push_back(KEY_CTRL_C);
    con.type("d");
    con.keys.push_back(KEY_ENTER);
    EditedLine got = read_edited_line(con, 254);
    EXPECT_TRUE(con.echo);
    EXPECT_EQ(got.text, "d");
    // The prompt stands at the top left with nothing of "abc" left, so the cleared line is gone
    // from the screen as well as from the text.
    EXPECT_EQ(con.screen(), "C:\\>d\n");
}

TEST(LineEditor, APendingBreakTakesThePlaceOfTheKey) {
    struct Once : ModelConsole {
        using ModelConsole::ModelConsole;
        int reads = 0;
        std::optional<uint16_t> read_key() override {
            ++reads;
            return ModelConsole::read_key();
        }
        // True from the fourth read until the fifth. The 'z' is lost and "abc" is cleared with it,
        // so the Enter that follows returns an empty line.
        bool take_break() override { return reads == 4; }  // a Ctrl-Break came with the 'z'
    } once(40, 5);
    once.type("abcz");
    once.keys.push_back(KEY_ENTER);
    EXPECT_EQ(read_edited_line(once, 254).text, "");
}

TEST(LineEditor, AWrappedLineAtTheBottomKeepsItsPlaceWhenTheScreenScrolls) {
    ModelConsole con(10, 4, "P>");
    // The prompt and 26 letters take 28 cells, so typing them scrolls the screen twice and the
    // prompt goes from row 3 to row 1. Twenty Lefts put the cursor before g. With "12" inserted
    // the total is 30, exactly three rows, and filling the last cell scrolls once more. Home and
    // Del then hit the a only if the editor has followed each scroll.
    con.write("\n\n\n");                              // the prompt starts on the last row
    std::string text = "abcdefghijklmnopqrstuvwxyz";  // three rows with the prompt
    con.type(text);
    for (int i = 0; i < 20; ++i) con.keys.push_back(KEY_LEFT);
    con.type("12");
    con.keys.push_back(KEY_HOME);
    con.keys.push_back(KEY_DEL);
    con.keys.push_back(KEY_END);
    con.keys.push_back(KEY_ENTER);
    EditedLine got = read_edited_line(con, 254);
    EXPECT_EQ(got.text, "bcdef12ghijklmnopqrstuvwxyz");
    EXPECT_EQ(con.screen(), "P>bcdef12g\nhijklmnopq\nrstuvwxyz\n");
}

TEST(LineEditor, EveryKeyAtEveryPositionOfAFullLineKeepsTheLineWithinItsLimit) {
    const uint16_t all[] = {KEY_CTRL_C, KEY_BACKSPACE, KEY_TAB, KEY_ESC,  KEY_F1,    KEY_F3,
                            KEY_F5,     KEY_HOME,      KEY_UP,  KEY_LEFT, KEY_RIGHT, KEY_END,
                            KEY_DOWN,   KEY_INS,       KEY_DEL, 'q',      0x01,      0x1FF};
    // Steps of 23 try twelve cursor positions, from 0 to 253.
    for (size_t position = 0; position <= 254; position += 23) {
        for (uint16_t key : all) {
            // Prompt and line need 258 cells, four rows of 80, so on three rows the start of the
            // line has already scrolled off the top.
            ModelConsole con(80, 3);
            con.history = {std::string(254, 'h')};
            con.names = {{"LONGNAME.TXT", 0x20}};
            con.type(std::string(254, 'x'));
            con.keys.push_back(KEY_HOME);
            for (size_t i = 0; i < position; ++i) con.keys.push_back(KEY_RIGHT);
            // The key is pressed twice because some keys act differently the second time: Ins
            // switches back and Tab may list.
            con.keys.push_back(key);
            con.keys.push_back(key);
            con.keys.push_back(KEY_ENTER);
            EditedLine got = read_edited_line(con, 254);
            EXPECT_LE(got.text.size(), 254u) << key << " at " << position;
        }
    }
}

TEST(LineEditor, AScreenThatShrinksWhileEditingKeepsTheCursorOnIt) {
    struct Shrinking : ModelConsole {
        using ModelConsole::ModelConsole;
        int reads = 0;
        std::optional<uint16_t> read_key() override {
            // The 30th read comes in the middle of the typing. The finished line needs 64 cells
            // with its prompt, six rows of 12 where there are three. The checks in set_cursor()
            // catch any move aimed at the old size.
            if (++reads == 30) resize(12, 3);
            return ModelConsole::read_key();
        }
    } con(80, 25);
    con.type(std::string(60, 'a'));
    for (int i = 0; i < 10; ++i) con.keys.push_back(KEY_LEFT);
    con.keys.push_back(KEY_HOME);
    con.keys.push_back(KEY_END);
    // The history is empty, so Up must leave the line alone.
    con.keys.push_back(KEY_UP);
    con.keys.push_back(KEY_ENTER);
    EXPECT_EQ(read_edited_line(con, 254).text, std::string(60, 'a'));
}

TEST(LineEditor, AResizedScreenShowsTheLineAgainUnderAFreshPrompt) {
    struct Resized : ModelConsole {
        using ModelConsole::ModelConsole;
        int reads = 0;
        std::optional<uint16_t> read_key() override {
            // The fifth key is the blank after "echo", so the first row keeps "C:\>echo" as it
            // stood. The whole line then goes on below it under a new prompt.
            if (++reads == 5) resize(20, 6);
            return ModelConsole::read_key();
        }
    } con(40, 6);
    con.type("echo abcdef");
    con.keys.push_back(KEY_HOME);
    con.keys.push_back('>');
    con.keys.push_back(KEY_ENTER);
    EXPECT_EQ(read_edited_line(con, 254).text, ">echo abcdef");
    EXPECT_EQ(con.screen(), "C:\\>echo\nC:\\>>echo abcdef\n");
}

// found tells whether there was any name to use, with "." and ".." not counting; unique tells
// whether the completion settled on a single name.
struct CompletionCase {
    const char* line;
    std::vector<FoundName> names;
    std::string pattern;
    std::string completed;
    bool unique;
    bool found;
};

TEST(LineEditor, CompletionFindsTheCommonPrefixOfTheNamesFound) {
    // The text before the last path part stays and the common prefix replaces that part: "copy a"
    // with ABC.TXT and ABD.TXT becomes "copy ab". A single file gets a blank after it and a
    // directory a backslash. Letters follow the case typed. The pattern adds "*.*" to a word
    // without a dot, but just "*" to "abc.t". For XA, XB and Y the common prefix is empty, so
    // nothing remains of "x".
    const CompletionCase cases[] = {
        {"copy a", {{"ABC.TXT", 0x20}, {"ABD.TXT", 0x20}}, "a*.*", "copy ab", false, true},
        {"copy A", {{"ABC.TXT", 0x20}}, "A*.*", "copy ABC.TXT ", true, true},
        {"type abc.t", {{"ABC.TXT", 0x20}}, "abc.t*", "type abc.txt ", true, true},
        {"cd s", {{"SUB", 0x10}}, "s*.*", "cd sub\\", true, true},
        {"cd s", {{"SUB", 0x30}}, "s*.*", "cd sub\\", true, true},  // directories carry the archive bit
        {"cd s", {{"SUB", 0x11}}, "s*.*", "cd sub ", true, true},   // read-only: completes as a file
        {"dir c:\\sub\\f", {{"FILE.TXT", 0x20}}, "c:\\sub\\f*.*", "dir c:\\sub\\file.txt ", true, true},
        {"dir a:x", {{"XY", 0x20}}, "a:x*.*", "dir a:xy ", true, true},
        {"dir q", {}, "q*.*", "dir q", false, false},
        {"dir ", {{".", 0x10}, {"..", 0x10}}, "*.*", "dir ", false, false},
        {"x", {{"XA", 0x20}, {"XB", 0x10}, {"Y", 0x20}}, "x*.*", "", false, true},
        {"echo \x82", {{"\x82T.TXT", 0x20}}, "\x82*.*", "echo \x82T.TXT ", true, true},
    };
    for (const CompletionCase& c : cases) {
        // The two halves are tested without a console: the pattern comes from the line alone, and
        // the names are handed in as if a search had found them.
        CompletionWord w = completion_word(c.line);
        EXPECT_EQ(w.pattern, c.pattern) << c.line;
        Completion got = complete_line(c.line, c.names, 254);
        EXPECT_EQ(got.line, c.completed) << c.line;
        EXPECT_EQ(got.unique, c.unique) << c.line;
        EXPECT_EQ(got.found, c.found) << c.line;
    }
}

TEST(LineEditor, ACompletionThatWouldOverflowTheLineIsCutAndBeeps) {
    // The word starts after 251 characters, so three characters of the name fit within 254. One
    // name matched, but the cut completion must not count as unique.
    std::string line = std::string(250, 'x') + " ab";
    Completion got = complete_line(line, {{"ABCDEFGH.TXT", 0x20}}, 254);
    EXPECT_EQ(got.line.size(), 254u);
    EXPECT_FALSE(got.unique);
}

TEST(LineEditor, TabCompletesThenASecondTabListsTheMatchesInColumns) {
    ModelConsole con(80, 10);
    // The six names share just "AB", so the first Tab adds one letter and the second has nothing
    // to add and lists them. ABDIR has the directory bit 10h as well as the archive bit, and is
    // shown in brackets.
    con.names = {{"ABC.TXT", 0x20}, {"ABD.TXT", 0x20}, {"ABDIR", 0x30},
                 {"AB1", 0x20},     {"AB2", 0x20},     {"AB3", 0x20}};
    con.type("copy a");
    con.keys.push_back(KEY_TAB);
    con.keys.push_back(KEY_TAB);
    con.keys.push_back(KEY_ENTER);
    EditedLine got = read_edited_line(con, 254);
    EXPECT_EQ(got.text, "copy ab");
    // Five cells of 15 fill 75 of the 80 columns, so the sixth name starts a new row. The prompt
    // and the line are then shown again for further editing.
    EXPECT_EQ(con.screen(),
              "C:\\>copy ab\n"
              "ABC.TXT        ABD.TXT        [ABDIR]        AB1            AB2\n"
              "AB3\n"
              "C:\\>copy ab\n");
    EXPECT_EQ(con.beeps, 1);  // the ambiguous completion; the keys after it were waiting
    // The second Tab searches afresh with the longer word instead of using the names found before.
    EXPECT_EQ(con.patterns, (std::vector<std::string>{"a*.*", "ab*.*"}));
}

TEST(LineEditor, TabAwayFromTheEndOfTheLineOnlyBeeps) {
    ModelConsole con(40, 5);
    con.names = {{"ABC.TXT", 0x20}};
    con.keys = {'a', KEY_LEFT, KEY_TAB, KEY_ENTER};
    EXPECT_EQ(read_edited_line(con, 254).text, "a");
    // No search may be made at all, although a name that would match "a" is there.
    EXPECT_TRUE(con.patterns.empty());
    EXPECT_EQ(con.beeps, 1);
}

TEST(LineEditor, BashAndWordKeysMoveAndCutAsTheirUsersExpect) {
    // Ctrl-W takes the blanks behind a word along with it: "copy a  b  " loses "b  " and then "a
    // ", which leaves "copy ". That last blank shows in the text but not on the screen, where
    // screen() drops it.
    const KeyCase cases[] = {
        {"Ctrl-A to the start", {KEY_CTRL_A, '>'}, "abc", ">abc", "C:\\>>abc\n"},
        {"Ctrl-E to the end", {KEY_HOME, KEY_CTRL_E, 'z'}, "ab", "abz", "C:\\>abz\n"},
        {"Ctrl-K cuts to the end", {KEY_LEFT, KEY_LEFT, KEY_CTRL_K}, "echo abc", "echo a", "C:\\>echo a\n"},
        {"Ctrl-U cuts to the start", {KEY_LEFT, KEY_CTRL_U}, "echo abc", "c", "C:\\>c\n"},
        {"Ctrl-W cuts the word before", {KEY_CTRL_W}, "copy a.txt b.txt", "copy a.txt ", "C:\\>copy a.txt\n"},
        {"Ctrl-W over blanks", {KEY_CTRL_W, KEY_CTRL_W}, "copy a  b  ", "copy ", "C:\\>copy\n"},
        {"Ctrl-Left to the word's start",
         {KEY_CTRL_LEFT, KEY_CTRL_LEFT, 'X'},
         "one two three",
         "one Xtwo three",
         "C:\\>one Xtwo three\n"},
        {"Ctrl-Right to the next word",
         {KEY_HOME, KEY_CTRL_RIGHT, 'X'},
         "one two",
         "one Xtwo",
         "C:\\>one Xtwo\n"},
        {"Ctrl-Right at the end stays", {KEY_CTRL_RIGHT, 'X'}, "one", "oneX", "C:\\>oneX\n"},
        {"Ctrl-D inside deletes", {KEY_HOME, KEY_CTRL_D}, "xdir", "dir", "C:\\>dir\n"},
    };
    for (const KeyCase& c : cases) {
        ModelConsole con(40, 5);
        EditedLine got = run_keys(con, c.text, c.keys);
        EXPECT_EQ(got.text, c.line) << c.what;
        EXPECT_EQ(con.screen(), c.screen) << c.what;
        // Ctrl-D inside a line deletes a character and must not ask to end.
        EXPECT_FALSE(got.end_requested) << c.what;
    }
}

TEST(LineEditor, CtrlDOnAnEmptyLineAsksToEnd) {
    ModelConsole con(40, 5);
    // The line is emptied by editing, so what counts is that it is empty now, not that nothing was
    // typed. There is no Enter: Ctrl-D itself has to return.
    con.keys = {'a', KEY_BACKSPACE, KEY_CTRL_D};
    EditedLine got = read_edited_line(con, 254);
    EXPECT_TRUE(got.end_requested);
    EXPECT_EQ(got.text, "");
    EXPECT_TRUE(con.keys.empty());
}

TEST(LineEditor, DoskeyHistoryKeysListSearchRecallAndClear) {
    struct Case {
        const char* what;
        std::vector<uint16_t> keys;
        const char* text;
        std::string line;
        std::string screen;
    };
    // The history below is numbered from 1, oldest first. F8 searches for the text before the
    // cursor, and the cursor stays there, so a second F8 still looks for "di" and not for "dir b".
    // In the F9 cases the first Enter ends the number and the one from run_keys() ends the line.
    const Case cases[] = {
        {"F7 lists the history, numbered",
         {KEY_F7},
         "ty",
         "ty",
         "C:\\>ty\n1: dir a\n2: echo one\n3: dir b\nC:\\>ty\n"},
        {"F8 finds the newest that begins so", {KEY_F8}, "di", "dir b", "C:\\>dir b\n"},
        {"F8 again goes on to older ones", {KEY_F8, KEY_F8}, "di", "dir a", "C:\\>dir a\n"},
        {"F8 keeps the cursor after the typed text", {KEY_F8, 'X'}, "ec", "ecXho one", "C:\\>ecXho one\n"},
        {"F8 with nothing that matches", {KEY_F8}, "zz", "zz", "C:\\>zz\n"},
        {"F9 recalls by number",
         {KEY_F9, '2', KEY_ENTER},
         "",
         "echo one",
         "C:\\>\nLine number: 2\nC:\\>echo one\n"},
        {"F9 with a number out of range",
         {KEY_F9, '9', KEY_ENTER},
         "x",
         "x",
         "C:\\>x\nLine number: 9\nC:\\>x\n"},
        {"Alt-F7 clears the history", {KEY_ALT_F7, KEY_UP, KEY_F7}, "", "", "C:\\>\n"},
    };
    for (const Case& c : cases) {
        ModelConsole con(40, 8);
        con.history = {"dir a", "echo one", "dir b"};
        EditedLine got = run_keys(con, c.text, c.keys);
        EXPECT_EQ(got.text, c.line) << c.what;
        EXPECT_EQ(con.screen(), c.screen) << c.what;
    }
}

TEST(LineEditor, ASecondTabAfterADirectoryCompletesInsideIt) {
    ModelConsole con(60, 8);
    // Patterns without an entry here find nothing, because names is empty; a wrong search would
    // therefore leave the line uncompleted. The first Tab gives "sub\", which makes the next word
    // a search inside that directory.
    con.names_for["s*.*"] = {{"SUB", 0x10}};
    con.names_for["sub\\*.*"] = {{"INNER.TXT", 0x20}, {"INSIDE.TXT", 0x20}};
    con.names_for["sub\\IN*.*"] = con.names_for["sub\\*.*"];
    // The second Tab completes again instead of listing, since the first one ended in a directory.
    // INNER.TXT and INSIDE.TXT share "IN", which stays in capitals because nothing was typed after
    // the backslash.
    con.keys = {'t', 'y', 'p', 'e', ' ', 's', KEY_TAB, KEY_TAB};
    con.keys.push_back(KEY_TAB);  // a third lists what the second found
    con.keys.push_back(KEY_ENTER);
    EditedLine got = read_edited_line(con, 254);
    EXPECT_EQ(got.text, "type sub\\IN");
    EXPECT_EQ(con.patterns, (std::vector<std::string>{"s*.*", "sub\\*.*", "sub\\IN*.*"}));
    EXPECT_NE(con.screen().find("INSIDE.TXT"), std::string::npos) << "the third Tab lists inside sub";
}

TEST(LineEditor, AListingLongerThanTheScreenIsAskedFor) {
    for (bool yes : {true, false}) {
        ModelConsole con(80, 4);
        // Twelve names take three rows of five cells. With the prompt and the line shown again
        // that is more than four rows can hold beside the old line, so the question is expected.
        for (int i = 0; i < 12; ++i) con.names.push_back({"F" + std::to_string(i) + ".TXT", 0x20});
        con.list_all = yes;
        // The names share just "F", which is already typed, so the first Tab adds nothing and the
        // second asks for the listing.
        con.keys = {'t', 'y', 'p', 'e', ' ', 'f', KEY_TAB, KEY_TAB, KEY_ENTER};
        read_edited_line(con, 254);
        EXPECT_EQ(con.listings_asked, std::vector<size_t>{12});
        // F11.TXT is the last name and stands in the last row of the list, so it is still on the
        // screen after the scrolling when the answer was yes.
        EXPECT_EQ(con.screen().find("F11.TXT") != std::string::npos, yes) << yes;
    }
    // The opposite case: two names on a screen of 25 rows are listed without a question.
    ModelConsole few(80, 25);
    few.names = {{"A.TXT", 0x20}, {"B.TXT", 0x20}};
    few.keys = {'x', ' ', KEY_TAB, KEY_TAB, KEY_ENTER};
    read_edited_line(few, 254);
    EXPECT_TRUE(few.listings_asked.empty());
}

}  // namespace
}  // namespace zorvane::shell
