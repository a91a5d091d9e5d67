// The commands over the context store: ALIAS, HISTORY, DOSKEY, DIRS, PUSHD and POPD.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "shell/core/shell.hpp"

namespace zorvane::shell {

uint16_t alias_command(Shell& shell, std::string_view arguments);
uint16_t history_command(Shell& shell, std::string_view arguments);
uint16_t doskey_command(Shell& shell, std::string_view arguments);
uint16_t dirs_command(Shell& shell, std::string_view arguments);
uint16_t pushd_command(Shell& shell, std::string_view arguments);
uint16_t popd_command(Shell& shell, std::string_view arguments);

// Makes the drive and directory of the path current, as CDD does: the current directory
// becomes the last directory first; a failure is reported with the command's word. 0 on
// success, 1 on failure.
uint16_t change_drive_and_directory(Shell& shell, std::string_view command_word, std::string path);

}  // namespace zorvane::shell
