// HELP: lists the shell's internal commands and the utilities of the system drive, one line
// each; HELP name shows the command's own help, as "name /?" does.
#include "shell/dos/handle_io.hpp"
#include "shell/text/ascii.hpp"
#include "utilities/program_run.hpp"
#include "utilities/utility.hpp"

namespace zorvane::utilities {

namespace {

// Prints a list built from two tables, or hands the question to the command itself by running it
// with /?. The internal commands come from a table kept here and the utilities from utility_table,
// and row lays out both. For a single name help_main tries find_utility first and starts that
// program; any other name goes to the shell that COMSPEC names. The only full help text kept here
// is HELP's own, and the exit code of the program it ran becomes its own.
constexpr uint8_t OK = 0;
constexpr uint8_t FAILED = 1;

constexpr std::string_view USAGE =
    "Lists the commands, or shows the help of one.\n"
    "\n"
    "HELP [command]\n"
    "\n"
    "  command  an internal command or a utility: HELP command is command /?\n";

// One row of the printed list, used for display only: help_main does not look a name up here, so a
// command absent from the table can still be asked about through the shell.
struct CommandLineOfHelp {
    std::string_view name;
    std::string_view summary;
};

// The shell's internal commands with the first line of each one's /? text.
constexpr CommandLineOfHelp INTERNAL_COMMANDS[] = {
    {"ALIAS", "Displays, sets, or removes aliases."},
    {"BEEP", "Beeps the PC speaker."},
    {"BREAK", "Sets or clears extended CTRL+C checking."},
    {"CALL", "Calls one batch program from another."},
    {"CD", "Displays the name of or changes the current directory."},
    {"CHDIR", "Displays the name of or changes the current directory."},
    {"CDD", "Displays the name of or changes the current drive and directory."},
    {"CHCP", "Displays or sets the active code page number."},
    {"CLS", "Clears the screen."},
    {"COPY", "Copies one or more files to another location."},
    {"CTTY", "Changes the terminal device used to control the system."},
    {"DATE", "Displays or sets the date."},
    {"DEL", "Deletes one or more files."},
    {"DIR", "Displays a list of files and subdirectories in a directory."},
    {"DIRS", "Displays the directory stack."},
    {"DOSKEY", "Edits command lines, recalls commands and creates macros."},
    {"ECHO", "Displays messages, or turns command echoing on or off."},
    {"ERASE", "Deletes one or more files."},
    {"EXIT", "Quits the command interpreter or the current batch script."},
    {"FOR", "Runs a specified command for each file in a set of files."},
    {"GOTO", "Directs the command interpreter to a labelled line in a batch program."},
    {"HISTORY", "Displays the history of command lines."},
    {"IF", "Performs conditional processing in batch programs."},
    {"LH", "Loads a program into the upper memory area."},
    {"LOADHIGH", "Loads a program into the upper memory area."},
    {"MEMORY", "Displays the shell's use of memory."},
    {"MD", "Creates a directory."},
    {"MKDIR", "Creates a directory."},
    {"PATH", "Displays or sets a search path for executable files."},
    {"PAUSE", "Suspends processing of a batch program and displays the message:"},
    {"PROMPT", "Changes the command prompt."},
    {"PUSHD", "Saves the current directory and changes to another one."},
    {"POPD", "Changes to the directory saved by PUSHD."},
    {"RD", "Removes (deletes) a directory."},
    {"REM", "Records comments (remarks) in a batch file."},
    {"REN", "Renames a file or files."},
    {"RENAME", "Renames a file or files."},
    {"RMDIR", "Removes (deletes) a directory."},
    {"SET", "Displays, sets, or removes environment variables."},
    {"SHIFT", "Changes the position of replaceable parameters in a batch file."},
    {"TIME", "Displays or sets the system time."},
    {"TRUENAME", "Displays the full, true name of a file or directory."},
    {"TYPE", "Displays the contents of a text file or files."},
    {"VER", "Displays the version of the command interpreter."},
    {"VERIFY", "Tells DOS whether to verify that your files are written correctly to a disk."},
    {"VOL", "Displays the disk volume label and serial number, if they exist."},
    {"WHICH", "Shows where a command or program would be found."},
};

std::string row(std::string_view name, std::string_view summary) {
    std::string text(name);
    // The summary starts at column 10, or one space after a name too long for that: CD is followed
    // by eight spaces and LOADHIGH by two, while a name of ten letters makes the width 11. The
    // added 1 keeps name and summary from running together.
    text.resize(std::max<size_t>(text.size() + 1, 10), ' ');
    return text + std::string(summary) + "\n";
}

}  // namespace

uint8_t help_main(UtilityContext& u, std::string_view tail) {
    CommandLine line = parse_command_line(tail);
    if (line.help) {
        say(u, USAGE);
        return OK;
    }
    if (!line.switches.empty()) {
        invalid_switch(u, line.switches.front());
        return FAILED;
    }
    // The second word is the first one too many, so HELP DIR COPY complains of COPY. Past this
    // test there is one word or none.
    if (line.words.size() > 1) {
        too_many_parameters(u, line.words[1]);
        return FAILED;
    }
    if (line.words.empty()) {
        std::string text = "Internal commands:\n";
        for (const auto& c : INTERNAL_COMMANDS) text += row(c.name, c.summary);
        text += "\nUtilities on Z:\\:\n";
        // The utilities are listed from the same table that describes them elsewhere, so a new
        // entry there shows up here by itself; a new internal command has to be added to
        // INTERNAL_COMMANDS by hand.
        for (const UtilityInfo& info : utility_table()) text += row(info.name, info.summary);
        text += "\nHELP command shows the help of one (as command /? does).\n";
        say(u, text);
        return OK;
    }
    // Quotes are taken off and letters raised before the lookup, so help "mem" and HELP MEM ask
    // for the same name.
    std::string name = upper_case(unquote(line.words.front()));
    // A utility runs from the system drive even when PATH does not name it; anything else
    // is the shell's to find.
    if (const UtilityInfo* info = find_utility(name)) {
        // For MEM this runs Z:\MEM.COM with the tail " /?". The path is built from the name in the
        // table entry, not from the word typed.
        auto ran = run_program(u, "Z:\\" + std::string(info->name) + ".COM", " /?");
        if (!ran) {
            complain(
                u, std::string(dos_error_text(ran.error())) + " - Z:\\" + std::string(info->name) + ".COM\n");
            return FAILED;
        }
        return *ran;
    }
    auto comspec = environment_value(u, "COMSPEC");
    if (!comspec) {
        complain(u, "HELP: COMSPEC is not set, so the shell cannot be asked\n");
        return FAILED;
    }
    // DIR becomes the tail " /C DIR /?", which has the shell run that one command and end. A name
    // that is neither a utility nor an internal command also comes this way, so the answer to it
    // is the shell's.
    auto ran = run_program(u, *comspec, " /C " + name + " /?");
    if (!ran) {
        complain(u, std::string(dos_error_text(ran.error())) + " - " + *comspec + "\n");
        return FAILED;
    }
    return *ran;
}

}  // namespace zorvane::utilities
