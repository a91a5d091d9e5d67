// Confinement: no DOS spelling reaches a host file outside the drive's directory, through
// "..", long or odd components, device-looking names or symlinks that point outside.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dos/drives.hpp"

namespace zorvane {
namespace {

namespace fs = std::filesystem;

class Confinement : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zorvane-confine-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        base_ = tmpl;
        fs::create_directories(base_ / "drive" / "sub");
        fs::create_directories(base_ / "outside" / "deeper");
        std::ofstream(base_ / "outside" / "secret.txt") << "secret";
        std::ofstream(base_ / "outside" / "deeper" / "secret.txt") << "secret";
        std::ofstream(base_ / "drive" / "inside.txt") << "inside";
        std::ofstream(base_ / "drive" / "sub" / "x.dat") << "x";
        fs::create_directory_symlink("../outside", base_ / "drive" / "out");
        fs::create_directory_symlink(base_ / "outside", base_ / "drive" / "absout");
        fs::create_symlink("../outside/secret.txt", base_ / "drive" / "sec.txt");
        fs::create_symlink("sub/../../outside/secret.txt", base_ / "drive" / "sneaky.txt");
        fs::create_directory_symlink("sub", base_ / "drive" / "in");
        std::string error;
        ASSERT_TRUE(table_.mount(DriveConfig{'C', (base_ / "drive").string(), false, ""}, &error)) << error;
        ASSERT_TRUE(table_.mount(DriveConfig{'D', (base_ / "drive" / "sub").string(), true, ""}, &error))
            << error;
    }
    void TearDown() override { fs::remove_all(base_); }

    // What a DOS path reads as, or "" when it cannot be opened.
    std::string read(const std::string& dos) {
        DosError e = DosError::None;
        auto p = table_.canonical(dos, 2, &e);
        if (!p) return "";
        auto host = table_.host_path(*p, &e);
        if (!host) return "";
        int fd = table_.open_beneath(p->drive, *host, O_RDONLY, 0);
        if (fd < 0) return "";
        char buf[64] = {};
        ssize_t n = ::read(fd, buf, sizeof buf - 1);
        close(fd);
        return n > 0 ? std::string(buf, size_t(n)) : "";
    }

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

TEST_F(Confinement, NoSpellingReadsOutside) {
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
    for (const char* s : spellings) EXPECT_NE(read(s), "secret") << s;
    // What is inside stays reachable, through a symlink that stays inside too.
    EXPECT_EQ(read("inside.txt"), "inside");
    EXPECT_EQ(read("C:\\SUB\\X.DAT"), "x");
    EXPECT_EQ(read("in\\x.dat"), "x");
    EXPECT_EQ(read("D:\\X.DAT"), "x");
}

TEST_F(Confinement, EscapingSymlinksAreNotListed) {
    auto root = table_.listing(2, ".");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->find("OUT"), nullptr);
    EXPECT_EQ(root->find("ABSOUT"), nullptr);
    EXPECT_EQ(root->find("SEC.TXT"), nullptr);
    EXPECT_EQ(root->find("SNEAKY.TXT"), nullptr);
    ASSERT_NE(root->find("IN"), nullptr);
    EXPECT_TRUE(root->find("IN")->directory);
}

TEST_F(Confinement, ChangesStayInside) {
    std::string before = outside_state();
    const char* targets[] = {"..\\evil.txt",         "out\\evil.txt", "sec.txt",
                             "absout\\evil.txt",     "sneaky.txt",    "\\..\\outside\\secret.txt",
                             "C:..\\outside\\deeper"};
    for (const char* t : targets) {
        DosError e = DosError::None;
        auto p = table_.canonical(t, 2, &e);
        if (!p) continue;
        auto loc = table_.locate(*p, &e);
        if (!loc) continue;
        // Whatever the lookup found, creating, removing, renaming and chmod stay beneath.
        int fd = table_.create_file(*loc, table_.new_host_name(p->name()), O_RDWR);
        if (fd >= 0) close(fd);
        table_.make_directory(*loc, table_.new_host_name(p->name()) + "d");
        if (loc->entry) {
            table_.set_mode(*loc, 0);
            table_.remove(*loc, false);
        }
    }
    // A symlink to a file outside is not even listed, so it can be neither opened nor
    // changed; creating its name again fails on the existing link.
    EXPECT_EQ(outside_state(), before);
    EXPECT_TRUE(fs::is_symlink(base_ / "drive" / "sec.txt"));
}

TEST_F(Confinement, ReadOnlyDriveRefusesChanges) {
    DosError e = DosError::None;
    auto p = table_.canonical("D:\\NEW.TXT", 2, &e);
    ASSERT_TRUE(p);
    auto loc = table_.locate(*p, &e);
    ASSERT_TRUE(loc);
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

TEST_F(Confinement, CanonicalErrors) {
    struct Case {
        const char* path;
        DosError error;
    };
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
    for (int i = 0; i < 20; ++i) deep += "ABCDEFGH\\";
    DosError e = DosError::None;
    EXPECT_FALSE(table_.canonical(deep + "X", 2, &e));
    EXPECT_EQ(e, DosError::PathNotFound);
    auto p = table_.canonical("sub\\LongFileName.Text", 2, &e);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->components, "SUB\\LONGFILE.TEX");
}

TEST_F(Confinement, AliasesAndCase) {
    std::ofstream(base_ / "drive" / "A Long Name.html") << "alias";
    std::ofstream(base_ / "drive" / "INSIDE.TXT") << "upper";
    EXPECT_EQ(read("ALONGN~1.HTM"), "alias");
    // Two host names that fold to one DOS name: the first (bytewise) keeps it.
    EXPECT_EQ(read("INSIDE.TXT"), "upper");
    EXPECT_EQ(read("INSIDE~1.TXT"), "inside");
    EXPECT_EQ(table_.new_host_name("NEW.TXT"), "new.txt");
    table_.set_name_case(NameCase::Upper);
    EXPECT_EQ(table_.new_host_name("NEW.TXT"), "NEW.TXT");
}

}  // namespace
}  // namespace zorvane
