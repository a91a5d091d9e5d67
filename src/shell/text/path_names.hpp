// DOS path names as text: splitting a path into drive, directory, name and extension and
// joining such parts, squeezing and qualifying a path, resolving "." and "..", deriving a
// target name from a wildcard pattern, and the order in which a program is searched for.
// Nothing here calls DOS: what a rule needs from the system (the current directory, a
// directory search, the PATH variable) it is given.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zorvane::shell {

bool is_dir_separator(char c);

// The parts of a path; a missing part is nothing.
struct PathParts {
    std::optional<std::string> drive;  // the letter as written, no colon
    std::optional<std::string>
        directory;                    // runs of separators made one "\", the last dropped; "" is the root
    std::optional<std::string> name;  // up to the extension dot; "" when the path ends with a separator
    std::optional<std::string> extension;  // after the dot; "" when the name ends with a dot
    bool operator==(const PathParts&) const = default;
};

PathParts split_path(std::string_view path);

// Joins parts: X: for a drive, "\" for an empty (root) directory, a "\" between directory
// and name unless one is there already, and "." before an extension.
std::string build_path(const std::optional<std::string>& drive, const std::optional<std::string>& directory,
                       const std::optional<std::string>& name, const std::optional<std::string>& extension);

// The character mapping of file names (the country's upper case for file names).
using NameUpcase = std::function<uint8_t(uint8_t)>;

// "/" made "\", "\\" and "\.\" collapsed to "\", every character upper-cased.
std::string squeeze_path(std::string_view name, const NameUpcase& upcase);

// What qualifying a path asks of the system: the current drive letter, and the current
// directory of a drive as "X:\path" (nothing when the drive cannot tell).
struct DriveState {
    char current_drive = 'C';
    std::function<std::optional<std::string>(char letter)> current_dir;
    NameUpcase upcase;
};

// X:\... of name relative to the current drive and that drive's current directory. "."
// and ".." stay as they are.
std::optional<std::string> qualify_path(std::string_view name, const DriveState& drives);

// "." and ".." components of a qualified path resolved; never above the root. A removed
// last component leaves the path ending in "\".
std::string resolve_dot_components(std::string_view qualified);

// The character rule of wildcard target names: literal characters copied, "?" takes the
// source character at the same place, "*" the rest of the source; at most room characters.
std::string apply_name_pattern(std::string_view pattern, std::string_view source, size_t room);

// The target name that a pattern (drive, directory, wildcard name) gives for a source file
// name: *.BAK on LETTER.TXT is LETTER.BAK. A pattern without wildcards is itself.
std::string fill_name(std::string_view pattern, std::string_view source_name);

// Whether "." is itself an element of a ";"-separated directory list.
bool list_names_current_dir(std::string_view list);

// What a program search asks of the system.
struct SearchPlaces {
    // The name as stored on disk of the first ordinary file matching a pattern.
    std::function<std::optional<std::string>(const std::string& pattern)> find_exact_name;
    // The value of PATH (nothing when it is not set).
    std::function<std::optional<std::string>()> path_variable;
    // Qualifies a directory path (for a name with a drive or directory of its own).
    std::function<std::optional<std::string>(const std::string& name)> full_path;
};

// Looks for name in the directories of path_list (the PATH variable when nothing), the
// current directory first unless "." is an element of the list, with each extension of
// extension_list ("COM.EXE.BAT" when nothing) unless the name has one. A name with a
// drive or directory is looked for there only. The result is the directory as written
// in the list (nothing for the current directory) joined with the name found.
std::optional<std::string> search_path(std::string_view name, const std::optional<std::string>& path_list,
                                       const std::optional<std::string>& extension_list,
                                       const SearchPlaces& places);

}  // namespace zorvane::shell
