// The shell's text and bytes through DOS handles, so that redirection and capture need no
// special cases: writes in pieces through the scratch buffer, text with DOS line ends, and
// single bytes read from a handle.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "shell/dos/dos_context.hpp"
#include "shell/dos/int21.hpp"

namespace zorvane::shell {

inline constexpr uint16_t STDIN_HANDLE = dos::STDIN;
inline constexpr uint16_t STDOUT_HANDLE = dos::STDOUT;
inline constexpr uint16_t STDERR_HANDLE = dos::STDERR;

// Writes bytes to a DOS handle (INT 21h 40h) through the scratch buffer, in pieces as large
// as the buffer. Fails with the DOS error of the first failed write.
DosStatus write_handle(DosContext& dos, uint16_t handle, std::span<const uint8_t> bytes);
DosStatus write_handle(DosContext& dos, uint16_t handle, std::string_view text);

// Writes text that is only shown. A failed write (a full disk under redirection) loses the
// text, as DOS commands lose their output then; there is nothing to report it to.
void write_shown(DosContext& dos, uint16_t handle, std::string_view text);

// Text output as a DOS text stream writes it: every line feed goes out as CR LF.
void write_text(DosContext& dos, uint16_t handle, std::string_view text);
inline void print_text(DosContext& dos, std::string_view text) { write_text(dos, STDOUT_HANDLE, text); }

// Reads one byte from a handle (INT 21h 3Fh); nothing at the end of the input or on error.
std::optional<uint8_t> read_byte(DosContext& dos, uint16_t handle);

}  // namespace zorvane::shell
