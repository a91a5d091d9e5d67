// FOR's directory searches through the shared find first/next services.
#include "shell/batch/file_search.hpp"

#include "platform/dos/layout/find_record.hpp"
#include "shell/dos/file_names.hpp"

namespace zorvane::shell {

namespace {

// Normal files, by name alone: a FOR loop uses nothing else of them.
constexpr uint16_t NORMAL_FILES = find_record::NAMES_ONLY;

// The record's place for one call: the end of the scratch buffer, behind any path.
std::optional<GuestAddress> record_place(DosContext& shell) {
    if (shell.scratch_size < 256 + FIND_RECORD_SIZE) return std::nullopt;
    return shell.scratch.plus(uint16_t(shell.scratch_size - FIND_RECORD_SIZE));
}

std::optional<FoundFile> taken(DosContext& shell, GuestAddress place,
                               const std::optional<FindRecord>& found) {
    if (!found) return std::nullopt;
    FoundFile file;
    file.name = found->name;
    shell.memory().copy_from_guest(place, file.record);
    return file;
}

}  // namespace

std::optional<FoundFile> find_first_file(DosContext& shell, std::string_view pattern) {
    auto place = record_place(shell);
    if (!place) return std::nullopt;
    return taken(shell, *place, find_first(shell, pattern, NORMAL_FILES, *place));
}

std::optional<FoundFile> find_next_file(DosContext& shell, const FindRecordBytes& record) {
    auto place = record_place(shell);
    if (!place) return std::nullopt;
    shell.memory().copy_to_guest(*place, record);
    return taken(shell, *place, find_next(shell, *place));
}

}  // namespace zorvane::shell
