// XCOPY: copies files and, with /S, directory trees. Each file is written to a new file in
// the destination's directory and takes the destination's name only when it is complete,
// so a copy that fails (a full disk, a write error) leaves the old file, or no file,
// behind. Exit codes: 0 copied, 1 nothing to copy, 2 broken off, 4 a bad command line or
// a destination that cannot be made, 5 a read or write error.
#include <algorithm>

#include "platform/dos/layout/file_attributes.hpp"
#include "platform/dos/layout/find_record.hpp"
#include "shell/dos/country_services.hpp"
#include "shell/dos/handle_io.hpp"
#include "shell/dos/int21.hpp"
#include "shell/text/ascii.hpp"
#include "shell/text/words.hpp"
#include "utilities/file_copy.hpp"
#include "utilities/utility.hpp"

namespace zorvane::utilities {

namespace {

namespace dos = shell::dos;

constexpr uint8_t COPIED = 0;
constexpr uint8_t NOTHING_FOUND = 1;
constexpr uint8_t BROKEN_OFF = 2;
constexpr uint8_t BAD_START = 4;
constexpr uint8_t WRITE_ERROR = 5;
constexpr uint8_t CTRL_C = 0x03;

constexpr std::string_view USAGE =
    "Copies files and directory trees.\n"
    "\n"
    "XCOPY source [destination] [/A | /M] [/D:date] [/P] [/S [/E]] [/V] [/W] [/Y | /-Y]\n"
    "\n"
    "  source       the files to copy (a directory stands for all its files)\n"
    "  destination  where they go (the current directory when not given)\n"
    "  /A           only files with the archive attribute, which stays set\n"
    "  /M           only files with the archive attribute, which is then cleared\n"
    "  /D:date      only files changed on or after the date\n"
    "  /P           asks before each file\n"
    "  /S           copies the directories below too, except empty ones\n"
    "  /E           with /S, the empty directories too\n"
    "  /V           DOS verifies each write\n"
    "  /W           waits for a key before it starts\n"
    "  /Y           replaces existing files without asking\n"
    "  /-Y          asks before it replaces an existing file\n"
    "\n"
    "The exit code is 0 when files were copied, 1 when none were found, 2 when broken\n"
    "off, 4 for a bad command line or destination, 5 for a read or write error.\n";

struct Settings {
    std::string source;
    std::optional<std::string> destination;
    bool archive_only = false;
    bool clear_archive = false;
    std::optional<uint16_t> since;  // a DOS date word
    bool prompt_each = false;
    bool subdirectories = false;
    bool empty_directories = false;
    bool verify = false;
    bool wait_first = false;
    bool ask_overwrite = true;
};

struct Entry {
    std::string name;
    uint8_t attributes = 0;
    uint16_t date = 0;
};

// The entries of a directory that match the pattern: files, or directories with
// Search::Directories (without "." and ".."). Detail::Names asks the kernel for the names
// and the attributes its listing gives alone (no read-only bit, no date), which needs no
// look at each file.
enum class Search : uint8_t { Files, Directories };
enum class Detail : uint8_t { Full, Names };
std::vector<Entry> list(UtilityContext& u, const std::string& pattern, Search kind, Detail detail) {
    std::vector<Entry> entries;
    GuestAddress dta = u.scratch.plus(uint16_t(u.scratch_size - find_record::SIZE));
    GuestAddress old_dta = dos::get_dta(u);
    dos::set_dta(u, dta);
    uint16_t attributes = kind == Search::Directories ? file_attr::DIRECTORY : 0;
    if (detail == Detail::Names) attributes |= find_record::NAMES_ONLY;
    for (DosStatus s = dos::find_first(u, pattern, attributes); s; s = dos::find_next(u)) {
        Entry e;
        e.attributes = u.memory().read8(dta.plus(find_record::ATTRIBUTE));
        e.date = u.memory().read16(dta.plus(find_record::DATE));
        e.name = u.memory().read_asciiz(dta.plus(find_record::NAME), find_record::NAME_SIZE).value_or("");
        bool directory = (e.attributes & file_attr::DIRECTORY) != 0;
        if (e.name.empty() || e.name == "." || e.name == "..") continue;
        if (directory != (kind == Search::Directories)) continue;
        entries.push_back(std::move(e));
    }
    dos::set_dta(u, old_dta);
    return entries;
}

// Parses a date as the country writes it (month, day and year in its order, any
// punctuation between) into a DOS date word.
std::optional<uint16_t> parse_date(UtilityContext& u, std::string_view text) {
    unsigned parts[3] = {0, 0, 0};
    size_t part = 0, digits = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            if (++digits > 4) return std::nullopt;
            parts[part] = parts[part] * 10 + unsigned(c - '0');
        } else {
            if (digits == 0 || ++part > 2) return std::nullopt;
            digits = 0;
        }
    }
    if (part != 2 || digits == 0) return std::nullopt;
    unsigned month = parts[0], day = parts[1], year = parts[2];
    switch (shell::country_info(u).date_format) {
        case 1: day = parts[0], month = parts[1], year = parts[2]; break;
        case 2: year = parts[0], month = parts[1], day = parts[2]; break;
        default: break;
    }
    if (year < 80) year += 2000;
    if (year < 100) year += 1900;
    if (year < 1980 || year > 2107 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    return uint16_t((year - 1980) << 9 | month << 5 | day);
}

class Copier {
public:
    Copier(UtilityContext& u, const Settings& s) : u_(u), s_(s) {}

    uint8_t run();

private:
    // Where the files go: a directory, or (for a destination that names a file) that file.
    bool prepare_destination(const std::string& destination);
    void copy_directory(const std::string& from, const std::string& pattern, const std::string& to);
    // What is known of the target directory: whether this run made it (so that none of
    // its files exists yet) and whether it is the source directory itself.
    struct TargetDirectory {
        bool made_now = false;
        bool is_source = false;
    };
    void copy_file(const std::string& from, const Entry& entry, const std::string& to_directory,
                   const TargetDirectory& target);
    bool make_directory(const std::string& path, bool* made_now = nullptr);
    void fail(uint8_t code, std::string_view text) {
        complain(u_, text);
        if (code > status_) status_ = code;
    }

    UtilityContext& u_;
    const Settings& s_;
    bool to_file_ = false;
    std::string target_file_;
    bool overwrite_all_ = false;
    bool stopped_ = false;
    unsigned copied_ = 0;
    unsigned found_ = 0;  // files that matched, copied or not
    uint8_t status_ = COPIED;
};

bool Copier::make_directory(const std::string& path, bool* made_now) {
    if (made_now) *made_now = false;
    if (is_directory(u_, path)) return true;
    // The directories above it first.
    size_t slash = path.find_last_of('\\');
    if (slash != std::string::npos && slash > 0 && path[slash - 1] != ':') {
        if (!make_directory(path.substr(0, slash))) return false;
    }
    if (DosStatus made = dos::make_directory(u_, path); !made) {
        fail(BAD_START, "Unable to create directory - " + path + "\n");
        return false;
    }
    if (made_now) *made_now = true;
    return true;
}

bool Copier::prepare_destination(const std::string& destination) {
    // A destination that ends in "\" says it is a directory: it is made when it is not there.
    if (destination.size() > 1 && destination.back() == '\\' && destination[destination.size() - 2] != ':')
        return make_directory(destination.substr(0, destination.size() - 1));
    if (is_directory(u_, destination)) return true;
    auto attributes = dos::get_attributes(u_, destination);
    if (attributes) {
        to_file_ = true;
        target_file_ = destination;
        return true;
    }
    // A destination that does not exist yet may be meant either way: the user says which.
    std::string question =
        "Does " + destination +
        " specify a file name\nor directory name on the target\n(F = file, D = directory)?";
    std::optional<char> answer = ask(u_, question, "FD");
    if (!answer) {
        status_ = BROKEN_OFF;
        return false;
    }
    if (*answer == 'F') {
        to_file_ = true;
        target_file_ = destination;
        size_t part = shell::file_name_part(destination);
        if (part > 0 &&
            !make_directory(destination.substr(0, part - (destination[part - 1] == '\\' ? 1 : 0))))
            return false;
        return true;
    }
    return make_directory(destination);
}

void Copier::copy_file(const std::string& from_directory, const Entry& entry, const std::string& to_directory,
                       const TargetDirectory& directory) {
    if (stopped_) return;
    std::string source = join_path(from_directory, entry.name);
    std::string target = to_file_ ? target_file_ : join_path(to_directory, entry.name);
    if (!s_.prompt_each) say(u_, source + "\n");
    bool onto_itself = directory.is_source;
    if (to_file_) {
        auto source_name = dos::true_name(u_, source);
        auto target_name = dos::true_name(u_, target);
        onto_itself = source_name && target_name && shell::equal_ignoring_case(*source_name, *target_name);
    }
    if (onto_itself) {
        fail(BAD_START, "File cannot be copied onto itself\n");
        return;
    }
    // In a directory this run has just made there is no file to replace.
    std::optional<uint16_t> existing;
    if (to_file_ || !directory.made_now) {
        if (auto a = dos::get_attributes(u_, target)) existing = *a;
    }
    if (existing) {
        if (s_.ask_overwrite && !overwrite_all_) {
            auto answer = ask(u_, "Overwrite " + target + " (Yes/No/All)?", "YNA");
            if (!answer) {
                stopped_ = true;
                status_ = BROKEN_OFF;
                return;
            }
            if (*answer == 'N') return;
            if (*answer == 'A') overwrite_all_ = true;
        }
        if ((*existing & file_attr::READ_ONLY) != 0) {
            fail(WRITE_ERROR, "Access denied - " + target + "\n");
            return;
        }
    }

    if (auto problem = copy_complete(u_, source, target)) {
        fail(WRITE_ERROR, *problem + "\n");
        return;
    }
    ++copied_;
    if (s_.clear_archive)
        (void)dos::set_attributes(u_, source, uint16_t(entry.attributes & ~file_attr::ARCHIVE & 0x27));
}

void Copier::copy_directory(const std::string& from, const std::string& pattern, const std::string& to) {
    bool made = false;
    TargetDirectory target;
    auto ensure_target = [&]() {
        if (made || to_file_) return true;
        made = make_directory(to, &target.made_now);
        if (made && !target.made_now) {
            // The same directory under both names: each file would be copied onto itself.
            auto source_name = dos::true_name(u_, from.empty() ? "." : from);
            auto target_name = dos::true_name(u_, to);
            target.is_source =
                source_name && target_name && shell::equal_ignoring_case(*source_name, *target_name);
        }
        return made;
    };
    if (s_.empty_directories && !ensure_target()) return;
    // The date is wanted for /D, and the read-only bit for /M, which sets the attributes
    // again with the archive bit cleared; otherwise the names are enough.
    Detail detail = s_.since || s_.clear_archive ? Detail::Full : Detail::Names;
    for (const Entry& e : list(u_, join_path(from, pattern), Search::Files, detail)) {
        if (stopped_) return;
        if ((s_.archive_only || s_.clear_archive) && (e.attributes & file_attr::ARCHIVE) == 0) continue;
        if (s_.since && e.date < *s_.since) continue;
        if ((e.attributes & (file_attr::HIDDEN | file_attr::SYSTEM)) != 0) continue;
        ++found_;
        if (s_.prompt_each) {
            // Asked before its directory is made, so that a tree of refused files makes none.
            auto answer = ask(u_, join_path(from, e.name) + " (Y/N)?", "YN");
            if (!answer) {
                stopped_ = true;
                status_ = BROKEN_OFF;
                return;
            }
            if (*answer == 'N') continue;
        }
        if (!ensure_target()) return;
        copy_file(from, e, to, target);
        if (status_ == WRITE_ERROR) stopped_ = true;
    }
    if (!s_.subdirectories) return;
    for (const Entry& d : list(u_, join_path(from, "*.*"), Search::Directories, Detail::Names)) {
        if (stopped_) return;
        copy_directory(join_path(from, d.name), pattern, join_path(to, d.name));
    }
}

uint8_t Copier::run() {
    std::string source = s_.source;
    std::string from, pattern;
    if (is_directory(u_, source)) {
        from = source;
        pattern = "*.*";
    } else {
        size_t part = shell::file_name_part(source);
        from = source.substr(0, part);
        pattern = source.substr(part);
        // A source without a directory is in the current one, and is shown as typed.
        if (from.size() > 1 && from.back() == '\\' && from[from.size() - 2] != ':') from.pop_back();
    }
    if (list(u_, join_path(from, pattern), Search::Files, Detail::Names).empty() &&
        (!s_.subdirectories ||
         list(u_, join_path(from, "*.*"), Search::Directories, Detail::Names).empty())) {
        if (!from.empty() && !is_directory(u_, from)) {
            fail(BAD_START, "Invalid path - " + from + "\n");
            return status_;
        }
        complain(u_, "File not found - " + source + "\n");
        return NOTHING_FOUND;
    }
    std::string destination = s_.destination.value_or(".");
    if (s_.wait_first) {
        say(u_, "Press any key to begin copying file(s)");
        uint8_t key = read_answer_key(u_);
        say(u_, "\n");
        if (key == CTRL_C) return BROKEN_OFF;
    }
    if (!prepare_destination(destination)) return status_;
    say(u_, "Reading source file(s)...\n");
    std::optional<bool> old_verify;
    if (s_.verify) {
        if (auto v = dos::get_verify(u_)) old_verify = *v;
        (void)dos::set_verify(u_, true);
    }
    copy_directory(from, pattern, destination);
    if (old_verify) (void)dos::set_verify(u_, *old_verify);
    say(u_, std::to_string(copied_) + " File(s) copied\n");
    return found_ > 0 ? status_ : NOTHING_FOUND;
}

}  // namespace

uint8_t xcopy_main(UtilityContext& u, std::string_view tail) {
    CommandLine line = parse_command_line(tail);
    if (line.help) {
        say(u, USAGE);
        return COPIED;
    }
    Settings s;
    for (const Switch& sw : line.switches) {
        if (switch_is(sw, "A")) {
            s.archive_only = true;
        } else if (switch_is(sw, "M")) {
            s.clear_archive = true;
        } else if (switch_is(sw, "P")) {
            s.prompt_each = true;
        } else if (switch_is(sw, "S")) {
            s.subdirectories = true;
        } else if (switch_is(sw, "E")) {
            s.empty_directories = true;
        } else if (switch_is(sw, "V")) {
            s.verify = true;
        } else if (switch_is(sw, "W")) {
            s.wait_first = true;
        } else if (switch_is(sw, "Y")) {
            s.ask_overwrite = false;
        } else if (switch_is(sw, "-Y")) {
            s.ask_overwrite = true;
        } else if (auto d = switch_value(sw, 'D'); d && !d->empty()) {
            s.since = parse_date(u, *d);
            if (!s.since) {
                complain(u, "Invalid date - " + *d + "\n");
                return BAD_START;
            }
        } else {
            invalid_switch(u, sw);
            return BAD_START;
        }
    }
    if (s.empty_directories && !s.subdirectories) {
        complain(u, "XCOPY: /E needs /S\n");
        return BAD_START;
    }
    if (line.words.empty()) {
        required_parameter_missing(u);
        return BAD_START;
    }
    if (line.words.size() > 2) {
        too_many_parameters(u, line.words[2]);
        return BAD_START;
    }
    s.source = unquote(line.words[0]);
    if (line.words.size() == 2) s.destination = unquote(line.words[1]);
    Copier copier(u, s);
    return copier.run();
}

}  // namespace zorvane::utilities
