// Single keys from the console for prompts, and the resident pending-break word that a
// Ctrl-C among them sets.
#pragma once

#include <cstdint>
#include <optional>

#include "shell/dialogue/dialogue_context.hpp"

namespace zorvane::shell {

inline constexpr uint16_t KEY_CTRL_C = 0x03;
inline constexpr uint16_t KEY_EXTENDED = 0x100;  // plus the scan code

// Reads one key without echo (INT 21h 07h; where that is not served, one byte from standard
// input). A 0 from the console is followed by a second read: the key is then 100h + that
// value. Ctrl-C sets the resident pending_break word to 1. Nothing at the end of input.
std::optional<uint16_t> read_key(DialogueContext& shell);

// The resident pending_break word; reads 0 and ignores writes while no resident block is
// installed (its address is 0:0).
uint16_t read_pending_break(const DialogueContext& shell);
void write_pending_break(DialogueContext& shell, uint16_t value);

}  // namespace zorvane::shell
