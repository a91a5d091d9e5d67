// File-name services through DOS on a real kernel: attributes, the current directory,
// qualified and canonical names, true names, device names with a colon, the program
// search and the stream copy.
#include "shell/dos/file_names.hpp"
#include "shell/dialogue/program_search.hpp"
#include "shell/dos/int21.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "test_machine.hpp"

namespace zorvane::shell {
namespace {

using test::Machine;

// Tests name handling, program search and stream copying through a running DOS machine whose drive
// C: is a host directory. Each test first creates its files on the host, then calls the shell
// functions inside pc.run and carries the results out in local variables. Most checks follow after
// the run, and the copy tests then also look at the files that DOS left in the host directory.
TEST(FileNames, PathAttributes) {
    Machine pc;
    pc.write_file("PLAIN.TXT", {'x'});
    pc.write_file("LOCKED.TXT", {'x'});
    ::chmod((pc.dir() / "LOCKED.TXT").c_str(), 0444);
    std::filesystem::create_directory(pc.dir() / "SUB");
    // The two results expected to be 0 start at 1, so a call that never happened cannot pass for a
    // correct answer.
    uint16_t plain = 0, locked = 0, sub = 0, missing = 1, drive = 0, drive_root = 0, no_drive = 1;
    pc.run([&](Shell& sh) {
        plain = path_attributes(sh, "C:\\PLAIN.TXT");
        locked = path_attributes(sh, "locked.txt");
        sub = path_attributes(sh, "C:\\SUB");
        missing = path_attributes(sh, "C:\\NONE.TXT");
        drive = path_attributes(sh, "c:");
        drive_root = path_attributes(sh, "C:\\");
        no_drive = path_attributes(sh, "Q:");
    });
    // Only the named bits are compared, so further attribute bits of a file do not matter. For
    // drives and missing names the whole value is checked.
    EXPECT_EQ(plain & (PATH_REGULAR | PATH_WRITABLE | PATH_DIRECTORY), PATH_REGULAR | PATH_WRITABLE);
    EXPECT_EQ(locked & (PATH_REGULAR | PATH_WRITABLE), PATH_REGULAR);
    EXPECT_EQ(sub & (PATH_REGULAR | PATH_DIRECTORY), PATH_DIRECTORY);
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(drive, PATH_DIRECTORY);
    EXPECT_EQ(drive_root, PATH_DIRECTORY);
    EXPECT_EQ(no_drive, 0);
}

TEST(FileNames, QualifiedAndCanonicalNames) {
    Machine pc;
    std::filesystem::create_directory(pc.dir() / "DOS");
    std::optional<std::string> cwd, full, canonical, relative, bad_drive, true_dot, missing_true;
    pc.run([&](Shell& sh) {
        // A failed assertion leaves only this lambda. The optionals then stay empty and the
        // comparisons after the run fail as well.
        ASSERT_TRUE(dos::change_directory(sh, "\\DOS"));
        cwd = drive_current_dir(sh, 'c');
        // The qualified name is only completed with drive and directory and upper-cased, so the
        // ".." stays in it. The canonical name below resolves it, from C:\DOS up to the root.
        full = full_path(sh, "..\\x.txt");
        canonical = canonical_path(sh, "..\\x.txt");
        // Forward slashes become backslashes and the doubled one is reduced to a single separator.
        relative = full_path(sh, "a/b//c");
        bad_drive = full_path(sh, "Q:X");
        true_dot = true_name(sh, "..\\x.txt").name;
        missing_true = true_name(sh, "Q:\\X").name;
    });
    EXPECT_EQ(cwd, "C:\\DOS");
    EXPECT_EQ(full, "C:\\DOS\\..\\X.TXT");
    EXPECT_EQ(canonical, "C:\\X.TXT");
    EXPECT_EQ(relative, "C:\\DOS\\A\\B\\C");
    EXPECT_EQ(bad_drive, std::nullopt);
    EXPECT_EQ(true_dot, "C:\\X.TXT");
    EXPECT_EQ(missing_true, std::nullopt);
}

TEST(FileNames, DeviceColon) {
    Machine pc;
    pc.write_file("FILE.TXT", {'x'});
    struct Case {
        const char* in;
        bool stripped;
        const char* out;
    };
    // The colon goes only when a bare device name stands before it. A drive letter, a file that
    // exists and a device name behind a path keep theirs, and a name without a colon is left as it
    // is.
    const Case cases[] = {
        {"PRN:", true, "PRN"},
        {"nul:", true, "nul"},
        {"A:", false, "A:"},
        {"FILE.TXT:", false, "FILE.TXT:"},
        {"C:\\NUL:", false, "C:\\NUL:"},
        {"NUL", false, "NUL"},
    };
    std::vector<std::pair<bool, std::string>> got;
    pc.run([&](Shell& sh) {
        for (const auto& c : cases) {
            std::string name = c.in;
            bool s = strip_device_colon(sh, name);
            got.emplace_back(s, name);
        }
    });
    ASSERT_EQ(got.size(), std::size(cases));
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].first, cases[i].stripped) << cases[i].in;
        EXPECT_EQ(got[i].second, cases[i].out) << cases[i].in;
    }
}

TEST(FileNames, ProgramSearchOnDisk) {
    Machine pc;
    std::filesystem::create_directory(pc.dir() / "BIN");
    pc.write_file("foo.exe", {'x'});
    pc.write_file("FOO.COM", {'x'});
    pc.write_file("BIN/tool.bat", {'x'});
    pc.write_file("BIN/BAR.EXE", {'x'});
    std::optional<std::string> foo, tool, bar, along, missing, wild, hostile, above_root;
    pc.run([&](Shell& sh) {
        // Both foo.exe and FOO.COM exist, and the .COM file wins.
        foo = find_executable(sh, "foo");
        tool = find_executable(sh, "bin\\tool");
        // A word with a directory is looked up there, and the extension is supplied by the search.
        bar = find_executable(sh, "BAR");
        // The missing directory and drive are skipped. The hit is returned as the path element
        // spells it, with its ".." unresolved.
        along = search_path(sh, "BAR", std::string("C:\\NOPE;Q:\\;C:\\BIN\\..\\BIN"), std::nullopt);
        // Elements that cannot lead anywhere are passed over: a missing drive, a chain of
        // ".." above the root, one longer than any DOS path.
        hostile = search_path(
            sh, "BAR",
            "Q:\\;..\\..\\..\\..\\..;C:\\" + std::string(200, 'D') + ";" + std::string(300, ';') + "C:\\BIN",
            std::nullopt);
        // The current directory is the root, so the chain of ".." leads above it. It is not cut
        // back to the root, otherwise BIN would be found.
        above_root = search_path(sh, "BAR", std::string("..\\..\\..\\..\\BIN"), std::nullopt);
        missing = find_executable(sh, "NONE");
        // The pattern fits foo.exe but not FOO.COM, and the result is the bare name in upper case
        // without a directory.
        wild = find_exact_name(sh, "F*.E?E");
    });
    EXPECT_EQ(foo, "C:\\FOO.COM");
    EXPECT_EQ(tool, "C:\\BIN\\TOOL.BAT");
    EXPECT_EQ(bar, std::nullopt);
    EXPECT_EQ(along, "C:\\BIN\\..\\BIN\\BAR.EXE");
    EXPECT_EQ(missing, std::nullopt);
    EXPECT_EQ(wild, "FOO.EXE");
    EXPECT_EQ(hostile, "C:\\BIN\\BAR.EXE");
    EXPECT_EQ(above_root, std::nullopt);
}

TEST(FileNames, CountryCaseOfNamesAndTexts) {
    Machine pc;
    std::string name = "k\x84se.txt", text = "m\x81sli";
    // Each start value contradicts its expected result, so a comparison that did not run is
    // noticed.
    int equal = 1, shorter = 0, less = 0, none = 1;
    pc.run([&](Shell& sh) {
        upcase_filename(sh, name);
        upcase_text(sh, text);
        equal = compare_ci_n(sh, "abc\x84", "ABC\x8E", 4);
        // The first string ends before the count of 3 is reached and sorts lower. With a count of
        // 0, as in the last call, nothing is compared and even different strings are equal.
        shorter = compare_ci_n(sh, "ab", "abc", 3);
        less = compare_ci_n(sh, "abd", "ABC", 3);
        none = compare_ci_n(sh, "x", "y", 0);
    });
    EXPECT_EQ(name, "K\x8ESE.TXT");  // code page 437: a and u with diaeresis
    EXPECT_EQ(text, "M\x9ASLI");
    EXPECT_EQ(equal, 0);
    EXPECT_LT(shorter, 0);
    EXPECT_GT(less, 0);
    EXPECT_EQ(none, 0);
}

TEST(FileNames, CopyStream) {
    Machine pc;
    // The size is more than two pieces of 32768 bytes, so a third, partial piece is needed. The
    // different first and last characters would show a lost beginning or end.
    std::string big(70000, 'z');
    big[0] = 'a';
    big.back() = 'b';
    pc.write_file("BIG.DAT", std::vector<uint8_t>(big.begin(), big.end()));
    pc.write_file("EMPTY.DAT", {});
    CopyResult big_result = CopyResult::NoBuffer, empty_result = CopyResult::NoBuffer;
    pc.run([&](Shell& sh) {
        auto copy = [&](const char* from, const char* to) {
            // If opening fails, 0xFFFF is passed on as a handle that is not open, so the copy and
            // the close below fail instead of the test going on unnoticed.
            uint16_t in = dos::open(sh, from, dos::OPEN_READ).value_or(0xFFFF);
            uint16_t out = dos::create(sh, to, 0).value_or(0xFFFF);
            CopyResult result = copy_stream(sh, out, in);
            EXPECT_TRUE(dos::close(sh, in));
            EXPECT_TRUE(dos::close(sh, out));
            return result;
        };
        big_result = copy("BIG.DAT", "COPY.DAT");
        empty_result = copy("EMPTY.DAT", "COPY0.DAT");
    });
    EXPECT_EQ(big_result, CopyResult::Copied);
    EXPECT_EQ(empty_result, CopyResult::Copied);
    // DOS was given upper-case names, but the files it created have lower-case names on the host.
    std::ifstream in(pc.dir() / "copy.dat", std::ios::binary);
    std::string copied((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(copied, big);
    EXPECT_EQ(std::filesystem::file_size(pc.dir() / "copy0.dat"), 0u);
}

TEST(FileNames, CopyStreamStopsWhenAsked) {
    Machine pc;
    // 100000 bytes are three full pieces and a rest, so there is still data left when the second
    // answer ends the copy.
    pc.write_file("BIG.DAT", std::vector<uint8_t>(100000, 'z'));
    CopyResult result = CopyResult::Copied;
    int asked = 0;
    pc.run([&](Shell& sh) {
        uint16_t in = dos::open(sh, "BIG.DAT", dos::OPEN_READ).value_or(0xFFFF);
        uint16_t out = dos::create(sh, "PART.DAT", 0).value_or(0xFFFF);
        // Asked after each piece: the second answer stops the copy.
        result = copy_stream(sh, out, in, [&] { return ++asked == 2; });
        EXPECT_TRUE(dos::close(sh, in));
        EXPECT_TRUE(dos::close(sh, out));
    });
    EXPECT_EQ(result, CopyResult::Stopped);
    EXPECT_EQ(asked, 2);
    // The piece written before the stopping answer is kept, so both pieces of 32768 bytes are in
    // the file.
    EXPECT_EQ(std::filesystem::file_size(pc.dir() / "part.dat"), 2u * 32768u);
}

}  // namespace
}  // namespace zorvane::shell
