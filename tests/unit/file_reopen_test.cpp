// Files read, closed and opened again, as the batch reader does for every line: the kernel
// keeps the descriptor of a file that was only read and the bytes it read ahead, and uses
// them only while the file is as it was. A change on the host (in place with its old
// modification time, or a new file moved over it) and a write through the kernel, even
// through another handle of an open file, are read afresh.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "shell/dos/int21.hpp"
#include "test_machine.hpp"

namespace zorvane::shell {
namespace {

using test::Machine;

const std::string TEXT = "one two three\r\n";

void host_write(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// Writes bytes over the file at an offset, in place, and gives the file back its
// modification time to the nanosecond, so that only its change time tells.
void host_patch_keeping_mtime(const std::filesystem::path& file, off_t at, const std::string& bytes) {
    struct stat before {};
    ASSERT_EQ(stat(file.c_str(), &before), 0);
    // The host's file times may be as coarse as its clock tick; a change a tick later
    // gives the file a change time of its own.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    int fd = ::open(file.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(pwrite(fd, bytes.data(), bytes.size(), at), ssize_t(bytes.size()));
    timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
    ASSERT_EQ(futimens(fd, times), 0);
    close(fd);
}

// `count` bytes from the file's position, read in one small read.
std::string read_bytes(Shell& sh, uint16_t handle, uint16_t count) {
    auto got = dos::read(sh, handle, sh.scratch, count);
    EXPECT_TRUE(got);
    std::string out(got.value_or(0), '\0');
    sh.memory().copy_from_guest(sh.scratch, std::span(reinterpret_cast<uint8_t*>(out.data()), out.size()));
    return out;
}

// Opens the file for reading, reads `count` bytes from `at` and closes it again.
std::string read_once(Shell& sh, const char* name, int32_t at, uint16_t count) {
    auto handle = dos::open(sh, name, dos::OPEN_READ);
    EXPECT_TRUE(handle) << name;
    if (!handle) return "(not opened)";
    EXPECT_TRUE(dos::seek(sh, *handle, dos::Seek::FromStart, at));
    std::string got = read_bytes(sh, *handle, count);
    EXPECT_TRUE(dos::close(sh, *handle));
    return got;
}

TEST(FileReopen, AnUnchangedFileReadsTheSameAndAChangedOneAfresh) {
    Machine pc;
    host_write(pc.dir() / "A.BAT", TEXT);
    pc.run([&](Shell& sh) {
        EXPECT_EQ(read_once(sh, "A.BAT", 0, 3), "one");
        EXPECT_EQ(read_once(sh, "A.BAT", 4, 3), "two");
        // Same size, same modification time: the change time still tells the change.
        host_patch_keeping_mtime(pc.dir() / "A.BAT", 8, "THREE");
        EXPECT_EQ(read_once(sh, "A.BAT", 8, 5), "THREE");
        // A file of the same size and times moved over it is another file.
        host_write(pc.dir() / "B.NEW", "one two FOUR!\r\n");
        struct stat old {};
        ASSERT_EQ(stat((pc.dir() / "A.BAT").c_str(), &old), 0);
        timespec times[2] = {{0, UTIME_OMIT}, old.st_mtim};
        ASSERT_EQ(utimensat(AT_FDCWD, (pc.dir() / "B.NEW").c_str(), times, 0), 0);
        std::filesystem::rename(pc.dir() / "B.NEW", pc.dir() / "A.BAT");
        EXPECT_EQ(read_once(sh, "A.BAT", 8, 5), "FOUR!");
        // Grown on the host: the new end is read.
        host_write(pc.dir() / "A.BAT", TEXT + "echo more\r\n");
        EXPECT_EQ(read_once(sh, "A.BAT", int32_t(TEXT.size()), 9), "echo more");
    });
}

TEST(FileReopen, AWriteThroughTheKernelIsReadAtOnce) {
    Machine pc;
    host_write(pc.dir() / "A.TXT", TEXT);
    pc.run([&](Shell& sh) {
        // The reader has read ahead of its first bytes; another handle then writes the
        // bytes it reads next.
        auto reader = dos::open(sh, "A.TXT", dos::OPEN_READ);
        ASSERT_TRUE(reader);
        EXPECT_EQ(read_bytes(sh, *reader, 2), "on");
        auto writer = dos::open(sh, "A.TXT", dos::OPEN_WRITE);
        ASSERT_TRUE(writer);
        ASSERT_TRUE(dos::seek(sh, *writer, dos::Seek::FromStart, 4));
        sh.memory().copy_to_guest(sh.scratch, std::span(reinterpret_cast<const uint8_t*>("TWO"), 3));
        EXPECT_EQ(dos::write(sh, *writer, sh.scratch, 3).value_or(0), 3);
        EXPECT_EQ(read_bytes(sh, *reader, 5), "e TWO");
        EXPECT_TRUE(dos::close(sh, *reader));
        // Closed and opened again at once: a write of the same size shows.
        EXPECT_EQ(read_once(sh, "A.TXT", 4, 3), "TWO");
        ASSERT_TRUE(dos::seek(sh, *writer, dos::Seek::FromStart, 4));
        sh.memory().copy_to_guest(sh.scratch, std::span(reinterpret_cast<const uint8_t*>("SIX"), 3));
        EXPECT_EQ(dos::write(sh, *writer, sh.scratch, 3).value_or(0), 3);
        EXPECT_EQ(read_once(sh, "A.TXT", 4, 3), "SIX");
        EXPECT_TRUE(dos::close(sh, *writer));
    });
}

TEST(FileReopen, ReadingAPartAgainReadsTheHostFile) {
    Machine pc;
    host_write(pc.dir() / "A.TXT", TEXT);
    pc.run([&](Shell& sh) {
        auto handle = dos::open(sh, "A.TXT", dos::OPEN_READ);
        ASSERT_TRUE(handle);
        EXPECT_EQ(read_bytes(sh, *handle, 3), "one");
        // Changed on the host while it is open, at the part already read.
        int fd = ::open((pc.dir() / "A.TXT").c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(pwrite(fd, "ONE", 3, 0), 3);
        close(fd);
        ASSERT_TRUE(dos::seek(sh, *handle, dos::Seek::FromStart, 0));
        EXPECT_EQ(read_bytes(sh, *handle, 3), "ONE");
        EXPECT_TRUE(dos::close(sh, *handle));
    });
}

TEST(FileReopen, AReadAtTheEndLooksAtTheHostAgain) {
    Machine pc;
    host_write(pc.dir() / "A.TXT", TEXT);
    pc.run([&](Shell& sh) {
        // The whole file was read ahead; opened again unchanged, its end is where it was.
        EXPECT_EQ(read_once(sh, "A.TXT", 0, 100), TEXT);
        EXPECT_EQ(read_once(sh, "A.TXT", 4, 100), TEXT.substr(4));
        auto handle = dos::open(sh, "A.TXT", dos::OPEN_READ);
        ASSERT_TRUE(handle);
        EXPECT_EQ(read_bytes(sh, *handle, 100), TEXT);
        // Added to on the host while it is open: a read at the end finds the new bytes.
        std::ofstream(pc.dir() / "A.TXT", std::ios::binary | std::ios::app) << "more";
        EXPECT_EQ(read_bytes(sh, *handle, 100), "more");
        EXPECT_EQ(read_bytes(sh, *handle, 100), "");
        EXPECT_TRUE(dos::close(sh, *handle));
    });
}

}  // namespace
}  // namespace zorvane::shell
