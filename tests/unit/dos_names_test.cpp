// DOS 8.3 names, FCB templates and host-name aliases.
#include "platform/dos/dos_names.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zorvane::dos_names {
namespace {

// These tests run DOS name handling on plain strings: one component is normalised, widened to a
// fixed-width template and matched, and then whole directories are mapped to unique names. This
// helper turns the array from to_fcb into a string, so a template can be compared with an
// eleven-character literal: eight places for the name, three for the extension and no dot.
std::string fcb(std::string_view s) {
    Fcb f = to_fcb(s);
    return std::string(f.begin(), f.end());
}

TEST(DosNames, NormaliseComponent) {
    struct Case {
        const char* in;
        bool wild;
        ComponentError error;
        const char* out;
    };
    // Over-long parts are cut, not refused: "LongFileName.Text" keeps eight and three characters.
    // A trailing dot is dropped, while "." and ".." pass as they are. A wildcard has an error of
    // its own, so a caller can tell it from a malformed name.
    const Case cases[] = {
        {"hello.txt", false, ComponentError::None, "HELLO.TXT"},
        {"LongFileName.Text", false, ComponentError::None, "LONGFILE.TEX"},
        {"a.", false, ComponentError::None, "A"},
        {".", false, ComponentError::None, "."},
        {"..", false, ComponentError::None, ".."},
        {"...", false, ComponentError::Invalid, ""},
        {".txt", false, ComponentError::Invalid, ""},
        {"a.b.c", false, ComponentError::Invalid, ""},
        {"a b", false, ComponentError::Invalid, ""},
        {"a|b", false, ComponentError::Invalid, ""},
        {"a\x01", false, ComponentError::Invalid, ""},
        {"*.txt", false, ComponentError::Wildcard, ""},
        {"*.txt", true, ComponentError::None, "*.TXT"},
        {"fo?", true, ComponentError::None, "FO?"},
        {"CLOCK$", false, ComponentError::None, "CLOCK$"},
        {"na~1.t{}", false, ComponentError::None, "NA~1.T{}"},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(normalise_component(c.in, c.wild, &out), c.error) << c.in;
        // The output is compared only after success; nothing is expected of it when an error is
        // returned.
        if (c.error == ComponentError::None) {
            EXPECT_EQ(out, c.out) << c.in;
        }
    }
}

TEST(DosNames, FcbTemplates) {
    // A star fills the rest of its own field with question marks. Without a dot the extension
    // stays three spaces.
    EXPECT_EQ(fcb("*"), "????????   ");
    EXPECT_EQ(fcb("*.*"), "???????????");
    EXPECT_EQ(fcb("A*.T*"), "A???????T??");
    EXPECT_EQ(fcb("AB?D"), "AB?D       ");
    // The dots of "." and ".." are stored as name characters here, not taken as the separator
    // before an extension.
    EXPECT_EQ(fcb("."), ".          ");
    EXPECT_EQ(fcb(".."), "..         ");
    EXPECT_EQ(from_fcb(to_fcb("FILE.TXT")), "FILE.TXT");
    EXPECT_EQ(from_fcb(to_fcb("FILE")), "FILE");
    // "*" alone matches only names without an extension; "*.*" everything.
    EXPECT_TRUE(fcb_match(to_fcb("*"), to_fcb("README")));
    // The three spaces in the template's extension are literal and do not equal "TXT".
    EXPECT_FALSE(fcb_match(to_fcb("*"), to_fcb("README.TXT")));
    EXPECT_TRUE(fcb_match(to_fcb("*.*"), to_fcb("README.TXT")));
    EXPECT_TRUE(fcb_match(to_fcb("*.*"), to_fcb("README")));
    EXPECT_TRUE(fcb_match(to_fcb("R?AD*.T?T"), to_fcb("READ.TXT")));
    // A question mark also matches padding: the four behind READ meet the four spaces that fill
    // the name field.
    EXPECT_TRUE(fcb_match(to_fcb("READ????.TXT"), to_fcb("READ.TXT")));
    // "TX" is padded to "TX ", so the template's final T meets a space and fails, while the
    // question mark in the next check accepts it.
    EXPECT_FALSE(fcb_match(to_fcb("*.TXT"), to_fcb("READ.TX")));
    EXPECT_TRUE(fcb_match(to_fcb("*.TX?"), to_fcb("READ.TX")));
}

TEST(DosNames, PlainNames) {
    EXPECT_TRUE(is_plain_83("hello.txt"));
    EXPECT_TRUE(is_plain_83("A"));
    EXPECT_TRUE(is_plain_83("12345678.123"));
    EXPECT_FALSE(is_plain_83("123456789.txt"));
    EXPECT_FALSE(is_plain_83("a.html"));
    EXPECT_FALSE(is_plain_83(".bashrc"));
    EXPECT_FALSE(is_plain_83("a b.txt"));
    EXPECT_FALSE(is_plain_83("a.b.c"));
    // Stricter than normalise_component, which accepts "a." and drops the dot.
    EXPECT_FALSE(is_plain_83("trail."));
    EXPECT_FALSE(is_plain_83("caf\xc3\xa9.txt"));
    EXPECT_FALSE(is_plain_83("con.txt"));  // a device name
    EXPECT_FALSE(is_plain_83("NUL"));
    // The whole base name is compared with the device names, so merely beginning with "con" does
    // no harm.
    EXPECT_TRUE(is_plain_83("console"));
}

TEST(DosNames, Aliases) {
    // The space is dropped and the base cut to six characters, which leaves two of the eight for
    // "~1".
    EXPECT_EQ(alias_candidate("A long name.text", 1), "ALONGN~1.TEX");
    EXPECT_EQ(alias_candidate(".bashrc", 1), "BASHRC~1");
    EXPECT_EQ(alias_candidate(".config.json", 2), "CONFIG~2.JSO");
    // Characters that DOS names cannot hold become underscores, one for each.
    EXPECT_EQ(alias_candidate("x+y=z.c", 1), "X_Y_Z~1.C");
    // The number takes its digits from the base: "~10" is three characters long, so five are left
    // for the name.
    EXPECT_EQ(alias_candidate("verylongname.txt", 10), "VERYL~10.TXT");
    // Nothing is left once the dots are dropped, so an underscore stands in as the base.
    EXPECT_EQ(alias_candidate("...", 1), "_~1");
    EXPECT_EQ(alias_candidate("con.txt", 1), "CON~1.TXT");
}

TEST(DosNames, DirectoryMapIsCollisionFreeAndStable) {
    // Three of these names fold to README.TXT, two need aliases that begin with LONGFI, one
    // already has such an alias as its real name, and the last two differ only in case.
    std::vector<std::string> hosts = {"README.TXT",        "Readme.txt",   "readme.txt", "longfilename1.txt",
                                      "longfilename2.txt", "LONGFI~1.TXT", "a",          "A"};
    auto dos = map_directory(hosts);
    ASSERT_EQ(dos.size(), hosts.size());
    EXPECT_EQ(dos[0], "README.TXT");    // the first plain name wins
    EXPECT_EQ(dos[5], "LONGFI~1.TXT");  // a real name beats an alias
    // Number 1 is taken by the real name, although that comes later in the list, so the aliases
    // start at 2.
    EXPECT_EQ(dos[3], "LONGFI~2.TXT");
    EXPECT_EQ(dos[4], "LONGFI~3.TXT");
    EXPECT_EQ(dos[6], "A");
    std::set<std::string> unique(dos.begin(), dos.end());
    EXPECT_EQ(unique.size(), dos.size());
    EXPECT_EQ(map_directory(hosts), dos);
    // Each name handed out must normalise to itself, or a program that typed it back would look
    // for another file.
    for (auto& d : dos) {
        std::string out;
        EXPECT_EQ(normalise_component(d, false, &out), ComponentError::None) << d;
        EXPECT_EQ(out, d);
    }
}

// A host name spelled in the code page's bytes keeps that spelling as its DOS name when it
// is a plain 8.3 name; one without a spelling, or too long, gets an alias as before.
TEST(DosNames, SpelledNamesKeepTheirBytes) {
    // The first name is UTF-8. The second holds single E9h bytes, which are not valid UTF-8, and
    // has no spelling.
    std::vector<std::string> hosts = {"caf\xc3\xa9.txt", "\xe9t\xe9.txt", "r\xc3\xa9sum\xc3\xa9s.text",
                                      "plain.txt"};
    // Entries pair with the hosts by index, and nullopt means that no spelling exists.
    std::vector<std::optional<std::string>> spellings = {std::string("caf\x82.txt"), std::nullopt,
                                                         std::string("r\x82sum\x82s.text"), std::nullopt};
    auto dos = map_directory(hosts, spellings);
    ASSERT_EQ(dos.size(), hosts.size());
    EXPECT_EQ(dos[0], "CAF\x82.TXT");
    EXPECT_EQ(dos[1], "_T_~1.TXT");
    // The spelling has a four-letter extension, so the alias is built from the host name. There
    // each accented letter is two bytes and gives two underscores: R__SUM__S, cut to R__SUM.
    EXPECT_EQ(dos[2], "R__SUM~1.TEX");
    EXPECT_EQ(dos[3], "PLAIN.TXT");
    // Without spellings, bytes 80h and up always make an alias.
    EXPECT_EQ(map_directory(hosts)[0], "CAF__~1.TXT");
}

TEST(DosNames, ManyLongNamesStayFast) {
    // All these names reduce to the same base and extension, so they compete for the same numbers.
    // Counting up from 1 again for each would take about 200 million tries.
    std::vector<std::string> hosts;
    for (int i = 0; i < 20000; ++i)
        hosts.push_back("a very long shared prefix " + std::to_string(i) + ".text");
    auto dos = map_directory(hosts);
    std::set<std::string> unique(dos.begin(), dos.end());
    EXPECT_EQ(unique.size(), hosts.size());
    EXPECT_EQ(dos[0], "AVERYL~1.TEX");
    // The suffix "~20000" is six characters long and leaves two for the base.
    EXPECT_EQ(dos[19999], "AV~20000.TEX");
}

}  // namespace
}  // namespace zorvane::dos_names
