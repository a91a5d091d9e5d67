// Path names as text: split and join, squeeze, qualification against a current directory,
// dot resolution, wildcard target names and the order of the program search.
#include "shell/text/path_names.hpp"
#include "shell/text/words.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace zorvane::shell {
namespace {

// Serves as the upcase step for squeeze_path and qualify_path. Only a to z move, by 32 ('a' 97
// becomes 'A' 65); digits, separators and bytes above 127 pass unchanged, so results depend on no
// locale or code page.
uint8_t ascii_upper(uint8_t c) { return (c >= 'a' && c <= 'z') ? uint8_t(c - 32) : c; }

// A part for a table row: "-" stands for a missing part.
std::optional<std::string> part(const char* text) {
    // Compared through string_view because == on two char pointers would compare addresses. An
    // empty text is not "-", so it comes back as a present but empty part, a difference the tables
    // below rely on.
    if (std::string_view(text) == "-") return std::nullopt;
    return std::string(text);
}

TEST(PathNames, SplitPath) {
    struct Case {
        const char* path;
        // Missing and empty mean different things here: directory "" is the root, as in "\\X.Y",
        // while "-" means that no directory was written. Likewise "NAME." has an empty extension
        // and ".." has none.
        const char *drive, *directory, *name, *extension;
    };
    // The directory loses its closing separator, and runs of either slash become one backslash.
    // Only the last dot starts an extension ("A.B.C" gives "A.B" and "C"), while a leading dot
    // belongs to the name, as in ".profile".
    const Case cases[] = {
        {"C:\\DOS\\", "C", "\\DOS", "", "-"},
        {"\\X.Y", "-", "", "X", "Y"},
        {"..\\A.B.C", "-", "..", "A.B", "C"},
        {".profile", "-", "-", ".profile", "-"},
        {"NAME.", "-", "-", "NAME", ""},
        {"c:", "c", "-", "-", "-"},
        {"c:x.txt", "c", "-", "x", "txt"},
        {"a//b\\/c\\\\d.e", "-", "a\\b\\c", "d", "e"},
        {"\\", "-", "", "", "-"},
        {"..", "-", "-", "..", "-"},
        {"...", "-", "-", "...", "-"},
        {"C:\\A\\..\\B", "C", "\\A\\..", "B", "-"},
        {"", "-", "-", "-", "-"},
    };
    for (const auto& c : cases) {
        PathParts expected{part(c.drive), part(c.directory), part(c.name), part(c.extension)};
        EXPECT_EQ(split_path(c.path), expected) << c.path;
    }
}

TEST(PathNames, BuildPath) {
    struct Case {
        const char *drive, *directory, *name, *extension;
        const char* path;
    };
    // A separator is put between directory and name only when neither side brings one: "C:\\BIN"
    // and "C:\\BIN\\" both lead to one backslash, and so does a name given as "\\B". An empty
    // directory yields the root backslash, and an empty extension still yields its dot, "X.".
    const Case cases[] = {
        {"C", "DOS", "X", "-", "C:DOS\\X"},
        {"C", "", "X", "-", "C:\\X"},
        {"-", "\\A", "-", "B", "\\A\\.B"},
        {"C", "-", "X", "-", "C:X"},
        {"-", "-", "X", "COM", "X.COM"},
        {"-", "C:\\BIN\\", "X", "COM", "C:\\BIN\\X.COM"},
        {"-", "C:\\BIN", "X", "", "C:\\BIN\\X."},
        {"-", "\\A", "\\B", "-", "\\A\\B"},
        {"C", "", "-", "-", "C:\\"},
        {"-", "-", "-", "-", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(build_path(part(c.drive), part(c.directory), part(c.name), part(c.extension)), c.path)
            << c.path;
}

TEST(PathNames, FileNamePart) {
    // The result is the offset just past the last separator or drive colon. Here the last
    // backslash is at index 6, so the name begins at 7; with no separator at all the offset is 0.
    EXPECT_EQ(file_name_part("C:\\DOS\\X.COM"), 7u);
    EXPECT_EQ(file_name_part("C:X"), 2u);
    EXPECT_EQ(file_name_part("a/b"), 2u);
    EXPECT_EQ(file_name_part("NAME"), 0u);
}

TEST(PathNames, SqueezePath) {
    struct Case {
        const char *in, *out;
    };
    // Squeezing is purely textual: "." components in the middle go, but a final "." and any ".."
    // stay, since removing ".." is the work of resolve_dot_components.
    const Case cases[] = {
        {"c:/dos//x.txt", "C:\\DOS\\X.TXT"},
        {"a\\.\\.\\b", "A\\B"},
        {"a\\\\\\b", "A\\B"},
        {"a\\.", "A\\."},
        {"a\\..\\b", "A\\..\\B"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(squeeze_path(c.in, ascii_upper), c.out) << c.in;
}

DriveState test_drives() {
    DriveState d;
    d.current_drive = 'C';
    // Only upper case letters are matched, so "d:x.txt" can be qualified only if the drive letter
    // is raised before this call. C: answers with a root that ends in a backslash and D: with a
    // directory that does not, which exercises both ways of joining; other letters have no
    // directory, hence the "-" for "q:x".
    d.current_dir = [](char letter) -> std::optional<std::string> {
        if (letter == 'C') return std::string("C:\\");
        if (letter == 'D') return std::string("D:\\DOS");
        return std::nullopt;
    };
    d.upcase = ascii_upper;
    return d;
}

TEST(PathNames, QualifyPath) {
    struct Case {
        const char *in, *out;  // "-": cannot be qualified
    };
    // A path from the root takes just the current drive, while a relative one also takes that
    // drive's directory. ".." is kept in the result ("D:\\DOS\\..\\X"), and so is a trailing
    // backslash.
    const Case cases[] = {
        {"c:/dos//x.txt", "C:\\DOS\\X.TXT"},
        {"X.TXT", "C:\\X.TXT"},
        {"d:x.txt", "D:\\DOS\\X.TXT"},
        {"d:..\\x", "D:\\DOS\\..\\X"},
        {"d:", "D:\\DOS"},
        {"c:", "C:\\"},
        {"\\a\\b", "C:\\A\\B"},
        {"d:\\", "D:\\"},
        {"sub\\", "C:\\SUB\\"},
        {"q:x", "-"},
    };
    for (const auto& c : cases) EXPECT_EQ(qualify_path(c.in, test_drives()), part(c.out)) << c.in;
}

TEST(PathNames, ResolveDotComponents) {
    struct Case {
        const char *in, *out;
    };
    // A ".." at the root has nothing to remove and is dropped, so "C:\\..\\..\\X" becomes "C:\\X".
    // A final "." or ".." leaves the backslash before it in place, and "..." is an ordinary name.
    const Case cases[] = {
        {"C:\\A\\B\\..", "C:\\A\\"}, {"C:\\A\\.", "C:\\A\\"},    {"C:\\..", "C:\\"},
        {"C:\\A\\..\\B", "C:\\B"},   {"C:\\..\\..\\X", "C:\\X"}, {"C:\\...\\X", "C:\\...\\X"},
        {"C:\\A\\.\\B", "C:\\A\\B"}, {"C:\\", "C:\\"},           {"C:\\A\\B\\..\\..\\..", "C:\\"},
    };
    for (const auto& c : cases) EXPECT_EQ(resolve_dot_components(c.in), c.out) << c.in;
}

TEST(PathNames, FillName) {
    struct Case {
        const char *pattern, *source, *out;
    };
    // Wildcards copy from the same position in the source: in "A?C*" over "XYZW", ? takes Y and *
    // takes W, giving "AYCW". A wildcard pattern yields a dot even when the extension comes out
    // empty ("XBC."), whereas "NEW" returns as written.
    const Case cases[] = {
        {"*.BAK", "LETTER.TXT", "LETTER.BAK"},
        {"A?C*.*", "XYZW.DOC", "AYCW.DOC"},
        {"*.BAK", "A.TXT", "A.BAK"},
        {"NEW", "anything", "NEW"},
        {"X*", "ABC", "XBC."},
        {"C:\\OUT\\*.*", "DATA.TXT", "C:\\OUT\\DATA.TXT"},
        {"????????.???", "LONGNAME.TXT", "LONGNAME.TXT"},
        {"??", "A", "A."},
        {"*.?", "README", "README."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fill_name(c.pattern, c.source), c.out) << c.pattern << " " << c.source;
}

TEST(PathNames, ApplyNamePattern) {
    EXPECT_EQ(apply_name_pattern("???", "LONGNAME", 8), "LON");
    EXPECT_EQ(apply_name_pattern("*", "LONGNAMES", 8), "LONGNAME");
    // The star resumes at its own position, not at the start of the source: A and B cover X and Y,
    // so only Z is left to copy.
    EXPECT_EQ(apply_name_pattern("AB*", "XYZ", 8), "ABZ");
    // The width limits literal characters as well as copied ones: ten letters are cut to eight.
    EXPECT_EQ(apply_name_pattern("ABCDEFGHIJ", "", 8), "ABCDEFGH");
    EXPECT_EQ(apply_name_pattern("", "X", 8), "");
}

TEST(PathNames, ListNamesCurrentDir) {
    struct Case {
        const char* list;
        bool dot;
    };
    // An element counts only if it is exactly "."; "..", ".\\" and "C:\\." do not.
    const Case cases[] = {
        {".", true},         {".;C:\\BIN", true},        {"C:\\BIN;.;D:\\", true},
        {"C:\\BIN;.", true}, {"C:\\BIN;..;D:\\", false}, {".\\", false},
        {"", false},         {"C:\\.", false},
    };
    for (const auto& c : cases) EXPECT_EQ(list_names_current_dir(c.list), c.dot) << c.list;
}

// A drive of files for the search: every lookup is recorded in order.
struct FakeDisk {
    std::set<std::string> files;  // patterns as the search builds them, upper case
    std::vector<std::string> lookups;
    std::optional<std::string> path;

    // The callbacks hold a pointer to this object, so the disk must outlive the returned places.
    SearchPlaces places() {
        return SearchPlaces{
            [this](const std::string& pattern) -> std::optional<std::string> {
                // Recorded before the test for a match, so failed lookups show up in the order
                // too.
                lookups.push_back(pattern);
                auto slash = pattern.find_last_of("\\:");
                // Only the name after the last backslash or colon is returned, so the search
                // itself has to put the directory back: a hit on "C:\\BIN\\FOO.EXE" returns
                // "FOO.EXE", yet the full path is expected as the result.
                if (files.count(pattern)) return pattern.substr(slash == std::string::npos ? 0 : slash + 1);
                return std::nullopt;
            },
            [this]() { return path; },
            [](const std::string& name) -> std::optional<std::string> {
                return qualify_path(name, test_drives());
            },
        };
    }
};

// Each entry is followed by a blank, the last one included, which is why the expected texts end in
// one.
std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += x + " ";
    return s;
}

TEST(PathNames, SearchOrder) {
    struct Case {
        const char* path;  // "-": PATH not set
        const char* name;
        std::vector<std::string> files;
        const char* found;  // "-": not found
        const char* lookups;
    };
    // With PATH set, a bare name is first looked up as it stands ("FOO.COM"); without PATH it is
    // qualified first ("C:\\FOO.COM"). The lookups end at the first hit.
    const Case cases[] = {
        // The current directory first, then each element; every extension in one place
        // before the next place.
        {"C:\\BIN;D:\\",
         "FOO",
         {},
         "-",
         "FOO.COM FOO.EXE FOO.BAT C:\\BIN\\FOO.COM C:\\BIN\\FOO.EXE C:\\BIN\\FOO.BAT D:\\FOO.COM D:\\FOO.EXE "
         "D:\\FOO.BAT "},
        // "." as an element: the current directory takes its place in the list.
        {"C:\\BIN;.;D:\\",
         "FOO",
         {},
         "-",
         "C:\\BIN\\FOO.COM C:\\BIN\\FOO.EXE C:\\BIN\\FOO.BAT .\\FOO.COM .\\FOO.EXE .\\FOO.BAT D:\\FOO.COM "
         "D:\\FOO.EXE D:\\FOO.BAT "},
        // ".." is not "."; empty elements are skipped.
        {"C:\\BIN;;..",
         "FOO",
         {},
         "-",
         "FOO.COM FOO.EXE FOO.BAT C:\\BIN\\FOO.COM C:\\BIN\\FOO.EXE C:\\BIN\\FOO.BAT ..\\FOO.COM ..\\FOO.EXE "
         "..\\FOO.BAT "},
        // COM wins over EXE in one directory.
        {"-", "FOO", {"C:\\FOO.COM", "C:\\FOO.EXE"}, "C:\\FOO.COM", "C:\\FOO.COM "},
        // A BAT in an earlier place wins over a COM in a later one.
        {"C:\\BIN", "FOO", {"FOO.BAT", "C:\\BIN\\FOO.COM"}, "FOO.BAT", "FOO.COM FOO.EXE FOO.BAT "},
        {"C:\\BIN",
         "FOO",
         {"C:\\BIN\\FOO.EXE"},
         "C:\\BIN\\FOO.EXE",
         "FOO.COM FOO.EXE FOO.BAT C:\\BIN\\FOO.COM C:\\BIN\\FOO.EXE "},
        // A given extension is the only one tried; an empty one too.
        {"C:\\BIN", "FOO.EXE", {}, "-", "FOO.EXE C:\\BIN\\FOO.EXE "},
        {"-", "FOO.", {}, "-", "C:\\FOO. "},
        // A name with a directory or drive ignores PATH.
        {"C:\\BIN", "D:FOO", {"D:\\DOS\\FOO.EXE"}, "D:\\DOS\\FOO.EXE", "D:\\DOS\\FOO.COM D:\\DOS\\FOO.EXE "},
        {"C:\\BIN", "..\\FOO", {}, "-", "C:\\..\\FOO.COM C:\\..\\FOO.EXE C:\\..\\FOO.BAT "},
        {"C:\\BIN", "\\X\\FOO.COM", {}, "-", "C:\\X\\FOO.COM "},
        {"-", "", {}, "-", ""},
    };
    for (const auto& c : cases) {
        FakeDisk disk;
        disk.files.insert(c.files.begin(), c.files.end());
        disk.path = part(c.path);
        // With neither list given, the places come from the disk's path and the extensions are
        // COM, EXE and BAT, in that order.
        auto found = search_path(c.name, std::nullopt, std::nullopt, disk.places());
        EXPECT_EQ(found, part(c.found)) << c.name << " along " << c.path;
        EXPECT_EQ(joined(disk.lookups), c.lookups) << c.name << " along " << c.path;
    }
}

TEST(PathNames, SearchWithGivenLists) {
    FakeDisk disk;
    disk.path = "C:\\NOT";
    disk.files = {"X\\FOO.BIN"};
    // A given list replaces PATH, so "C:\\NOT" must not appear among the lookups. The extensions
    // come as one string, each beginning with its dot, and are tried in the order written.
    auto found = search_path("FOO", std::string("X"), std::string(".TXT.BIN"), disk.places());
    EXPECT_EQ(found, std::optional<std::string>("X\\FOO.BIN"));
    EXPECT_EQ(joined(disk.lookups), "FOO.TXT FOO.BIN X\\FOO.TXT X\\FOO.BIN ");
}

}  // namespace
}  // namespace zorvane::shell
