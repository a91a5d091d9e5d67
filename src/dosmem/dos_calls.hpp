// Small helpers for the shell's INT 21h calls: raise the call and read its outcome, and pass
// a string through the shell's scratch buffer.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/shell.hpp"

namespace zorvane::shell {

// Raises INT 21h; true when the call came back with the carry flag clear.
inline bool dos_ok(Shell& shell, Registers& r) {
    if (shell.kernel.dos_call(r) == RunEnd::Unwound) return false;
    return !r.carry();
}

// Copies text and a terminating zero to the start of the scratch buffer and returns its
// address; nothing when the text does not fit.
std::optional<GuestAddress> scratch_asciiz(Shell& shell, std::string_view text);

// DOS handle calls on a path or handle; each returns nothing (or false) on a DOS error.
std::optional<uint16_t> dos_open(Shell& shell, std::string_view path, uint8_t mode);  // AH=3Dh
void dos_close(Shell& shell, uint16_t handle);                                        // AH=3Eh
// AH=42h: moves the file pointer; returns the new position.
std::optional<uint32_t> dos_seek(Shell& shell, uint16_t handle, uint8_t origin, int32_t offset);
// AH=3Fh straight into guest memory; returns the count read.
std::optional<uint16_t> dos_read(Shell& shell, uint16_t handle, GuestAddress to, uint16_t count);

// Creates (or empties) a file with the attributes given and opens it for reading and
// writing; the new handle.
std::optional<uint16_t> dos_create(Shell& shell, std::string_view path, uint16_t attributes);  // AH=3Ch
// The same, failing when the name exists.
std::optional<uint16_t> dos_create_new(Shell& shell, std::string_view path, uint16_t attributes);  // AH=5Bh
bool dos_delete(Shell& shell, std::string_view path);                                              // AH=41h
// A new handle for the same open file.
std::optional<uint16_t> dos_duplicate(Shell& shell, uint16_t handle);  // AH=45h
// Makes target a handle of the same open file as handle (closing what target was).
bool dos_force_duplicate(Shell& shell, uint16_t handle, uint16_t target);  // AH=46h
// The device information word of a handle.
std::optional<uint16_t> dos_device_info(Shell& shell, uint16_t handle);  // AX=4400h
bool dos_set_device_info(Shell& shell, uint16_t handle, uint16_t info);  // AX=4401h
// The boot drive, 1 for A:.
std::optional<uint8_t> dos_boot_drive(Shell& shell);  // AX=3305h

}  // namespace zorvane::shell
