// The history file on the host: made with mode 0600 in folders of its own, the newest
// lines kept, files that are no text refused and left alone, and shells that append at once
// while one of them trims the file losing no line of the other's.
#include "host/history_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace zorvane {
namespace {

struct HistoryFileTest : ::testing::Test {
    std::filesystem::path dir;

    void SetUp() override {
        char tmpl[] = "/tmp/zorvane-history-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::vector<std::string> lines_of(const std::filesystem::path& p) {
        std::ifstream in(p);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    void write(const std::filesystem::path& p, const std::string& bytes) {
        std::ofstream out(p, std::ios::binary);
        out << bytes;
    }
};

TEST_F(HistoryFileTest, AMissingFileIsMadeWithMode0600InFoldersOfItsOwn) {
    std::filesystem::path p = dir / "state" / "zorvane" / "history";
    HistoryFile file(p.string());
    HistoryFile::Loaded loaded = file.load();
    EXPECT_FALSE(loaded.problem);
    EXPECT_TRUE(loaded.lines.empty());
    EXPECT_TRUE(file.append("echo one"));
    struct stat st {};
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat((dir / "state").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(lines_of(p), std::vector<std::string>{"echo one"});
}

TEST_F(HistoryFileTest, TheNewestThousandLinesAreLoadedAndKept) {
    std::filesystem::path p = dir / "history";
    std::string text;
    for (int i = 1; i <= 1500; ++i) text += "echo " + std::to_string(i) + (i % 2 ? "\r\n" : "\n\n");
    write(p, text);
    HistoryFile file(p.string());
    HistoryFile::Loaded loaded = file.load();
    ASSERT_EQ(loaded.lines.size(), 1000u);
    EXPECT_EQ(loaded.lines.front(), "echo 501");
    EXPECT_EQ(loaded.lines.back(), "echo 1500");
    auto kept = lines_of(p);
    ASSERT_EQ(kept.size(), 1000u);
    EXPECT_EQ(kept.front(), "echo 501");
}

TEST_F(HistoryFileTest, FilesThatAreNoTextAreRefusedAndLeftAlone) {
    struct Row {
        const char* what;
        std::string bytes;
        const char* problem;
    };
    const Row rows[] = {
        {"a zero byte", std::string("echo a\0b\n", 9), "not a UTF-8 text file"},
        {"bytes that are not UTF-8", "echo caf\xE9\n", "not a UTF-8 text file"},
        {"a sequence cut short", "echo \xE2\x82", "not a UTF-8 text file"},
        {"too large", std::string(HistoryFile::MAX_BYTES + 1, 'x'), "larger than 4 MiB"},
    };
    for (const Row& r : rows) {
        std::filesystem::path p = dir / "history";
        write(p, r.bytes);
        HistoryFile file(p.string());
        HistoryFile::Loaded loaded = file.load();
        ASSERT_TRUE(loaded.problem) << r.what;
        EXPECT_EQ(*loaded.problem, r.problem) << r.what;
        EXPECT_TRUE(loaded.lines.empty()) << r.what;
        EXPECT_FALSE(file.append("echo more")) << r.what;
        std::ifstream in(p, std::ios::binary);
        std::stringstream now;
        now << in.rdbuf();
        EXPECT_EQ(now.str(), r.bytes) << r.what;
    }
}

TEST_F(HistoryFileTest, AFolderInPlaceOfTheFileIsRefused) {
    std::filesystem::create_directory(dir / "history");
    HistoryFile file((dir / "history").string());
    EXPECT_TRUE(file.load().problem);
    EXPECT_FALSE(file.append("x"));
}

TEST_F(HistoryFileTest, ASymbolicLinkInPlaceOfTheFileIsNeverFollowed) {
    std::filesystem::path p = dir / "history";
    std::filesystem::path other = dir / "other";
    std::filesystem::path missing = dir / "missing";
    write(other, "not history\n");
    struct Row {
        const char* what;
        std::filesystem::path target;
    };
    const Row rows[] = {{"a link to a file", other}, {"a dangling link", missing}};
    for (const Row& r : rows) {
        std::filesystem::remove(p);
        std::filesystem::create_symlink(r.target, p);
        HistoryFile file(p.string());
        HistoryFile::Loaded loaded = file.load();
        ASSERT_TRUE(loaded.problem) << r.what;
        EXPECT_EQ(*loaded.problem, "a symbolic link") << r.what;
        EXPECT_FALSE(file.append("echo more")) << r.what;
        EXPECT_EQ(lines_of(other), std::vector<std::string>{"not history"}) << r.what;
        EXPECT_FALSE(std::filesystem::exists(missing)) << r.what;
        EXPECT_TRUE(std::filesystem::is_symlink(p)) << r.what;
    }
    // A link put in place of the file after it was loaded gets no line either.
    std::filesystem::remove(p);
    HistoryFile file(p.string());
    ASSERT_FALSE(file.load().problem);
    std::filesystem::remove(p);
    std::filesystem::create_symlink(other, p);
    EXPECT_FALSE(file.append("echo late"));
    EXPECT_EQ(lines_of(other), std::vector<std::string>{"not history"});
}

TEST_F(HistoryFileTest, TrimmingWritesNoLinkLeftWhereItsNewFileGoes) {
    // The new file of a trim is made afresh: a link already at its name is not written
    // through, and the trimmed history replaces the file as ever.
    std::filesystem::path p = dir / "history";
    std::filesystem::path other = dir / "other";
    write(other, "not history\n");
    std::string many;
    for (size_t i = 0; i < HistoryFile::KEEP_LINES + 5; ++i) many += "echo " + std::to_string(i) + "\n";
    write(p, many);
    std::filesystem::create_symlink(other, p.string() + ".new." + std::to_string(getpid()));
    HistoryFile file(p.string());
    HistoryFile::Loaded loaded = file.load();
    ASSERT_FALSE(loaded.problem);
    EXPECT_EQ(loaded.lines.size(), HistoryFile::KEEP_LINES);
    EXPECT_EQ(lines_of(other), std::vector<std::string>{"not history"});
    EXPECT_EQ(lines_of(p).size(), HistoryFile::KEEP_LINES);
    EXPECT_EQ(lines_of(p).front(), "echo 5");
}

TEST_F(HistoryFileTest, AFileOfAnotherUserIsRefused) {
    std::filesystem::path p = dir / "history";
    write(p, "echo theirs\n");
    // Only a process that may give a file away can make one of another user.
    if (chown(p.c_str(), geteuid() + 1, getegid()) != 0) GTEST_SKIP() << "cannot give a file to another user";
    HistoryFile file(p.string());
    HistoryFile::Loaded loaded = file.load();
    ASSERT_TRUE(loaded.problem);
    EXPECT_EQ(*loaded.problem, "not owned by this user");
    EXPECT_FALSE(file.append("echo mine"));
    EXPECT_EQ(lines_of(p), std::vector<std::string>{"echo theirs"});
}

TEST_F(HistoryFileTest, ShellsAppendingAtOnceLoseNoLineWhileOneTrims) {
    std::filesystem::path p = dir / "history";
    // Two processes: the first appends 1500 lines and so replaces the file by its newest
    // 1000 lines after its own 1000th; the second appends 400 lines meanwhile, starting once
    // the first has written 900, so that its lines are all among the newest when the trim
    // comes. Every line of the second, and the first's after its trim, must be there.
    auto count_lines = [&] { return lines_of(p).size(); };
    auto run = [&](const char* tag, int count, size_t start_after) {
        pid_t pid = fork();
        if (pid == 0) {
            for (int waited = 0; count_lines() < start_after && waited < 20000; ++waited) usleep(500);
            HistoryFile file(p.string());
            file.load();
            for (int i = 0; i < count; ++i)
                if (!file.append(std::string(tag) + std::to_string(i))) _exit(1);
            _exit(0);
        }
        return pid;
    };
    pid_t a = run("a", 1500, 0);
    pid_t b = run("b", 400, 900);
    int status_a = 0, status_b = 0;
    waitpid(a, &status_a, 0);
    waitpid(b, &status_b, 0);
    ASSERT_TRUE(WIFEXITED(status_a) && WEXITSTATUS(status_a) == 0);
    ASSERT_TRUE(WIFEXITED(status_b) && WEXITSTATUS(status_b) == 0);
    auto lines = lines_of(p);
    std::set<std::string> seen(lines.begin(), lines.end());
    EXPECT_EQ(seen.size(), lines.size());  // no line written twice
    for (const auto& line : lines) EXPECT_TRUE(line[0] == 'a' || line[0] == 'b') << line;  // none torn apart
    for (int i = 1000; i < 1500; ++i) EXPECT_TRUE(seen.count("a" + std::to_string(i))) << i;
    for (int i = 0; i < 400; ++i) EXPECT_TRUE(seen.count("b" + std::to_string(i))) << i;
    EXPECT_LE(lines.size(), 1000u + 500u + 400u);
}

TEST_F(HistoryFileTest, TheDefaultPlaceFollowsTheStateFolder) {
    const char* old_state = std::getenv("XDG_STATE_HOME");
    const char* old_home = std::getenv("HOME");
    std::string saved = old_state ? old_state : "", saved_home = old_home ? old_home : "";
    setenv("XDG_STATE_HOME", "/some/state", 1);
    EXPECT_EQ(default_history_path(), std::optional<std::string>("/some/state/zorvane/history"));
    setenv("XDG_STATE_HOME", "", 1);
    setenv("HOME", "/home/user", 1);
    EXPECT_EQ(default_history_path(), std::optional<std::string>("/home/user/.local/state/zorvane/history"));
    if (old_state)
        setenv("XDG_STATE_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_STATE_HOME");
    if (old_home)
        setenv("HOME", saved_home.c_str(), 1);
    else
        unsetenv("HOME");
}

}  // namespace
}  // namespace zorvane
