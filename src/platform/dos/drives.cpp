// Drive mapping and confined host lookups.
#include "platform/dos/drives.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

namespace zorvane {

namespace {

std::string upper(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::vector<std::string> split_components(std::string_view path) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : path) {
        if (c == '\\' || c == '/') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

}  // namespace

DriveTable::DriveTable() = default;

DriveTable::~DriveTable() {
    for (auto& d : drives_)
        if (d && d->root_fd >= 0) close(d->root_fd);
}

bool DriveTable::mount(const DriveConfig& config, std::string* error) {
    char letter = char(std::toupper(static_cast<unsigned char>(config.letter)));
    if (letter < 'A' || letter > 'Z') {
        if (error) *error = "drive letter must be A to Z";
        return false;
    }
    auto d = std::make_unique<Drive>();
    d->config = config;
    d->config.letter = letter;
    if (!config.host_dir.empty()) {
        d->root_fd = open(config.host_dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (d->root_fd < 0) {
            if (error) *error = "cannot open directory " + config.host_dir + ": " + std::strerror(errno);
            return false;
        }
    }
    auto& slot = drives_[size_t(letter - 'A')];
    if (slot && slot->root_fd >= 0) close(slot->root_fd);
    slot = std::move(d);
    return true;
}

Drive* DriveTable::drive(int index) {
    return index >= 0 && index < DRIVE_COUNT ? drives_[size_t(index)].get() : nullptr;
}

const Drive* DriveTable::drive(int index) const {
    return index >= 0 && index < DRIVE_COUNT ? drives_[size_t(index)].get() : nullptr;
}

std::optional<DosPath> DriveTable::canonical(std::string_view dos_path, int current_drive,
                                             DosError* error) const {
    DosPath out;
    out.drive = current_drive;
    std::string_view rest = dos_path;
    if (rest.size() >= 2 && rest[1] == ':') {
        char letter = char(std::toupper(static_cast<unsigned char>(rest[0])));
        if (letter < 'A' || letter > 'Z') {
            if (error) *error = DosError::InvalidDrive;
            return std::nullopt;
        }
        out.drive = letter - 'A';
        rest.remove_prefix(2);
    }
    const Drive* d = drive(out.drive);
    if (d == nullptr) {
        if (error) *error = DosError::InvalidDrive;
        return std::nullopt;
    }
    std::vector<std::string> parts;
    bool absolute = !rest.empty() && (rest[0] == '\\' || rest[0] == '/');
    if (!absolute) parts = split_components(d->current_dir);
    for (auto& p : split_components(rest)) {
        for (char c : p) {
            if (static_cast<unsigned char>(c) < 0x20) {
                if (error) *error = DosError::PathNotFound;
                return std::nullopt;
            }
        }
        if (p == ".") continue;
        if (p == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(upper(p));
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out.components += '\\';
        out.components += parts[i];
    }
    return out;
}

std::optional<std::string> DriveTable::host_path(const DosPath& path, DosError* error) const {
    const Drive* d = drive(path.drive);
    if (d == nullptr || d->root_fd < 0) {
        if (error) *error = d == nullptr ? DosError::InvalidDrive : DosError::NotReady;
        return std::nullopt;
    }
    auto parts = split_components(path.components);
    std::string host = ".";
    for (size_t i = 0; i < parts.size(); ++i) {
        bool last = i + 1 == parts.size();
        int dir_fd = open_beneath(path.drive, host, O_RDONLY | O_DIRECTORY, 0);
        if (dir_fd < 0) {
            if (error) *error = DosError::PathNotFound;
            return std::nullopt;
        }
        DIR* dir = fdopendir(dir_fd);
        if (dir == nullptr) {
            close(dir_fd);
            if (error) *error = DosError::PathNotFound;
            return std::nullopt;
        }
        std::optional<std::string> found;
        while (dirent* e = readdir(dir)) {
            std::string_view name = e->d_name;
            if (name == "." || name == "..") continue;
            if (upper(name) == parts[i]) {
                found = std::string(name);
                break;
            }
        }
        closedir(dir);
        if (!found) {
            if (error) *error = last ? DosError::FileNotFound : DosError::PathNotFound;
            return std::nullopt;
        }
        host += "/" + *found;
    }
    return host;
}

int DriveTable::open_beneath(int drive_index, const std::string& host_relative, int flags, int mode) const {
    const Drive* d = drive(drive_index);
    if (d == nullptr || d->root_fd < 0) {
        errno = ENOENT;
        return -1;
    }
    open_how how{};
    how.flags = uint64_t(flags | O_CLOEXEC);
    how.mode = (flags & O_CREAT) ? uint64_t(mode) : 0;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    return int(syscall(SYS_openat2, d->root_fd, host_relative.c_str(), &how, sizeof how));
}

}  // namespace zorvane
