// Host paths for the PC: a program or batch file named by its host path, the user's
// start-up batch file, and the variables passed on from the host.
#include "host/host_program.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "host/host_text.hpp"
#include "platform/dos/dos_names.hpp"

namespace zorvane {

namespace {

// Makes host files reachable from the PC by mapping the folder that holds them as a drive and
// giving back the DOS path of the file on it. map_host_program does this for a program named in
// the shell's words and map_autoexec for the start-up batch file; both check the file first and
// then add to the caller's list of drives. They must work on the same list, because a letter
// counts as free when no entry has it. host_variables stands apart and turns the --env texts into
// name and value pairs in the PC's code page.
bool ends_with_ignoring_case(std::string_view s, std::string_view suffix) {
    if (s.size() < suffix.size()) return false;
    // Only s is folded to lower case, so suffix must be passed in lower case: ".bat" matches
    // RUN.BAT, but ".BAT" would match nothing.
    for (size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - suffix.size() + i])) != suffix[i])
            return false;
    return true;
}

// Looks at the end of the word alone, so a whole command line such as "fc /b a.com b.com" passes
// too; map_host_program sorts those out.
bool runnable_name(std::string_view word) {
    return ends_with_ignoring_case(word, ".com") || ends_with_ignoring_case(word, ".exe") ||
           ends_with_ignoring_case(word, ".bat");
}

bool drive_taken(const std::vector<DriveConfig>& drives, char letter) {
    return std::any_of(drives.begin(), drives.end(),
                       [&](const DriveConfig& d) { return d.letter == letter; });
}

// Checks that a host path names a file DOS can open under an 8.3 name; the message names
// the path tried.
bool usable_host_file(const std::string& path, const std::string& what, std::string* error) {
    // stat follows symbolic links, so a link to a regular file is accepted under the link's own
    // name.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        *error = what + " not found: " + path;
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        *error = what + " is a directory: " + path;
        return false;
    }
    if (!S_ISREG(st.st_mode) || ::access(path.c_str(), R_OK) != 0) {
        *error = what + " cannot be read: " + path;
        return false;
    }
    // Only the last part of the path needs an 8.3 name. The folders above it may have any name,
    // since the innermost one becomes the root of the drive.
    std::string name = std::filesystem::path(path).filename().string();
    if (!dos_names::is_plain_83(name)) {
        *error = what + " has no DOS name (8.3 letters, digits and signs): " + path +
                 "; rename it, or map its folder with --drive";
        return false;
    }
    return true;
}

DriveConfig folder_drive(char letter, const std::string& path, bool read_only, std::string label) {
    DriveConfig d;
    d.letter = letter;
    // The path is made absolute before its parent is taken, because a bare "start.bat" has an
    // empty parent, and an empty directory stands for a drive with no medium.
    std::filesystem::path folder = std::filesystem::absolute(std::filesystem::path(path)).parent_path();
    d.host_dir = folder.string();
    d.read_only = read_only;
    d.label = std::move(label);
    return d;
}

std::string dos_name_of(const std::string& path) {
    return dos_names::upper(std::filesystem::path(path).filename().string());
}

}  // namespace

// True means that nothing went wrong, also when there was no host path to map. The arguments, the
// drives and *current_drive are changed only after all checks have passed, so on false they are as
// they were.
bool map_host_program(std::vector<std::string>& shell_arguments, std::vector<DriveConfig>& drives,
                      char* current_drive, std::string* error) {
    size_t at = 0;
    bool command_option = false;
    if (!shell_arguments.empty()) {
        std::string first = shell_arguments[0];
        std::transform(first.begin(), first.end(), first.begin(),
                       [](unsigned char c) { return std::toupper(c); });
        command_option = first == "/C" || first == "/K";
        if (command_option) at = 1;
    }
    if (at >= shell_arguments.size()) return true;
    const std::string word = shell_arguments[at];
    // A slash is required: "game.exe" is left for the shell to find, while "./game.exe" is a host
    // path.
    if (!runnable_name(word) || word.find('/') == std::string::npos) return true;
    // A word with a slash only in front may be a shell option; it is a host path when such
    // a file exists, or when it has a folder in it. A word that names no file and holds a
    // blank is a whole command line given as one argument (`/C "fc /b a.com b.com"`): its
    // slashes are switches, and the shell runs it.
    struct stat st {};
    bool exists = ::stat(word.c_str(), &st) == 0;
    if (!exists && word.find('/', 1) == std::string::npos) return true;
    if (!exists && word.find_first_of(" \t") != std::string::npos) return true;
    // A missing file gets this far when its path has a folder and no blank, so "games/x.exe" is
    // reported as not found instead of going to the shell.
    if (!usable_host_file(word, "program", error)) return false;
    char letter = 'C';
    if (drive_taken(drives, letter)) {
        letter = 0;
        // Takes the first free letter from D to Y. Z is left out, as the default shell is
        // Z:\COMMAND.COM.
        for (char c = 'D'; c < 'Z' && letter == 0; ++c)
            if (!drive_taken(drives, c)) letter = c;
        if (letter == 0) {
            *error = "no drive letter is free for the folder of " + word;
            return false;
        }
    }
    drives.push_back(folder_drive(letter, word, false, ""));
    // Only this word is replaced, so the program's own arguments stay behind it: "games/play.exe"
    // becomes "C:\PLAY.EXE" when C is free.
    shell_arguments[at] = std::string(1, letter) + ":\\" + dos_name_of(word);
    // Has to follow the replacement above, because inserting at the front moves every index by
    // one.
    if (!command_option) shell_arguments.insert(shell_arguments.begin(), "/C");
    *current_drive = letter;
    return true;
}

// An empty result means either that there is no start-up file or that something failed. Only the
// second writes *error, so the string should be empty before the call if the caller is to tell
// them apart.
std::optional<std::string> map_autoexec(const HostOptions& options, std::vector<DriveConfig>& drives,
                                        std::string* error) {
    std::string path;
    if (options.autoexec) {
        if (*options.autoexec == "none") return std::nullopt;
        path = *options.autoexec;
        if (!usable_host_file(path, "start-up batch file", error)) return std::nullopt;
        if (!ends_with_ignoring_case(path, ".bat")) {
            *error = "the start-up batch file has no .BAT name: " + path;
            return std::nullopt;
        }
    } else {
        const char* config = std::getenv("XDG_CONFIG_HOME");
        const char* home = std::getenv("HOME");
        if (config != nullptr && *config != '\0')
            path = std::string(config) + "/zorvane/autoexec.bat";
        else if (home != nullptr && *home != '\0')
            path = std::string(home) + "/.config/zorvane/autoexec.bat";
        else
            return std::nullopt;
        struct stat st {};
        // The default file is optional, so its absence is no error, unlike that of a file named
        // with --autoexec. One that exists but cannot be used is still reported below.
        if (::stat(path.c_str(), &st) != 0) return std::nullopt;
        if (!usable_host_file(path, "start-up batch file", error)) return std::nullopt;
    }
    char letter = 0;
    // Searches from Y down to D, the opposite way to map_host_program, which leaves the low
    // letters free. With Y taken it picks X.
    for (char c = 'Y'; c > 'C' && letter == 0; --c)
        if (!drive_taken(drives, c)) letter = c;
    if (letter == 0) {
        *error = "no drive letter is free for the start-up batch file " + path;
        return std::nullopt;
    }
    // Mapped read-only, so that the PC cannot write to the user's start-up folder.
    drives.push_back(folder_drive(letter, path, true, "STARTUP"));
    return std::string(1, letter) + ":\\" + dos_name_of(path);
}

// Appends to *out in the order given and keeps repeated names as separate entries. On failure the
// pairs added before the bad one stay in *out.
bool host_variables(const HostOptions& options, std::vector<std::pair<std::string, std::string>>* out,
                    std::string* error) {
    for (const std::string& given : options.environment) {
        size_t eq = given.find('=');
        std::string name = given.substr(0, eq);
        std::optional<std::string> value;
        if (eq != std::string::npos) {
            value = given.substr(eq + 1);
        } else if (const char* host = std::getenv(name.c_str())) {
            value = host;
        }
        if (!value || value->empty()) continue;  // an empty value sets nothing, as in SET
        // Done after getenv, which on the host tells upper from lower case: --env Path reads the
        // host's Path and sets PATH in the PC.
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return std::toupper(c); });
        HostTextResult n = host_text_to_code_page(name, options.code_page);
        HostTextResult v = host_text_to_code_page(*value, options.code_page);
        if (!n.text || !v.text) {
            *error = "--env " + given + ": code page " + std::to_string(options.code_page) +
                     " has no byte for a character of it";
            return false;
        }
        out->emplace_back(*n.text, *v.text);
    }
    return true;
}

}  // namespace zorvane
