// The file and directory commands but DIR and COPY: DEL and ERASE, REN and RENAME, MD and
// MKDIR, RD and RMDIR, CD and CHDIR, CDD, TYPE, TRUENAME and WHICH.
#include "shell/commands/file_commands.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "shell/commands/command_table.hpp"
#include "shell/commands/dir_options.hpp"
#include "shell/core/context_store.hpp"
#include "shell/core/internal_command.hpp"
#include "shell/dialogue/catalogue.hpp"
#include "shell/dialogue/choice.hpp"
#include "shell/dialogue/country_format.hpp"
#include "shell/dialogue/current_directory.hpp"
#include "shell/dialogue/option_table.hpp"
#include "shell/dialogue/program_search.hpp"
#include "shell/dos/country_services.hpp"
#include "shell/dos/file_names.hpp"
#include "shell/dos/handle_io.hpp"
#include "shell/dos/int21.hpp"
#include "shell/dos/memory_services.hpp"
#include "shell/environment/environment.hpp"
#include "shell/messages/message_ids.hpp"
#include "shell/text/line_ends.hpp"

namespace zorvane::shell {

namespace {

// DEL keeps its path in a buffer of 79 characters, "\*.*" and the terminator.
constexpr size_t DEL_PATH_LIMIT = 80;

// The pattern of a DEL argument asks before it deletes: *, *.* and *.X* (every name, or
// every name of some extensions), but not *.TXT or A*.*.
bool deletes_everything(std::string_view file_part) {
    // Only the first character and the one after the first dot are examined. "*.TXT" has T after
    // the dot and "*." has nothing there, so both give false.
    if (file_part.empty() || file_part[0] != '*') return false;
    size_t dot = file_part.find('.');
    return dot == std::string_view::npos || (dot + 1 < file_part.size() && file_part[dot + 1] == '*');
}

// Removes backslashes from the end while more than one character is left and the one
// before is not a colon, so "\" and "C:\" stay.
void strip_trailing_backslashes(std::string& path) {
    while (path.size() > 1 && path.back() == '\\' && path[path.size() - 2] != ':') path.pop_back();
}

// Passes no option handler, for the commands here that define no options of their own.
std::optional<ScannedLine> scan_without_options(Shell& shell, const char* arguments) {
    return scan_command_line(shell, arguments, nullptr);
}

}  // namespace

// The views point to string literals, so they stay valid for the whole run. The switch has no
// default; a value without a case falls out of it to the last return.
std::string_view dos_error_text(DosError error) {
    switch (error) {
        case DosError::None: return "No error";
        case DosError::InvalidFunction: return "Invalid function";
        case DosError::FileNotFound: return "File not found";
        case DosError::PathNotFound: return "Path not found";
        case DosError::TooManyOpenFiles: return "Too many open files";
        case DosError::AccessDenied: return "Access denied";
        case DosError::InvalidHandle: return "Invalid handle";
        case DosError::ArenaTrashed: return "Memory control blocks destroyed";
        case DosError::InsufficientMemory: return "Insufficient memory";
        case DosError::InvalidBlock: return "Invalid memory block address";
        case DosError::BadEnvironment: return "Invalid environment";
        case DosError::BadFormat: return "Invalid format";
        case DosError::InvalidAccess: return "Invalid access code";
        case DosError::InvalidData: return "Invalid data";
        case DosError::InvalidDrive: return "Invalid drive";
        case DosError::CurrentDirectory: return "Attempt to remove the current directory";
        case DosError::NotSameDevice: return "Not same device";
        case DosError::NoMoreFiles: return "No more files";
        case DosError::WriteProtect: return "Write protected";
        case DosError::NotReady: return "Drive not ready";
        case DosError::WriteFault: return "Write fault";
        case DosError::ReadFault: return "Read fault";
        case DosError::GeneralFailure: return "General failure";
        case DosError::SharingViolation: return "Sharing violation";
        case DosError::FileExists: return "File exists";
        case DosError::CannotMake: return "Cannot make directory entry";
        case DosError::FailOnCriticalError: return "Fail on critical error";
    }
    return "Unknown error";
}

void report_dos_error(Shell& shell, std::string_view subject, DosError error) {
    // Goes to standard error, so the report does not end up in a file that standard output is
    // redirected to.
    write_text(shell, STDERR_HANDLE, std::string(subject) + ": " + std::string(dos_error_text(error)) + "\n");
}

std::optional<ScannedLine> scan_with_option_variable(Shell& shell, std::string variable,
                                                     const char* arguments, const OptionHandler& handler) {
    // A variable that is not set reads as empty text. The preset is scanned before the command
    // line with the same handler, so what the user types is handled last and can override it. A
    // bad preset ends the scan before the command line is looked at.
    std::string preset = get_env_var(shell, variable).value_or("");
    if (scan_option_variable(shell, preset.c_str(), handler) != OptionStatus::Ok) return std::nullopt;
    return scan_command_line(shell, arguments, handler);
}

// Needs three messages with consecutive numbers: base for none, base + 1 for one, base + 2 for
// more. A count of 5 prints base + 2 with the number 5; the first two forms take no number.
void print_count_message(Shell& shell, uint16_t count, uint16_t base) {
    if (count == 0)
        print_message(shell, base);
    else if (count == 1)
        print_message(shell, uint16_t(base + 1));
    else
        print_message(shell, uint16_t(base + 2), uint16_t(count));
}

namespace {

// Filled by the option table; prompt_each can also be turned off while the command runs, by an
// answer at the prompt.
struct DelOptions {
    bool prompt_each = false;
    bool verbose = false;
};

constexpr OptionRow<DelOptions> DEL_OPTIONS[] = {
    {"P", &DelOptions::prompt_each},
    {"V", &DelOptions::verbose},
};

}  // namespace

// Returns 0 when done, 1 without arguments, 2 for a bad option, a path that is too long or a
// refused question, 3 for a break or quit, and 4 when memory runs out. Files that are not found or
// cannot be deleted are reported but leave the status alone.
uint16_t del_command(Shell& shell, std::string_view argument_text) {
    std::string argument_copy(argument_text);
    const char* arguments = argument_copy.c_str();
    DelOptions options;
    auto line = scan_command_line(shell, arguments, option_table_handler(DEL_OPTIONS, options));
    // A reference, not a copy: the answer that stops the questions changes the option itself and
    // so holds for the remaining arguments too.
    bool& prompt_each = options.prompt_each;
    const bool verbose = options.verbose;
    if (!line) return 2;
    uint16_t status = 0;
    uint16_t deleted = 0;
    if (line->arguments.empty()) {
        error_message(shell, MSG_PARAMETER_MISSING);
        status = 1;
    }
    // The result says whether the count message still follows: true also after a quit or a
    // refusal, since files may be gone by then, and false only when memory ran out.
    auto each_argument = [&]() -> bool {
        for (const std::string& argument : line->arguments) {
            auto qualified = full_path(shell, argument);
            if (!qualified) {
                error_message(shell, MSG_OUT_OF_MEMORY);
                status = 4;
                return false;
            }
            std::string path = *qualified;
            // Tested before a pattern is added: a path of 79 characters passes and can grow by the
            // four of "\*.*" to 83.
            if (path.size() >= DEL_PATH_LIMIT) {
                error_message(shell, MSG_PATH_TOO_LONG, path);
                status = 2;
                return true;
            }
            // A directory stands for all its files: "C:\SUB" becomes "C:\SUB\" here and
            // "C:\SUB\*.*" on the next line, which also completes a path typed with a backslash at
            // its end.
            if ((path_attributes(shell, path) & PATH_DIRECTORY) && path.back() != '\\') path += '\\';
            if (path.back() == '\\') path += "*.*";
            // Must be taken after the pattern is added, as it both picks out the pattern to test
            // and cuts off the directory for the found names.
            size_t file_part = file_name_part(path);
            // With /P each file gets its own question, so the general one is left out.
            if (!prompt_each && deletes_everything(std::string_view(path).substr(file_part))) {
                // The whole pattern, so that the question names the directory it empties
                // (without the "." steps of a name such as "sub\.").
                std::string shown = path;
                // Erasing two characters turns "\.\" into "\", so "C:\SUB\.\*.*" is shown as
                // "C:\SUB\*.*". The search still uses path unchanged.
                for (size_t dot; (dot = shown.find("\\.\\")) != std::string::npos;) shown.erase(dot, 2);
                // Any answer but the first ends the whole command, including arguments not yet
                // reached.
                if (ask_choice(shell, MSG_CHOICE_DELETE_ALL, shown) != 1) {
                    status = 2;
                    return true;
                }
            }
            // The find record lies in DOS memory because the search state has to last from
            // find_first to each find_next.
            DosBlock record_block(shell, FIND_RECORD_PARAGRAPHS);
            if (!record_block.ok()) {
                error_message(shell, MSG_OUT_OF_MEMORY);
                status = 4;
                return false;
            }
            GuestAddress record = record_block.at();
            // This attribute set leaves hidden files, system files and directories out of the DOS
            // search. Read-only files are still found, and the attempt to delete them is what
            // fails.
            auto found = find_first(shell, path, file_attr::ARCHIVE, record);
            if (!found) {
                error_message(shell, MSG_FILE_NOT_FOUND, path);
                // One pattern without a match does not stop the others.
                continue;
            }
            std::string directory = path.substr(0, file_part);
            for (; found; found = find_next(shell, record)) {
                // The search returns bare names, so the directory of the pattern is put back in
                // front.
                std::string target = directory + found->name;
                if (prompt_each) {
                    uint8_t answer = ask_choice(shell, MSG_CHOICE_DELETE_FILE, target);
                    // Answers 4 and 0 both quit. The break check below runs only when no question
                    // is asked.
                    if (answer == 4 || answer == 0) {
                        status = 3;
                        return true;
                    }
                    // Answer 3 deletes this file and all later ones without asking. Answer 1
                    // deletes this file only, and anything else skips it.
                    if (answer == 3) prompt_each = false;
                    if (answer != 1 && answer != 3) continue;
                } else if (check_break(shell, BreakCheck::Command)) {
                    status = 3;
                    return true;
                }
                // A question has already shown the name, so it is printed only when questions are
                // off. After answer 3 they are off, so that file is listed too.
                if (verbose && !prompt_each) print_message(shell, MSG_DEL_VERBOSE, target);
                // A failed deletion is reported and not counted, and the loop goes on to the next
                // file.
                if (auto removed = dos::delete_file(shell, target); !removed)
                    report_dos_error(shell, target, removed.error());
                else
                    ++deleted;
            }
        }
        return true;
    };
    if (!each_argument()) return status;
    // The count belongs to interactive use and is left out while echo is off.
    if (shell.echo_on) print_count_message(shell, deleted, MSG_DEL_NONE);
    return status;
}

uint16_t ren_command(Shell& shell, std::string_view argument_text) {
    std::string argument_copy(argument_text);
    const char* arguments = argument_copy.c_str();
    auto line = scan_without_options(shell, arguments);
    if (!line) return 1;
    const auto& words = line->arguments;
    if (words.size() < 2) {
        error_message(shell, MSG_PARAMETER_MISSING);
        return 1;
    }
    if (words.size() > 2) {
        // The message quotes the whole argument text, trimmed of delimiters at both ends, rather
        // than one word of it.
        std::string text = arguments;
        trim_trailing_delimiters(text);
        error_message(shell, MSG_TOO_MANY_PARAMETERS, std::string(skip_delimiters(text.c_str())));
        return 1;
    }
    DosBlock record_block(shell, FIND_RECORD_PARAGRAPHS);
    if (!record_block.ok()) {
        error_message(shell, MSG_OUT_OF_MEMORY);
        return 4;
    }
    GuestAddress record = record_block.at();
    // The set 0x37 takes in hidden and system entries and directories, so these can be renamed
    // too.
    auto found = find_first(shell, words[0], 0x37, record);
    if (!found) {
        error_message(shell, MSG_FILE_NOT_FOUND, words[0]);
        return 0;
    }
    PathParts from = split_path(words[0]);
    PathParts to = split_path(words[1]);
    // Refused even when the target names the source's own directory; the directory comes from the
    // first argument alone.
    if (to.drive || to.directory) {
        error_message(shell, MSG_SYNTAX_ERROR_NEAR, words[1]);
        return 1;
    }
    // The file stays in its directory: only the name and extension change.
    std::string prefix = (from.drive || from.directory)
                             ? build_path(from.drive, from.directory, "", std::nullopt)
                             : std::string();
    // For "C:\D\*.TXT" and "*.BAK" this gives "C:\D\*.BAK", the pattern that fill_name completes
    // for each found name.
    std::string target = build_path(from.drive, from.directory, to.name, to.extension);
    for (; found; found = find_next(shell, record)) {
        std::string new_name = fill_name(target, found->name);
        // prefix is needed because found->name has no path. The first failure ends the command,
        // and files renamed before it keep their new names.
        if (auto renamed = dos::rename(shell, prefix + found->name, new_name); !renamed) {
            report_dos_error(shell, "rename", renamed.error());
            return 2;
        }
    }
    return 0;
}

// Whether the directory holds anything besides "." and "..", hidden and system entries
// included: why DOS refuses to remove it.
bool directory_has_entries(Shell& shell, const std::string& path) {
    // Without memory for the search the answer is false, so the caller falls back to its general
    // failure message.
    DosBlock record_block(shell, FIND_RECORD_PARAGRAPHS);
    if (!record_block.ok()) return false;
    GuestAddress record = record_block.at();
    // Stops at the first real entry, so a full directory costs no more than a few steps.
    for (auto found = find_first(shell, path + "\\*.*", 0x37, record); found;
         found = find_next(shell, record))
        if (found->name != "." && found->name != "..") return true;
    return false;
}

// Shared by MD and RD. A failure in DOS returns the DOS error number as the command's result,
// while a wrong number of arguments returns 1.
uint16_t make_or_remove_dir(Shell& shell, const char* arguments, DirectoryOperation operation) {
    auto line = scan_without_options(shell, arguments);
    if (!line) return 1;
    if (line->arguments.size() != 1) {
        error_message(shell, MSG_SYNTAX_ERROR);
        return 1;
    }
    std::string path = line->arguments[0];
    // Lets "SUB\" name the directory SUB; "\" and "C:\" keep their backslash and still mean the
    // root.
    strip_trailing_backslashes(path);
    bool make = operation == DirectoryOperation::Make;
    DosStatus done = make ? dos::make_directory(shell, path) : dos::remove_directory(shell, path);
    if (done) return 0;
    // Cuts off the drive to recognise the root: "C:" leaves nothing and "C:\" leaves "\".
    std::string_view below_drive = std::string_view(path).substr(path.size() >= 2 && path[1] == ':' ? 2 : 0);
    bool root = below_drive.empty() || below_drive == "\\";
    // The contents are looked at only after DOS has refused, to choose the message. The root is
    // left out because it cannot be removed whether it is empty or not.
    if (!make && !root && directory_has_entries(shell, path))
        error_message(shell, MSG_DIRECTORY_NOT_EMPTY, "RMDIR", path);
    else
        error_message(shell, MSG_DIRECTORY_FAILED, make ? "MKDIR" : "RMDIR", path);
    return uint16_t(done.error());
}

uint16_t md_command(Shell& shell, std::string_view argument_text) {
    std::string argument_copy(argument_text);
    // Points into the local copy, which lives until the shared routine returns.
    const char* arguments = argument_copy.c_str();
    return make_or_remove_dir(shell, arguments, DirectoryOperation::Make);
}

uint16_t rd_command(Shell& shell, std::string_view argument_text) {
    std::string argument_copy(argument_text);
    const char* arguments = argument_copy.c_str();
    return make_or_remove_dir(shell, arguments, DirectoryOperation::Remove);
}

// CD and CDD share this; drive_change decides what a drive letter in the path does, and word is
// the command name shown in the error message.
uint16_t change_dir_command(Shell& shell, const char* arguments, DriveChange drive_change,
                            std::string_view word) {
    auto line = scan_without_options(shell, arguments);
    if (!line) return 1;
    if (line->arguments.empty()) {
        // Drive 0 stands for the current drive.
        auto current = current_directory_text(shell, 0);
        if (!current) return 1;
        print_text(shell, *current + "\n");
        return 0;
    }
    if (line->arguments.size() > 1) {
        error_message(shell, MSG_SYNTAX_ERROR);
        return 1;
    }
    std::optional<std::string> target = line->arguments[0];
    strip_trailing_backslashes(*target);
    // "-" has to be replaced before save_last_dir stores a new directory, or it would read back
    // the one just saved.
    if (*target == "-") target = get_last_dir(shell);
    save_last_dir(shell);
    // With no earlier directory to return to, "-" does nothing and counts as done.
    if (!target || target->empty()) return 0;
    const std::string& path = *target;
    if (path.size() >= 2 && path[1] == ':') {
        if (drive_change == DriveChange::Yes) {
            // The drive is changed first. If the directory then fails, the new drive stays
            // current.
            if (change_drive(shell, uint8_t(path[0])) != 0) return 1;
            if (path.size() == 2) return 0;
        } else if (path.size() == 2) {
            // "CD D:" only prints the current directory of D:. "CD D:\X" goes on to the change
            // below, which sets the directory on D: without making it the current drive.
            auto current = current_directory_text(shell, uint8_t(path[0]));
            if (!current) return 1;
            print_text(shell, *current + "\n");
            return 0;
        }
    }
    if (!dos::change_directory(shell, path)) {
        error_message(shell, MSG_DIRECTORY_FAILED, word, path);
        return 1;
    }
    return 0;
}

uint16_t cd_command(Shell& shell, std::string_view argument_text) {
    std::string argument_copy(argument_text);
    const char* arguments = argument_copy.c_str();
    return change_dir_command(shell, arguments, DriveChange::No, "CHDIR");
}

uint16_t cdd_command(Shell& shell, std::string_view argument_text) {
    std::string argument_copy(argument_text);
    const char* arguments = argument_copy.c_str();
    return change_dir_command(shell, arguments, DriveChange::Yes, "CDD");
}

uint16_t type_command(Shell& shell, std::string_view argument_text) {
    std::string argument_copy(argument_text);
    const char* arguments = argument_copy.c_str();
    auto line = scan_without_options(shell, arguments);
    if (!line) return 1;
    if (line->arguments.empty()) {
        error_message(shell, MSG_PARAMETER_MISSING);
        return 1;
    }
    // name is a copy because strip_device_colon edits it; shown keeps the text as typed for the
    // error message.
    for (std::string name : line->arguments) {
        std::string shown = name;
        strip_device_colon(shell, name);
        // Patterns are not expanded: a name with wildcards is treated as a file that was not found
        // and never reaches DOS.
        auto handle = has_wildcards(name) ? DosResult<uint16_t>(DosError::FileNotFound)
                                          : dos::open(shell, name, dos::OPEN_READ);
        if (!handle) {
            error_message(shell, MSG_FILE_NOT_FOUND, shown);
            // The first file that cannot be opened ends the command, so later names are not shown.
            return 2;
        }
        CopyBuffer buffer(shell);
        if (!buffer.ok()) {
            // The handle is already open here, so this exit has to close it, as do the break exit
            // and the normal end of the loop.
            dos::close_owned(shell, *handle);
            error_message(shell, MSG_OUT_OF_MEMORY);
            return 4;
        }
        // Text reading: carriage returns are dropped and the file ends at its first Ctrl-Z;
        // every line feed goes out as carriage return and line feed.
        bool ended = false;
        while (!ended) {
            auto got = dos::read(shell, *handle, buffer.at(), buffer.size());
            // A read error ends the file in the same way as its end does, without a message.
            if (!got || *got == 0) break;
            // The buffer lies in DOS memory, so the bytes are copied out before the text
            // conversion.
            std::string bytes(*got, '\0');
            shell.memory().copy_from_guest(buffer.at(),
                                           std::span(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()));
            TextPiece piece = text_mode_copy(bytes);
            ended = piece.ended;
            // Tested after each read and before the output, so a break typed during a long file or
            // a wait on a device takes effect before more text appears.
            if (check_break(shell, BreakCheck::Command)) {
                dos::close_owned(shell, *handle);
                return 3;
            }
            write_shown(shell, STDOUT_HANDLE, piece.text);
            if (*got < buffer.size() && !ended) {
                // A device gives what it has; a file that gave less has ended.
                auto info = dos::device_information(shell, *handle);
                // A console read returns one line, far less than the buffer, and must go on until
                // Ctrl-Z. If the device query fails, the handle is treated as a file and reading
                // stops.
                if (!info || (*info & device_info::IS_DEVICE) == 0) break;
            }
        }
        dos::close_owned(shell, *handle);
        // Catches a break after the last piece, before the next file is opened.
        if (check_break(shell, BreakCheck::Command)) return 3;
    }
    return 0;
}

uint16_t truename_command(Shell& shell, std::string_view argument_text) {
    std::string argument_copy(argument_text);
    const char* arguments = argument_copy.c_str();
    // The rest of the line is taken as one name and is not split into arguments.
    std::string name = arguments ? skip_delimiters(arguments) : "";
    trim_trailing_delimiters(name);
    // Without an argument, the name of the current directory is resolved.
    if (name.empty()) name = ".";
    DosName truename = true_name(shell, name);
    if (!truename.name) {
        // A name DOS refuses gets DOS's reason, not a claim that memory ran out.
        if (truename.error != DosError::None && truename.error != DosError::InsufficientMemory)
            report_dos_error(shell, name, truename.error);
        else
            error_message(shell, MSG_OUT_OF_MEMORY);
        return 1;
    }
    print_text(shell, *truename.name + "\n");
    return 0;
}

uint16_t which_command(Shell& shell, std::string_view argument_text) {
    std::string argument_copy(argument_text);
    const char* arguments = argument_copy.c_str();
    auto line = scan_without_options(shell, arguments);
    if (!line) return 2;
    for (const std::string& name : line->arguments) {
        // Programs are searched for first, so a name that is both a program and an internal
        // command prints the program's path.
        auto found = find_executable(shell, name);
        if (found) {
            print_text(shell, name + "\t" + *found + "\n");
            continue;
        }
        // Say why there is no path: the shell runs the command itself, or nothing has the name.
        std::string upper = name;
        // Only a to z are changed, for the lookup in the command table; the messages show the name
        // as typed.
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
        print_message(shell,
                      find_internal_command(shell.commands, upper) ? MSG_WHICH_INTERNAL : MSG_WHICH_NOT_FOUND,
                      name);
    }
    // Names that were not found do not change the result; only a failed scan returns 2.
    return 0;
}

}  // namespace zorvane::shell
