// The current drive and directory as commands and the prompt show them, with the message
// for a drive that cannot be made current or read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "shell/dialogue/dialogue_context.hpp"

namespace zorvane::shell {

// 0 when the drive (0 the current one, a letter, or a number from 1) is now current; 1
// after message 15.
int change_drive(DialogueContext& shell, uint8_t letter);
// "X:\PATH" of the drive (0 current, a letter, or a number from 1); nothing after message
// 17 (current drive) or 80.
std::optional<std::string> current_directory_text(DialogueContext& shell, uint8_t drive);

}  // namespace zorvane::shell
