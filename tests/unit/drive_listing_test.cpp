// Directory listings: cached, kept up to date by the kernel's own changes, and read again
// after a change made on the host.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dos/drives.hpp"

namespace zorvane {
namespace {

namespace fs = std::filesystem;

// Each test mounts a fresh temporary directory as C: and compares the drive table's listing with
// the host directory. Changes made through the table must update the cached listing, while changes
// made behind its back must be noticed at the next request.
class Listings : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zorvane-listing-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        base_ = tmpl;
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

    fs::path base_;
    DriveTable table_;
};

TEST_F(Listings, KernelChangesKeepTheListing) {
    // Opening each stream creates an empty file, and the temporary closes it at once.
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
    // Removal must also edit the cached listing: the same object comes back, without the entry.
    EXPECT_EQ(table_.listing(2, ".").get(), before.get());
    EXPECT_EQ(table_.listing(2, ".")->find("F5.TXT"), nullptr);
    EXPECT_FALSE(fs::exists(base_ / "f5.txt"));
    Location f6 = at("F6.TXT");
    Location target = at("G6.TXT");
    // The target is located before it exists, and its host name is passed separately. Afterwards
    // both names must be right in the listing and the new file present on disk.
    EXPECT_EQ(table_.rename(f6, target, "g6.txt"), 0);
    EXPECT_NE(table_.listing(2, ".")->find("G6.TXT"), nullptr);
    EXPECT_EQ(table_.listing(2, ".")->find("F6.TXT"), nullptr);
    EXPECT_TRUE(fs::exists(base_ / "g6.txt"));
}

TEST_F(Listings, HostChangesAreSeen) {
    auto before = table_.listing(2, ".");
    EXPECT_EQ(before->find("LATER.TXT"), nullptr);
    // Nothing tells the table about this file; the next request has to find out for itself.
    std::ofstream(base_ / "later.txt");
    EXPECT_NE(table_.listing(2, ".")->find("LATER.TXT"), nullptr);
    // This follows right after the listing was read again, so a second change in quick succession
    // must be noticed too.
    fs::remove(base_ / "later.txt");
    EXPECT_EQ(table_.listing(2, ".")->find("LATER.TXT"), nullptr);
}

TEST_F(Listings, PipesAndDevicesAreNotFiles) {
    // Opening a pipe to read can block until a writer comes, so it must not appear as a file.
    ASSERT_EQ(mkfifo((base_ / "fifo").c_str(), 0600), 0);
    std::ofstream(base_ / "file");
    auto l = table_.listing(2, ".");
    EXPECT_EQ(l->find("FIFO"), nullptr);
    EXPECT_NE(l->find("FILE"), nullptr);
}

}  // namespace
}  // namespace zorvane
