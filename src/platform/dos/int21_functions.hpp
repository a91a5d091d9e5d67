// The INT 21h functions the kernel serves: one list for the handlers' declarations, the
// dispatcher and the names used when a call is logged.
#pragma once

// X(function number in AH, handler, name)
#define ZORVANE_INT21_FUNCTIONS(X)                                                              \
    X(0x00, int21_terminate_program, "terminate program")                                       \
    X(0x01, int21_read_char_with_echo, "read character with echo")                              \
    X(0x02, int21_display_output, "display output")                                             \
    X(0x06, int21_direct_console_io, "direct console I/O")                                      \
    X(0x07, int21_direct_char_input, "direct character input without echo")                     \
    X(0x08, int21_read_char_without_echo, "character input without echo")                       \
    X(0x09, int21_display_string, "display string")                                             \
    X(0x0A, int21_buffered_input, "buffered keyboard input")                                    \
    X(0x0B, int21_input_status, "check standard input status")                                  \
    X(0x0C, int21_flush_and_read, "flush buffer and read standard input")                       \
    X(0x0D, int21_disk_reset, "disk reset")                                                     \
    X(0x0E, int21_select_drive, "select drive")                                                 \
    X(0x0F, int21_fcb_open, "open file using FCB")                                              \
    X(0x10, int21_fcb_close, "close file using FCB")                                            \
    X(0x11, int21_fcb_find_first, "find first file using FCB")                                  \
    X(0x12, int21_fcb_find_next, "find next file using FCB")                                    \
    X(0x13, int21_fcb_delete, "delete file using FCB")                                          \
    X(0x14, int21_fcb_sequential_read, "sequential read using FCB")                             \
    X(0x15, int21_fcb_sequential_write, "sequential write using FCB")                           \
    X(0x16, int21_fcb_create, "create file using FCB")                                          \
    X(0x17, int21_fcb_rename, "rename file using FCB")                                          \
    X(0x18, int21_null_18h, "null function")                                                    \
    X(0x19, int21_current_drive, "get current drive")                                           \
    X(0x1A, int21_set_dta, "set disk transfer address")                                         \
    X(0x1B, int21_default_drive_allocation, "get allocation information for the default drive") \
    X(0x1C, int21_drive_allocation, "get allocation information for a drive")                   \
    X(0x1D, int21_null_1dh, "null function")                                                    \
    X(0x1E, int21_null_1eh, "null function")                                                    \
    X(0x20, int21_null_20h, "null function")                                                    \
    X(0x21, int21_fcb_random_read, "random read using FCB")                                     \
    X(0x22, int21_fcb_random_write, "random write using FCB")                                   \
    X(0x23, int21_fcb_file_size, "get file size using FCB")                                     \
    X(0x24, int21_fcb_set_random_record, "set random record number in FCB")                     \
    X(0x25, int21_set_vector, "set interrupt vector")                                           \
    X(0x26, int21_create_psp, "create new PSP")                                                 \
    X(0x27, int21_fcb_random_block_read, "random block read using FCB")                         \
    X(0x28, int21_fcb_random_block_write, "random block write using FCB")                       \
    X(0x29, int21_parse_filename, "parse file name into FCB")                                   \
    X(0x2A, int21_get_date, "get date")                                                         \
    X(0x2B, int21_set_date, "set date")                                                         \
    X(0x2C, int21_get_time, "get time")                                                         \
    X(0x2D, int21_set_time, "set time")                                                         \
    X(0x2E, int21_set_verify, "set verify flag")                                                \
    X(0x2F, int21_get_dta, "get disk transfer address")                                         \
    X(0x30, int21_get_version, "get DOS version")                                               \
    X(0x31, int21_keep_program, "terminate and stay resident")                                  \
    X(0x33, int21_break_and_boot, "break flag and boot drive")                                  \
    X(0x34, int21_indos_address, "get address of the InDOS flag")                               \
    X(0x35, int21_get_vector, "get interrupt vector")                                           \
    X(0x36, int21_free_space, "get free disk space")                                            \
    X(0x37, int21_switch_char, "get or set switch character")                                   \
    X(0x38, int21_country_info, "country information")                                          \
    X(0x39, int21_make_directory, "make directory")                                             \
    X(0x3A, int21_remove_directory, "remove directory")                                         \
    X(0x3B, int21_change_directory, "change current directory")                                 \
    X(0x3C, int21_create_file, "create file")                                                   \
    X(0x3D, int21_open_file, "open file")                                                       \
    X(0x3E, int21_close_file, "close file")                                                     \
    X(0x3F, int21_read_file, "read file or device")                                             \
    X(0x40, int21_write_file, "write file or device")                                           \
    X(0x41, int21_delete_file, "delete file")                                                   \
    X(0x42, int21_seek_file, "move file pointer")                                               \
    X(0x43, int21_file_attributes, "get or set file attributes")                                \
    X(0x44, int21_ioctl, "IOCTL")                                                               \
    X(0x45, int21_duplicate_handle, "duplicate handle")                                         \
    X(0x46, int21_force_duplicate_handle, "force duplicate handle")                             \
    X(0x47, int21_current_directory, "get current directory")                                   \
    X(0x48, int21_allocate_memory, "allocate memory")                                           \
    X(0x49, int21_free_memory, "free memory")                                                   \
    X(0x4A, int21_resize_memory, "resize memory block")                                         \
    X(0x4B, int21_exec, "load and execute program")                                             \
    X(0x4C, int21_terminate_with_code, "terminate with return code")                            \
    X(0x4D, int21_get_return_code, "get return code")                                           \
    X(0x4E, int21_find_first, "find first matching file")                                       \
    X(0x4F, int21_find_next, "find next matching file")                                         \
    X(0x50, int21_set_psp, "set current PSP")                                                   \
    X(0x51, int21_get_psp, "get current PSP")                                                   \
    X(0x52, int21_list_of_lists, "get list of lists")                                           \
    X(0x54, int21_get_verify, "get verify flag")                                                \
    X(0x55, int21_create_child_psp, "create child PSP")                                         \
    X(0x56, int21_rename_file, "rename file")                                                   \
    X(0x57, int21_file_date_time, "get or set file date and time")                              \
    X(0x58, int21_allocation_strategy, "allocation strategy and upper memory link")             \
    X(0x59, int21_extended_error, "get extended error information")                             \
    X(0x5A, int21_create_temp_file, "create temporary file")                                    \
    X(0x5B, int21_create_new_file, "create new file")                                           \
    X(0x60, int21_true_name, "canonical file name")                                             \
    X(0x61, int21_null_61h, "null function")                                                    \
    X(0x62, int21_get_psp_address, "get PSP address")                                           \
    X(0x63, int21_dbcs_table, "double-byte character set table")                                \
    X(0x65, int21_extended_country_info, "extended country information")                        \
    X(0x66, int21_code_page, "global code page")                                                \
    X(0x67, int21_set_handle_count, "set handle count")                                         \
    X(0x68, int21_commit_file, "commit file")                                                   \
    X(0x69, int21_serial_number, "get disk serial number")                                      \
    X(0x6B, int21_null_6bh, "null function")                                                    \
    X(0x6C, int21_extended_open, "extended open or create")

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
