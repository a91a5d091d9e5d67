// MOVE: moves files to another directory (renaming them when the destination names a
// file), or renames a directory. On one drive a move is a rename; to another drive the file
// is copied completely before the original is deleted, so a failure loses nothing.
#include "platform/dos/layout/file_attributes.hpp"
#include "platform/dos/layout/find_record.hpp"
#include "shell/dos/handle_io.hpp"
#include "shell/dos/int21.hpp"
#include "shell/text/ascii.hpp"
#include "shell/text/words.hpp"
#include "utilities/file_copy.hpp"
#include "utilities/utility.hpp"

namespace zorvane::utilities {

namespace {

namespace dos = shell::dos;

// Turns the command tail into a list of source files and moves them one after another. The sources
// are split at commas and their wildcards expanded into full lists first, so a source that matches
// nothing ends the run before any file has moved. One Mover then takes the files in turn, because
// it carries the answer "All" and the failure flag from file to file. A single directory whose
// destination does not exist leaves this path early and is renamed instead.
constexpr uint8_t OK = 0;
constexpr uint8_t FAILED = 1;

constexpr std::string_view USAGE =
    "Moves files and renames files and directories.\n"
    "\n"
    "MOVE [/Y | /-Y] [drive:][path]filename1[,...] destination\n"
    "MOVE [drive:][path]dirname1 dirname2\n"
    "\n"
    "  /Y   replaces existing files without asking\n"
    "  /-Y  asks before it replaces an existing file\n";

// Collects the names before anything is moved, so the moves cannot disturb a search in progress.
// The names come without their directory, which the caller puts back in front. Any failed find
// ends the loop, so no match and a search error both give an empty list.
std::vector<std::string> matching_files(UtilityContext& u, const std::string& pattern) {
    std::vector<std::string> names;
    // The find record takes the last bytes of the scratch buffer. DOS keeps the state of the
    // search in it between find_first and find_next, so nothing may write there during the loop.
    GuestAddress dta = u.scratch.plus(uint16_t(u.scratch_size - find_record::SIZE));
    GuestAddress old_dta = dos::get_dta(u);
    dos::set_dta(u, dta);
    // With this attribute the search leaves out directories and hidden and system files.
    for (DosStatus s = dos::find_first(u, pattern, file_attr::READ_ONLY); s; s = dos::find_next(u))
        names.push_back(
            u.memory().read_asciiz(dta.plus(find_record::NAME), find_record::NAME_SIZE).value_or(""));
    // The former DTA is put back, so the caller's own setting outlives the search.
    dos::set_dta(u, old_dta);
    return names;
}

class Mover {
public:
    Mover(UtilityContext& u, bool ask_overwrite) : u_(u), ask_overwrite_(ask_overwrite) {}

    // Moves one file; false when the moves are to stop (the input ended at a question).
    bool move(const std::string& source, const std::string& target) {
        // Both names are made complete so that different spellings of one file compare equal; if
        // DOS cannot complete a name, the one given is used.
        std::string from = dos::true_name(u_, source).value_or(source);
        std::string to = dos::true_name(u_, target).value_or(target);
        // This must come before the test for an existing target: a file moved onto itself exists
        // there, and the user would be asked about overwriting it.
        if (shell::equal_ignoring_case(from, to)) {
            report(from, to, "[Cannot move a file onto itself]");
            return true;
        }
        if (dos::get_attributes(u_, to)) {
            if (ask_overwrite_ && !overwrite_all_) {
                auto answer = ask(u_, "Overwrite " + to + " (Yes/No/All)?", "YNA");
                if (!answer) return false;
                // A "No" skips this file only and is not a failure, so the exit code stays OK and
                // the next file follows.
                if (*answer == 'N') return true;
                if (*answer == 'A') overwrite_all_ = true;
            }
        }
        // The first letters of the completed names decide: C:\A.TXT to C:\B\A.TXT is a rename, to
        // D:\A.TXT a copy and a delete.
        bool same_drive = shell::ascii_upper(from[0]) == shell::ascii_upper(to[0]);
        if (same_drive) {
            if (DosStatus moved = dos::replace_file(u_, from, to); !moved) {
                report(from, to, "[" + std::string(dos_error_text(moved.error())) + "]");
                return true;
            }
        } else {
            if (auto problem = copy_complete(u_, from, to)) {
                report(from, to, "[" + *problem + "]");
                return true;
            }
            // Reached only after copy_complete reported no problem. If the delete fails, both
            // files exist, and the move counts as failed.
            if (DosStatus deleted = dos::delete_file(u_, from); !deleted) {
                report(from, to,
                       "[copied; the source stays: " + std::string(dos_error_text(deleted.error())) + "]");
                return true;
            }
        }
        say(u_, from + " => " + to + " [ok]\n");
        return true;
    }

    bool failed() const { return failed_; }

private:
    // Ends the line for a file that was not moved as asked and marks the whole run as failed. The
    // mark is never cleared, so later successes do not hide it, yet the remaining files are still
    // tried.
    void report(const std::string& from, const std::string& to, const std::string& what) {
        say(u_, from + " => " + to + " ");
        complain(u_, what + "\n");
        failed_ = true;
    }

    UtilityContext& u_;
    bool ask_overwrite_;
    // Set by the answer "All" and kept for the rest of the run.
    bool overwrite_all_ = false;
    bool failed_ = false;
};

}  // namespace

uint8_t move_main(UtilityContext& u, std::string_view tail) {
    CommandLine line = parse_command_line(tail);
    if (line.help) {
        say(u, USAGE);
        return OK;
    }
    bool ask_overwrite = true;
    // The switches are taken in order, so the last of /Y and /-Y wins.
    for (const Switch& sw : line.switches) {
        if (switch_is(sw, "Y"))
            ask_overwrite = false;
        else if (switch_is(sw, "-Y"))
            ask_overwrite = true;
        else {
            invalid_switch(u, sw);
            return FAILED;
        }
    }
    if (line.words.size() < 2) {
        required_parameter_missing(u);
        return FAILED;
    }
    // Sources may be listed with commas, in one word or several.
    std::vector<std::string> sources;
    for (size_t i = 0; i + 1 < line.words.size(); ++i) {
        std::string word = unquote(line.words[i]);
        size_t start = 0;
        // "A.TXT,B.TXT" gives A.TXT from 0 to the comma at 5, then B.TXT from 6. The test is <=
        // because a comma at the very end leaves start equal to the size; that last piece is empty
        // and is dropped, as are those between double commas.
        while (start <= word.size()) {
            size_t comma = word.find(',', start);
            std::string piece =
                word.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            if (!piece.empty()) sources.push_back(piece);
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    std::string destination = unquote(line.words.back());

    // One directory to a name that does not exist: the directory is renamed.
    if (sources.size() == 1 && is_directory(u, sources.front()) && !dos::get_attributes(u, destination)) {
        std::string from = dos::true_name(u, sources.front()).value_or(sources.front());
        std::string to = dos::true_name(u, destination).value_or(destination);
        if (DosStatus renamed = dos::rename(u, from, to); !renamed) {
            complain(u,
                     "Unable to rename " + from + ": " + std::string(dos_error_text(renamed.error())) + "\n");
            return FAILED;
        }
        say(u, from + " => " + to + " [ok]\n");
        return OK;
    }

    std::vector<std::string> files;
    for (const std::string& source : sources) {
        // The search returns bare names, so the path is cut off here: C:\A\*.TXT leaves C:\A\, and
        // a match X.TXT becomes C:\A\X.TXT.
        std::string directory = source.substr(0, shell::file_name_part(source));
        std::vector<std::string> names = matching_files(u, source);
        if (names.empty()) {
            complain(u, "File not found - " + source + "\n");
            return FAILED;
        }
        for (const std::string& name : names) files.push_back(directory + name);
    }
    bool into_directory = is_directory(u, destination);
    // With a single file as the target, each move would replace the one before it, so this is
    // refused before the first move.
    if (!into_directory && files.size() > 1) {
        complain(u, "Cannot move multiple files to a single file\n");
        return FAILED;
    }
    Mover mover(u, ask_overwrite);
    for (const std::string& file : files) {
        std::string name = file.substr(shell::file_name_part(file));
        std::string target = into_directory ? join_path(destination, name) : destination;
        // False means the input ended at a question; files moved before that stay moved.
        if (!mover.move(file, target)) return FAILED;
    }
    return mover.failed() ? FAILED : OK;
}

}  // namespace zorvane::utilities
