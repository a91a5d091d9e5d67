// The shell's DOS calls: one typed function per INT 21h function the shell uses, with the
// function's number in a short comment. Arguments go in as values (strings are carried to
// DOS in the scratch buffer), and a call gives its result or the DOS error it failed with.
//
// A call in the middle of which the shell's process ends (a program's hook ended it, or the
// machine stops) does not return: it throws ProcessUnwound, which only the shell's entry
// catches. So no caller has to tell "failed" from "the process is gone".
//
// To add a function: fill the registers, call raise(), read the result registers. Strings
// go through scratch_asciiz(), buffers of the call in the scratch buffer or a guest address
// the caller names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/cpu/registers.hpp"
#include "platform/dos/dos_result.hpp"
#include "shell/dos/dos_context.hpp"

namespace zorvane::shell::dos {

// INT 21h with the registers as they are; the DOS error in AX when the carry flag comes
// back set. The building block of the typed functions below.
DosStatus raise(DosContext& dos, Registers& regs);
// INT 21h for a function that has no failure to report (it does not set the carry flag).
void call(DosContext& dos, Registers& regs);

// Copies the text and a terminating zero into the scratch buffer at the offset given and
// returns its address; nothing when it does not fit or holds a zero byte.
std::optional<GuestAddress> scratch_asciiz(DosContext& dos, std::string_view text, uint16_t at = 0);

// Standard handles.
inline constexpr uint16_t STDIN = 0;
inline constexpr uint16_t STDOUT = 1;
inline constexpr uint16_t STDERR = 2;

// Console.
DosResult<uint8_t> read_char_no_echo(DosContext& dos);  // AH=07h
// As AH=07h, but DOS checks for Ctrl-C first and raises INT 23h for it.
DosResult<uint8_t> read_char_checked(DosContext& dos);  // AH=08h
bool input_waiting(DosContext& dos);                    // AH=0Bh: a character can be read
// A character to standard output without the break check of the other console functions;
// FFh cannot be written this way (it asks for input).
void direct_output(DosContext& dos, uint8_t character);  // AH=06h

// Drives and the disk transfer area.
uint8_t select_drive(DosContext& dos, uint8_t drive);  // AH=0Eh, 0 = A:; the drive count
uint8_t current_drive(DosContext& dos);                // AH=19h, 0 = A:
void set_dta(DosContext& dos, GuestAddress dta);       // AH=1Ah
GuestAddress get_dta(DosContext& dos);                 // AH=2Fh

struct DiskSpace {
    uint16_t sectors_per_cluster = 0;
    uint16_t free_clusters = 0;
    uint16_t bytes_per_sector = 0;
    uint16_t total_clusters = 0;
};
// drive: 0 the current one, 1 = A:.
DosResult<DiskSpace> free_space(DosContext& dos, uint8_t drive);  // AH=36h

// Interrupt vectors.
void set_vector(DosContext& dos, uint8_t vector, GuestAddress handler);  // AH=25h
GuestAddress get_vector(DosContext& dos, uint8_t vector);                // AH=35h

// Date and time.
struct Date {
    uint8_t day = 0;
    uint8_t month = 0;
    uint16_t year = 0;
    uint8_t weekday = 0;  // 0 = Sunday
};
struct Time {
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint8_t second = 0;
    uint8_t hundredths = 0;
};
DosResult<Date> get_date(DosContext& dos);              // AH=2Ah
DosStatus set_date(DosContext& dos, const Date& date);  // AH=2Bh: InvalidData when refused
DosResult<Time> get_time(DosContext& dos);              // AH=2Ch
DosStatus set_time(DosContext& dos, const Time& time);  // AH=2Dh: InvalidData when refused

// Switches.
DosStatus set_verify(DosContext& dos, bool on);  // AH=2Eh
DosResult<bool> get_verify(DosContext& dos);     // AH=54h
DosResult<bool> get_break(DosContext& dos);      // AX=3300h
// The global code page: the active one and the one the system started with.
struct CodePages {
    uint16_t active = 0;
    uint16_t system = 0;
};
DosResult<CodePages> get_code_pages(DosContext& dos);                        // AX=6601h
DosStatus set_code_page(DosContext& dos, uint16_t active, uint16_t system);  // AX=6602h
DosStatus set_break(DosContext& dos, bool on);                               // AX=3301h
// The drive the system started from, 1 for A:.
DosResult<uint8_t> boot_drive(DosContext& dos);  // AX=3305h

struct Version {
    uint8_t major = 0;
    uint8_t minor = 0;
    uint8_t oem = 0;
    uint8_t revision_high = 0;  // BL
    uint16_t revision_low = 0;  // CX
};
Version get_version(DosContext& dos);  // AH=30h

// Files and handles.
enum class Seek : uint8_t { FromStart = 0, FromCurrent = 1, FromEnd = 2 };
inline constexpr uint8_t OPEN_READ = 0x00;
inline constexpr uint8_t OPEN_WRITE = 0x01;
inline constexpr uint8_t OPEN_READ_WRITE = 0x02;

// What becomes of a temporary file if the PC ends with it still there: it stays, as DOS
// leaves one, or it goes unless it was renamed or deleted before (a file made to take
// another's name, or a pipe's file, which never should be left).
enum class TempLife { Stays, GoesUnlessRenamed };

DosResult<uint16_t> create(DosContext& dos, std::string_view path, uint16_t attributes);  // AH=3Ch
// As create, but fails when the name exists.
DosResult<uint16_t> create_new(DosContext& dos, std::string_view path, uint16_t attributes,
                               TempLife life = TempLife::Stays);                 // AH=5Bh
DosResult<uint16_t> open(DosContext& dos, std::string_view path, uint8_t mode);  // AH=3Dh
DosStatus close(DosContext& dos, uint16_t handle);                               // AH=3Eh
// Closes a handle the shell opened for its own use once it is done with it. The handle is
// the shell's, so a failure can only mean it is closed already; the shell goes on either
// way, and a caller for whom the close is part of the work uses close() instead.
void close_owned(DosContext& dos, uint16_t handle);
// Straight into and out of guest memory; the count done.
DosResult<uint16_t> read(DosContext& dos, uint16_t handle, GuestAddress to, uint16_t count);     // AH=3Fh
DosResult<uint16_t> write(DosContext& dos, uint16_t handle, GuestAddress from, uint16_t count);  // AH=40h
DosStatus delete_file(DosContext& dos, std::string_view path);                                   // AH=41h
// The new position.
DosResult<uint32_t> seek(DosContext& dos, uint16_t handle, Seek origin, int32_t offset);  // AH=42h
DosResult<uint16_t> get_attributes(DosContext& dos, std::string_view path);               // AX=4300h
DosStatus set_attributes(DosContext& dos, std::string_view path, uint16_t attributes);    // AX=4301h
DosResult<uint16_t> device_information(DosContext& dos, uint16_t handle);                 // AX=4400h
// A device's information word (DH must be 0).
DosStatus set_device_information(DosContext& dos, uint16_t handle, uint16_t info);  // AX=4401h
// Whether a drive's medium is removable (drive 0 the current one, 1 = A:); an invalid drive
// fails.
DosResult<bool> removable_media(DosContext& dos, uint8_t drive);                // AX=4408h
DosResult<uint16_t> duplicate_handle(DosContext& dos, uint16_t handle);         // AH=45h
DosStatus force_duplicate(DosContext& dos, uint16_t handle, uint16_t onto);     // AH=46h
DosStatus rename(DosContext& dos, std::string_view from, std::string_view to);  // AH=56h
// This kernel's variant of AH=56h: the new name may be an existing ordinary, writable file,
// which the renamed file takes the place of in one step, with its host permissions.
DosStatus replace_file(DosContext& dos, std::string_view from, std::string_view to);  // AX=5601h
// A new file of a unique name in a directory ("" the current one, else ending in "\").
struct TempFile {
    uint16_t handle = 0;
    std::string path;
};
DosResult<TempFile> create_temp_file(DosContext& dos, std::string_view directory,
                                     TempLife life = TempLife::Stays);  // AH=5Ah
// Date and time words of an open file.
struct FileStamp {
    uint16_t time = 0;  // hour * 2048 + minute * 32 + seconds / 2
    uint16_t date = 0;  // (year - 1980) * 512 + month * 32 + day
};
DosResult<FileStamp> get_file_stamp(DosContext& dos, uint16_t handle);        // AX=5700h
DosStatus set_file_stamp(DosContext& dos, uint16_t handle, FileStamp stamp);  // AX=5701h
// The volume serial number of a drive (1 = A:).
DosResult<uint32_t> serial_number(DosContext& dos, uint8_t drive);  // AX=6900h

// Directories.
DosStatus make_directory(DosContext& dos, std::string_view path);    // AH=39h
DosStatus remove_directory(DosContext& dos, std::string_view path);  // AH=3Ah
DosStatus change_directory(DosContext& dos, std::string_view path);  // AH=3Bh
// The current directory of a drive (0 the current one, 1 = A:), without drive and leading
// backslash.
DosResult<std::string> current_directory(DosContext& dos, uint8_t drive);  // AH=47h
// The canonical form of a path.
DosResult<std::string> true_name(DosContext& dos, std::string_view path);  // AH=60h

// Searches: the record is the DTA's.
DosStatus find_first(DosContext& dos, std::string_view pattern, uint16_t attributes);  // AH=4Eh
DosStatus find_next(DosContext& dos);                                                  // AH=4Fh

// Memory blocks.
DosResult<uint16_t> allocate(DosContext& dos, uint16_t paragraphs);        // AH=48h
uint16_t largest_free_block(DosContext& dos);                              // AH=48h, BX=FFFFh
DosStatus free(DosContext& dos, uint16_t segment);                         // AH=49h
DosStatus resize(DosContext& dos, uint16_t segment, uint16_t paragraphs);  // AH=4Ah
DosResult<uint16_t> get_strategy(DosContext& dos);                         // AX=5800h
DosStatus set_strategy(DosContext& dos, uint16_t strategy);                // AX=5801h
DosResult<bool> get_umb_link(DosContext& dos);                             // AX=5802h
DosStatus set_umb_link(DosContext& dos, bool linked);                      // AX=5803h

// Parses one file name at `from` into the FCB at `fcb`, leading separators skipped (AL=01h);
// the position after the name, or InvalidDrive when the name's drive does not exist.
DosResult<GuestAddress> parse_fcb_name(DosContext& dos, GuestAddress from, GuestAddress fcb);  // AH=29h

// Processes.
// Runs a program to its end with the parameter block given.
DosStatus exec(DosContext& dos, std::string_view path, GuestAddress parameter_block);  // AX=4B00h
// Ends the shell's process; never returns (throws ProcessUnwound).
[[noreturn]] void terminate(DosContext& dos, uint8_t exit_code);  // AH=4Ch
// Ends the shell's process as terminate does, but returns once it has ended: for the
// shell's entry, which then returns into the unwinding engine.
void end_process(DosContext& dos, uint8_t exit_code);  // AH=4Ch
// AL the exit code, AH how the program ended.
uint16_t return_code(DosContext& dos);                   // AH=4Dh
DosResult<GuestAddress> list_of_lists(DosContext& dos);  // AH=52h
uint16_t get_psp(DosContext& dos);                       // AH=62h

// Extended country information into a buffer, for the current country and code page.
DosStatus extended_country_info(DosContext& dos, uint8_t function, GuestAddress buffer,
                                uint16_t size);  // AH=65h

}  // namespace zorvane::shell::dos
