// Directory listings: cached, kept up to date by the kernel's own changes, and read again
// after a change made on the host. Every case runs with both checks of a cached listing:
// the host's reports of changes, and the directories' times.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "platform/dos/drives.hpp"

namespace zorvane {

// Names the check in test output.
void PrintTo(ListingCheck check, std::ostream* out) {
    *out << (check == ListingCheck::Reports ? "reports" : "times");
}

namespace {

namespace fs = std::filesystem;

// Whether a DOS path names an existing entry now, as one DOS call looks it up.
bool exists_in(DriveTable& table, const std::string& dos) {
    DriveTable::CallScope call(table);
    DosError e = DosError::None;
    auto p = table.canonical(dos, 2, &e);
    if (!p) return false;
    auto loc = table.locate(*p, &e);
    return loc && loc->entry.has_value();
}

class Listings : public ::testing::TestWithParam<ListingCheck> {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zorvane-listing-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        base_ = tmpl;
        table_.set_listing_check(GetParam());
        std::string error;
        ASSERT_TRUE(table_.mount(DriveConfig{'C', base_.string(), false, ""}, &error)) << error;
    }
    void TearDown() override { fs::remove_all(base_); }

    // Runs canonical and locate in turn. A name that does not exist yet also gives a location,
    // since its parent does, but the entry is then empty.
    Location at(const std::string& dos) {
        DosError e = DosError::None;
        auto p = table_.canonical(dos, 2, &e);
        EXPECT_TRUE(p) << dos;
        auto loc = table_.locate(*p, &e);
        EXPECT_TRUE(loc) << dos;
        return *loc;
    }

    bool exists(const std::string& dos) { return exists_in(table_, dos); }

    fs::path base_;
    DriveTable table_;
};

TEST_P(Listings, KernelChangesKeepTheListing) {
    for (int i = 0; i < 100; ++i) std::ofstream(base_ / ("f" + std::to_string(i) + ".txt"));
    auto before = table_.listing(2, ".");
    ASSERT_EQ(before->entries.size(), 100u);
    Location loc = at("NEW.TXT");
    int fd = table_.create_file(loc, "new.txt", O_RDWR);
    ASSERT_GE(fd, 0);
    close(fd);
    auto after = table_.listing(2, ".");
    EXPECT_EQ(after.get(), before.get());  // updated in place, not read again
    ASSERT_NE(after->find("NEW.TXT"), nullptr);
    Location f5 = at("F5.TXT");
    ASSERT_TRUE(f5.entry);
    EXPECT_EQ(table_.remove(f5, false), 0);
    EXPECT_EQ(table_.listing(2, ".").get(), before.get());
    EXPECT_EQ(table_.listing(2, ".")->find("F5.TXT"), nullptr);
    EXPECT_FALSE(fs::exists(base_ / "f5.txt"));
    Location f6 = at("F6.TXT");
    Location target = at("G6.TXT");
    EXPECT_EQ(table_.rename(f6, target, "g6.txt"), 0);
    EXPECT_NE(table_.listing(2, ".")->find("G6.TXT"), nullptr);
    EXPECT_EQ(table_.listing(2, ".")->find("F6.TXT"), nullptr);
    EXPECT_TRUE(fs::exists(base_ / "g6.txt"));
}

TEST_P(Listings, HostChangesAreSeen) {
    auto before = table_.listing(2, ".");
    EXPECT_EQ(before->find("LATER.TXT"), nullptr);
    std::ofstream(base_ / "later.txt");
    EXPECT_NE(table_.listing(2, ".")->find("LATER.TXT"), nullptr);
    fs::remove(base_ / "later.txt");
    EXPECT_EQ(table_.listing(2, ".")->find("LATER.TXT"), nullptr);
}

TEST_P(Listings, PipesAndDevicesAreNotFiles) {
    ASSERT_EQ(mkfifo((base_ / "fifo").c_str(), 0600), 0);
    std::ofstream(base_ / "file");
    auto l = table_.listing(2, ".");
    EXPECT_EQ(l->find("FIFO"), nullptr);
    EXPECT_NE(l->find("FILE"), nullptr);
}

// A directory whose parent the host moves away (and puts another in its place with the
// same names): its cached listing moved along with the old parent and is not used.
TEST_P(Listings, DirectoryUnderAReplacedParentIsReadAgain) {
    fs::create_directories(base_ / "a" / "b");
    std::ofstream(base_ / "a" / "b" / "old.txt");
    EXPECT_TRUE(exists("A\\B\\OLD.TXT"));  // the listings of A and A\B are cached now
    fs::rename(base_ / "a", base_ / "moved");
    fs::create_directories(base_ / "a" / "b");
    std::ofstream(base_ / "a" / "b" / "new.txt");
    EXPECT_FALSE(exists("A\\B\\OLD.TXT"));
    EXPECT_TRUE(exists("A\\B\\NEW.TXT"));
    EXPECT_TRUE(exists("MOVED\\B\\OLD.TXT"));
}

// A directory reached through a symlink that the host points elsewhere: what the path
// shows is the new target's, though nothing changed in either directory.
TEST_P(Listings, SymlinkedDirectoryPointedElsewhereShowsTheNewTarget) {
    fs::create_directories(base_ / "one" / "deep");
    fs::create_directories(base_ / "two" / "deep");
    std::ofstream(base_ / "one" / "deep" / "first.txt");
    std::ofstream(base_ / "two" / "deep" / "second.txt");
    fs::create_directory_symlink("one", base_ / "link");
    EXPECT_TRUE(exists("LINK\\DEEP\\FIRST.TXT"));
    fs::remove(base_ / "link");
    fs::create_directory_symlink("two", base_ / "link");
    EXPECT_FALSE(exists("LINK\\DEEP\\FIRST.TXT"));
    EXPECT_TRUE(exists("LINK\\DEEP\\SECOND.TXT"));
}

// The kernel's own change and the host's change of the same name right after it: the
// host's is seen, whatever the kernel expected to be told of its own.
TEST_P(Listings, HostChangeAfterAKernelChangeOfTheSameNameIsSeen) {
    fs::create_directories(base_ / "sub");
    EXPECT_FALSE(exists("SUB\\X.TXT"));
    Location loc = at("SUB\\X.TXT");
    int fd = table_.create_file(loc, "x.txt", O_RDWR);
    ASSERT_GE(fd, 0);
    close(fd);
    fs::remove(base_ / "sub" / "x.txt");
    EXPECT_FALSE(exists("SUB\\X.TXT"));
    std::ofstream(base_ / "sub" / "x.txt");
    Location again = at("SUB\\X.TXT");
    ASSERT_TRUE(again.entry);
    EXPECT_EQ(table_.remove(again, false), 0);
    std::ofstream(base_ / "sub" / "x.txt");
    EXPECT_TRUE(exists("SUB\\X.TXT"));
}

// Files created, written and stamped through the kernel in a subdirectory, and one moved
// over another: the listings stay the ones read, and a host change after them is seen.
TEST_P(Listings, KernelChangesInASubdirectoryKeepItsListing) {
    fs::create_directories(base_ / "sub");
    std::ofstream(base_ / "sub" / "old.txt") << "old";
    ASSERT_TRUE(exists("SUB\\OLD.TXT"));
    auto before = table_.listing(2, "./sub");
    ASSERT_TRUE(before);
    Location tmp = at("SUB\\TMP.TXT");
    int fd = table_.create_file(tmp, "tmp.txt", O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "new", 3), 3);
    timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
    futimens(fd, times);
    close(fd);
    EXPECT_EQ(table_.replace(at("SUB\\TMP.TXT"), at("SUB\\OLD.TXT"), std::nullopt), 0);
    EXPECT_FALSE(exists("SUB\\TMP.TXT"));
    EXPECT_TRUE(exists("SUB\\OLD.TXT"));
    EXPECT_EQ(table_.listing(2, "./sub").get(), before.get());
    std::ofstream(base_ / "sub" / "host.txt");
    EXPECT_TRUE(exists("SUB\\HOST.TXT"));
}

INSTANTIATE_TEST_SUITE_P(BothChecks, Listings, ::testing::Values(ListingCheck::Reports, ListingCheck::Times));

// inotify descriptors this process holds.
int watch_descriptors() {
    int n = 0;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        fs::path target = fs::read_symlink(entry.path(), ec);
        if (!ec && target.string() == "anon_inode:inotify") ++n;
    }
    return n;
}

// A short run of DOS calls checks its listings by their times and never opens a watch
// (whose close would cost it more than the stats it saves); a long one starts watching
// once it has made the given number of checks by times, and a host change is seen on
// either side of that point.
TEST(ListingWatches, BeginOnlyAfterManyChecksByTimes) {
    char tmpl[] = "/tmp/zorvane-listing-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    fs::path base = tmpl;
    std::ofstream(base / "a.txt");
    int before = watch_descriptors();
    DriveTable table;
    table.set_listing_check(ListingCheck::Reports, 50);
    std::string error;
    ASSERT_TRUE(table.mount(DriveConfig{'C', base.string(), false, ""}, &error)) << error;
    auto exists = [&](const std::string& dos) { return exists_in(table, dos); };
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(exists("A.TXT"));
    EXPECT_EQ(watch_descriptors(), before);  // 40 calls: below the 50 checks
    std::ofstream(base / "b.txt");
    EXPECT_TRUE(exists("B.TXT"));
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(exists("A.TXT"));
    EXPECT_EQ(watch_descriptors(), before + 1);  // past them: the directory is watched
    std::ofstream(base / "c.txt");
    EXPECT_TRUE(exists("C.TXT"));
    fs::remove_all(base);
}

}  // namespace
}  // namespace zorvane
