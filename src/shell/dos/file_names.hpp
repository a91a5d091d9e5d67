// File-name services through DOS: qualified and canonical names, the current directory of
// a drive, attributes, true names, device names written with a colon, the directory search
// record, and copying one open handle to another.
// The text rules themselves are in shell/text/path_names.hpp; the search along PATH is in
// shell/dialogue/program_search.hpp.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/dos_error.hpp"
#include "shell/dos/dos_context.hpp"
#include "shell/dos/memory_services.hpp"
#include "shell/text/path_names.hpp"

namespace zorvane::shell {

// The attribute word of path_attributes; 0 means the path does not exist.
inline constexpr uint16_t PATH_WRITABLE = 0x0001;
inline constexpr uint16_t PATH_HIDDEN = 0x0002;
inline constexpr uint16_t PATH_SYSTEM = 0x0004;
inline constexpr uint16_t PATH_LABEL = 0x0008;
inline constexpr uint16_t PATH_DIRECTORY = 0x0010;
inline constexpr uint16_t PATH_ARCHIVE = 0x0020;
inline constexpr uint16_t PATH_SPECIAL = 0x2000;  // read-only, hidden, system and label all set
inline constexpr uint16_t PATH_REGULAR = 0x4000;

// One entry as the directory search reports it.
struct FindRecord {
    uint8_t attribute = 0;
    uint16_t time = 0;
    uint16_t date = 0;
    uint32_t size = 0;
    std::string name;
};

FindRecord read_find_record(DosContext& shell, GuestAddress record);

// Directory search into a 43-byte record in guest memory (the DTA is set to it for the
// call and put back afterwards). Nothing when no entry (or no further entry) matches.
std::optional<FindRecord> find_first(DosContext& shell, std::string_view pattern, uint16_t attributes,
                                     GuestAddress record);                    // AH=4Eh
std::optional<FindRecord> find_next(DosContext& shell, GuestAddress record);  // AH=4Fh

// The name as stored on disk of the first ordinary file (no directory, hidden, system or
// label entry) that matches a pattern.
std::optional<std::string> find_exact_name(DosContext& shell, std::string_view pattern);

// The current drive as a letter (INT 21h 19h).
char current_drive_letter(DosContext& shell);

// "X:\path" of a drive's current directory: drive is 0 for the current drive, 1 for A:
// and so on, or a letter of either case. Nothing when DOS reports an invalid drive.
std::optional<std::string> drive_current_dir(DosContext& shell, uint8_t drive);

// In place, with the country's file-name upper case and its ordinary upper case.
void upcase_filename(DosContext& shell, std::string& text);
void upcase_text(DosContext& shell, std::string& text);
// Compares the first n characters of two texts (a missing character counts as 0), each
// upper-cased with the country's upper case: 0 when equal, else the difference of the
// first pair that differs.
int compare_ci_n(DosContext& shell, std::string_view a, std::string_view b, size_t n);

// squeeze_path with the country's file-name upper case.
std::string squeeze_path(DosContext& shell, std::string_view name);
// X:\... of name relative to the current drive and directory ("." and ".." kept).
std::optional<std::string> full_path(DosContext& shell, std::string_view name);
// full_path with "." and ".." resolved.
std::optional<std::string> canonical_path(DosContext& shell, std::string_view name);

// The attribute word: PATH_DIRECTORY for X: and X:\ of an existing drive, else the DOS
// attributes with bit 0 turned into PATH_WRITABLE and PATH_REGULAR for ordinary files.
uint16_t path_attributes(DosContext& shell, std::string_view path);

// A name from DOS, or the DOS error that prevented it.
struct DosName {
    std::optional<std::string> name;
    DosError error = DosError::None;
};

// The system's canonical name of a path (INT 21h 60h).
DosName true_name(DosContext& shell, std::string_view path);
// Whether two names are one file by their true names; nothing when either has none.
std::optional<bool> same_file(DosContext& shell, std::string_view a, std::string_view b);

// PRN: and the like: when name is a device name written with a trailing colon, the colon
// is removed and the result is true; otherwise the name stays as it is.
bool strip_device_colon(DosContext& shell, std::string& name);

// A DOS block owned for the length of a copy: 32 KiB, or the largest half down to 16 bytes
// that can be had.
class CopyBuffer {
public:
    explicit CopyBuffer(DosContext& shell) : shell_(shell) {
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
    CopyBuffer(const CopyBuffer&) = delete;
    CopyBuffer& operator=(const CopyBuffer&) = delete;
    bool ok() const { return segment_ != 0; }
    GuestAddress at() const { return {segment_, 0}; }
    uint16_t size() const { return size_; }

private:
    DosContext& shell_;
    uint16_t segment_ = 0;
    uint16_t size_ = 0;
};

// Outcome of copy_stream (the numbers are those the copying commands report).
enum class CopyResult : uint8_t { Copied = 0, ReadError = 1, WriteError = 2, NoBuffer = 3, Stopped = 4 };

// Copies from the source handle's position to its end onto the destination handle, through
// a DOS block of 32 KiB (or the largest of the halves down to 16 bytes that can be had).
// When stop is given it is asked after every piece, and true ends the copy (Stopped), so
// that a long copy can be broken off.
CopyResult copy_stream(DosContext& shell, uint16_t destination, uint16_t source,
                       const std::function<bool()>& stop = {});

}  // namespace zorvane::shell
