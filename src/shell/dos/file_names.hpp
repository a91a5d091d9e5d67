// The file-name services that need only DOS: whether a path names a file or a directory,
// and a path completed with drive and current directory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shell/dos/dos_context.hpp"

namespace zorvane::shell {

inline constexpr uint16_t PATH_DIRECTORY = 0x0010;
inline constexpr uint16_t PATH_REGULAR = 0x4000;

// PATH_DIRECTORY, PATH_REGULAR, or 0 when nothing of that name exists.
uint16_t path_attributes(DosContext& shell, std::string_view path);

// The path completed with drive and current directory; nothing when DOS cannot tell.
std::optional<std::string> full_path(DosContext& shell, std::string_view path);

}  // namespace zorvane::shell
