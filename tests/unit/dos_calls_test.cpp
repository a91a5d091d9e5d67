// The shell's typed DOS calls against the real kernel: results and DOS errors come back as
// values, and a process that ends in the middle of a call unwinds the shell at once.
#include "shell/dos/int21.hpp"

#include <gtest/gtest.h>

#include "shell/core/shell_core.hpp"
#include "shell/dos/memory_services.hpp"
#include "test_machine.hpp"

namespace zorvane::shell {
namespace {

using test::Machine;

TEST(DosCalls, FilesRoundTripAndErrorsAreValues) {
    Machine pc;
    pc.run([&](Shell& sh) {
        EXPECT_EQ(dos::open(sh, "NOFILE.TXT", dos::OPEN_READ).error(), DosError::FileNotFound);
        EXPECT_EQ(dos::open(sh, "NODIR\\A.TXT", dos::OPEN_READ).error(), DosError::PathNotFound);

        auto created = dos::create(sh, "A.TXT", 0);
        ASSERT_TRUE(created);
        const std::string text = "hello";
        sh.memory().copy_to_guest(sh.scratch,
                                  std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
        EXPECT_EQ(dos::write(sh, *created, sh.scratch, uint16_t(text.size())).value_or(0), text.size());
        EXPECT_EQ(dos::seek(sh, *created, dos::Seek::FromStart, 1).value_or(0), 1u);
        sh.memory().fill(sh.scratch.linear(), 0, 8);
        EXPECT_EQ(dos::read(sh, *created, sh.scratch, 8).value_or(0), 4);
        EXPECT_EQ(sh.memory().read_asciiz(sh.scratch, 8), "ello");
        EXPECT_TRUE(dos::close(sh, *created));
        EXPECT_EQ(dos::close(sh, *created).error(), DosError::InvalidHandle);

        EXPECT_TRUE(dos::rename(sh, "A.TXT", "B.TXT"));
        EXPECT_EQ(dos::get_attributes(sh, "A.TXT").error(), DosError::FileNotFound);
        auto attributes = dos::get_attributes(sh, "B.TXT");
        ASSERT_TRUE(attributes);
        EXPECT_EQ(*attributes & 0x10, 0);
        EXPECT_EQ(dos::true_name(sh, "b.txt").value_or("?"), "C:\\B.TXT");

        EXPECT_TRUE(dos::make_directory(sh, "SUB"));
        EXPECT_TRUE(dos::change_directory(sh, "SUB"));
        EXPECT_EQ(dos::current_directory(sh, 0).value_or("?"), "SUB");
        EXPECT_EQ(dos::current_directory(sh, 26).error(), DosError::InvalidDrive);
        EXPECT_TRUE(dos::change_directory(sh, "\\"));
        EXPECT_TRUE(dos::remove_directory(sh, "SUB"));
        EXPECT_TRUE(dos::delete_file(sh, "B.TXT"));
        EXPECT_EQ(dos::delete_file(sh, "B.TXT").error(), DosError::FileNotFound);
    });
    EXPECT_FALSE(pc.unwound);
}

TEST(DosCalls, HandlesDuplicateOntoEachOther) {
    Machine pc;
    pc.run([&](Shell& sh) {
        auto file = dos::create(sh, "OUT.TXT", 0);
        ASSERT_TRUE(file);
        auto saved = dos::duplicate_handle(sh, dos::STDOUT);
        ASSERT_TRUE(saved);
        ASSERT_TRUE(dos::force_duplicate(sh, *file, dos::STDOUT));
        // Standard output is the file now: not a character device.
        EXPECT_EQ(dos::device_information(sh, dos::STDOUT).value_or(0x80) & 0x80, 0);
        ASSERT_TRUE(dos::force_duplicate(sh, *saved, dos::STDOUT));
        EXPECT_NE(dos::device_information(sh, dos::STDOUT).value_or(0) & 0x80, 0);
        EXPECT_TRUE(dos::close(sh, *saved));
        EXPECT_TRUE(dos::close(sh, *file));
        EXPECT_EQ(dos::duplicate_handle(sh, 99).error(), DosError::InvalidHandle);
    });
}

// A guest hook on INT 21h that ends the running process when it sees AH=30h, and passes
// every other call on to the vector it replaced.
std::vector<uint8_t> ending_hook(GuestAddress old_vector) {
    return {0x80,
            0xFC,
            0x30,  // cmp ah, 30h
            0x75,
            0x05,  // jne chain
            0xB8,
            0x2A,
            0x4C,  // mov ax, 4C2Ah
            0xCD,
            0x21,  // int 21h
            0xEA,  // chain: jmp far old_vector
            uint8_t(old_vector.offset),
            uint8_t(old_vector.offset >> 8),
            uint8_t(old_vector.segment),
            uint8_t(old_vector.segment >> 8)};
}

TEST(DosCalls, ProcessEndedInsideACallUnwindsTheShell) {
    Machine pc;
    bool went_on = false;
    int code = pc.run([&](Shell& sh) {
        uint16_t seg = dos_alloc_block(sh, 1, ALLOC_FIRST_FIT);
        ASSERT_NE(seg, 0);
        auto hook = ending_hook(dos::get_vector(sh, 0x21));
        sh.memory().copy_to_guest(GuestAddress{seg, 0}, hook);
        dos::set_vector(sh, 0x21, GuestAddress{seg, 0});
        // VER /R asks DOS for its version in the middle of the command.
        dispatch_command(sh, "VER /R");
        went_on = true;
    });
    EXPECT_TRUE(pc.unwound);
    EXPECT_FALSE(went_on);
    EXPECT_EQ(code, 0x2A);
    // The banner came before the call; nothing of the version after it.
    EXPECT_NE(pc.console().output.find("Zorvane version"), std::string::npos);
    EXPECT_EQ(pc.console().output.find("DOS version"), std::string::npos);
}

}  // namespace
}  // namespace zorvane::shell
