// The parameter block of INT 21h 4B00h (load and execute) at ES:BX.
#pragma once

#include <cstdint>

namespace zorvane::exec_block {

inline constexpr uint16_t ENVIRONMENT = 0;   // word: the environment segment, 0 a copy of the parent's
inline constexpr uint16_t COMMAND_TAIL = 2;  // far pointer: count byte, text, CR
inline constexpr uint16_t FCB1 = 6;          // far pointer
inline constexpr uint16_t FCB2 = 10;         // far pointer
inline constexpr uint16_t SIZE = 14;

}  // namespace zorvane::exec_block
