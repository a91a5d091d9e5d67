// File-name services through the typed DOS calls; the services only combine their results.
#include "shell/dos/file_names.hpp"

#include "platform/dos/layout/device_info.hpp"
#include "platform/dos/layout/find_record.hpp"
#include "shell/dos/country_services.hpp"
#include "shell/dos/int21.hpp"
#include "shell/dos/memory_services.hpp"
#include "shell/text/ascii.hpp"

namespace zorvane::shell {

namespace {

// The longest DOS path with its terminating 0.
constexpr size_t MAX_DOS_PATH = 128;

// The find record the shell's own lookups use: the last bytes of the scratch buffer.
GuestAddress own_find_record(DosContext& shell) {
    // Placed at the end so that the start of the buffer stays free for the pattern. The scratch
    // size must be at least the record's size, or the subtraction wraps; find_exact_name checks
    // this.
    return shell.scratch.plus(uint16_t(shell.scratch_size - find_record::SIZE));
}

// Runs a directory search with the DTA at the record, and puts the DTA back.
template <typename Call>
std::optional<FindRecord> with_dta(DosContext& shell, GuestAddress record, Call call) {
    // The DTA is shared by the whole process, so a search in progress elsewhere must find its own
    // address again afterwards.
    GuestAddress saved = dos::get_dta(shell);
    dos::set_dta(shell, record);
    DosStatus status = call();
    // Put back before the status is looked at, so a failed search restores it too.
    dos::set_dta(shell, saved);
    if (!status) return std::nullopt;
    return read_find_record(shell, record);
}

DriveState drive_state(DosContext& shell) {
    // The drive letter is read now, but a drive's directory only when the path code asks for it,
    // so drives that are not involved are not touched.
    return DriveState{current_drive_letter(shell),
                      [&shell](char letter) { return drive_current_dir(shell, uint8_t(letter)); },
                      [&shell](uint8_t c) { return country_filename_upcase(shell, c); }};
}

}  // namespace

FindRecord read_find_record(DosContext& shell, GuestAddress record) {
    GuestMemory& m = shell.memory();
    FindRecord f;
    f.attribute = m.read8(record.plus(find_record::ATTRIBUTE));
    f.time = m.read16(record.plus(find_record::TIME));
    f.date = m.read16(record.plus(find_record::DATE));
    f.size = m.read32(record.plus(find_record::FILE_SIZE));
    // One byte less than the field leaves out the terminating 0; a name that cannot be read
    // becomes empty.
    f.name = m.read_asciiz(record.plus(find_record::NAME), find_record::NAME_SIZE - 1).value_or("");
    return f;
}

std::optional<FindRecord> find_first(DosContext& shell, std::string_view pattern, uint16_t attributes,
                                     GuestAddress record) {
    // The limit counts the terminating 0, so 127 characters is the longest pattern accepted.
    if (pattern.size() >= MAX_DOS_PATH) return std::nullopt;
    return with_dta(shell, record, [&] { return dos::find_first(shell, pattern, attributes); });
}

std::optional<FindRecord> find_next(DosContext& shell, GuestAddress record) {
    // DOS continues from what the last search left in the record, so it must be the one given to
    // find_first, unchanged since.
    return with_dta(shell, record, [&] { return dos::find_next(shell); });
}

std::optional<std::string> find_exact_name(DosContext& shell, std::string_view pattern) {
    // The pattern and the record must both fit without overlapping.
    if (shell.scratch_size < MAX_DOS_PATH + find_record::SIZE) return std::nullopt;
    // Attribute 0 leaves out directories, volume labels, and hidden and system files.
    auto found = find_first(shell, pattern, 0, own_find_record(shell));
    if (!found) return std::nullopt;
    // The name as the directory holds it, without the drive and path of the pattern.
    return found->name;
}

// DOS counts the current drive from 0, so 2 gives C.
char current_drive_letter(DosContext& shell) { return char('A' + dos::current_drive(shell)); }

std::optional<std::string> drive_current_dir(DosContext& shell, uint8_t drive) {
    uint8_t number;
    // Takes a drive number or a letter; the two cannot clash, as letters begin at 65. Both 3 and
    // 'c' give number 3, while 0 means the current drive.
    if (drive <= 32)
        number = drive;
    else if (ascii_upper(char(drive)) >= 'A' && ascii_upper(char(drive)) <= 'Z')
        number = uint8_t(ascii_upper(char(drive)) - 'A' + 1);
    else
        return std::nullopt;
    char letter = number == 0 ? current_drive_letter(shell) : char('A' + number - 1);
    auto dir = dos::current_directory(shell, number);
    if (!dir) return std::nullopt;
    return std::string(1, letter) + ":\\" + *dir;
}

void upcase_filename(DosContext& shell, std::string& text) {
    for (char& c : text) c = char(country_filename_upcase(shell, uint8_t(c)));
}

void upcase_text(DosContext& shell, std::string& text) {
    for (char& c : text) c = char(country_upcase(shell, uint8_t(c)));
}

int compare_ci_n(DosContext& shell, std::string_view a, std::string_view b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        // A text that has ended counts as 0 and so sorts before any longer one: "ab" against "abc"
        // gives 0 - 67 for n = 3, but 0 for n = 2.
        uint8_t x = i < a.size() ? country_upcase(shell, uint8_t(a[i])) : 0;
        uint8_t y = i < b.size() ? country_upcase(shell, uint8_t(b[i])) : 0;
        if (x != y) return int(x) - int(y);
        // Both texts ended together; the rest of n need not be looked at.
        if (x == 0) return 0;
    }
    return 0;
}

std::string squeeze_path(DosContext& shell, std::string_view name) {
    return squeeze_path(name, [&shell](uint8_t c) { return country_filename_upcase(shell, c); });
}

std::optional<std::string> full_path(DosContext& shell, std::string_view name) {
    // The names . and .. may still be in the result; canonical_path resolves them.
    return qualify_path(name, drive_state(shell));
}

std::optional<std::string> canonical_path(DosContext& shell, std::string_view name) {
    auto full = full_path(shell, name);
    if (!full) return std::nullopt;
    return resolve_dot_components(*full);
}

uint16_t path_attributes(DosContext& shell, std::string_view path) {
    // A drive alone, such as C: or C:\, has no directory entry to ask about, so it takes another
    // DOS call.
    bool drive_only = path.size() >= 2 && path[1] == ':' &&
                      (path.size() == 2 || (path.size() == 3 && is_dir_separator(path[2])));
    if (drive_only) {
        char letter = ascii_upper(path[0]);
        if (letter < 'A' || letter > 'Z') return 0;
        return dos::removable_media(shell, uint8_t(letter - 'A' + 1)) ? PATH_DIRECTORY : 0;
    }
    if (path.empty() || path.size() >= MAX_DOS_PATH) return 0;
    auto attributes = dos::get_attributes(shell, path);
    // 0 stands for not there, which lets callers use the result as a plain existence test.
    if (!attributes) return 0;
    uint16_t a = *attributes & 0xFF;
    // Read-only, hidden, system and label all set at once mark a long-name entry, not a file.
    if ((a & 0x0F) == 0x0F) return PATH_SPECIAL;
    // Flips the one bit, so that it is set in the result when DOS has it clear; the other
    // attributes pass through.
    uint16_t word = a ^ PATH_WRITABLE;
    if ((a & (PATH_DIRECTORY | PATH_LABEL)) == 0) word |= PATH_REGULAR;
    return word;
}

DosName true_name(DosContext& shell, std::string_view path) {
    // Too long for DOS, so it is refused here with an error like one from DOS itself.
    if (path.size() >= MAX_DOS_PATH) return {std::nullopt, DosError::PathNotFound};
    auto name = dos::true_name(shell, path);
    if (!name) return {std::nullopt, name.error()};
    return {*name, DosError::None};
}

std::optional<bool> same_file(DosContext& shell, std::string_view a, std::string_view b) {
    auto first = true_name(shell, a);
    auto second = true_name(shell, b);
    // No answer is different from false: the names could not be compared.
    if (!first.name || !second.name) return std::nullopt;
    return *first.name == *second.name;
}

bool strip_device_colon(DosContext& shell, std::string& name) {
    size_t cut = name.find_first_of(":\\/");
    if (cut == std::string::npos || name[cut] != ':' || cut + 1 != name.size() || cut < 2) return false;
    std::string bare = name.substr(0, cut);
    auto handle = dos::open(shell, bare, dos::OPEN_READ);
    if (!handle) return false;
    auto info = dos::device_information(shell, *handle);
    dos::close_owned(shell, *handle);
    if (!info || (*info & device_info::IS_DEVICE) == 0) return false;
    name = bare;
    return true;
}

CopyResult copy_stream(DosContext& shell, uint16_t destination, uint16_t source,
                       const std::function<bool()>& stop) {
    CopyBuffer buffer(shell);
    if (!buffer.ok()) return CopyResult::NoBuffer;
    for (;;) {
        auto got = dos::read(shell, source, buffer.at(), buffer.size());
        if (!got) return CopyResult::ReadError;
        // End of the source. Leaving here also avoids a write of 0 bytes, which DOS takes as an
        // order to cut the file at the current position.
        if (*got == 0) return CopyResult::Copied;
        auto put = dos::write(shell, destination, buffer.at(), *got);
        // DOS reports a full disk as a short count without an error, so the count is checked too.
        if (!put || *put < *got) return CopyResult::WriteError;
        // A read that does not fill the buffer was the last one. On a device such as the console
        // this ends the copy after one line.
        if (*got < buffer.size()) return CopyResult::Copied;
        // Asked only after a full buffer has been written, so short copies never call it and a
        // stopped copy holds whole buffers.
        if (stop && stop()) return CopyResult::Stopped;
    }
}

}  // namespace zorvane::shell
