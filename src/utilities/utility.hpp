// What every DOS utility on the system drive is built on: the process it runs as (a DOS
// context with buffers in the program's own block), its command line split into words and
// switches, and text and file I/O through DOS handles. Everything a utility reads or writes
// goes through INT 21h, so redirection, pipes, CTTY and programs that hook DOS see it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_error.hpp"
#include "platform/dos/dos_result.hpp"
#include "shell/dos/dos_context.hpp"

namespace zorvane::utilities {

// One running utility: the DOS context of its process and two buffers in its block, one
// that file contents are read into and one that output is gathered in.
struct UtilityContext : shell::DosContext {
    explicit UtilityContext(shell::MachinePort machine) : DosContext(machine) {}

    std::string_view name;  // as the program's header names it: "CHOICE"
    GuestAddress input{};
    uint16_t input_size = 0;
    GuestAddress output{};
    uint16_t output_size = 0;
};

// A utility's body: its command tail in, its exit code out.
using UtilityMain = uint8_t (*)(UtilityContext&, std::string_view tail);

struct UtilityInfo {
    std::string_view name;
    UtilityMain main;
    std::string_view summary;  // the line HELP shows for it
};

// Every utility, in the order HELP lists them.
std::span<const UtilityInfo> utility_table();
const UtilityInfo* find_utility(std::string_view name);

// The command line: words (with their quotes, as typed) and switches in the order typed. A
// switch starts at a "/" outside quotes and runs to the next blank or "/": "/C:YN" has
// the text "C:YN".
struct Switch {
    std::string text;  // after the "/"
};
struct CommandLine {
    std::vector<std::string> words;
    std::vector<Switch> switches;
    bool help = false;  // "/?" was given
};
CommandLine parse_command_line(std::string_view tail);

// The switch's text is `name`, ignoring case.
bool switch_is(const Switch& s, std::string_view name);
// For a switch `letter` with a value ("/C:YN" or "/CYN" for letter C): the value, which may
// be empty; nothing when the switch is another one.
std::optional<std::string> switch_value(const Switch& s, char letter);
// The word without its double quotes.
std::string unquote(std::string_view word);
// The text with its ASCII letters in upper case, as DOS shows file and program names.
std::string upper_case(std::string text);

// Text to a handle, with every line feed as CR LF; the first error of the writes.
DosError write_text(UtilityContext& u, uint16_t handle, std::string_view text);
// Text that is only shown: a failed write loses it, as it loses a command's output, and
// there is nothing to report it to.
void say(UtilityContext& u, std::string_view text);       // standard output
void complain(UtilityContext& u, std::string_view text);  // standard error

// The usual complaints; each ends its line.
void invalid_switch(UtilityContext& u, const Switch& s);  // "Invalid switch - /X"
void too_many_parameters(UtilityContext& u, std::string_view word);
void required_parameter_missing(UtilityContext& u);
// What a DOS error means, as a message: "File not found", "Access denied"...
std::string_view dos_error_text(DosError error);

// Bytes gathered in the output buffer and written to a handle in large pieces. The first
// failed or short write (a full disk) is kept; later writes do nothing.
class Output {
public:
    Output(UtilityContext& u, uint16_t handle) : u_(u), handle_(handle) {}
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    ~Output();

    void write(std::string_view bytes);
    // The bytes and CR LF.
    void line(std::string_view text);
    // Writes what is gathered; the first error of all writes so far.
    DosError flush();
    DosError error() const { return error_; }

private:
    UtilityContext& u_;
    uint16_t handle_;
    std::string pending_;
    DosError error_ = DosError::None;
};

// Text lines read from a handle in large pieces. A line ends at LF (a CR before it is no
// part of the line); the input ends at its end or at Ctrl-Z, as DOS text does.
class LineReader {
public:
    LineReader(UtilityContext& u, uint16_t handle) : u_(u), handle_(handle) {}

    // The next line, without its line end; nothing at the end of the input or on an error.
    std::optional<std::string_view> next();
    // All the whole lines read so far and not yet taken, with their line ends (the last
    // line of the input may have none); nothing at the end of the input or on an error.
    // For searches that run over many lines at once.
    std::optional<std::string_view> next_lines();
    DosError error() const { return error_; }

private:
    bool fill();

    UtilityContext& u_;
    uint16_t handle_;
    std::string buffer_;
    size_t start_ = 0;
    bool ended_ = false;
    DosError error_ = DosError::None;
};

// Reads all of a handle's bytes up to its end (or Ctrl-Z with TextEnd::AtCtrlZ).
enum class TextEnd : uint8_t { AtCtrlZ, AtFileEnd };
DosResult<std::string> read_all(UtilityContext& u, uint16_t handle, TextEnd end);

// The files a name stands for: the name itself, or the files its wildcards match (with
// the directory part as typed), in the order DOS finds them.
std::vector<std::string> named_files(UtilityContext& u, const std::string& name);

// A directory and a name as one path: "C:\DIR" and "X" give "C:\DIR\X", "C:" gives "C:X".
std::string join_path(std::string_view directory, std::string_view name);
// Whether the path names a directory (a drive's root too; "." and ".." as DOS resolves them).
bool is_directory(UtilityContext& u, std::string_view path);

// One key read through DOS (the keyboard, a key script or a pipe); Ctrl-Z when the input
// has ended.
uint8_t read_answer_key(UtilityContext& u);
// Shows the question and reads keys until one of `keys` (upper case) comes, which it shows
// in upper case or as typed; the key in upper case, or nothing when the input ended or
// Ctrl-C came.
enum class KeyEcho : uint8_t { Upper, AsTyped };
std::optional<char> ask(UtilityContext& u, std::string_view question, std::string_view keys,
                        KeyEcho echo = KeyEcho::Upper);

// Whether a handle is a character device (the console, NUL) rather than a file.
bool is_device(UtilityContext& u, uint16_t handle);

}  // namespace zorvane::utilities
