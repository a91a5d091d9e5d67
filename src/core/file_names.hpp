// The few file-name services the shell core needs at start-up: whether a path names a file
// or a directory, a completed path, and the file-name part of a path.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/shell.hpp"

namespace zorvane::shell {

inline constexpr uint16_t PATH_DIRECTORY = 0x0010;
inline constexpr uint16_t PATH_REGULAR = 0x4000;

// PATH_DIRECTORY, PATH_REGULAR, or 0 when nothing of that name exists.
uint16_t path_attributes(Shell& shell, const std::string& path);

// The path completed with drive and current directory; nothing when DOS cannot tell.
std::optional<std::string> full_path(Shell& shell, const std::string& path);

// The current directory of the current drive as drive, ":\\" and path (INT 21h 19h,
// 47h); nothing when DOS cannot tell.
std::optional<std::string> current_directory_text(Shell& shell);

// Offset of the file-name part: just after the last backslash, slash or colon.
size_t file_name_part(const std::string& path);

}  // namespace zorvane::shell
