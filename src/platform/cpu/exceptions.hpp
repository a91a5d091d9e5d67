// The processor exceptions real-mode code can meet, by the IVT vector they enter. A 386 or
// 486 raises them with CS:IP at the faulting instruction, so a handler that mends the
// cause can return to it.
#pragma once

#include <cstdint>

namespace zorvane::cpu_exception {

inline constexpr uint8_t DIVIDE_ERROR = 0x00;
inline constexpr uint8_t INVALID_OPCODE = 0x06;
// A word or dword operand on the stack segment that does not lie within its 64 KiB.
inline constexpr uint8_t STACK_FAULT = 0x0C;
// The same for any other segment, and an instruction longer than 15 bytes.
inline constexpr uint8_t GENERAL_PROTECTION = 0x0D;

}  // namespace zorvane::cpu_exception
