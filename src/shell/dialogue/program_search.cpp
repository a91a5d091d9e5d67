// The program search along PATH.
#include "shell/dialogue/program_search.hpp"

#include "shell/dos/file_names.hpp"

namespace zorvane::shell {

// Ties the path search to DOS and the shell's PATH: three callbacks supply the file lookup, the
// PATH value and the full path, and the overload that takes them does the searching.
// find_executable runs it without lists and makes the hit canonical.
std::optional<std::string> search_path(EnvironmentContext& shell, std::string_view name,
                                       const std::optional<std::string>& path_list,
                                       const std::optional<std::string>& extension_list) {
    SearchPlaces places{
        [&shell](const std::string& pattern) { return find_exact_name(shell, pattern); },
        [&shell]() { return env_get_value(shell, 0, "PATH"); },
        [&shell](const std::string& path) { return full_path(shell, path); },
    };
    return search_path(name, path_list, extension_list, places);
}

std::optional<std::string> find_executable(EnvironmentContext& shell, std::string_view name) {
    auto found = search_path(shell, name, std::nullopt, std::nullopt);
    if (!found) return std::nullopt;
    // A hit that cannot be qualified also gives nothing, the same as no hit.
    return canonical_path(shell, *found);
}

}  // namespace zorvane::shell
