// File-name services through DOS: attributes (INT 21h 4300h, with an open as the fallback
// for a kernel without it), true names (60h) or the current directory (47h).
#include "core/file_names.hpp"

#include "core/shell_io.hpp"

namespace zorvane::shell {

// Answers questions about paths by putting them in the shell's shared scratch buffer and asking
// DOS, so each call that reaches DOS overwrites what the buffer held before. The attribute and
// true-name queries fall back to older calls only when DOS reports an invalid function; another
// error ends the query with 0 or nothing. The last function works on the text alone and makes no
// DOS call.
uint16_t path_attributes(Shell& shell, const std::string& path) {
    if (path.empty() || !put_scratch_string(shell, path)) return 0;
    Registers r;
    r.ax = 0x4300;
    r.ds = shell.scratch.segment;
    r.dx = shell.scratch.offset;
    if (dos_ok(shell, r)) return (r.cx & 0x10) ? PATH_DIRECTORY : PATH_REGULAR;
    if (r.ax != uint16_t(DosError::InvalidFunction)) return 0;
    // Without the attribute call, a file that opens for reading exists.
    Registers o;
    o.ax = 0x3D00;
    o.ds = shell.scratch.segment;
    o.dx = shell.scratch.offset;
    if (!dos_ok(shell, o)) return 0;
    // AX of the successful open is the handle. It is closed at once, since the open served only as
    // a test for existence.
    Registers c;
    c.ax = 0x3E00;
    c.bx = o.ax;
    dos_ok(shell, c);
    return PATH_REGULAR;
}

std::optional<std::string> full_path(Shell& shell, const std::string& path) {
    auto& m = shell.kernel.memory();
    constexpr uint16_t OUT_OFFSET = 256;
    // The path with its terminator must end below offset 256, where DOS writes its answer, and 128
    // bytes must remain there for that answer.
    if (path.size() >= OUT_OFFSET || shell.scratch_size < OUT_OFFSET + 128 ||
        !put_scratch_string(shell, path))
        return std::nullopt;
    Registers t;
    t.ax = 0x6000;
    t.ds = t.es = shell.scratch.segment;
    t.si = shell.scratch.offset;
    t.di = uint16_t(shell.scratch.offset + OUT_OFFSET);
    if (dos_ok(shell, t)) return m.read_asciiz(shell.scratch.plus(OUT_OFFSET), 127);
    if (t.ax != uint16_t(DosError::InvalidFunction)) return std::nullopt;

    // Without the true-name call: drive, current directory and the relative path.
    std::string rest = path;
    uint8_t drive;
    if (rest.size() >= 2 && rest[1] == ':') {
        // Clearing bit 20h turns a lower-case letter into upper case, so both "c:" and "C:" give
        // drive 2.
        drive = uint8_t((rest[0] & ~0x20) - 'A');
        rest = rest.substr(2);
    } else {
        Registers d;
        d.ax = 0x1900;
        dos(shell, d);
        drive = d.al();
    }
    std::string result = std::string(1, char('A' + drive)) + ":\\";
    if (rest.empty() || (rest[0] != '\\' && rest[0] != '/')) {
        Registers c;
        c.ax = 0x4700;
        // Function 47h counts drives from 1 and takes 0 as the current drive, while function 19h
        // counts from 0, hence the added 1.
        c.dx = uint16_t(drive + 1);
        c.ds = shell.scratch.segment;
        c.si = uint16_t(shell.scratch.offset + OUT_OFFSET);
        if (!dos_ok(shell, c)) return std::nullopt;
        auto dir = m.read_asciiz(shell.scratch.plus(OUT_OFFSET), 64);
        if (!dir) return std::nullopt;
        result += *dir;
        // DOS returns the directory without a leading backslash, and empty for the root. So
        // "a.txt" becomes "C:\DOS\A.TXT" in C:\DOS but "C:\A.TXT" in the root, without a doubled
        // separator.
        if (!dir->empty() && !rest.empty()) result += '\\';
    } else {
        rest = rest.substr(1);
    }
    result += rest;
    for (char& c : result)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return result;
}

std::optional<std::string> current_directory_text(Shell& shell) {
    Registers d;
    d.ax = 0x1900;
    dos(shell, d);
    uint8_t drive = d.al();
    if (shell.scratch_size < 64) return std::nullopt;
    Registers c;
    c.ax = 0x4700;
    c.dx = uint16_t(drive + 1);
    c.ds = shell.scratch.segment;
    c.si = shell.scratch.offset;
    if (!dos_ok(shell, c)) return std::nullopt;
    auto dir = shell.kernel.memory().read_asciiz(shell.scratch, 63);
    if (!dir) return std::nullopt;
    return std::string(1, char('A' + drive)) + ":\\" + *dir;
}

size_t file_name_part(const std::string& path) {
    size_t cut = path.find_last_of("\\/:");
    return cut == std::string::npos ? 0 : cut + 1;
}

}  // namespace zorvane::shell
