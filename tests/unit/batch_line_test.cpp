// Batch lines read from odd files, the parse of FOR lines and batch parameters.
#include "shell/batch/batch_line.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shell/batch/batch_stack.hpp"
#include "shell/core/for_line.hpp"

namespace zorvane::shell {
namespace {

// Reads every line of the bytes as the batch reader does, handing out at most `chunk`
// bytes per read so that lines that cross reads are covered too.
std::vector<std::string> read_all(const std::string& bytes, size_t chunk, std::string* stop) {
    std::vector<std::string> lines;
    // The position belongs to the caller, and every pass starts a fresh reader from it. The reader
    // may hand out bytes beyond the line's end, so what moves the position is `consumed`, not the
    // number of bytes read.
    size_t position = 0;
    // The bound keeps a line that consumes nothing from looping forever. After 1000 lines the
    // result is "no end", which no case expects, so the test fails instead of hanging.
    for (int guard = 0; guard < 1000; ++guard) {
        size_t at = position;
        ReadBytes reader = [&](std::span<uint8_t> out) {
            // Once `at` reaches the end the remainder is 0, and a read of 0 bytes is how the
            // reader learns that the file has ended.
            size_t n = std::min({out.size(), chunk, bytes.size() - at});
            std::copy_n(bytes.begin() + std::ptrdiff_t(at), n, out.begin());
            at += n;
            return n;
        };
        TextLine line = read_text_line(reader);
        if (line.kind == TextLine::Kind::EndOfFile) {
            *stop = "end";
            return lines;
        }
        if (line.kind == TextLine::Kind::TooLong) {
            *stop = "too long";
            return lines;
        }
        lines.push_back(line.text);
        // `consumed` covers more than the text: for "a\r\n" the text is 1 character but the next
        // line starts 3 bytes further on.
        position += line.consumed;
    }
    *stop = "no end";
    return lines;
}

TEST(BatchLine, OddFiles) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> lines;
        const char* stop;
    };
    // These two lengths sit on either side of the limit: 254 characters are still a line, 255 stop
    // the reading.
    const std::string long254(254, 'x'), long255(255, 'x');
    // The literals after \x1a are split because a hex escape would swallow the following "ec" or
    // "cd" as further digits. The NUL case gives its length, 9, because a string built from the
    // bare literal would end at the NUL.
    const Case cases[] = {
        {"CR LF", "a\r\nbb\r\n", {"a", "bb"}, "end"},
        {"LF only", "a\nbb\n", {"a", "bb"}, "end"},
        {"no final line end", "a\r\nlast", {"a", "last"}, "end"},
        {"empty file", "", {}, "end"},
        {"empty lines", "\n\r\n\n", {"", "", ""}, "end"},
        {"lone CR dropped", "a\rb\n", {"ab"}, "end"},
        {"text after Ctrl-Z",
         "a\r\n\x1a"
         "echo never\r\n",
         {"a"},
         "end"},
        {"Ctrl-Z inside a line",
         "ab\x1a"
         "cd\n",
         {"ab"},
         "end"},
        {"254 characters", long254 + "\r\nnext\n", {long254, "next"}, "end"},
        {"255 characters", "first\n" + long255 + "\nnever\n", {"first"}, "too long"},
        {"CRs do not count", long254 + "\r\r\r\n", {long254}, "end"},
        {"255 characters, no line end", long255, {}, "too long"},
        {"NUL ends the text", std::string("ab\0cd\nef\n", 9), {"ab", "ef"}, "end"},
        {"binary without line ends", std::string(600, '\xff'), {}, "too long"},
    };
    for (const Case& c : cases) {
        // Reads of 1 byte split every CR LF pair, reads of 7 cut lines at uneven places, and 4096
        // is more than any case holds, so there only the reader's own buffer limits a read.
        for (size_t chunk : {size_t(1), size_t(7), size_t(4096)}) {
            std::string stop;
            EXPECT_EQ(read_all(c.bytes, chunk, &stop), c.lines) << c.what << ", reads of " << chunk;
            EXPECT_EQ(stop, c.stop) << c.what << ", reads of " << chunk;
        }
    }
}

TEST(BatchLine, Labels) {
    struct Case {
        const char* after_colon;
        const char* label;
    };
    // Space, tab, comma, semicolon and equals sign are skipped in front of the label, and a blank
    // or tab ends it. An equals sign or colon inside stays, so "=a=b" gives "a=b". Case is kept.
    const Case cases[] = {{"END", "END"},
                          {"END of file", "END"},
                          {" end", "end"},
                          {"a:b\tc", "a:b"},
                          {"", ""},
                          {"== here ==", "here"},
                          {"==== sameDir ====", "sameDir"},
                          {" \t,;= x", "x"},
                          {" = ", ""},
                          {"=a=b", "a=b"}};
    for (const Case& c : cases) EXPECT_EQ(label_of(c.after_colon), c.label) << c.after_colon;
}

TEST(ForLine, Parse) {
    struct Case {
        const char* text;
        ForSyntax error;
        // The defaults let a case that expects an error give only its text and the error.
        const char* variable = "";
        const char* set = "";
        const char* command = "";
    };
    // A closing parenthesis ends the set only when a separator follows it and it is not inside
    // quotes: "(a)b c)" gives "a)b c", while "(a)x do y" has no end of set at all. IN needs a
    // separator after it too, so "in(a)" is NoIn. A DO at the very end of the line is NoDo, but a
    // DO followed only by blanks is NoCommand.
    const Case cases[] = {
        {"%%f in (a b) do echo %%f", ForSyntax::Ok, "%%f", "a b", "echo %%f"},
        {"%a IN (*.txt) DO type %a", ForSyntax::Ok, "%a", "*.txt", "type %a"},
        {"%%%x in (1) do x", ForSyntax::Ok, "%%%x", "1", "x"},
        {"%f,in,(a),do,echo", ForSyntax::Ok, "%f", "a", "echo"},
        {"%f in (a)b c) do echo", ForSyntax::Ok, "%f", "a)b c", "echo"},
        {"%f in (\"a )\" b) do echo", ForSyntax::Ok, "%f", "\"a )\" b", "echo"},
        {"%f in () do echo", ForSyntax::Ok, "%f", "", "echo"},
        {"f in (a) do x", ForSyntax::BadVariable},
        {"%1 in (a) do x", ForSyntax::BadVariable},
        {"%ab in (a) do x", ForSyntax::BadVariable},
        {"%f", ForSyntax::BadVariable},
        {"%f on (a) do x", ForSyntax::NoIn},
        {"%f in(a) do x", ForSyntax::NoIn},
        {"%f inside (a) do x", ForSyntax::NoIn},
        {"%f in a do x", ForSyntax::NoSet},
        {"%f in (a do x", ForSyntax::NoSet},
        {"%f in (a)x do y", ForSyntax::NoSet},
        {"%f in (a) x", ForSyntax::NoDo},
        {"%f in (a) do", ForSyntax::NoDo},
        {"%f in (a) do   ", ForSyntax::NoCommand},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        ForParse p = parse_for(text);
        EXPECT_EQ(p.error, c.error) << c.text;
        // The offsets are compared only when both sides are Ok. The second test is needed because
        // a failed EXPECT_EQ does not leave the loop, and a case that expects an error has no
        // texts to compare.
        if (p.error != ForSyntax::Ok || c.error != ForSyntax::Ok) continue;
        // The parse returns offsets into the text, with each end one past the last character, so
        // the length is end minus start. The command has no end: it runs to the end of the line.
        EXPECT_EQ(text.substr(p.variable, p.variable_end - p.variable), c.variable) << c.text;
        EXPECT_EQ(text.substr(p.set, p.set_end - p.set), c.set) << c.text;
        EXPECT_EQ(text.substr(p.command), c.command) << c.text;
    }
}

TEST(BatchParam, ShiftMovesEveryParameter) {
    BatchContext c;
    c.name = "JOB";
    c.args = {"one", "two"};
    struct Case {
        int16_t shift;
        int n;
        const char* value;
    };
    // The name is parameter 0 and the arguments follow, and the shift is added to the number asked
    // for: shift 1 with n 1 is index 2, "two". An index past the last argument or below 0 gives an
    // empty text.
    const Case cases[] = {{0, 0, "JOB"}, {0, 1, "one"}, {0, 2, "two"}, {0, 5, ""}, {1, 0, "one"},
                          {1, 1, "two"}, {1, 2, ""},    {2, 0, "two"}, {3, 0, ""}, {-1, 0, ""}};
    for (const Case& k : cases) {
        c.shift = k.shift;
        EXPECT_EQ(batch_param(&c, k.n), k.value) << k.shift << " " << k.n;
    }
    // Without a batch context there is no value at all, which differs from the empty text of a
    // missing parameter.
    EXPECT_EQ(batch_param(nullptr, 1), std::nullopt);
}

}  // namespace
}  // namespace zorvane::shell
