// Output of the shell through the DOS standard handles, so that redirection and capture
// need no special cases.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/shell.hpp"

namespace zorvane::shell {

inline constexpr uint16_t STDIN_HANDLE = 0;
inline constexpr uint16_t STDOUT_HANDLE = 1;
inline constexpr uint16_t STDERR_HANDLE = 2;

// Writes bytes to a DOS handle (INT 21h 40h) through the shell's scratch buffer, in pieces
// as large as the buffer. Returns the DOS error of the first failed write.
DosError write_handle(Shell& shell, uint16_t handle, std::span<const uint8_t> bytes);
DosError write_handle(Shell& shell, uint16_t handle, std::string_view text);

}  // namespace zorvane::shell
