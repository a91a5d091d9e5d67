// Key decoding: terminal byte sequences to BIOS key codes, and headless key scripts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/bios/keys.hpp"

namespace zorvane {
namespace {

// Feeds terminal bytes and key scripts to their parsers and compares the resulting key events with
// expected lists. The terminal tables go through decode(), which uses a fresh decoder for each
// row, so no state passes between rows. In an expected code the high byte is the BIOS scan code
// and the low byte the character, as in 1E61h for a; arrows and function keys have a low byte of
// 0. Two tests with fixed seeds check that random input leaves neither parser in a bad state or
// without an answer.
KeyEvent key(uint16_t code) { return {KeyEvent::Kind::Key, code}; }
const KeyEvent BREAK{KeyEvent::Kind::Break, 0};
const KeyEvent STOP{KeyEvent::Kind::Stop, 0};

// The flush stands for the end of input. A lone ESC could still begin a sequence, so without the
// flush its event would not come out.
std::vector<KeyEvent> decode(const std::string& bytes) {
    TerminalKeyDecoder d;
    std::vector<KeyEvent> out;
    for (char c : bytes) d.feed(uint8_t(c), out);
    d.flush(out);
    return out;
}

// bytes is a std::string so that a row can be built at run time, like the one with 200 digits;
// name only labels a failure.
struct DecodeCase {
    const char* name;
    std::string bytes;
    std::vector<KeyEvent> expected;
};

// A modifier parameter is 1 plus Shift 1, Alt 2 or Ctrl 4: in ESC [1;5C the 5 means Ctrl, so right
// arrow gives 7400h instead of 4D00h. After the prefix byte 1Ch, the letters a, c and s modify the
// next key, b is Break, and a second 1Ch or ] gives the control character itself.
TEST(TerminalKeyDecoder, DecodesKeysIntoBiosCodes) {
    // Some literals are split because a hex escape takes every hex digit that follows: "\x1b1"
    // would be one escape, not ESC and the digit 1.
    const DecodeCase cases[] = {
        {"letters", "aZ", {key(0x1E61), key(0x2C5A)}},
        {"digits and symbols", "1!/", {key(0x0231), key(0x0221), key(0x352F)}},
        {"enter and tab", "\r\t", {key(0x1C0D), key(0x0F09)}},
        {"backspace as DEL", "\x7f", {key(0x0E08)}},
        {"ctrl letters", "\x01\x03", {key(0x1E01), key(0x2E03)}},
        {"lone escape", "\x1b", {key(0x011B)}},
        {"alt letter", "\x1bx", {key(0x2D00)}},
        {"alt digit",
         "\x1b"
         "1",
         {key(0x7800)}},
        {"arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {key(0x4800), key(0x5000), key(0x4D00), key(0x4B00)}},
        {"application arrows", "\x1bOA\x1bOD", {key(0x4800), key(0x4B00)}},
        {"home end", "\x1b[H\x1b[F\x1b[1~\x1b[4~", {key(0x4700), key(0x4F00), key(0x4700), key(0x4F00)}},
        {"ins del pgup pgdn",
         "\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
         {key(0x5200), key(0x5300), key(0x4900), key(0x5100)}},
        {"F1-F4", "\x1bOP\x1bOQ\x1bOR\x1bOS", {key(0x3B00), key(0x3C00), key(0x3D00), key(0x3E00)}},
        {"F5-F12",
         "\x1b[15~\x1b[17~\x1b[21~\x1b[23~\x1b[24~",
         {key(0x3F00), key(0x4000), key(0x4400), key(0x8500), key(0x8600)}},
        {"linux console F1", "\x1b[[A", {key(0x3B00)}},
        {"ctrl arrows", "\x1b[1;5C\x1b[1;5D", {key(0x7400), key(0x7300)}},
        {"alt F10", "\x1b[21;3~", {key(0x7100)}},
        {"shift F1", "\x1b[1;2P", {key(0x5400)}},
        {"shift tab", "\x1b[Z", {key(0x0F00)}},
        {"utf-8 letter of code page 437", "\xc3\xa9", {key(0x0082)}},
        {"stop key", "\x1d", {STOP}},
        {"prefix: break",
         "\x1c"
         "b",
         {BREAK}},
        {"prefix: alt F10",
         "\x1c"
         "a\x1b[21~",
         {key(0x7100)}},
        {"prefix: ctrl key",
         "\x1c"
         "c\x1b[A",
         {key(0x8D00)}},
        {"prefix: shift F2",
         "\x1c"
         "s\x1bOQ",
         {key(0x5500)}},
        {"prefix: literal keys", "\x1c\x1c\x1c]", {key(0x2B1C), key(0x1B1D)}},
    };
    for (const auto& c : cases) EXPECT_EQ(decode(c.bytes), c.expected) << c.name;
}

TEST(TerminalKeyDecoder, DropsWhatIsNotAKey) {
    // The a at the end of most rows must be the only key. It shows that the whole sequence was
    // dropped and that the decoder stopped at its end. In the invalid UTF-8 row the ( that breaks
    // the character is lost with it. A sequence cut off by the end of input gives nothing, not
    // even an Escape key.
    const DecodeCase cases[] = {
        {"unknown CSI final",
         "\x1b[99q"
         "a",
         {key(0x1E61)}},
        {"unknown tilde number",
         "\x1b[99~"
         "a",
         {key(0x1E61)}},
        {"mouse report",
         "\x1b[<0;10;5M"
         "a",
         {key(0x1E61)}},
        {"overlong parameters", "\x1b[" + std::string(200, '1') + "~a", {key(0x1E61)}},
        {"invalid utf-8", "\xff\xc3(a", {key(0x1E61)}},
        {"character the code page lacks",
         "\xe2\x82\xac"
         "a",
         {key(0x1E61)}},
        {"unknown prefix key",
         "\x1c"
         "z"
         "a",
         {key(0x1E61)}},
        {"cut-off sequence at the end", "\x1b[1;", {}},
        {"cursor position report",
         "\x1b[24;1R"
         "a",
         {key(0x1E61)}},
        {"cursor movement",
         "\x1b[2A"
         "a",
         {key(0x1E61)}},
        {"cut-off utf-8 at the end", "\xe2\x82", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(decode(c.bytes), c.expected) << c.name;
}

TEST(TerminalKeyDecoder, WaitsForTheRestOfASequence) {
    TerminalKeyDecoder d;
    std::vector<KeyEvent> out;
    d.feed(0x1B, out);
    // After ESC alone the decoder cannot tell a key from the start of a sequence, so it reports
    // pending and gives no event yet.
    EXPECT_TRUE(d.pending());
    EXPECT_TRUE(out.empty());
    d.feed('[', out);
    d.feed('A', out);
    // The final A completes the sequence, so the key is there without a flush.
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(out, std::vector<KeyEvent>{key(0x4800)});
}

TEST(KeyScript, ParsesTextAndNamedKeys) {
    struct Case {
        const char* script;
        std::vector<KeyEvent> expected;
    };
    // {{ stands for a literal brace and a } outside a name for itself, so {{x} gives three keys. A
    // newline is Enter, and {ctrl-z} shows that names may be in lower case.
    const Case cases[] = {
        {"dir{Enter}", {key(0x2064), key(0x1769), key(0x1372), key(0x1C0D)}},
        {"a\nb", {key(0x1E61), key(0x1C0D), key(0x3062)}},
        {"{Up}{F3}{PgDn}{Del}", {key(0x4800), key(0x3D00), key(0x5100), key(0x5300)}},
        {"{Ctrl-C}{ctrl-z}", {key(0x2E03), key(0x2C1A)}},
        {"{Alt-F10}{Alt-x}{Shift-Tab}", {key(0x7100), key(0x2D00), key(0x0F00)}},
        {"{Ctrl-Break}", {BREAK}},
        {"{{x}", {key(0x1A7B), key(0x2D78), key(0x1B7D)}},
        {"\xc3\xa9", {key(0x0082)}},
        {"{Backspace}{Esc}{Tab}{Space}", {key(0x0E08), key(0x011B), key(0x0F09), key(0x3920)}},
    };
    for (const auto& c : cases) {
        std::string error;
        auto keys = parse_key_script(c.script, CODE_PAGE_US, &error);
        ASSERT_TRUE(keys.has_value()) << c.script << ": " << error;
        EXPECT_EQ(*keys, c.expected) << c.script;
    }
}

TEST(KeyScript, RejectsMalformedScripts) {
    for (const char* script :
         {"{Up", "{Nope}", "{Ctrl-}", "\xff", "\xe2\x82", "{Ctrl-Alt-x}", "\xe2\x82\xac"}) {
        // Where the terminal decoder drops a character the code page lacks, a script is refused as
        // a whole, and the message must not be empty.
        std::string error;
        EXPECT_FALSE(parse_key_script(script, CODE_PAGE_US, &error).has_value()) << script;
        EXPECT_FALSE(error.empty()) << script;
    }
}

}  // namespace
}  // namespace zorvane

namespace zorvane {
namespace {

// Random bytes (a fixed seed) never leave the decoder stuck: after a flush nothing is
// pending, and plain typing afterwards decodes as usual.
TEST(TerminalKeyDecoder, SurvivesRandomInput) {
    uint32_t seed = 12345;
    // Unsigned arithmetic wraps, which makes this a generator modulo 2 to the 32nd. Bits 16 to 23
    // are used because the lowest bits repeat after a few steps.
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return uint8_t(seed >> 16);
    };
    for (int round = 0; round < 200; ++round) {
        TerminalKeyDecoder d;
        std::vector<KeyEvent> out;
        for (int i = 0; i < 300; ++i) d.feed(next(), out);
        d.flush(out);
        EXPECT_FALSE(d.pending());
        out.clear();
        // Any prefix state left behind is ended by one key; the next key is plain.
        for (char c : std::string("xy")) d.feed(uint8_t(c), out);
        // Stops here if there are no keys, since back() on an empty vector is undefined.
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out.back(), (KeyEvent{KeyEvent::Kind::Key, 0x1579}));
    }
}

TEST(KeyScript, RandomScriptsGiveKeysOrAMessage) {
    uint32_t seed = 777;
    // Braces, pieces of key names and both whole and broken UTF-8 bytes make valid and malformed
    // scripts likely.
    const char alphabet[] = "ab{}-F1UpCtrlAlt\n\xc3\xa9\xff";
    for (int round = 0; round < 500; ++round) {
        std::string script;
        for (int i = 0; i < 20; ++i) {
            seed = seed * 1103515245u + 12345u;
            // The 1 taken off leaves out the literal's closing zero, so no script contains a zero
            // byte.
            script.push_back(alphabet[(seed >> 16) % (sizeof alphabet - 1)]);
        }
        std::string error;
        auto keys = parse_key_script(script, CODE_PAGE_US, &error);
        // Either outcome is accepted; only a refusal without a message fails.
        EXPECT_TRUE(keys.has_value() || !error.empty()) << script;
    }
}

}  // namespace
}  // namespace zorvane
