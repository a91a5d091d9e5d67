// TREE: draws the directory structure of a drive or path, with /F the files in each
// directory too, in the code page's line-drawing characters or with /A in ASCII.
#include "platform/dos/layout/file_attributes.hpp"
#include "platform/dos/layout/find_record.hpp"
#include "shell/dos/handle_io.hpp"
#include "shell/dos/int21.hpp"
#include "shell/text/ascii.hpp"
#include "utilities/utility.hpp"

namespace zorvane::utilities {

namespace {

namespace dos = shell::dos;

// Checks the path, prints a heading and then walks the directories depth first, writing each line
// through one Output. Each level reads its directory completely into a list before it goes down,
// because the searches share one find record in the scratch buffer. The drawing to the left of a
// name travels down as a prefix string that grows by one piece per level. Write errors are not
// looked at line by line; the flush at the end decides the exit code.
constexpr uint8_t OK = 0;
constexpr uint8_t FAILED = 1;

constexpr std::string_view USAGE =
    "Draws the directory structure of a drive or path.\n"
    "\n"
    "TREE [drive:][path] [/F] [/A]\n"
    "\n"
    "  /F  shows the files of each directory too\n"
    "  /A  draws with ASCII characters instead of line-drawing ones\n";

// The pieces a line is drawn with: a branch to an entry that has more after it, to the
// last one, and the continuation of a branch above, in code page 437/850 bytes or ASCII.
struct Pieces {
    std::string_view branch, last, through, blank;
};
constexpr Pieces LINES{"\xC3\xC4\xC4\xC4", "\xC0\xC4\xC4\xC4", "\xB3   ", "    "};
constexpr Pieces ASCII{"+---", "\\---", "|   ", "    "};

struct Entry {
    std::string name;
    bool directory = false;
};

// Returns the entries in the order DOS finds them, unsorted. The search is over and the old DTA is
// back before this returns, which lets draw call itself while it goes through the result.
std::vector<Entry> entries(UtilityContext& u, const std::string& directory) {
    std::vector<Entry> found;
    GuestAddress dta = u.scratch.plus(uint16_t(u.scratch_size - find_record::SIZE));
    GuestAddress old_dta = dos::get_dta(u);
    dos::set_dta(u, dta);
    std::string pattern = directory;
    if (!pattern.empty() && pattern.back() != '\\' && pattern.back() != ':') pattern += '\\';
    pattern += "*.*";
    // The attribute adds directories to the ordinary files; hidden and system entries are not
    // found.
    for (DosStatus s = dos::find_first(u, pattern, file_attr::DIRECTORY); s; s = dos::find_next(u)) {
        Entry e;
        e.directory = (u.memory().read8(dta.plus(find_record::ATTRIBUTE)) & file_attr::DIRECTORY) != 0;
        e.name = u.memory().read_asciiz(dta.plus(find_record::NAME), find_record::NAME_SIZE).value_or("");
        // The entries "." and ".." lead back to the directory itself and its parent, so following
        // them would make the recursion run in circles.
        if (!e.name.empty() && e.name != "." && e.name != "..") found.push_back(std::move(e));
    }
    dos::set_dta(u, old_dta);
    return found;
}

// Holds what stays the same for the whole walk. The pieces are kept by reference, so the set
// passed in must outlive the object; LINES and ASCII are constants and do.
class Tree {
public:
    Tree(UtilityContext& u, bool files, const Pieces& pieces)
        : files_(files), pieces_(pieces), u_(u), out_(u, shell::STDOUT_HANDLE) {}

    // Draws the directories below; whether there was any.
    bool draw(const std::string& directory, const std::string& prefix) {
        std::vector<Entry> all = entries(u_, directory);
        std::vector<Entry> directories;
        bool any = false;
        for (Entry& e : all)
            if (e.directory) directories.push_back(e);
        if (files_) {
            // Files come before the subdirectories, so the vertical line has to run past them when
            // a branch follows below, and is left blank when none does.
            std::string lead = prefix + std::string(directories.empty() ? pieces_.blank : pieces_.through);
            bool listed = false;
            for (const Entry& e : all) {
                if (e.directory) continue;
                out_.line(lead + e.name);
                listed = true;
            }
            // One more line with the lead alone separates the files from what follows.
            if (listed) out_.line(lead);
        }
        for (size_t i = 0; i < directories.size(); ++i) {
            bool last = i + 1 == directories.size();
            out_.line(prefix + std::string(last ? pieces_.last : pieces_.branch) + directories[i].name);
            std::string inner = directory;
            if (!inner.empty() && inner.back() != '\\' && inner.back() != ':') inner += '\\';
            // Below a last entry the prefix grows by blanks, otherwise by the continuation line.
            // In ASCII, a directory under a first-level one that has more after it starts with "|
            // +---" or "|   \---". The result is ignored here; only the top call's matters.
            draw(inner + directories[i].name, prefix + std::string(last ? pieces_.blank : pieces_.through));
            any = true;
        }
        return any;
    }

    Output& out() { return out_; }

private:
    bool files_;
    const Pieces& pieces_;
    UtilityContext& u_;
    Output out_;
};

}  // namespace

uint8_t tree_main(UtilityContext& u, std::string_view tail) {
    CommandLine line = parse_command_line(tail);
    if (line.help) {
        say(u, USAGE);
        return OK;
    }
    bool files = false, ascii = false;
    for (const Switch& sw : line.switches) {
        if (switch_is(sw, "F"))
            files = true;
        else if (switch_is(sw, "A"))
            ascii = true;
        else {
            invalid_switch(u, sw);
            return FAILED;
        }
    }
    if (line.words.size() > 1) {
        too_many_parameters(u, line.words[1]);
        return FAILED;
    }
    std::string start = line.words.empty() ? "." : unquote(line.words.front());
    auto full = dos::true_name(u, start);
    if (!full) {
        complain(u, "Invalid path - " + start + "\n");
        return FAILED;
    }
    bool root = full->size() == 3 && (*full)[1] == ':';
    auto attributes =
        root ? DosResult<uint16_t>(uint16_t(file_attr::DIRECTORY)) : dos::get_attributes(u, *full);
    if (!attributes || (*attributes & file_attr::DIRECTORY) == 0) {
        complain(u, "Invalid path - " + start + "\n");
        return FAILED;
    }
    // Drives count from 1 for A, so C gives 3.
    uint8_t drive = uint8_t(shell::ascii_upper((*full)[0]) - 'A' + 1);
    Tree tree(u, files, ascii ? ASCII : LINES);
    tree.out().line("Directory PATH listing");
    if (auto serial = dos::serial_number(u, drive)) {
        char text[16];
        // The high word comes first: 0x1234ABCD is shown as 1234-ABCD. Without a serial number the
        // line is left out.
        std::snprintf(text, sizeof text, "%04X-%04X", unsigned(*serial >> 16), unsigned(*serial & 0xFFFF));
        tree.out().line(std::string("Volume Serial Number is ") + text);
    }
    // A root is shown as "C:.", any other directory by its full name.
    tree.out().line(root ? full->substr(0, 2) + "." : *full);
    // The call to draw must stay on the left of the &&, or /F would skip the drawing altogether.
    if (!tree.draw(*full, "") && !files) tree.out().line("No subdirectories exist");
    if (tree.out().flush() != DosError::None) return FAILED;
    return OK;
}

}  // namespace zorvane::utilities
