// The command line, text output and buffered file I/O that all utilities share.
#include <algorithm>
#include <exception>

#include "platform/dos/layout/device_info.hpp"
#include "platform/dos/layout/file_attributes.hpp"
#include "platform/dos/layout/find_record.hpp"
#include "shell/dos/handle_io.hpp"
#include "shell/dos/int21.hpp"
#include "shell/text/ascii.hpp"
#include "shell/text/line_ends.hpp"
#include "shell/text/words.hpp"
#include "utilities/utility.hpp"

namespace zorvane::utilities {

namespace {

constexpr char CTRL_Z = 0x1A;
constexpr uint8_t CTRL_C = 0x03;

// Only space and tab part words; read_tail() has already cut the tail at its carriage return.
bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// One pass with i at the start of each item. The tail `A.TXT/C:YN "B C"/S` gives the words `A.TXT`
// and `"B C"` and the switches `C:YN` and `S`. Each branch moves i on by at least one character,
// so the loop ends.
CommandLine parse_command_line(std::string_view tail) {
    CommandLine line;
    size_t i = 0;
    while (i < tail.size()) {
        if (is_blank(tail[i])) {
            ++i;
            continue;
        }
        if (tail[i] == '/') {
            size_t end = i + 1;
            // "/" followed by a blank or the end is a switch with no text; the text of a
            // switch may start with "/" ("//"), but runs no further than the next "/".
            if (end < tail.size() && tail[end] == '/') ++end;
            while (end < tail.size() && !is_blank(tail[end]) && tail[end] != '/') ++end;
            Switch s{std::string(tail.substr(i + 1, end - i - 1))};
            if (s.text == "?")
                line.help = true;
            else
                line.switches.push_back(std::move(s));
            i = end;
            continue;
        }
        size_t end = i;
        bool quoted = false;
        // The quote state is tested first, so a blank or "/" inside quotes stays in the word. A
        // quote that is never closed takes the rest of the tail.
        while (end < tail.size() && (quoted || (!is_blank(tail[end]) && tail[end] != '/'))) {
            if (tail[end] == '"') quoted = !quoted;
            ++end;
        }
        line.words.emplace_back(tail.substr(i, end - i));
        i = end;
    }
    return line;
}

// The whole text must match: "C:YN" is not the switch "C".
bool switch_is(const Switch& s, std::string_view name) { return shell::equal_ignoring_case(s.text, name); }

// Only the first letter is compared, so for 'D' a switch "/DEL" gives "EL". Callers with longer
// switches of the same letter must test those with switch_is() first.
std::optional<std::string> switch_value(const Switch& s, char letter) {
    if (s.text.empty() || shell::ascii_upper(s.text[0]) != shell::ascii_upper(letter)) return std::nullopt;
    // "C:YN" is cut at 2 and "CYN" at 1, both giving "YN". "C:" and "C" give an empty value, since
    // substr() may start at the very end.
    size_t from = s.text.size() > 1 && s.text[1] == ':' ? 2 : 1;
    return s.text.substr(from);
}

// Quotes are dropped wherever they stand, not just at the ends: `"A B"\C` becomes `A B\C`.
std::string unquote(std::string_view word) {
    std::string out;
    for (char c : word)
        if (c != '"') out += c;
    return out;
}

std::string upper_case(std::string text) {
    for (char& c : text) c = shell::ascii_upper(c);
    return text;
}

DosError write_text(UtilityContext& u, uint16_t handle, std::string_view text) {
    return error_of(shell::write_handle(u, handle, shell::text_line_ends(text)));
}

void say(UtilityContext& u, std::string_view text) {
    static_cast<void>(write_text(u, shell::STDOUT_HANDLE, text));
}

void complain(UtilityContext& u, std::string_view text) {
    static_cast<void>(write_text(u, shell::STDERR_HANDLE, text));
}

void invalid_switch(UtilityContext& u, const Switch& s) { complain(u, "Invalid switch - /" + s.text + "\n"); }

void too_many_parameters(UtilityContext& u, std::string_view word) {
    complain(u, "Too many parameters - " + std::string(word) + "\n");
}

void required_parameter_missing(UtilityContext& u) { complain(u, "Required parameter missing\n"); }

std::string_view dos_error_text(DosError error) {
    switch (error) {
        case DosError::None: return "No error";
        case DosError::FileNotFound: return "File not found";
        case DosError::PathNotFound: return "Path not found";
        case DosError::TooManyOpenFiles: return "Too many open files";
        case DosError::AccessDenied: return "Access denied";
        case DosError::InsufficientMemory: return "Insufficient memory";
        case DosError::InvalidDrive: return "Invalid drive specification";
        case DosError::NotSameDevice: return "Not the same device";
        // DOS can end a search that matched nothing with this code, so the user sees it as a
        // missing file.
        case DosError::NoMoreFiles: return "File not found";
        case DosError::WriteProtect: return "Write protect error";
        case DosError::NotReady: return "Drive not ready";
        case DosError::WriteFault: return "Write fault";
        case DosError::ReadFault: return "Read fault";
        case DosError::SharingViolation: return "Sharing violation";
        case DosError::FileExists: return "File exists";
        case DosError::CannotMake: return "Cannot make directory entry";
        case DosError::InvalidFunction:
        case DosError::InvalidHandle:
        case DosError::ArenaTrashed:
        case DosError::InvalidBlock:
        case DosError::BadEnvironment:
        case DosError::BadFormat:
        case DosError::InvalidAccess:
        case DosError::InvalidData:
        case DosError::CurrentDirectory:
        case DosError::FailOnCriticalError: return "Failed at the critical-error question";
        case DosError::GeneralFailure: break;
    }
    return "General failure";
}

Output::~Output() {
    // While the process is being unwound (Ctrl-C ended it) no DOS call may be made: what is
    // left over is dropped, as DOS drops a program's output when it ends it. The error of a
    // flush is kept for error(); nothing is left to report it at the end.
    if (std::uncaught_exceptions() > 0) return;
    // A destructor is noexcept by default, so an exception leaving it would terminate the whole
    // program. A caller that wants to know of a late write error must call flush() itself before
    // the object goes.
    try {
        static_cast<void>(flush());
    } catch (...) {
    }
}

void Output::write(std::string_view bytes) {
    if (error_ != DosError::None) return;
    pending_.append(bytes);
    // The bytes are appended whole, so more than one buffer may be pending. With a 16384-byte
    // buffer, 16000 pending bytes and 1000 new ones make flush() write 16384 and then 616.
    if (pending_.size() >= u_.output_size) static_cast<void>(flush());  // its error is kept
}

void Output::line(std::string_view text) {
    write(text);
    write("\r\n");
}

// DOS can only write from guest memory, so each piece is copied to the output buffer first. With
// nothing pending no DOS call is made; this matters because a DOS write of zero bytes cuts a file
// off at its position.
DosError Output::flush() {
    size_t done = 0;
    while (error_ == DosError::None && done < pending_.size()) {
        size_t piece = std::min<size_t>(pending_.size() - done, u_.output_size);
        u_.memory().copy_to_guest(u_.output,
                                  std::span(reinterpret_cast<const uint8_t*>(pending_.data() + done), piece));
        auto written = shell::dos::write(u_, handle_, u_.output, uint16_t(piece));
        // DOS reports a full disk as a successful write with a smaller count, so the count has to
        // be checked as well as the error.
        if (!written)
            error_ = written.error();
        else if (*written < piece)
            error_ = DosError::WriteFault;
        done += piece;
    }
    // Cleared after an error too: the unwritten bytes are dropped and a later flush() just returns
    // the kept error.
    pending_.clear();
    return error_;
}

// Adds one read to buffer_. It moves the buffer's bytes, so a view handed out by next() or
// next_lines() holds only until the next call of either.
bool LineReader::fill() {
    // Once ended, no further read is made; on a console another read would wait for more typing.
    if (ended_) return false;
    auto n = shell::dos::read(u_, handle_, u_.input, u_.input_size);
    if (!n) {
        error_ = n.error();
        ended_ = true;
        return false;
    }
    if (*n == 0) {
        ended_ = true;
        return false;
    }
    // The lines already taken are removed here, not one by one as they are taken, so only the
    // unfinished rest is moved to the front.
    if (start_ > 0) {
        buffer_.erase(0, start_);
        start_ = 0;
    }
    size_t old = buffer_.size();
    buffer_.resize(old + *n);
    u_.memory().copy_from_guest(u_.input, std::span(reinterpret_cast<uint8_t*>(buffer_.data() + old), *n));
    // Only the new bytes are searched. If Ctrl-Z comes first among them nothing is added, yet the
    // result is true; the caller looks again and its next fill() returns false.
    if (size_t z = buffer_.find(CTRL_Z, old); z != std::string::npos) {
        buffer_.resize(z);
        ended_ = true;
    }
    return true;
}

std::optional<std::string_view> LineReader::next() {
    // Bytes after start_ already known to hold no line feed; fill() moves start_ to 0, so
    // the count stays relative to it.
    size_t scanned = 0;
    for (;;) {
        // In "AB\r\nC" the line feed is at 3, so the line is "AB" and start_ becomes 4. The "C"
        // stays until more bytes or the end of the input come, which also keeps a CR and LF
        // together when they fall in two reads.
        size_t lf = buffer_.find('\n', start_ + scanned);
        if (lf != std::string::npos) {
            std::string_view line(buffer_.data() + start_, lf - start_);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            start_ = lf + 1;
            return line;
        }
        scanned = buffer_.size() - start_;
        if (!fill()) break;
    }
    // Input that ends with a line feed leaves nothing here, so it gives no extra empty line.
    if (start_ >= buffer_.size()) return std::nullopt;
    std::string_view line(buffer_.data() + start_, buffer_.size() - start_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    start_ = buffer_.size();
    return line;
}

std::optional<std::string_view> LineReader::next_lines() {
    // Bytes after start_ already known to hold no line feed, as in next().
    size_t scanned = 0;
    for (;;) {
        size_t lf = buffer_.find_last_of('\n');
        // The search covers the whole buffer, so it can find the line feed of a line already
        // taken. After "A\nB\n" is taken from "A\nB\nC", start_ is 4 and the last line feed is at
        // 3, which this test rejects.
        if (lf != std::string::npos && lf >= start_ + scanned) {
            std::string_view lines(buffer_.data() + start_, lf + 1 - start_);
            start_ = lf + 1;
            return lines;
        }
        scanned = buffer_.size() - start_;
        if (!fill()) break;
    }
    if (start_ >= buffer_.size()) return std::nullopt;
    std::string_view rest(buffer_.data() + start_, buffer_.size() - start_);
    start_ = buffer_.size();
    return rest;
}

// Uses the same input buffer as LineReader; both copy the bytes out right after each read, so
// neither relies on what the buffer held before.
DosResult<std::string> read_all(UtilityContext& u, uint16_t handle, TextEnd end) {
    std::string all;
    for (;;) {
        auto n = shell::dos::read(u, handle, u.input, u.input_size);
        if (!n) return n.error();
        if (*n == 0) break;
        size_t old = all.size();
        all.resize(old + *n);
        u.memory().copy_from_guest(u.input, std::span(reinterpret_cast<uint8_t*>(all.data() + old), *n));
        // With AtFileEnd a Ctrl-Z byte is kept as data, as binary files need.
        if (end == TextEnd::AtCtrlZ) {
            if (size_t z = all.find(CTRL_Z, old); z != std::string::npos) {
                all.resize(z);
                break;
            }
        }
    }
    return all;
}

std::vector<std::string> named_files(UtilityContext& u, const std::string& name) {
    // A plain name is returned without a look at the disk, so a missing file shows up only when
    // the caller opens it.
    if (name.find_first_of("*?") == std::string::npos) return {name};
    std::vector<std::string> files;
    std::string directory = name.substr(0, shell::file_name_part(name));
    // The find record takes the end of the scratch buffer. find_next() continues from the state
    // DOS keeps in it, so the DTA must stay there until the loop is done; the old one is then put
    // back.
    GuestAddress dta = u.scratch.plus(uint16_t(u.scratch_size - find_record::SIZE));
    GuestAddress old_dta = shell::dos::get_dta(u);
    shell::dos::set_dta(u, dta);
    // Attribute 0 leaves out hidden files, system files and directories. Any failure ends the
    // loop, so no match gives an empty list.
    for (DosStatus s = shell::dos::find_first(u, name, 0); s; s = shell::dos::find_next(u)) {
        // The record holds the bare name, so the typed directory part goes in front: for
        // "C:\T\*.TXT" that is "C:\T\".
        if (auto found = u.memory().read_asciiz(dta.plus(find_record::NAME), find_record::NAME_SIZE))
            files.push_back(directory + *found);
    }
    shell::dos::set_dta(u, old_dta);
    return files;
}

std::string join_path(std::string_view directory, std::string_view name) {
    std::string path(directory);
    // An empty directory adds no backslash, which would turn a relative name into one from the
    // root.
    if (!path.empty() && path.back() != '\\' && path.back() != ':') path += '\\';
    return path + std::string(name);
}

bool is_directory(UtilityContext& u, std::string_view path) {
    // Decided by the form alone, without asking DOS: true here does not prove that the directory
    // exists.
    if (!path.empty() && (path.back() == '\\' || path.back() == ':')) return true;
    // The canonical form: "." and ".." resolved, and a drive's root (which has no
    // attributes of its own) seen as "X:\".
    auto full = shell::dos::true_name(u, path);
    if (!full) return false;
    if (full->size() == 3 && (*full)[1] == ':') return true;
    auto a = shell::dos::get_attributes(u, *full);
    return a && (*a & file_attr::DIRECTORY) != 0;
}

uint8_t read_answer_key(UtilityContext& u) {
    auto key = shell::dos::read_char_checked(u);
    // A failed read counts as the end of the input, so ask() stops instead of looping on it.
    return key ? *key : uint8_t(CTRL_Z);
}

// Other keys are passed over without an echo. With `keys` "YN" a typed "y" returns 'Y' under
// either echo; only what is shown differs.
std::optional<char> ask(UtilityContext& u, std::string_view question, std::string_view keys, KeyEcho echo) {
    say(u, question);
    for (;;) {
        uint8_t key = read_answer_key(u);
        if (key == uint8_t(CTRL_Z) || key == CTRL_C) {
            say(u, "\n");
            return std::nullopt;
        }
        char upper = shell::ascii_upper(char(key));
        if (keys.find(upper) != std::string_view::npos) {
            say(u, std::string(1, echo == KeyEcho::Upper ? upper : char(key)) + "\n");
            return upper;
        }
    }
}

// A handle that DOS cannot report on counts as no device.
bool is_device(UtilityContext& u, uint16_t handle) {
    auto info = shell::dos::device_information(u, handle);
    return info && (*info & device_info::IS_DEVICE) != 0;
}

}  // namespace zorvane::utilities
