// Fuzz target: the text rules of DOS names and paths, on the shell's side (split, squeeze,
// qualify, dot components, name patterns, the PATH list) and on the kernel's (8.3
// components, directory aliases, FCB name parsing, and canonical paths on a real drive).
// The first byte picks nothing; every function sees the same input.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/dos/dos_names.hpp"
#include "platform/dos/drives.hpp"
#include "platform/dos/fcb_name.hpp"
#include "shell/text/ascii.hpp"
#include "shell/text/path_names.hpp"

namespace {

zorvane::DriveTable& drive_table() {
    static std::filesystem::path dir = [] {
        auto d =
            std::filesystem::temp_directory_path() / ("zorvane-fuzz-paths-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d / "sub");
        return d;
    }();
    static zorvane::DriveTable table;
    static bool mounted = [] {
        std::string error;
        return table.mount(zorvane::DriveConfig{'C', dir.string(), false, ""}, &error);
    }();
    if (!mounted) std::abort();
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zorvane;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // The half before the first NUL and the rest, for the functions of two names.
    size_t split = text.find('\0');
    std::string_view first = text.substr(0, split);
    std::string_view second = split == std::string_view::npos ? std::string_view() : text.substr(split + 1);

    shell::split_path(text);
    auto upcase = [](uint8_t c) { return shell::ascii_upper(c); };
    shell::squeeze_path(text, upcase);
    shell::DriveState drives{'C', [](char) { return std::optional<std::string>("DIR\\SUB"); }, upcase};
    if (auto q = shell::qualify_path(text, drives)) shell::resolve_dot_components(*q);
    shell::resolve_dot_components(text);
    shell::apply_name_pattern(first, second, 12);
    shell::fill_name(first, second);
    shell::list_names_current_dir(text);

    std::string out;
    dos_names::normalise_component(text, true, &out);
    dos_names::normalise_component(text, false, &out);
    dos_names::to_fcb(first);
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= text.size() && names.size() < 64) {
        size_t end = text.find('\n', start);
        names.emplace_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    auto mapped = dos_names::map_directory(names);
    for (size_t i = 0; i < mapped.size(); ++i)
        for (size_t j = i + 1; j < mapped.size(); ++j)
            if (!mapped[i].empty() && mapped[i] == mapped[j]) std::abort();  // two entries, one DOS name
    parse_fcb_name(
        text, size ? data[0] & 0x0F : 0, [](uint8_t d, void*) { return d == 3; }, nullptr);

    DosError error = DosError::None;
    DriveTable& table = drive_table();
    if (auto p = table.canonical(text, 2, &error, true)) {
        if (p->components.size() > MAX_DOS_PATH) std::abort();
        // A canonical path has no "." or ".." left in it: those would walk out of the drive.
        std::string_view rest = p->components;
        while (!rest.empty()) {
            size_t sep = rest.find('\\');
            std::string_view part = rest.substr(0, sep);
            if (part == "." || part == "..") std::abort();
            rest = sep == std::string_view::npos ? std::string_view() : rest.substr(sep + 1);
        }
        table.locate(*p, &error);
    }
    return 0;
}
