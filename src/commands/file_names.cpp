// File-name services through DOS. Each DOS call is one small function at the top; the
// services above them only combine results.
#include "commands/file_names.hpp"

#include <span>

#include "core/shell_io.hpp"
#include "dosmem/dos_memory.hpp"
#include "frontend/country.hpp"
#include "frontend/environment.hpp"

namespace zorvane::shell {

namespace {

// The longest DOS path with its terminating 0.
constexpr size_t MAX_DOS_PATH = 128;
// Where a true name is written within the scratch buffer (the source path lies at 0).
constexpr uint16_t TRUE_NAME_AT = 256;

uint8_t ascii_upper(uint8_t c) { return (c >= 'a' && c <= 'z') ? uint8_t(c - 32) : c; }

// A path for a DOS call at the start of the scratch buffer; false when it cannot be one.
bool put_path(Shell& shell, std::string_view path) {
    // MAX_DOS_PATH counts the terminating 0, so 127 characters is the longest path accepted. A NUL
    // inside the text is refused because DOS would stop there and act on a shorter name.
    return path.size() < MAX_DOS_PATH && path.find('\0') == std::string_view::npos &&
           put_scratch_string(shell, path);
}

// The find record the shell's own lookups use: the last bytes of the scratch buffer.
GuestAddress own_find_record(Shell& shell) {
    // Lying at the far end keeps the record clear of the pattern at the start. The subtraction
    // wraps when the buffer is smaller than a record, so callers check the size first.
    return shell.scratch.plus(uint16_t(shell.scratch_size - find_record::SIZE));
}

GuestAddress get_dta(Shell& shell) {  // AH=2Fh
    Registers r;
    r.ax = 0x2F00;
    dos(shell, r);
    return {r.es, r.bx};
}

void set_dta(Shell& shell, GuestAddress at) {  // AH=1Ah
    Registers r;
    r.ax = 0x1A00;
    r.ds = at.segment;
    r.dx = at.offset;
    dos(shell, r);
}

// Runs a directory-search call with the DTA at the record, and puts the DTA back.
std::optional<FindRecord> search_call(Shell& shell, Registers& r, GuestAddress record) {
    // DOS writes search results wherever the process's DTA points, so the old address has to be
    // read before it is replaced. These calls use registers of their own and leave r ready for the
    // search.
    GuestAddress saved = get_dta(shell);
    set_dta(shell, record);
    bool ok = dos_ok(shell, r);
    // This comes before the result is tested, so a search that finds nothing also leaves the DTA
    // as it was.
    set_dta(shell, saved);
    if (!ok) return std::nullopt;
    return read_find_record(shell, record);
}

std::optional<uint16_t> get_attributes(Shell& shell, std::string_view path) {  // AX=4300h
    if (!put_path(shell, path)) return std::nullopt;
    Registers r;
    r.ax = 0x4300;
    r.ds = shell.scratch.segment;
    r.dx = shell.scratch.offset;
    if (!dos_ok(shell, r)) return std::nullopt;
    return r.cx;
}

// Only success or failure counts here, and the answer about the medium is dropped. Drive numbers
// start at 1 for A:, with 0 for the default drive.
bool drive_exists(Shell& shell, uint8_t number) {  // AX=4408h: is the medium removable
    Registers r;
    r.ax = 0x4408;
    r.bx = number;
    return dos_ok(shell, r);
}

std::optional<uint16_t> device_information(Shell& shell, uint16_t handle) {  // AX=4400h
    Registers r;
    r.ax = 0x4400;
    r.bx = handle;
    if (!dos_ok(shell, r)) return std::nullopt;
    return r.dx;
}

std::optional<uint16_t> open_for_reading(Shell& shell, std::string_view path) {  // AX=3D00h
    if (!put_path(shell, path)) return std::nullopt;
    Registers r;
    r.ax = 0x3D00;
    r.ds = shell.scratch.segment;
    r.dx = shell.scratch.offset;
    if (!dos_ok(shell, r)) return std::nullopt;
    return r.ax;
}

void close_handle(Shell& shell, uint16_t handle) {  // AH=3Eh
    Registers r;
    r.ax = 0x3E00;
    r.bx = handle;
    dos_ok(shell, r);
}

// AH=3Fh and AH=40h on a guest buffer: the count moved, or nothing on a DOS error.
std::optional<uint16_t> handle_transfer(Shell& shell, uint8_t function, uint16_t handle, GuestAddress buffer,
                                        uint16_t count) {
    Registers r;
    r.ax = uint16_t(function << 8);
    r.bx = handle;
    r.cx = count;
    r.ds = buffer.segment;
    r.dx = buffer.offset;
    // A count below the one asked for is not a DOS error, so callers must compare the two
    // themselves.
    if (!dos_ok(shell, r)) return std::nullopt;
    return r.ax;
}

// A DOS block owned for the length of a copy.
class CopyBuffer {
public:
    explicit CopyBuffer(Shell& shell) : shell_(shell) {
        // The request is halved until DOS can meet it, from 32768 bytes (2048 paragraphs) down to
        // 16 bytes (one paragraph). If even that fails, segment_ stays 0, which ok() reports and
        // the destructor takes as nothing to free.
        for (uint32_t size = 32768; size >= 16; size /= 2) {
            segment_ = dos_alloc_block(shell, uint16_t(size / 16), ALLOC_KEEP_STRATEGY);
            if (segment_ != 0) {
                size_ = uint16_t(size);
                return;
            }
        }
    }
    ~CopyBuffer() {
        if (segment_ != 0) dos_free_block(shell_, segment_);
    }
    // A copy would free the same DOS block a second time.
    CopyBuffer(const CopyBuffer&) = delete;
    CopyBuffer& operator=(const CopyBuffer&) = delete;
    bool ok() const { return segment_ != 0; }
    GuestAddress at() const { return {segment_, 0}; }
    uint16_t size() const { return size_; }

private:
    Shell& shell_;
    uint16_t segment_ = 0;
    uint16_t size_ = 0;
};

// The callbacks hold a reference to the shell, so the state must not outlive it. Asking for a
// current directory also overwrites the start of the scratch buffer.
DriveState drive_state(Shell& shell) {
    return DriveState{current_drive_letter(shell),
                      [&shell](char letter) { return drive_current_dir(shell, uint8_t(letter)); },
                      [&shell](uint8_t c) { return country_filename_upcase(shell, c); }};
}

}  // namespace

FindRecord read_find_record(Shell& shell, GuestAddress record) {
    GuestMemory& m = shell.kernel.memory();
    FindRecord f;
    f.attribute = m.read8(record.plus(find_record::ATTRIBUTE));
    f.time = m.read16(record.plus(find_record::TIME));
    f.date = m.read16(record.plus(find_record::DATE));
    f.size = m.read32(record.plus(find_record::FILE_SIZE));
    f.name = m.read_asciiz(record.plus(find_record::NAME), find_record::NAME_ROOM - 1).value_or("");
    return f;
}

std::optional<FindRecord> find_first(Shell& shell, std::string_view pattern, uint16_t attributes,
                                     GuestAddress record) {
    if (!put_path(shell, pattern)) return std::nullopt;
    Registers r;
    r.ax = 0x4E00;
    r.cx = attributes;
    r.ds = shell.scratch.segment;
    r.dx = shell.scratch.offset;
    return search_call(shell, r, record);
}

// DOS continues from the search state that find_first left in the record, so the caller must pass
// the same record with its contents untouched.
std::optional<FindRecord> find_next(Shell& shell, GuestAddress record) {
    Registers r;
    r.ax = 0x4F00;
    return search_call(shell, r, record);
}

std::optional<std::string> find_exact_name(Shell& shell, std::string_view pattern) {
    // There must be room for the longest pattern and the record together, or the two would overlap
    // in the scratch buffer.
    if (shell.scratch_size < MAX_DOS_PATH + find_record::SIZE) return std::nullopt;
    // With attribute 0 DOS passes over directories and hidden and system files.
    auto found = find_first(shell, pattern, 0, own_find_record(shell));
    if (!found) return std::nullopt;
    return found->name;
}

char current_drive_letter(Shell& shell) {
    Registers r;
    r.ax = 0x1900;
    dos(shell, r);
    return char('A' + r.al());
}

// The drive may be given as a number or a letter: 3, 'C' and 'c' all mean C:, and 0 means the
// current drive. Other values from 33 up give nothing.
std::optional<std::string> drive_current_dir(Shell& shell, uint8_t drive) {
    uint8_t number;
    if (drive <= 32)
        number = drive;
    else if (ascii_upper(drive) >= 'A' && ascii_upper(drive) <= 'Z')
        number = uint8_t(ascii_upper(drive) - 'A' + 1);
    else
        return std::nullopt;
    // DOS can write up to 64 bytes here, the terminating 0 included.
    if (shell.scratch_size < 64) return std::nullopt;
    char letter = number == 0 ? current_drive_letter(shell) : char('A' + number - 1);
    Registers r;
    r.ax = 0x4700;
    r.dx = number;
    r.ds = shell.scratch.segment;
    r.si = shell.scratch.offset;
    if (!dos_ok(shell, r)) return std::nullopt;
    auto dir = shell.kernel.memory().read_asciiz(shell.scratch, 63);
    if (!dir) return std::nullopt;
    // DOS returns the directory without drive or leading backslash, so "DOS\BIN" on drive 3
    // becomes "C:\DOS\BIN" and the empty text of the root becomes "C:\".
    return std::string(1, letter) + ":\\" + *dir;
}

std::string squeeze_path(Shell& shell, std::string_view name) {
    return squeeze_path(name, [&shell](uint8_t c) { return country_filename_upcase(shell, c); });
}

std::optional<std::string> full_path(Shell& shell, std::string_view name) {
    return qualify_path(name, drive_state(shell));
}

std::optional<std::string> canonical_path(Shell& shell, std::string_view name) {
    auto full = full_path(shell, name);
    if (!full) return std::nullopt;
    return resolve_dot_components(*full);
}

uint16_t path_attributes(Shell& shell, std::string_view path) {
    // A bare drive or its root has no directory entry to hold attributes, so "C:" and "C:\" are
    // answered by asking whether the drive exists.
    bool drive_only = path.size() >= 2 && path[1] == ':' &&
                      (path.size() == 2 || (path.size() == 3 && is_dir_separator(path[2])));
    if (drive_only) {
        uint8_t letter = ascii_upper(uint8_t(path[0]));
        if (letter < 'A' || letter > 'Z') return 0;
        return drive_exists(shell, uint8_t(letter - 'A' + 1)) ? PATH_DIRECTORY : 0;
    }
    auto attributes = get_attributes(shell, path);
    if (!attributes) return 0;
    uint16_t a = *attributes & 0xFF;
    // Read-only, hidden, system and volume label all set at once do not describe an ordinary file,
    // so this case is reported by itself, without the attribute bits.
    if ((a & 0x0F) == 0x0F) return PATH_SPECIAL;
    // The exclusive or inverts PATH_WRITABLE, while the other attribute bits pass through as DOS
    // gave them.
    uint16_t word = a ^ PATH_WRITABLE;
    if ((a & (PATH_DIRECTORY | PATH_LABEL)) == 0) word |= PATH_REGULAR;
    return word;
}

DosName true_name(Shell& shell, std::string_view path) {
    // The source path takes bytes 0 to 127 and the result starts at 256, so the buffer must hold
    // at least 256 + 128 = 384 bytes.
    if (shell.scratch_size < TRUE_NAME_AT + MAX_DOS_PATH || !put_path(shell, path))
        return {std::nullopt, DosError::PathNotFound};
    Registers r;
    r.ax = 0x6000;
    r.ds = r.es = shell.scratch.segment;
    r.si = shell.scratch.offset;
    r.di = uint16_t(shell.scratch.offset + TRUE_NAME_AT);
    if (!dos_ok(shell, r)) return {std::nullopt, DosError(r.ax)};
    return {shell.kernel.memory().read_asciiz(shell.scratch.plus(TRUE_NAME_AT), MAX_DOS_PATH - 1), DosError::None};
}

std::optional<bool> same_file(Shell& shell, std::string_view a, std::string_view b) {
    auto first = true_name(shell, a);
    auto second = true_name(shell, b);
    // No value means that DOS could not resolve one of the names, which callers must keep apart
    // from false, two different files.
    if (!first.name || !second.name) return std::nullopt;
    return *first.name == *second.name;
}

bool strip_device_colon(Shell& shell, std::string& name) {
    size_t cut = name.find_first_of(":\\/");
    // The colon must be the last character and the first separator, with two or more characters
    // before it: "CON:" passes, while "C:" is a drive and "C:\CON:" is a path.
    if (cut == std::string::npos || name[cut] != ':' || cut + 1 != name.size() || cut < 2) return false;
    std::string bare = name.substr(0, cut);
    auto handle = open_for_reading(shell, bare);
    if (!handle) return false;
    auto info = device_information(shell, *handle);
    // The handle is closed before the answer is judged, so no outcome leaves it open.
    close_handle(shell, *handle);
    // Bit 7 is set for a character device and clear for a file, so an ordinary file of that name
    // keeps the colon. The name changes only on success.
    if (!info || (*info & 0x80) == 0) return false;
    name = bare;
    return true;
}

std::optional<std::string> search_path(Shell& shell, std::string_view name,
                                       const std::optional<std::string>& path_list,
                                       const std::optional<std::string>& extension_list) {
    // The search order is decided by the overload called below, and these callbacks only supply
    // DOS and the environment. PATH is not read until the search asks for it.
    SearchPlaces places{
        [&shell](const std::string& pattern) { return find_exact_name(shell, pattern); },
        [&shell]() { return env_get_value(shell, 0, "PATH"); },
        [&shell](const std::string& path) { return full_path(shell, path); },
    };
    return search_path(name, path_list, extension_list, places);
}

std::optional<std::string> find_executable(Shell& shell, std::string_view name) {
    auto found = search_path(shell, name, std::nullopt, std::nullopt);
    if (!found) return std::nullopt;
    return canonical_path(shell, *found);
}

// Both handles stay open and belong to the caller. After an error, the blocks already written
// remain in the destination.
CopyResult copy_stream(Shell& shell, uint16_t destination, uint16_t source) {
    CopyBuffer buffer(shell);
    if (!buffer.ok()) return CopyResult::NoBuffer;
    for (;;) {
        auto got = handle_transfer(shell, 0x3F, source, buffer.at(), buffer.size());
        if (!got) return CopyResult::ReadError;
        if (*got == 0) return CopyResult::Copied;
        auto put = handle_transfer(shell, 0x40, destination, buffer.at(), *got);
        // DOS reports a full disk as a short count without an error, so the count is checked as
        // well.
        if (!put || *put < *got) return CopyResult::WriteError;
        // A short read is taken as the end and saves one more call: with a 32768-byte buffer,
        // 70000 bytes arrive as 32768, 32768 and 4464. From a console device it ends the copy
        // after one line, as DOS returns input there line by line.
        if (*got < buffer.size()) return CopyResult::Copied;
    }
}

}  // namespace zorvane::shell
