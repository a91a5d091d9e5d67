// DELTREE: deletes directories with all their files and subdirectories (and files named
// directly), after asking unless /Y. Files that are read-only, hidden or system go too.
#include "platform/dos/layout/file_attributes.hpp"
#include "platform/dos/layout/find_record.hpp"
#include "shell/dos/handle_io.hpp"
#include "shell/dos/int21.hpp"
#include "shell/text/ascii.hpp"
#include "shell/text/words.hpp"
#include "utilities/utility.hpp"

namespace zorvane::utilities {

namespace {

namespace dos = shell::dos;

// Each path or wildcard on the command line is expanded into a list of matches, which are then
// confirmed one by one and deleted. Directories go depth first: their contents are removed by
// recursion before the directory itself. A failure is reported where it happens and the work goes
// on with the next entry, so the exit code tells only that something failed. An unanswered
// question ends the run at once.
constexpr uint8_t OK = 0;
constexpr uint8_t FAILED = 1;
constexpr uint8_t BROKEN_OFF = 2;
constexpr uint16_t ALL_ENTRIES =
    file_attr::READ_ONLY | file_attr::HIDDEN | file_attr::SYSTEM | file_attr::DIRECTORY;

constexpr std::string_view USAGE =
    "Deletes a directory with all its files and subdirectories.\n"
    "\n"
    "DELTREE [/Y] [drive:]path [[drive:]path...]\n"
    "\n"
    "  /Y    deletes without asking first\n"
    "  path  a directory (or file) to delete; wildcards are allowed\n";

struct Found {
    std::string name;
    uint8_t attributes = 0;
};

// The whole list is gathered before the caller deletes or recurses, so nested searches cannot
// disturb this one. A search that fails at the start gives an empty list, just as no match does.
std::vector<Found> find_all(UtilityContext& u, const std::string& pattern) {
    std::vector<Found> found;
    // The search record takes the last bytes of the scratch area; the previous DTA is put back
    // before returning.
    GuestAddress dta = u.scratch.plus(uint16_t(u.scratch_size - find_record::SIZE));
    GuestAddress old_dta = dos::get_dta(u);
    dos::set_dta(u, dta);
    for (DosStatus s = dos::find_first(u, pattern, ALL_ENTRIES); s; s = dos::find_next(u)) {
        Found f;
        f.attributes = u.memory().read8(dta.plus(find_record::ATTRIBUTE));
        f.name = u.memory().read_asciiz(dta.plus(find_record::NAME), find_record::NAME_SIZE).value_or("");
        // Following "." or ".." would send delete_tree back into the same directory or up into its
        // parent.
        if (!f.name.empty() && f.name != "." && f.name != ".." && (f.attributes & file_attr::VOLUME) == 0)
            found.push_back(std::move(f));
    }
    dos::set_dta(u, old_dta);
    return found;
}

// Deletes one file, whatever its attributes; the error of the delete.
DosStatus delete_any_file(UtilityContext& u, const std::string& path, uint8_t attributes) {
    // DOS refuses to delete a read-only file, so the attributes are cleared first. That result is
    // ignored because the delete that follows reports its own error.
    if ((attributes & (file_attr::READ_ONLY | file_attr::HIDDEN | file_attr::SYSTEM)) != 0)
        (void)dos::set_attributes(u, path, 0);
    return dos::delete_file(u, path);
}

// Deletes a directory's contents and then the directory; the first error, said.
bool delete_tree(UtilityContext& u, const std::string& path) {
    bool ok = true;
    for (const Found& f : find_all(u, join_path(path, "*.*"))) {
        std::string inner = join_path(path, f.name);
        if ((f.attributes & file_attr::DIRECTORY) != 0) {
            // The recursive call stands before ok, as && would otherwise skip the remaining
            // subdirectories after one failure.
            ok = delete_tree(u, inner) && ok;
        } else if (DosStatus s = delete_any_file(u, inner, f.attributes); !s) {
            complain(u, std::string(dos_error_text(s.error())) + " - " + inner + "\n");
            ok = false;
        }
    }
    // Something is left inside, so removing the directory would only add a second error message.
    if (!ok) return false;
    if (DosStatus s = dos::remove_directory(u, path); !s) {
        complain(u, std::string(dos_error_text(s.error())) + " - " + path + "\n");
        return false;
    }
    return true;
}

}  // namespace

uint8_t deltree_main(UtilityContext& u, std::string_view tail) {
    CommandLine line = parse_command_line(tail);
    if (line.help) {
        say(u, USAGE);
        return OK;
    }
    bool ask = true;
    for (const Switch& sw : line.switches) {
        if (switch_is(sw, "Y")) {
            ask = false;
        } else {
            invalid_switch(u, sw);
            return FAILED;
        }
    }
    if (line.words.empty()) {
        required_parameter_missing(u);
        return FAILED;
    }
    // Once set to FAILED it stays so, even if later paths succeed.
    uint8_t status = OK;
    for (const std::string& word : line.words) {
        std::string pattern = unquote(word);
        auto full = dos::true_name(u, pattern);
        if (full && full->size() <= 3) {
            complain(u, "DELTREE: the root directory cannot be deleted - " + pattern + "\n");
            status = FAILED;
            continue;
        }
        // Searches return bare names, so the typed path is put back in front: C:\TEMP\OLD*.* keeps
        // C:\TEMP\.
        std::string directory = pattern.substr(0, shell::file_name_part(pattern));
        std::vector<Found> found = find_all(u, pattern);
        if (found.empty()) {
            // Nothing there is nothing to delete, as DOS's DELTREE has it.
            continue;
        }
        for (const Found& f : found) {
            std::string path = directory + f.name;
            bool is_directory = (f.attributes & file_attr::DIRECTORY) != 0;
            if (ask) {
                std::string question =
                    is_directory ? "Delete directory \"" + path + "\" and all its subdirectories? [yn] "
                                 : "Delete file \"" + path + "\"? [yn] ";
                auto answer = utilities::ask(u, question, "YN", KeyEcho::AsTyped);
                // Entries deleted before this point stay deleted, and an earlier FAILED gives way
                // to this code.
                if (!answer) return BROKEN_OFF;
                if (*answer == 'N') continue;
            }
            say(u, "Deleting " + path + "...\n");
            if (is_directory) {
                if (!delete_tree(u, path)) status = FAILED;
            } else if (DosStatus s = delete_any_file(u, path, f.attributes); !s) {
                complain(u, std::string(dos_error_text(s.error())) + " - " + path + "\n");
                status = FAILED;
            }
        }
    }
    return status;
}

}  // namespace zorvane::utilities
