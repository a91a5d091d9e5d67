// Drives: each DOS drive letter maps to a host directory. Paths are resolved component by
// component, case-insensitively, and every host file access goes through a descriptor of
// the drive's root with lookups confined beneath it, so no DOS path reaches outside.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/dos_error.hpp"

namespace zorvane {

inline constexpr int DRIVE_COUNT = 26;

struct DriveConfig {
    char letter = 'C';
    std::string host_dir;  // empty: a drive with no medium
    bool read_only = false;
    std::string label;
};

struct Drive {
    DriveConfig config;
    int root_fd = -1;          // O_PATH descriptor of the host directory
    std::string current_dir;   // DOS path below the root, without drive or leading backslash
};

// A DOS path taken apart: drive index (0 = A:) and the upper-case components from the root.
struct DosPath {
    int drive = 0;
    std::string components;  // "DIR\FILE.EXT", no leading backslash
};

class DriveTable {
public:
    DriveTable();
    ~DriveTable();
    DriveTable(const DriveTable&) = delete;
    DriveTable& operator=(const DriveTable&) = delete;

    // Maps a drive; false with a message when the directory cannot be opened.
    bool mount(const DriveConfig& config, std::string* error);
    Drive* drive(int index);
    const Drive* drive(int index) const;

    // Makes a DOS path absolute against the current drive and its current directory and
    // folds "." and ".."; ".." never climbs above the root.
    std::optional<DosPath> canonical(std::string_view dos_path, int current_drive, DosError* error) const;

    // Finds the host path (relative to the drive root) of an existing DOS path; each
    // component is matched case-insensitively. Error is FileNotFound or PathNotFound.
    std::optional<std::string> host_path(const DosPath& path, DosError* error) const;

    // Opens a host path beneath the drive root; the lookup cannot leave the root.
    int open_beneath(int drive_index, const std::string& host_relative, int flags, int mode) const;

private:
    std::array<std::unique_ptr<Drive>, DRIVE_COUNT> drives_;
};

}  // namespace zorvane
