// Host files that must not outlive the process: a file written in place of another before
// it takes the other's name (a copy under way). Each marked file is removed when the
// process ends on a signal it can catch, or when it exits, unless it was let go first
// (renamed into place, or deleted).
#pragma once

#include <optional>
#include <string_view>

namespace zorvane::leftover_files {

// Marks the file at this absolute host path; nothing when too many are marked at once or
// the path is too long (the file then stays, as any file does).
std::optional<int> mark(std::string_view host_path);

// Lets a marked file go: it is no leftover any more.
void let_go(int mark);

// Removes every file still marked (the process ends).
void remove_all();

}  // namespace zorvane::leftover_files
