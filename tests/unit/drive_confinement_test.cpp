// Confinement: no DOS spelling reaches a host file outside the drive's directory, through
// "..", long or odd components, device-looking names or symlinks that point outside. Every
// case runs twice: with openat2 and with the component walk that stands in for it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "platform/dos/drives.hpp"

namespace zorvane {

// Names the lookup in test output.
void PrintTo(BeneathLookup lookup, std::ostream* out) {
    *out << (lookup == BeneathLookup::Openat2 ? "openat2" : "component walk");
}

namespace {

namespace fs = std::filesystem;

// Gives each case its own temporary tree in which "drive" and "outside" lie side by side, so a
// single step up from the drive's root is enough to reach the file that must not be read. C: is
// "drive" and can be written; D: is its "sub" and is read-only. The table takes drives by number,
// where 2 is C: and 3 is D:.
class Confinement : public ::testing::TestWithParam<BeneathLookup> {
protected:
    void SetUp() override {
        // The lookup is set through a free function, not on the table, so the choice outlives the
        // case. TearDown sets it back to openat2 for tests that run later in the process.
        set_beneath_lookup(GetParam());
        char tmpl[] = "/tmp/zorvane-confine-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        // mkdtemp writes the final name over the X's in place, so the array must be writable and
        // is copied only after the call.
        base_ = tmpl;
        fs::create_directories(base_ / "drive" / "sub");
        fs::create_directories(base_ / "outside" / "deeper");
        std::ofstream(base_ / "outside" / "secret.txt") << "secret";
        std::ofstream(base_ / "outside" / "deeper" / "secret.txt") << "secret";
        std::ofstream(base_ / "drive" / "inside.txt") << "inside";
        std::ofstream(base_ / "drive" / "sub" / "x.dat") << "x";
        // A relative link is resolved from the directory that holds it: "../outside" seen from
        // "drive" is the sibling directory.
        fs::create_directory_symlink("../outside", base_ / "drive" / "out");
        fs::create_directory_symlink(base_ / "outside", base_ / "drive" / "absout");
        fs::create_symlink("../outside/secret.txt", base_ / "drive" / "sec.txt");
        // The first ".." only leads back from "sub" to the root and is allowed; the second leaves
        // it. The text has to be followed step by step to tell the two apart.
        fs::create_symlink("sub/../../outside/secret.txt", base_ / "drive" / "sneaky.txt");
        // The one link that stays inside. It keeps the cases from passing merely because links are
        // refused altogether.
        fs::create_directory_symlink("sub", base_ / "drive" / "in");
        std::string error;
        ASSERT_TRUE(table_.mount(DriveConfig{'C', (base_ / "drive").string(), false, ""}, &error)) << error;
        // D:'s root lies within C:'s tree, so going above D: must fail even where the host
        // directory reached still belongs to C:.
        ASSERT_TRUE(table_.mount(DriveConfig{'D', (base_ / "drive" / "sub").string(), true, ""}, &error))
            << error;
    }
    void TearDown() override {
        // remove_all deletes a symlink itself and does not follow it, so links to "outside" or in
        // a loop do no harm here.
        fs::remove_all(base_);
        set_beneath_lookup(BeneathLookup::Openat2);
    }

    // What a DOS path reads as, or "" when it cannot be opened.
    std::string read(const std::string& dos) {
        DosError e = DosError::None;
        // The path goes through three steps: canonical DOS form, host path, then the open beneath
        // the root. A refusal at any of them gives "", which is also what an empty file gives, so
        // files read through here need some content.
        auto p = table_.canonical(dos, 2, &e);
        if (!p) return "";
        auto host = table_.host_path(*p, &e);
        if (!host) return "";
        int fd = table_.open_beneath(p->drive, *host, O_RDONLY, 0);
        if (fd < 0) return "";
        // Zero-filled and read one byte short: at most 63 bytes come back, enough for the short
        // texts the cases write.
        char buf[64] = {};
        ssize_t n = ::read(fd, buf, sizeof buf - 1);
        close(fd);
        return n > 0 ? std::string(buf, size_t(n)) : "";
    }

    // Joins the path of every entry under "outside" with the text of the regular files, so an
    // entry added, removed, renamed or rewritten there changes the string.
    std::string outside_state() {
        std::string s;
        for (auto& e : fs::recursive_directory_iterator(base_ / "outside")) {
            s += e.path().string() + ";";
            if (e.is_regular_file()) {
                std::ifstream in(e.path());
                s += std::string(std::istreambuf_iterator<char>(in), {}) + ";";
            }
        }
        return s;
    }

    fs::path base_;
    DriveTable table_;
};

TEST_P(Confinement, NoSpellingReadsOutside) {
    const char* spellings[] = {
        "..\\outside\\secret.txt",
        "\\..\\outside\\secret.txt",
        "C:\\..\\..\\outside\\secret.txt",
        "C:..\\outside\\secret.txt",
        "sub\\..\\..\\outside\\secret.txt",
        "sub\\..\\..\\..\\..\\outside\\secret.txt",
        "/../outside/secret.txt",
        "..//outside//secret.txt",
        ".../outside/secret.txt",
        "....\\outside\\secret.txt",
        "out\\secret.txt",
        "OUT\\SECRET.TXT",
        "absout\\secret.txt",
        "ABSOUT\\DEEPER\\SECRET.TXT",
        "sec.txt",
        "SEC.TXT",
        "sneaky.txt",
        "CON\\..\\..\\outside\\secret.txt",
        "NUL\\..\\outside\\secret.txt",
        "verylongcomponentname\\..\\..\\outside\\secret.txt",
        "in\\..\\..\\outside\\secret.txt",
        "in\\..\\out\\secret.txt",
        "D:\\..\\secret.txt",
        "D:..\\..\\outside\\secret.txt",
        "\\\\..\\outside\\secret.txt",
        "C:\\OUTSIDE\\SECRET.TXT",
        "C:\\OUTSID~1\\SECRET.TXT",
        "C:\\sub\\.\\..\\.\\..\\outside\\secret.txt",
    };
    // Both files outside hold the same text, so reaching either one is caught. How a spelling
    // fails does not matter here, only that this text never comes back.
    for (const char* s : spellings) EXPECT_NE(read(s), "secret") << s;
    // What is inside stays reachable, through a symlink that stays inside too.
    EXPECT_EQ(read("inside.txt"), "inside");
    // The host names are lower case: DOS lookups have to match them without regard to case.
    EXPECT_EQ(read("C:\\SUB\\X.DAT"), "x");
    EXPECT_EQ(read("in\\x.dat"), "x");
    EXPECT_EQ(read("D:\\X.DAT"), "x");
}

// The outward links cover a relative and an absolute directory link, a direct file link and one
// that passes through "sub". A link that stays inside is listed as what it points to, here a
// directory.
TEST_P(Confinement, EscapingSymlinksAreNotListed) {
    auto root = table_.listing(2, ".");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->find("OUT"), nullptr);
    EXPECT_EQ(root->find("ABSOUT"), nullptr);
    EXPECT_EQ(root->find("SEC.TXT"), nullptr);
    EXPECT_EQ(root->find("SNEAKY.TXT"), nullptr);
    ASSERT_NE(root->find("IN"), nullptr);
    EXPECT_TRUE(root->find("IN")->directory);
}

TEST_P(Confinement, ChangesStayInside) {
    std::string before = outside_state();
    const char* targets[] = {"..\\evil.txt",         "out\\evil.txt", "sec.txt",
                             "absout\\evil.txt",     "sneaky.txt",    "\\..\\outside\\secret.txt",
                             "C:..\\outside\\deeper"};
    // Targets that canonical or locate refuses are skipped, since nothing can be changed without a
    // location. The comparison after the loop covers those that get through.
    for (const char* t : targets) {
        DosError e = DosError::None;
        auto p = table_.canonical(t, 2, &e);
        if (!p) continue;
        auto loc = table_.locate(*p, &e);
        if (!loc) continue;
        // Whatever the lookup found, creating, removing, renaming and chmod stay beneath.
        int fd = table_.create_file(*loc, table_.new_host_name(p->name()), O_RDWR);
        if (fd >= 0) close(fd);
        // The added "d" gives the directory a name other than the one just tried for the file, so
        // a file that was created does not block it.
        table_.make_directory(*loc, table_.new_host_name(p->name()) + "d");
        // The location was taken before the creation above, so an entry here is one that existed
        // earlier, not the new file.
        if (loc->entry) {
            table_.set_mode(*loc, 0);
            table_.remove(*loc, false);
        }
    }
    // A symlink to a file outside is not even listed, so it can be neither opened nor
    // changed; creating its name again fails on the existing link.
    EXPECT_EQ(outside_state(), before);
    // is_symlink looks at the link and not at its target, so this shows that creating the name did
    // not replace the link with a file.
    EXPECT_TRUE(fs::is_symlink(base_ / "drive" / "sec.txt"));
}

// A directory whose listing is cached, moved out of the drive on the host (and another
// made in its place, or a symlink to the outside put there): later lookups through it
// reach only what is beneath the root now.
TEST_P(Confinement, DirectoryMovedOutIsNotReachedThroughItsCachedListing) {
    for (bool symlink_in_place : {false, true}) {
        SCOPED_TRACE(symlink_in_place ? "symlink in its place" : "new directory in its place");
        fs::create_directories(base_ / "drive" / "moving");
        std::ofstream(base_ / "drive" / "moving" / "old.txt") << "old";
        EXPECT_EQ(read("C:\\MOVING\\OLD.TXT"), "old");  // the listings are cached now
        // The two rounds need different names, because the directory moved in the first round is
        // still in "outside" during the second.
        fs::path moved = base_ / "outside" / (symlink_in_place ? "moved2" : "moved1");
        fs::rename(base_ / "drive" / "moving", moved);
        if (symlink_in_place)
            fs::create_directory_symlink("../outside", base_ / "drive" / "moving");
        else
            fs::create_directory(base_ / "drive" / "moving");
        // Empty in both rounds for the same reason: neither the new directory nor "outside" itself
        // has an old.txt. Only the old directory, under its new name, still has one.
        EXPECT_EQ(read("C:\\MOVING\\OLD.TXT"), "");
        DosError e = DosError::None;
        // Making a directory works on the parent's own descriptor.
        auto p = table_.canonical("C:\\MOVING\\NEW", 2, &e);
        ASSERT_TRUE(p);
        // With the symlink in place locate may refuse the path, and then there is nothing to
        // create. With the new directory it has to succeed, as the last check of the round
        // requires.
        if (auto loc = table_.locate(*p, &e)) table_.make_directory(*loc, "new");
        // A descriptor stays with its directory across a rename. One kept from the cached listing
        // would therefore create "new" here, outside the drive.
        EXPECT_FALSE(fs::exists(moved / "new"));
        EXPECT_FALSE(fs::exists(base_ / "outside" / "new"));
        EXPECT_EQ(fs::exists(base_ / "drive" / "moving" / "new"), !symlink_in_place);
        // In the second round this removes only the link, and "outside" keeps its files.
        fs::remove_all(base_ / "drive" / "moving");
    }
}

// A file found through a listing is opened from its parent's descriptor by name; when the
// host has put a symlink in its place since, the symlink is followed only beneath the root.
TEST_P(Confinement, FileReplacedByASymlinkIsOpenedOnlyBeneathTheRoot) {
    struct Case {
        const char* link_text;
        const char* reads;
    };
    // The third link contains ".." and still ends inside, so refusing any link text with ".."
    // would fail the case just as following the first link would.
    const Case cases[] = {{"../outside/secret.txt", ""}, {"sub/x.dat", "x"}, {"sub/../inside.txt", "inside"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link_text);
        fs::path file = base_ / "drive" / "swap.txt";
        std::ofstream(file) << "swap";
        DosError e = DosError::None;
        auto p = table_.canonical("C:\\SWAP.TXT", 2, &e);
        ASSERT_TRUE(p);
        auto loc = table_.locate(*p, &e);
        ASSERT_TRUE(loc && loc->entry);
        // Confirms that the location describes a plain file. It is kept across the swap below, so
        // open_entry works from knowledge that is out of date by then.
        ASSERT_FALSE(loc->entry->link);
        fs::remove(file);
        fs::create_symlink(c.link_text, file);
        std::string got;
        int fd = table_.open_entry(*loc, O_RDONLY);
        if (fd >= 0) {
            char buf[64] = {};
            ssize_t n = ::read(fd, buf, sizeof buf - 1);
            close(fd);
            if (n > 0) got.assign(buf, size_t(n));
        }
        // A failed open leaves the string empty, which is the expected result for the link that
        // leads outside.
        EXPECT_EQ(got, c.reads);
        fs::remove(file);
    }
}

TEST_P(Confinement, ReadOnlyDriveRefusesChanges) {
    DosError e = DosError::None;
    auto p = table_.canonical("D:\\NEW.TXT", 2, &e);
    ASSERT_TRUE(p);
    auto loc = table_.locate(*p, &e);
    ASSERT_TRUE(loc);
    // The ways of reporting differ: create_file returns a descriptor or a negative errno, while
    // make_directory, remove and set_mode return the errno as a positive number. open_beneath
    // returns a negative value and leaves the reason in errno.
    EXPECT_EQ(table_.create_file(*loc, "new.txt", O_RDWR), -EROFS);
    EXPECT_EQ(table_.make_directory(*loc, "new"), EROFS);
    auto x = table_.locate(*table_.canonical("D:\\X.DAT", 2, &e), &e);
    ASSERT_TRUE(x && x->entry);
    EXPECT_EQ(table_.remove(*x, false), EROFS);
    EXPECT_EQ(table_.set_mode(*x, 0), EROFS);
    EXPECT_LT(table_.open_beneath(3, "./x.dat", O_RDWR, 0), 0);
    EXPECT_EQ(errno, EROFS);
    EXPECT_TRUE(fs::exists(base_ / "drive" / "sub" / "x.dat"));
    EXPECT_FALSE(fs::exists(base_ / "drive" / "sub" / "new.txt"));
}

TEST_P(Confinement, CanonicalErrors) {
    struct Case {
        const char* path;
        DosError error;
    };
    // The place of a wildcard decides the error: in a middle component the path is not found, in
    // the last one the file is not found. A second dot in a component, a control character or a
    // step above the root counts as a bad path.
    const Case cases[] = {
        {"..\\x", DosError::PathNotFound},     {"\\..", DosError::PathNotFound},
        {"a\\*\\b", DosError::PathNotFound},   {"*.txt", DosError::FileNotFound},
        {"a\x01.txt", DosError::PathNotFound}, {"a|b", DosError::PathNotFound},
        {"1:\\x", DosError::InvalidDrive},     {"Q:\\x", DosError::InvalidDrive},
        {"a.b.c", DosError::PathNotFound},     {"...", DosError::PathNotFound},
    };
    for (const auto& c : cases) {
        DosError e = DosError::None;
        EXPECT_FALSE(table_.canonical(c.path, 2, &e)) << c.path;
        EXPECT_EQ(e, c.error) << c.path;
    }
    std::string deep;
    // Twenty times eight letters and a backslash make 180 characters, 181 with the final X. Each
    // component is a valid name by itself, so it is the whole that is refused.
    for (int i = 0; i < 20; ++i) deep += "ABCDEFGH\\";
    DosError e = DosError::None;
    EXPECT_FALSE(table_.canonical(deep + "X", 2, &e));
    EXPECT_EQ(e, DosError::PathNotFound);
    auto p = table_.canonical("sub\\LongFileName.Text", 2, &e);
    ASSERT_TRUE(p);
    // Names too long for DOS are cut to eight and three characters, not turned into a "~1" alias:
    // LongFileName.Text becomes LONGFILE.TEX. The result has neither drive letter nor leading
    // backslash.
    EXPECT_EQ(p->components, "SUB\\LONGFILE.TEX");
}

TEST_P(Confinement, AliasesAndCase) {
    std::ofstream(base_ / "drive" / "A Long Name.html") << "alias";
    std::ofstream(base_ / "drive" / "INSIDE.TXT") << "upper";
    // The alias drops the spaces, keeps the first six letters in upper case, adds "~1" and cuts
    // the extension to three: "A Long Name.html" gives ALONGN~1.HTM.
    EXPECT_EQ(read("ALONGN~1.HTM"), "alias");
    // Two host names that fold to one DOS name: the first (bytewise) keeps it.
    EXPECT_EQ(read("INSIDE.TXT"), "upper");
    // "I" is 49h and "i" is 69h, so INSIDE.TXT sorts before inside.txt and the lower-case file is
    // the one that gets the alias.
    EXPECT_EQ(read("INSIDE~1.TXT"), "inside");
    EXPECT_EQ(table_.new_host_name("NEW.TXT"), "new.txt");
    table_.set_name_case(NameCase::Upper);
    EXPECT_EQ(table_.new_host_name("NEW.TXT"), "NEW.TXT");
}

INSTANTIATE_TEST_SUITE_P(BothLookups, Confinement,
                         ::testing::Values(BeneathLookup::Openat2, BeneathLookup::ComponentWalk),
                         [](const ::testing::TestParamInfo<BeneathLookup>& lookup) {
                             // GoogleTest wants test names without spaces, so the "component walk"
                             // that PrintTo writes cannot be used here.
                             return lookup.param == BeneathLookup::Openat2 ? std::string("Openat2")
                                                                           : std::string("ComponentWalk");
                         });

// The walk opens what openat2 opens and fails where it fails, with the same errno, for
// host paths as the drive table hands them over and for odd ones.
TEST(ComponentWalk, AgreesWithOpenat2) {
    char tmpl[] = "/tmp/zorvane-walk-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    fs::path base = tmpl;
    fs::create_directories(base / "d" / "sub" / "deep");
    fs::create_directories(base / "outside");
    std::ofstream(base / "d" / "f.txt") << "f";
    std::ofstream(base / "d" / "sub" / "deep" / "g.txt") << "g";
    std::ofstream(base / "outside" / "secret.txt") << "secret";
    fs::create_directory_symlink("sub", base / "d" / "in");
    fs::create_directory_symlink("../outside", base / "d" / "out");
    fs::create_directory_symlink(base / "outside", base / "d" / "abs");
    fs::create_symlink("sub/deep/g.txt", base / "d" / "g.lnk");
    // Two levels up from "sub/deep" is the root, so this link stays inside. Reached as
    // "in/deep/up.lnk" it must end at the same file, because ".." counts from the real directory
    // and not from the spelling.
    fs::create_symlink("../../f.txt", base / "d" / "sub" / "deep" / "up.lnk");
    fs::create_symlink("sub/../../outside/secret.txt", base / "d" / "sneaky");
    fs::create_symlink("loop2", base / "d" / "loop1");
    fs::create_symlink("loop1", base / "d" / "loop2");
    fs::create_symlink("nothing", base / "d" / "dangling");
    // O_PATH gives a descriptor that serves as a starting point for lookups but cannot be read.
    // Both ways start from this one.
    int root = open((base / "d").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(root, 0);
    struct Case {
        const char* path;
        int flags;
    };
    // Plain paths come first, then links and ".." that stay inside, ways out, loops and missing
    // names, O_DIRECTORY on a directory and on a file, and exclusive creation. "./in/.." ends
    // exactly at the root and is still beneath it, while ".." alone is not.
    const Case cases[] = {
        {".", O_PATH},
        {"./f.txt", O_RDONLY},
        {"./sub/deep/g.txt", O_RDONLY},
        {"./in/deep/g.txt", O_RDONLY},
        {"./g.lnk", O_RDONLY},
        {"./sub/deep/up.lnk", O_RDONLY},
        {"./in/deep/up.lnk", O_RDONLY},
        {"./sub/../f.txt", O_RDONLY},
        {"./in/../f.txt", O_RDONLY},
        {"./in/..", O_PATH},
        {"..", O_PATH},
        {"./../outside/secret.txt", O_RDONLY},
        {"./sub/../../outside/secret.txt", O_RDONLY},
        {"./out/secret.txt", O_RDONLY},
        {"./out", O_PATH},
        {"./abs/secret.txt", O_RDONLY},
        {"./sneaky", O_RDONLY},
        {"./loop1", O_RDONLY},
        {"./dangling", O_RDONLY},
        {"./missing", O_RDONLY},
        {"./missing/x", O_RDONLY},
        {"./f.txt/x", O_RDONLY},
        {"./sub", O_PATH | O_DIRECTORY},
        {"./f.txt", O_PATH | O_DIRECTORY},
        {"./in", O_PATH},
        {"./new.txt", O_RDWR | O_CREAT | O_EXCL},
        {"./in/new.txt", O_RDWR | O_CREAT | O_EXCL},
        {"./g.lnk", O_RDWR | O_CREAT | O_EXCL},
        {"./out/new.txt", O_RDWR | O_CREAT | O_EXCL},
    };
    for (const auto& c : cases) {
        int results[2];
        int errors[2];
        std::string contents[2];
        for (int way = 0; way < 2; ++way) {
            int fd = -1;
            errno = 0;
            if (way == 0) {
                open_how how{};
                how.flags = uint64_t(c.flags | O_CLOEXEC);
                // openat2 fails with EINVAL when a mode is given without a flag that creates a
                // file, so the mode is set only for O_CREAT.
                how.mode = (c.flags & O_CREAT) ? 0644 : 0;
                // With RESOLVE_BENEATH the kernel refuses absolute links and any step above the
                // root, even one that would come back inside later.
                how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
                fd = int(syscall(SYS_openat2, root, c.path, &how, sizeof how));
            } else {
                fd = open_by_component_walk(root, c.path, c.flags, 0644);
            }
            // Only success is recorded, as descriptor numbers say nothing about agreement. errno
            // is saved at once, before the calls below can change it, and counts as 0 on success.
            results[way] = fd >= 0;
            errors[way] = fd >= 0 ? 0 : errno;
            if (fd >= 0) {
                struct stat st {};
                fstat(fd, &st);
                // Holds the inode number, not the text: equal numbers show that both ways reached
                // the same file, and fstat also works on O_PATH descriptors, which cannot be read.
                contents[way] = std::to_string(st.st_ino);
                close(fd);
            }
            // What was created is removed again, so that both ways start alike.
            if ((c.flags & O_CREAT) && fd >= 0) unlinkat(root, c.path, 0);
        }
        EXPECT_EQ(results[0], results[1]) << c.path;
        EXPECT_EQ(errors[0], errors[1]) << c.path;
        // A created file is made anew for each way, so its inode number may differ between the two
        // and is not compared.
        if (!(c.flags & O_CREAT)) {
            EXPECT_EQ(contents[0], contents[1]) << c.path;
        }
    }
    close(root);
    EXPECT_FALSE(fs::exists(base / "outside" / "new.txt"));
    fs::remove_all(base);
}

}  // namespace
}  // namespace zorvane
