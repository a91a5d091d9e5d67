// The commands over the context store: ALIAS, HISTORY, DOSKEY, DIRS, PUSHD and POPD.
#pragma once

#include <cstdint>
#include <string_view>

#include "shell/core/shell.hpp"

namespace zorvane::shell {

uint16_t alias_command(Shell& shell, std::string_view arguments);
uint16_t history_command(Shell& shell, std::string_view arguments);
uint16_t doskey_command(Shell& shell, std::string_view arguments);
uint16_t dirs_command(Shell& shell, std::string_view arguments);
uint16_t pushd_command(Shell& shell, std::string_view arguments);
uint16_t popd_command(Shell& shell, std::string_view arguments);

}  // namespace zorvane::shell
