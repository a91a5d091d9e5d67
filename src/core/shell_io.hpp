// Output of the shell through the DOS standard handles, so that redirection and capture
// need no special cases; and the shell's way of calling DOS.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/shell.hpp"

namespace zorvane::shell {

inline constexpr uint16_t STDIN_HANDLE = 0;
inline constexpr uint16_t STDOUT_HANDLE = 1;
inline constexpr uint16_t STDERR_HANDLE = 2;

// Thrown when a DOS call comes back unwound: the shell's process has ended (or the machine
// stops), and the shell must return from its entry call at once.
struct ProcessUnwound {};

// INT 21h through the vector; throws ProcessUnwound when the call unwinds.
void dos(Shell& shell, Registers& regs);

// INT 21h for a function that reports failure with the carry flag: true on success.
bool dos_ok(Shell& shell, Registers& regs);

// Writes bytes to a DOS handle (INT 21h 40h) through the shell's scratch buffer, in pieces
// as large as the buffer. Returns the DOS error of the first failed write.
DosError write_handle(Shell& shell, uint16_t handle, std::span<const uint8_t> bytes);
DosError write_handle(Shell& shell, uint16_t handle, std::string_view text);

// Text output as a DOS text stream writes it: every line feed goes out as CR LF.
void write_text(Shell& shell, uint16_t handle, std::string_view text);
inline void print_text(Shell& shell, std::string_view text) { write_text(shell, STDOUT_HANDLE, text); }

// Reads one byte from a handle (INT 21h 3Fh); nothing at the end of the input or on error.
std::optional<uint8_t> read_byte(Shell& shell, uint16_t handle);

// Puts a 0-terminated string at the start of the scratch buffer for a DOS call; false when
// it does not fit.
bool put_scratch_string(Shell& shell, std::string_view text);

// The BIOS wait (INT 15h 86h); false when the BIOS does not offer it.
bool bios_wait_milliseconds(Shell& shell, uint32_t ms);

// The bell through the BIOS teletype, then the tone's length and a short pause.
void beep(Shell& shell);

}  // namespace zorvane::shell
