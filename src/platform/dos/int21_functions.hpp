// The INT 21h functions the kernel serves: one list for the handlers' declarations, the
// dispatcher and the names used when a call is logged.
#pragma once

// X(function number in AH, handler, name)
#define ZORVANE_INT21_FUNCTIONS(X)                                 \
    X(0x00, int21_terminate_program, "terminate program")          \
    X(0x01, int21_read_char_with_echo, "read character with echo")  \
    X(0x02, int21_display_output, "display output")                \
    X(0x06, int21_direct_console_io, "direct console I/O")         \
    X(0x07, int21_direct_char_input, "direct character input without echo") \
    X(0x08, int21_read_char_without_echo, "character input without echo") \
    X(0x09, int21_display_string, "display string")                \
    X(0x0A, int21_buffered_input, "buffered keyboard input")       \
    X(0x0B, int21_input_status, "check standard input status")     \
    X(0x0C, int21_flush_and_read, "flush buffer and read standard input") \
    X(0x0E, int21_select_drive, "select drive")                    \
    X(0x19, int21_current_drive, "get current drive")              \
    X(0x1A, int21_set_dta, "set disk transfer address")            \
    X(0x25, int21_set_vector, "set interrupt vector")              \
    X(0x26, int21_create_psp, "create new PSP")                    \
    X(0x29, int21_parse_filename, "parse file name into FCB")      \
    X(0x2F, int21_get_dta, "get disk transfer address")            \
    X(0x30, int21_get_version, "get DOS version")                  \
    X(0x31, int21_keep_program, "terminate and stay resident")     \
    X(0x33, int21_break_and_boot, "break flag and boot drive")     \
    X(0x35, int21_get_vector, "get interrupt vector")              \
    X(0x3D, int21_open_file, "open file")                          \
    X(0x3E, int21_close_file, "close file")                        \
    X(0x3F, int21_read_file, "read file or device")                \
    X(0x40, int21_write_file, "write file or device")              \
    X(0x42, int21_seek_file, "move file pointer")                  \
    X(0x45, int21_duplicate_handle, "duplicate handle")            \
    X(0x46, int21_force_duplicate_handle, "force duplicate handle") \
    X(0x48, int21_allocate_memory, "allocate memory")              \
    X(0x49, int21_free_memory, "free memory")                      \
    X(0x4A, int21_resize_memory, "resize memory block")            \
    X(0x4B, int21_exec, "load and execute program")                \
    X(0x4C, int21_terminate_with_code, "terminate with return code") \
    X(0x4D, int21_get_return_code, "get return code")              \
    X(0x50, int21_set_psp, "set current PSP")                      \
    X(0x51, int21_get_psp, "get current PSP")                      \
    X(0x52, int21_list_of_lists, "get list of lists")              \
    X(0x58, int21_allocation_strategy, "allocation strategy and upper memory link") \
    X(0x62, int21_get_psp_address, "get PSP address")
