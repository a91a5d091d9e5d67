// ATTRIB: shows and changes the DOS attributes of files (read-only, archive, system,
// hidden), as the kernel keeps them; with /S in the directories below too.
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

constexpr uint8_t OK = 0;
constexpr uint8_t FAILED = 1;

constexpr std::string_view USAGE =
    "Shows or changes file attributes.\n"
    "\n"
    "ATTRIB [+R | -R] [+A | -A] [+S | -S] [+H | -H] [[drive:][path]filename] [/S]\n"
    "\n"
    "  +  sets an attribute, - clears it\n"
    "  R  read-only   A  archive   S  system   H  hidden\n"
    "  /S the matching files in the directories below too\n";

constexpr uint8_t CHANGEABLE =
    file_attr::READ_ONLY | file_attr::ARCHIVE | file_attr::SYSTEM | file_attr::HIDDEN;

struct Change {
    uint8_t set = 0;
    uint8_t clear = 0;
};

struct Found {
    std::string name;
    uint8_t attributes = 0;
};

std::vector<Found> find_all(UtilityContext& u, const std::string& pattern, uint16_t attributes) {
    std::vector<Found> found;
    GuestAddress dta = u.scratch.plus(uint16_t(u.scratch_size - find_record::SIZE));
    GuestAddress old_dta = dos::get_dta(u);
    dos::set_dta(u, dta);
    for (DosStatus s = dos::find_first(u, pattern, attributes); s; s = dos::find_next(u)) {
        Found f;
        f.attributes = u.memory().read8(dta.plus(find_record::ATTRIBUTE));
        f.name = u.memory().read_asciiz(dta.plus(find_record::NAME), find_record::NAME_SIZE).value_or("");
        if (!f.name.empty() && f.name != "." && f.name != "..") found.push_back(std::move(f));
    }
    dos::set_dta(u, old_dta);
    return found;
}

class Attrib {
public:
    Attrib(UtilityContext& u, Change change, bool recurse) : u_(u), change_(change), recurse_(recurse) {}

    // The number of files matched in the directory (and below with /S).
    unsigned walk(const std::string& directory, const std::string& pattern) {
        unsigned matched = 0;
        for (const Found& f : find_all(u_, join_path(directory, pattern), CHANGEABLE & ~file_attr::ARCHIVE)) {
            if ((f.attributes & file_attr::DIRECTORY) != 0) continue;
            ++matched;
            handle(join_path(directory, f.name), f.attributes);
        }
        if (recurse_) {
            for (const Found& d : find_all(u_, join_path(directory, "*.*"),
                                           file_attr::DIRECTORY | file_attr::HIDDEN | file_attr::SYSTEM)) {
                if ((d.attributes & file_attr::DIRECTORY) == 0) continue;
                matched += walk(join_path(directory, d.name), pattern);
            }
        }
        return matched;
    }

    bool failed() const { return failed_; }

private:
    void handle(const std::string& path, uint8_t attributes) {
        std::string shown = dos::true_name(u_, path).value_or(path);
        if (change_.set == 0 && change_.clear == 0) {
            std::string line = "           ";
            if (attributes & file_attr::ARCHIVE) line[0] = 'A';
            if (attributes & file_attr::SYSTEM) line[3] = 'S';
            if (attributes & file_attr::HIDDEN) line[4] = 'H';
            if (attributes & file_attr::READ_ONLY) line[5] = 'R';
            say(u_, line + shown + "\n");
            return;
        }
        uint8_t wanted = uint8_t(((attributes & CHANGEABLE) | change_.set) & ~change_.clear);
        if (DosStatus s = dos::set_attributes(u_, path, wanted); !s) {
            complain(u_, std::string(dos_error_text(s.error())) + " - " + shown + "\n");
            failed_ = true;
        }
    }

    UtilityContext& u_;
    Change change_;
    bool recurse_;
    bool failed_ = false;
};

}  // namespace

uint8_t attrib_main(UtilityContext& u, std::string_view tail) {
    CommandLine line = parse_command_line(tail);
    if (line.help) {
        say(u, USAGE);
        return OK;
    }
    bool recurse = false;
    for (const Switch& sw : line.switches) {
        if (switch_is(sw, "S")) {
            recurse = true;
        } else {
            invalid_switch(u, sw);
            return FAILED;
        }
    }
    Change change;
    std::optional<std::string> name;
    for (const std::string& word : line.words) {
        if (word.size() == 2 && (word[0] == '+' || word[0] == '-')) {
            uint8_t bit = 0;
            switch (shell::ascii_upper(word[1])) {
                case 'R': bit = file_attr::READ_ONLY; break;
                case 'A': bit = file_attr::ARCHIVE; break;
                case 'S': bit = file_attr::SYSTEM; break;
                case 'H': bit = file_attr::HIDDEN; break;
                default: break;
            }
            if (bit == 0) {
                complain(u, "Invalid parameter - " + word + "\n");
                return FAILED;
            }
            (word[0] == '+' ? change.set : change.clear) |= bit;
            (word[0] == '+' ? change.clear : change.set) &= uint8_t(~bit);
            continue;
        }
        if (name) {
            too_many_parameters(u, word);
            return FAILED;
        }
        name = unquote(word);
    }
    std::string pattern = name.value_or("*.*");
    std::string directory = pattern.substr(0, shell::file_name_part(pattern));
    std::string file = pattern.substr(directory.size());
    // A directory named alone stands for its files.
    if (auto a = dos::get_attributes(u, pattern); (a && (*a & file_attr::DIRECTORY) != 0) || file.empty()) {
        directory = pattern;
        file = "*.*";
    }
    if (directory.size() > 1 && directory.back() == '\\' && directory[directory.size() - 2] != ':')
        directory.pop_back();
    Attrib attrib(u, change, recurse);
    unsigned matched = attrib.walk(directory, file);
    if (matched == 0) {
        complain(u, "File not found - " + pattern + "\n");
        return FAILED;
    }
    return attrib.failed() ? FAILED : OK;
}

}  // namespace zorvane::utilities
