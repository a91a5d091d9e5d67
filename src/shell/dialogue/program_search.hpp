// The search for a program along the shell's PATH variable.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell/environment/environment.hpp"

namespace zorvane::shell {

// search_path of shell/text/path_names.hpp with DOS and the shell's PATH.
std::optional<std::string> search_path(EnvironmentContext& shell, std::string_view name,
                                       const std::optional<std::string>& path_list,
                                       const std::optional<std::string>& extension_list);
// The canonical path of a program along PATH with the extensions COM, EXE and BAT.
std::optional<std::string> find_executable(EnvironmentContext& shell, std::string_view name);

}  // namespace zorvane::shell
