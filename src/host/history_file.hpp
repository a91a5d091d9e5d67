// The history that lasts: a host file of command lines (UTF-8, one a line) that an
// interactive top-level shell loads at start-up and appends each new line to. Several
// shells may append at once: each line goes in whole under an exclusive lock, and a shell
// that trims the file (to the newest lines) replaces it under the same lock, so no shell's
// line is lost.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/shell_entry.hpp"

namespace zorvane {

// $XDG_STATE_HOME/zorvane/history, or ~/.local/state/zorvane/history when XDG_STATE_HOME
// is unset or empty; nothing when neither is known.
std::optional<std::string> default_history_path();

class HistoryFile {
public:
    static constexpr size_t KEEP_LINES = 1000;
    // A file larger than this is not read.
    static constexpr size_t MAX_BYTES = size_t(4) << 20;

    explicit HistoryFile(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }

    struct Loaded {
        std::vector<std::string> lines;  // the newest KEEP_LINES, oldest first
        // Why the file was skipped (it is then left alone and nothing is appended).
        std::optional<std::string> problem;
    };
    // Reads the file (a missing one is empty) and trims it to the newest lines.
    Loaded load();

    // Appends one line; false when the file cannot be written (or was skipped at load).
    bool append(std::string_view line);

private:
    // Why open_locked() refused the file, beyond a failed system call.
    enum class Problem { None, SymbolicLink, NotRegular, NotOwned };

    int open_locked();
    void trim_locked(int fd);

    std::string path_;
    Problem problem_ = Problem::None;
    bool disabled_ = false;
    size_t lines_since_trim_ = 0;
};

// The history file as the shell's lasting history: lines in the console's code page,
// UTF-8 in the file.
class HistoryFileStore final : public shell::LastingHistory {
public:
    explicit HistoryFileStore(std::string path) : file_(std::move(path)) {}
    Loaded load(uint16_t code_page) override;
    void append(std::string_view line, uint16_t code_page) override;
    std::string name() const override { return file_.path(); }

private:
    HistoryFile file_;
};

}  // namespace zorvane
