// The INT 21h functions the kernel serves: one list for the handlers' declarations, the
// dispatcher, the names used when a call is logged and the function numbers of the callers
// that raise INT 21h.
#pragma once

#include <cstdint>

// X(function number in AH, function, name); the kernel's handler is int21_<function>.
#define ZORVANE_INT21_FUNCTIONS(X)                                                        \
    X(0x00, terminate_program, "terminate program")                                       \
    X(0x01, read_char_with_echo, "read character with echo")                              \
    X(0x02, display_output, "display output")                                             \
    X(0x06, direct_console_io, "direct console I/O")                                      \
    X(0x07, direct_char_input, "direct character input without echo")                     \
    X(0x08, read_char_without_echo, "character input without echo")                       \
    X(0x09, display_string, "display string")                                             \
    X(0x0A, buffered_input, "buffered keyboard input")                                    \
    X(0x0B, input_status, "check standard input status")                                  \
    X(0x0C, flush_and_read, "flush buffer and read standard input")                       \
    X(0x0D, disk_reset, "disk reset")                                                     \
    X(0x0E, select_drive, "select drive")                                                 \
    X(0x0F, fcb_open, "open file using FCB")                                              \
    X(0x10, fcb_close, "close file using FCB")                                            \
    X(0x11, fcb_find_first, "find first file using FCB")                                  \
    X(0x12, fcb_find_next, "find next file using FCB")                                    \
    X(0x13, fcb_delete, "delete file using FCB")                                          \
    X(0x14, fcb_sequential_read, "sequential read using FCB")                             \
    X(0x15, fcb_sequential_write, "sequential write using FCB")                           \
    X(0x16, fcb_create, "create file using FCB")                                          \
    X(0x17, fcb_rename, "rename file using FCB")                                          \
    X(0x18, null_18h, "null function")                                                    \
    X(0x19, current_drive, "get current drive")                                           \
    X(0x1A, set_dta, "set disk transfer address")                                         \
    X(0x1B, default_drive_allocation, "get allocation information for the default drive") \
    X(0x1C, drive_allocation, "get allocation information for a drive")                   \
    X(0x1D, null_1dh, "null function")                                                    \
    X(0x1E, null_1eh, "null function")                                                    \
    X(0x20, null_20h, "null function")                                                    \
    X(0x21, fcb_random_read, "random read using FCB")                                     \
    X(0x22, fcb_random_write, "random write using FCB")                                   \
    X(0x23, fcb_file_size, "get file size using FCB")                                     \
    X(0x24, fcb_set_random_record, "set random record number in FCB")                     \
    X(0x25, set_vector, "set interrupt vector")                                           \
    X(0x26, create_psp, "create new PSP")                                                 \
    X(0x27, fcb_random_block_read, "random block read using FCB")                         \
    X(0x28, fcb_random_block_write, "random block write using FCB")                       \
    X(0x29, parse_filename, "parse file name into FCB")                                   \
    X(0x2A, get_date, "get date")                                                         \
    X(0x2B, set_date, "set date")                                                         \
    X(0x2C, get_time, "get time")                                                         \
    X(0x2D, set_time, "set time")                                                         \
    X(0x2E, set_verify, "set verify flag")                                                \
    X(0x2F, get_dta, "get disk transfer address")                                         \
    X(0x30, get_version, "get DOS version")                                               \
    X(0x31, keep_program, "terminate and stay resident")                                  \
    X(0x33, break_and_boot, "break flag and boot drive")                                  \
    X(0x34, indos_address, "get address of the InDOS flag")                               \
    X(0x35, get_vector, "get interrupt vector")                                           \
    X(0x36, free_space, "get free disk space")                                            \
    X(0x37, switch_char, "get or set switch character")                                   \
    X(0x38, country_info, "country information")                                          \
    X(0x39, make_directory, "make directory")                                             \
    X(0x3A, remove_directory, "remove directory")                                         \
    X(0x3B, change_directory, "change current directory")                                 \
    X(0x3C, create_file, "create file")                                                   \
    X(0x3D, open_file, "open file")                                                       \
    X(0x3E, close_file, "close file")                                                     \
    X(0x3F, read_file, "read file or device")                                             \
    X(0x40, write_file, "write file or device")                                           \
    X(0x41, delete_file, "delete file")                                                   \
    X(0x42, seek_file, "move file pointer")                                               \
    X(0x43, file_attributes, "get or set file attributes")                                \
    X(0x44, ioctl, "IOCTL")                                                               \
    X(0x45, duplicate_handle, "duplicate handle")                                         \
    X(0x46, force_duplicate_handle, "force duplicate handle")                             \
    X(0x47, current_directory, "get current directory")                                   \
    X(0x48, allocate_memory, "allocate memory")                                           \
    X(0x49, free_memory, "free memory")                                                   \
    X(0x4A, resize_memory, "resize memory block")                                         \
    X(0x4B, exec, "load and execute program")                                             \
    X(0x4C, terminate_with_code, "terminate with return code")                            \
    X(0x4D, get_return_code, "get return code")                                           \
    X(0x4E, find_first, "find first matching file")                                       \
    X(0x4F, find_next, "find next matching file")                                         \
    X(0x50, set_psp, "set current PSP")                                                   \
    X(0x51, get_psp, "get current PSP")                                                   \
    X(0x52, list_of_lists, "get list of lists")                                           \
    X(0x54, get_verify, "get verify flag")                                                \
    X(0x55, create_child_psp, "create child PSP")                                         \
    X(0x56, rename_file, "rename file")                                                   \
    X(0x57, file_date_time, "get or set file date and time")                              \
    X(0x58, allocation_strategy, "allocation strategy and upper memory link")             \
    X(0x59, extended_error, "get extended error information")                             \
    X(0x5A, create_temp_file, "create temporary file")                                    \
    X(0x5B, create_new_file, "create new file")                                           \
    X(0x60, true_name, "canonical file name")                                             \
    X(0x61, null_61h, "null function")                                                    \
    X(0x62, get_psp_address, "get PSP address")                                           \
    X(0x63, dbcs_table, "double-byte character set table")                                \
    X(0x65, extended_country_info, "extended country information")                        \
    X(0x66, code_page, "global code page")                                                \
    X(0x67, set_handle_count, "set handle count")                                         \
    X(0x68, commit_file, "commit file")                                                   \
    X(0x69, serial_number, "get disk serial number")                                      \
    X(0x6B, null_6bh, "null function")                                                    \
    X(0x6C, extended_open, "extended open or create")

// The DOS functions the kernel does not serve, by their DOS names, so that a call to one
// is logged by what it is. A number is in one list or the other, never both (the kernel
// checks this when it is built).
// X(function number in AH, name)
#define ZORVANE_INT21_UNSERVED(X)                     \
    X(0x03, "auxiliary input")                        \
    X(0x04, "auxiliary output")                       \
    X(0x05, "printer output")                         \
    X(0x1F, "get default drive parameter block")      \
    X(0x32, "get drive parameter block")              \
    X(0x53, "translate BIOS parameter block")         \
    X(0x5C, "lock or unlock file region")             \
    X(0x5D, "network and server functions")           \
    X(0x5E, "network machine name and printer setup") \
    X(0x5F, "network redirection")                    \
    X(0x64, "set device driver lookahead")            \
    X(0x6A, "commit file")

namespace zorvane {

// The functions served, by name: Int21::open_file is 3Dh.
enum class Int21 : uint8_t {
// Turns one row of the list into one enumerator and drops the display text, so X(0x4B, exec, "load
// and execute program") becomes exec = 0x4B, with the comma included. The comma has to be part of
// the macro because the rows follow one another with nothing between them; the one left after the
// last row is legal in an enum. The macro is needed only for this expansion and is undefined right
// after it, so the name does not leak into the files that include this header.
#define ZORVANE_INT21_ENUMERATOR(number, function, name) function = number,
    // Each value comes from its row and not from its position, so the gaps in the numbering (0x02
    // is followed by 0x06) do no harm and rows can be moved without changing a value. A number
    // above 0xFF would not compile, since the underlying type is uint8_t, and neither would a
    // function name used twice. Two rows with the same number would pass here, as enumerators may
    // share a value. Functions in the unserved list get no enumerator, so int21_ax cannot name
    // them without a cast.
    ZORVANE_INT21_FUNCTIONS(ZORVANE_INT21_ENUMERATOR)
#undef ZORVANE_INT21_ENUMERATOR
};

// AX for a call: the function in AH, a subfunction or argument in AL.
constexpr uint16_t int21_ax(Int21 function, uint8_t al = 0) { return uint16_t(uint8_t(function) << 8 | al); }

}  // namespace zorvane
