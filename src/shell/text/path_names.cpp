// DOS path names as text: split, join, squeeze, qualify, resolve dots, wildcard targets and
// the program search order.
#include "shell/text/path_names.hpp"

#include <vector>

namespace zorvane::shell {

namespace {

// The elements of a list between separators, empty ones included.
std::vector<std::string> list_elements(std::string_view list, char separator) {
    // An empty list still gives one empty element, and a separator at the end gives an empty last
    // one: "A;" is "A" and "". Callers that can't use empty elements skip them.
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t cut = list.find(separator, start);
        out.emplace_back(
            list.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start));
        if (cut == std::string_view::npos) return out;
        // This may equal the size of the list. The search then finds nothing and substr still
        // accepts the offset, which yields the empty last element.
        start = cut + 1;
    }
}

bool has_wildcard(std::string_view text) { return text.find_first_of("?*") != std::string_view::npos; }

}  // namespace

bool is_dir_separator(char c) { return c == '\\' || c == '/'; }

PathParts split_path(std::string_view path) {
    PathParts parts;
    // Only the colon in second place is tested, so whatever character precedes it is taken as the
    // drive.
    if (path.size() >= 2 && path[1] == ':') {
        parts.drive = std::string(1, path[0]);
        path.remove_prefix(2);
    }
    // A bare "X:" leaves directory and name as nothing, which differs from a path ending in a
    // separator, where the name is "".
    if (path.empty()) return parts;
    size_t end = 0;
    for (size_t i = 0; i < path.size(); ++i)
        if (is_dir_separator(path[i])) end = i + 1;
    // Everything up to the last separator is directory. Its trailing "\" is dropped below, so "\"
    // alone becomes "", the root, while "A/B\\C" gives "A\B" and leaves "C" as the name.
    if (end > 0) {
        std::string dir;
        for (size_t i = 0; i < end; ++i) {
            if (is_dir_separator(path[i])) {
                if (dir.empty() || dir.back() != '\\') dir.push_back('\\');
            } else {
                dir.push_back(path[i]);
            }
        }
        while (!dir.empty() && dir.back() == '\\') dir.pop_back();
        parts.directory = dir;
    }
    std::string_view rest = path.substr(end);
    // Leading dots can't start an extension, so "." and ".." stay whole names. "A.B.C" splits at
    // its last dot into "A.B" and "C".
    size_t search_from = 0;
    while (search_from < rest.size() && rest[search_from] == '.') ++search_from;
    size_t dot = rest.rfind('.');
    if (dot == std::string_view::npos || dot < search_from) {
        parts.name = std::string(rest);
    } else {
        parts.name = std::string(rest.substr(0, dot));
        parts.extension = std::string(rest.substr(dot + 1));
    }
    return parts;
}

std::string build_path(const std::optional<std::string>& drive, const std::optional<std::string>& directory,
                       const std::optional<std::string>& name, const std::optional<std::string>& extension) {
    std::string out;
    if (drive) out += *drive + ":";
    // Nothing written yet, or a drive alone, counts as ending with a separator: the name
    // is then relative to it.
    bool ends_with_separator = true;
    if (directory) {
        // An empty string is the root and must write a "\"; a directory that is nothing writes no
        // character at all.
        out += directory->empty() ? std::string("\\") : *directory;
        ends_with_separator = !out.empty() && is_dir_separator(out.back());
    }
    if (name) {
        if (!ends_with_separator && !(!name->empty() && is_dir_separator(name->front()))) out += '\\';
        out += *name;
    }
    if (extension) {
        // A bare extension after a directory needs the separator that the name would otherwise
        // have brought.
        if (!name && !ends_with_separator) out += '\\';
        // An empty extension still writes its dot, so a name split from "NAME." is joined to the
        // same text.
        out += '.';
        out += *extension;
    }
    return out;
}

std::string squeeze_path(std::string_view name, const NameUpcase& upcase) {
    std::string s(name);
    for (char& c : s)
        if (c == '/') c = '\\';
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            // Dropping all but the last "\" of a run leaves that one to be checked against what
            // follows it.
            if (s[i + 1] == '\\') continue;
            if (s[i + 1] == '.' && i + 2 < s.size() && s[i + 2] == '\\') {
                // Skips the "\" and the dot but not the second "\", which the next turn examines
                // afresh. So "A\.\.\B" shrinks to "A\B" in one pass. A final "\." has no "\" after
                // it and stays.
                ++i;
                continue;
            }
        }
        out.push_back(char(upcase(uint8_t(s[i]))));
    }
    return out;
}

std::optional<std::string> qualify_path(std::string_view name, const DriveState& drives) {
    std::string p = squeeze_path(name, drives.upcase);
    // Already has a drive and starts at the root, so the current directory isn't asked for.
    if (p.size() >= 3 && p[1] == ':' && p[2] == '\\') return p;
    PathParts parts = split_path(p);
    if (!parts.drive) parts.drive = std::string(1, drives.current_drive);
    // After squeezing, the only separator left is "\", so a directory is absolute when it is the
    // root or starts with one.
    bool absolute = parts.directory && (parts.directory->empty() || parts.directory->front() == '\\');
    if (!absolute) {
        auto cwd = drives.current_dir((*parts.drive)[0]);
        if (!cwd) return std::nullopt;
        // Cuts the "X:" off the current directory. With "C:\DOS" current, the base is "\DOS" and
        // SUB\A.TXT becomes C:\DOS\SUB\A.TXT. At the root the base ends up "", which build_path
        // writes as "\".
        std::string base = cwd->size() >= 2 ? cwd->substr(2) : std::string();
        while (!base.empty() && base.back() == '\\') base.pop_back();
        std::string dir = parts.directory ? base + "\\" + *parts.directory : base;
        while (!dir.empty() && dir.back() == '\\') dir.pop_back();
        parts.directory = dir;
    }
    return build_path(parts.drive, parts.directory, parts.name, parts.extension);
}

std::string resolve_dot_components(std::string_view qualified) {
    // Anything not of the form X:\... comes back unchanged.
    if (qualified.size() < 3 || qualified[1] != ':' || qualified[2] != '\\') return std::string(qualified);
    std::vector<std::string> kept;
    bool last_removed = false;
    for (const std::string& part : list_elements(qualified.substr(3), '\\')) {
        // Set anew for each component, so after the loop it tells only about the last one.
        last_removed = part == "." || part == "..";
        if (part == "..") {
            // At the root there is nothing to take away, and ".." is simply dropped.
            if (!kept.empty()) kept.pop_back();
        } else if (part != ".") {
            kept.push_back(part);
        }
    }
    std::string out(qualified.substr(0, 3));
    for (size_t i = 0; i < kept.size(); ++i) {
        if (i > 0) out += '\\';
        out += kept[i];
    }
    // C:\A\B\.. gives C:\A\, while C:\A\.. gives C:\, which already ends in "\" and must not get a
    // second one.
    if (last_removed && out.back() != '\\') out += '\\';
    return out;
}

std::string apply_name_pattern(std::string_view pattern, std::string_view source, size_t room) {
    std::string out;
    size_t at = 0;
    for (char c : pattern) {
        if (out.size() >= room) break;
        if (c == '*') {
            // The pattern ends at "*": characters after it have no effect.
            if (at < source.size()) out += source.substr(at, room - out.size());
            break;
        }
        if (c == '?') {
            // Past the end of the source, "?" adds nothing, so the result can be shorter than the
            // pattern.
            if (at < source.size()) out += source[at];
        } else {
            out += c;
        }
        // Literals use up a source character too, which keeps pattern and source in step: "A?C*"
        // on LETTER takes A, then E, then C, then TER, giving AECTER.
        if (at < source.size()) ++at;
    }
    return out;
}

std::string fill_name(std::string_view pattern, std::string_view source_name) {
    if (!has_wildcard(pattern)) return std::string(pattern);
    PathParts p = split_path(pattern);
    // Only name and extension of the source count; drive and directory of the result come from the
    // pattern.
    PathParts s = split_path(source_name);
    std::string name = apply_name_pattern(p.name.value_or(""), s.name.value_or(""), 8);
    std::string extension = apply_name_pattern(p.extension.value_or(""), s.extension.value_or(""), 4);
    // The extension is passed even when empty, so a wildcard result always has a dot.
    return build_path(p.drive, p.directory, name, extension);
}

bool list_names_current_dir(std::string_view list) {
    for (const std::string& element : list_elements(list, ';'))
        if (element == ".") return true;
    return false;
}

namespace {

std::optional<std::string> find_in_dir(const std::optional<std::string>& directory, const PathParts& name,
                                       const std::optional<std::string>& extension,
                                       const SearchPlaces& places) {
    auto found = places.find_exact_name(build_path(std::nullopt, directory, name.name, extension));
    if (!found) return std::nullopt;
    // The name found already includes its extension, so none is added here.
    return build_path(std::nullopt, directory, *found, std::nullopt);
}

std::optional<std::string> find_with_extensions(const PathParts& name,
                                                const std::vector<std::string>& extensions,
                                                const std::optional<std::string>& directory,
                                                const SearchPlaces& places) {
    // With an extension of its own, or with no extensions to try, the name is looked for once,
    // just as it is.
    if (name.extension || extensions.empty()) return find_in_dir(directory, name, name.extension, places);
    // All extensions are tried in one directory before the caller moves to the next. An EXE in an
    // earlier directory therefore wins over a COM in a later one.
    for (const std::string& extension : extensions)
        if (auto hit = find_in_dir(directory, name, extension, places)) return hit;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> search_path(std::string_view name, const std::optional<std::string>& path_list,
                                       const std::optional<std::string>& extension_list,
                                       const SearchPlaces& places) {
    if (name.empty()) return std::nullopt;
    PathParts parts = split_path(name);
    std::string list;
    // A name with its own drive or directory leaves the list empty, which leads to the
    // single-place search at the end. A path_list that is given but empty does the same and keeps
    // PATH from being asked.
    if (!parts.drive && !parts.directory) {
        if (path_list)
            list = *path_list;
        else if (auto value = places.path_variable())
            list = *value;
    }
    std::vector<std::string> extensions;
    if (!parts.extension) {
        std::string_view given = extension_list ? std::string_view(*extension_list) : "COM.EXE.BAT";
        // ".COM.EXE" and "COM.EXE" mean the same list. An empty list leaves no extensions, and the
        // name is then tried without one.
        if (!given.empty() && given.front() == '.') given.remove_prefix(1);
        if (!given.empty())
            for (std::string& e : list_elements(given, '.'))
                if (!e.empty()) extensions.push_back(std::move(e));
    }
    // Only the name and extension go into each directory; the drive and directory of the
    // name itself make the one place searched.
    PathParts file{std::nullopt, std::nullopt, parts.name, parts.extension};
    if (!list.empty()) {
        // When "." is in the list, the current directory is searched at its place in the list
        // instead of first.
        if (!list_names_current_dir(list))
            if (auto hit = find_with_extensions(file, extensions, std::nullopt, places)) return hit;
        for (const std::string& element : list_elements(list, ';')) {
            if (element.empty()) continue;
            if (auto hit = find_with_extensions(file, extensions, element, places)) return hit;
        }
        return std::nullopt;
    }
    // Here the hit is joined to the qualified directory, not to the directory as typed.
    auto place = places.full_path(build_path(parts.drive, parts.directory, std::nullopt, std::nullopt));
    if (!place) return std::nullopt;
    return find_with_extensions(file, extensions, *place, places);
}

}  // namespace zorvane::shell
