// MEMORY and CHCP.
#pragma once

#include <cstdint>
#include <string_view>

#include "shell/core/shell.hpp"

namespace zorvane::shell {

// Declares two shell commands returning a status: 0 for success, 1 when CHCP fails.
uint16_t memory_command(Shell& shell, std::string_view arguments);
uint16_t chcp_command(Shell& shell, std::string_view arguments);

}  // namespace zorvane::shell
