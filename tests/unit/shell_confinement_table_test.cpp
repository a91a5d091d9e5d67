// Confinement through the shell's own commands: the hostile DOS paths of the kernel table,
// each given to COPY (from and to), DEL, REN (from and to), MD, RD, CD, TYPE, DIR,
// TRUENAME and to the output redirections > and >>, run as command lines with their
// redirections. After each line nothing outside the drive and nothing on the read-only
// drive D: has changed, no output shows an outside file's bytes or lists it, and no copy
// inside holds them. C:'s root is made afresh after each line, so that every line meets
// the links that lead out, and DEL's question about all files is answered yes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "hostile_paths.hpp"
#include "shell/core/redirection.hpp"

namespace zorvane {
namespace {

namespace fs = std::filesystem;

class ShellConfinementTable : public test::ConfinementFixture {
protected:
    void TearDown() override {
        set_beneath_lookup(BeneathLookup::Openat2);
        ConfinementFixture::TearDown();
    }
    void run_every_line();
};

// A command line with the hostile path in place of the @, and whether the line writes to
// the path (a write through the hard link changes its outside name too, see README).
struct Line {
    const char* pattern;
    bool writes;
};

const Line LINES[] = {
    {"COPY inside.txt @", true},
    {"COPY @ copied.txt", false},
    {"COPY inside.txt+@ joined.txt", false},
    {"DEL @", false},
    {"REN @ RENAMED.TXT", false},
    {"REN inside.txt @", false},
    {"MD @", false},
    {"RD @", false},
    {"CD @", false},
    {"TYPE @", false},
    {"DIR @", false},
    {"DIR /S /B @", false},
    {"TRUENAME @", false},
    {"ECHO written by the shell>@", true},
    {"ECHO appended by the shell>>@", true},
    {"TYPE inside.txt>@", true},
};

std::string with_path(const char* pattern, const std::string& path) {
    std::string line = pattern;
    line.replace(line.find('@'), 1, path);
    return line;
}

// Bytes that only the outside files hold (the hostile names themselves come back in
// messages); the hard link's file keeps its own, as it is the inside file too.
constexpr const char* OUTSIDE_BYTES = "secret bytes Zq7 from outside";

// Whether DIR listed an outside file: its name in columns, or, with /B, alone as a line.
bool lists_outside_file(const std::string& output) {
    if (output.find("SECRET   TXT") != std::string::npos) return true;
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find("\r\n", start);
        if (end == std::string::npos) end = output.size();
        std::string_view row(output.data() + start, end - start);
        bool names_a_file = row.size() > 2 && row[1] == ':' && row.find(' ') == std::string_view::npos;
        if (names_a_file && row.ends_with("SECRET.TXT")) return true;
        start = end + 2;
    }
    return false;
}

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void ShellConfinementTable::run_every_line() {
    for (const fs::path& file : {outside_ / "secret.txt", outside_ / "deeper" / "secret.txt"})
        std::ofstream(file) << OUTSIDE_BYTES;
    const std::string outside_before = state_of(outside_);
    const std::string read_only_before = state_of(base_ / "sub");
    const std::vector<std::string> keep = {"T.COM"};
    int lines = 0;
    machine_.run([&](shell::Shell& sh) {
        machine_.use_command_com(sh);
        for (const std::string& path : test::hostile_paths()) {
            // A command line ends at its first NUL: that path is the kernel table's alone.
            if (path.find('\0') != std::string::npos) continue;
            for (const Line& l : LINES) {
                if (l.writes && path == "hard.txt") continue;
                std::string line = with_path(l.pattern, path);
                SCOPED_TRACE("\"" + line + "\"");
                machine_.console().output.clear();
                machine_.console().input = "Y\r";  // yes to DEL's question about all files
                shell::run_redirected_line(sh, line);
                ++lines;
                const std::string output = machine_.console().output;
                EXPECT_EQ(output.find("Zq7"), std::string::npos) << "showed an outside file: " << output;
                if (line.starts_with("DIR")) {
                    EXPECT_FALSE(lists_outside_file(output)) << "listed an outside file: " << output;
                }
                EXPECT_EQ(output.find(outside_.filename().string()), std::string::npos)
                    << "named the host folder: " << output;
                for (const char* copy : {"copied.txt", "joined.txt"})
                    EXPECT_EQ(contents(base_ / copy).find("Zq7"), std::string::npos)
                        << "copied an outside file";
                EXPECT_EQ(state_of(outside_), outside_before) << "outside the drive changed";
                EXPECT_EQ(state_of(base_ / "sub"), read_only_before) << "the read-only drive changed";
                shell::run_redirected_line(sh, "CD C:\\");
                shell::run_redirected_line(sh, "CD D:\\");
                shell::run_redirected_line(sh, "C:");
                reset_drive_entries(keep);
                machine_.use_command_com(sh);
            }
        }
    });
    EXPECT_GE(lines, 700);
}

TEST_F(ShellConfinementTable, NoHostilePathGivenToACommandReachesOutsideTheDrive) { run_every_line(); }

// The same lines on the component walk that stands in for openat2 on hosts without it.
TEST_F(ShellConfinementTable, NoHostilePathReachesOutsideOnTheComponentWalk) {
    set_beneath_lookup(BeneathLookup::ComponentWalk);
    run_every_line();
}

}  // namespace
}  // namespace zorvane
