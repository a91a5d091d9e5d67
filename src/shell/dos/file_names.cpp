// File-name services through DOS: attributes (INT 21h 4300h, with an open as the fallback
// for a kernel without it) and true names (60h, or the current directory where 60h is not
// served).
#include "shell/dos/file_names.hpp"

#include "platform/dos/layout/file_attributes.hpp"
#include "shell/dos/int21.hpp"
#include "shell/text/ascii.hpp"

namespace zorvane::shell {

uint16_t path_attributes(DosContext& shell, std::string_view path) {
    if (path.empty()) return 0;
    auto attributes = dos::get_attributes(shell, path);
    if (attributes) return (*attributes & file_attr::DIRECTORY) ? PATH_DIRECTORY : PATH_REGULAR;
    if (attributes.error() != DosError::InvalidFunction) return 0;
    // Without the attribute call, a file that opens for reading exists.
    auto handle = dos::open(shell, path, dos::OPEN_READ);
    if (!handle) return 0;
    dos::close(shell, *handle);
    return PATH_REGULAR;
}

std::optional<std::string> full_path(DosContext& shell, std::string_view path) {
    auto name = dos::true_name(shell, path);
    if (name) return *name;
    if (name.error() != DosError::InvalidFunction) return std::nullopt;

    // Without the true-name call: drive, current directory and the relative path.
    std::string rest(path);
    uint8_t drive;
    if (rest.size() >= 2 && rest[1] == ':') {
        drive = uint8_t(ascii_upper(rest[0]) - 'A');
        rest = rest.substr(2);
    } else {
        drive = dos::current_drive(shell);
    }
    std::string result = std::string(1, char('A' + drive)) + ":\\";
    if (rest.empty() || (rest[0] != '\\' && rest[0] != '/')) {
        auto dir = dos::current_directory(shell, uint8_t(drive + 1));
        if (!dir) return std::nullopt;
        result += *dir;
        if (!dir->empty() && !rest.empty()) result += '\\';
    } else {
        rest = rest.substr(1);
    }
    result += rest;
    for (char& c : result) c = ascii_upper(c);
    return result;
}

}  // namespace zorvane::shell
