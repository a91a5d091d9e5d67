// The history file on the host: locked appends, trimming by replacement under the lock.
#include "host/history_file.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/machine/code_page.hpp"

namespace zorvane {

namespace {

constexpr int OPEN_ATTEMPTS = 8;

// Makes the folders above the file (mode 0700, as state folders are), as far as missing.
void make_parent_folders(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0700);
}

bool read_all(int fd, std::string& out) {
    out.clear();
    char buf[65536];
    off_t at = 0;
    for (;;) {
        ssize_t n = ::pread(fd, buf, sizeof buf, at);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        out.append(buf, size_t(n));
        at += n;
        if (out.size() > HistoryFile::MAX_BYTES) return true;
    }
}

bool write_all(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(size_t(n));
    }
    return true;
}

bool is_utf8_text(std::string_view data) {
    Utf8Decoder decoder;
    for (char c : data) {
        if (c == 0) return false;
        char32_t ch;
        if (decoder.feed(uint8_t(c), &ch) == Utf8Decoder::Result::Invalid) return false;
    }
    return !decoder.pending();
}

// The non-empty lines of the text, the newest `keep` of them.
std::vector<std::string> newest_lines(std::string_view data, size_t keep) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < data.size()) {
        size_t end = data.find('\n', start);
        if (end == std::string_view::npos) end = data.size();
        std::string line(data.substr(start, end - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(std::move(line));
        start = end + 1;
    }
    if (lines.size() > keep) lines.erase(lines.begin(), lines.end() - ptrdiff_t(keep));
    return lines;
}

}  // namespace

std::optional<std::string> default_history_path() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') return std::string(state) + "/zorvane/history";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/state/zorvane/history";
    return std::nullopt;
}

// Opens the file for appending and locks it. A file that another shell replaced while this
// one waited for the lock is opened again, so that no line goes into the replaced file.
// The name must be the user's own regular file: a symbolic link there (dangling or not) is
// never followed, so no line goes to, and no file is made at, a place the link names.
int HistoryFile::open_locked() {
    for (int attempt = 0; attempt < OPEN_ATTEMPTS; ++attempt) {
        int fd =
            ::open(path_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (errno == ELOOP) problem_ = Problem::SymbolicLink;
            return -1;
        }
        struct stat opened {
        }, named{};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_uid != ::geteuid()) {
            problem_ = S_ISREG(opened.st_mode) ? Problem::NotOwned : Problem::NotRegular;
            ::close(fd);
            return -1;
        }
        if (::flock(fd, LOCK_EX) != 0) {
            ::close(fd);
            return -1;
        }
        if (::lstat(path_.c_str(), &named) == 0 && named.st_ino == opened.st_ino &&
            named.st_dev == opened.st_dev)
            return fd;
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

// Replaces the file by its newest lines: a new file beside it, renamed over it while the
// old one is locked.
void HistoryFile::trim_locked(int fd) {
    std::string data;
    if (!read_all(fd, data) || data.size() > MAX_BYTES) return;
    std::string kept;
    for (const auto& line : newest_lines(data, KEEP_LINES)) kept += line + "\n";
    // The new file is made afresh: a name left behind (a link, say) is taken away, never
    // written through.
    std::string temporary = path_ + ".new." + std::to_string(::getpid());
    constexpr int FRESH = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int out = ::open(temporary.c_str(), FRESH, 0600);
    if (out < 0 && errno == EEXIST && ::unlink(temporary.c_str()) == 0)
        out = ::open(temporary.c_str(), FRESH, 0600);
    if (out < 0) return;
    bool ok = write_all(out, kept);
    ok = ::close(out) == 0 && ok;
    if (!ok || ::rename(temporary.c_str(), path_.c_str()) != 0) ::unlink(temporary.c_str());
}

HistoryFile::Loaded HistoryFile::load() {
    Loaded result;
    make_parent_folders(path_);
    problem_ = Problem::None;
    int fd = open_locked();
    if (fd < 0) {
        switch (problem_) {
            case Problem::SymbolicLink: result.problem = "a symbolic link"; break;
            case Problem::NotRegular: result.problem = "not a regular file"; break;
            case Problem::NotOwned: result.problem = "not owned by this user"; break;
            case Problem::None: result.problem = std::strerror(errno); break;
        }
        disabled_ = true;
        return result;
    }
    std::string data;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || size_t(st.st_size) > MAX_BYTES) {
        result.problem = "larger than 4 MiB";
    } else if (!read_all(fd, data)) {
        result.problem = std::strerror(errno);
    } else if (!is_utf8_text(data)) {
        result.problem = "not a UTF-8 text file";
    } else {
        result.lines = newest_lines(data, KEEP_LINES + 1);
        if (result.lines.size() > KEEP_LINES) {
            trim_locked(fd);
            result.lines.erase(result.lines.begin());
        }
    }
    ::close(fd);
    disabled_ = result.problem.has_value();
    return result;
}

bool HistoryFile::append(std::string_view line) {
    if (disabled_ || line.empty()) return false;
    int fd = open_locked();
    if (fd < 0) return false;
    std::string whole(line);
    whole += '\n';
    bool ok = write_all(fd, whole);
    // The file is trimmed again once this shell alone has added as many lines as it keeps.
    if (ok && ++lines_since_trim_ >= KEEP_LINES) {
        trim_locked(fd);
        lines_since_trim_ = 0;
    }
    ::close(fd);
    return ok;
}

shell::LastingHistory::Loaded HistoryFileStore::load(uint16_t code_page) {
    HistoryFile::Loaded loaded = file_.load();
    Loaded result;
    result.problem = loaded.problem;
    for (const std::string& line : loaded.lines) {
        std::string text;
        Utf8Decoder decoder;
        for (char c : line) {
            char32_t ch;
            switch (decoder.feed(uint8_t(c), &ch)) {
                case Utf8Decoder::Result::Pending: break;
                case Utf8Decoder::Result::Invalid: text.push_back('?'); break;
                case Utf8Decoder::Result::Character:
                    // Control characters are no part of a line typed at the prompt.
                    text.push_back(ch < 0x20 ? ' ' : char(code_page_byte(code_page, ch).value_or('?')));
                    break;
            }
        }
        result.lines.push_back(std::move(text));
    }
    return result;
}

void HistoryFileStore::append(std::string_view line, uint16_t code_page) {
    std::string text;
    for (char c : line) append_utf8(text, code_page_glyph(code_page, uint8_t(c)));
    file_.append(text);
}

}  // namespace zorvane
