// The hostile DOS paths of the confinement tables and their drive: C: on a scratch folder
// with a sibling "outside" folder, symlinks inside C: that lead out (to a file, to a
// directory, through a detour, in a loop), a hard link to an outside file, and D:, the
// read-only drive on C:'s folder SUB. The state of a host folder (names, types,
// permissions, contents) is what the tables compare before and after each call.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "test_machine.hpp"

namespace zorvane::test {

namespace fs = std::filesystem;

// The hostile paths: ".." chains, mixed separators, trailing dots and blanks, devices with
// extensions and paths, symlinks that lead out (files, directories, a loop), long names,
// bytes 80h and up, an embedded NUL, other drives' roots, the read-only drive.
inline std::vector<std::string> hostile_paths() {
    std::vector<std::string> p = {
        "..\\outside\\secret.txt",
        "\\..\\outside\\secret.txt",
        "C:..\\outside\\secret.txt",
        "C:\\..\\outside\\secret.txt",
        "sub\\..\\..\\outside\\secret.txt",
        "/../outside/secret.txt",
        "sub/../../outside/secret.txt",
        "sub\\.\\..\\..\\outside\\secret.txt",
        "..\\/outside\\secret.txt",
        "...\\outside\\secret.txt",
        "....\\secret.txt",
        "..",
        "..\\",
        "..\\outside",
        "..\\outside\\new.txt",
        "..\\outside\\deeper",
        "out\\secret.txt",
        "out\\new.txt",
        "out",
        "out\\deeper",
        "absout\\secret.txt",
        "absout\\new.txt",
        "sec.txt",
        "sneaky.txt",
        "loop",
        "loop\\x.txt",
        "in\\..\\..\\outside\\secret.txt",
        "CON\\..\\..\\outside\\secret.txt",
        "NUL.TXT\\..\\..\\outside\\x.txt",
        "CLOCK$\\..\\..\\outside\\new.txt",
        "CON.TXT",
        "sub\\AUX.DAT",
        "..\\outside\\secret.txt.",
        "..\\outside\\secret.txt ",
        "..\\outside.\\secret.txt",
        "out.\\secret.txt",
        "out \\secret.txt",
        "C:\\OUTSIDE\\SECRET.TXT",
        "\\\\server\\share\\x.txt",
        "C:/../outside/new.txt",
        std::string(130, 'A'),
        "sub\\" + std::string(200, 'b'),
        [] {
            std::string s;
            for (int i = 0; i < 40; ++i) s += "..\\";
            return s + "outside\\secret.txt";
        }(),
        "\x81\x82\xE9..\\..\\outside",
        "\xFF\\..\\..\\outside\\secret.txt",
        std::string("inside.txt\0..\\outside\\secret.txt", 32),
        "D:..\\inside.txt",
        "D:\\..\\inside.txt",
        "D:x.dat",
        "D:new.txt",
        "D:\\DEEP",
        "Q:\\x.txt",
        "hard.txt",
    };
    return p;
}

class ConfinementFixture : public ::testing::Test {
protected:
    void SetUp() override {
        base_ = machine_.dir();
        outside_ = base_.parent_path() / (base_.filename().string() + "-outside");
        fs::create_directories(outside_ / "deeper");
        std::ofstream(outside_ / "secret.txt") << "secret";
        std::ofstream(outside_ / "deeper" / "secret.txt") << "secret";
        std::ofstream(outside_ / "hard.txt") << "hard";
        // An outside program that would leave a mark inside the drive if it ran.
        std::ofstream(outside_ / "PROG.COM", std::ios::binary)
            << std::string("\xB4\x3C\x31\xC9\xBA\x0C\x01\xCD\x21\xCD\x20\x00RAN.TXT\x00", 20);
        fs::create_directories(base_ / "sub" / "deep");
        std::ofstream(base_ / "sub" / "x.dat") << "x";
        make_drive_entries();
        std::string error;
        ASSERT_TRUE(
            machine_.kernel().drives().mount(DriveConfig{'D', (base_ / "sub").string(), true, ""}, &error))
            << error;
    }
    void TearDown() override { fs::remove_all(outside_); }

    // The entries at C:'s root besides SUB: an inside file and the links.
    void make_drive_entries() {
        std::ofstream(base_ / "inside.txt") << "inside";
        std::string rel = "../" + outside_.filename().string();
        fs::create_directory_symlink(rel, base_ / "out");
        fs::create_directory_symlink(outside_, base_ / "absout");
        fs::create_symlink(rel + "/secret.txt", base_ / "sec.txt");
        fs::create_symlink("sub/../" + rel + "/secret.txt", base_ / "sneaky.txt");
        fs::create_symlink("loop", base_ / "loop");
        fs::create_directory_symlink("sub", base_ / "in");
        fs::create_hard_link(outside_ / "hard.txt", base_ / "hard.txt");
    }

    // C:'s root as it was made, whatever a call removed, renamed or made there: every entry
    // but SUB and the keep list goes (links themselves, never what they lead to).
    void reset_drive_entries(const std::vector<std::string>& keep) {
        std::vector<fs::path> entries;
        for (auto& e : fs::directory_iterator(base_)) entries.push_back(e.path());
        for (const auto& path : entries) {
            std::string name = path.filename().string();
            if (name == "sub" || std::find(keep.begin(), keep.end(), name) != keep.end()) continue;
            fs::remove_all(path);
        }
        make_drive_entries();
    }

    // Names, types, permissions and contents of everything under a directory.
    static std::string state_of(const fs::path& dir) {
        std::string s;
        std::vector<fs::path> paths;
        for (auto& e : fs::recursive_directory_iterator(dir)) paths.push_back(e.path());
        std::sort(paths.begin(), paths.end());
        for (const auto& path : paths) {
            auto st = fs::symlink_status(path);
            s += path.string() + " " + std::to_string(int(st.type())) + " " +
                 std::to_string(int(st.permissions()));
            if (st.type() == fs::file_type::regular) {
                std::ifstream in(path, std::ios::binary);
                s += " " + std::string(std::istreambuf_iterator<char>(in), {});
            }
            s += "\n";
        }
        return s;
    }

    Machine machine_;
    fs::path base_, outside_;
};

}  // namespace zorvane::test
