// The directory search of a FOR element with a wildcard. A loop keeps the 43-byte search
// record between its elements, and each call lends it a place in the shell's scratch
// buffer, so that the searches of nested loops do not disturb each other.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell/batch/batch_context.hpp"

namespace zorvane::shell {

struct FoundFile {
    FindRecordBytes record{};
    std::string name;
};

// The first normal file (no directory, hidden or system file) that matches the pattern.
std::optional<FoundFile> find_first_file(DosContext& shell, std::string_view pattern);
// The next match of the search the record holds.
std::optional<FoundFile> find_next_file(DosContext& shell, const FindRecordBytes& record);

}  // namespace zorvane::shell
