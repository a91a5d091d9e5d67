// The native entry of the DOS utilities: the far call that each utility's start stub makes,
// which runs the utility its header names as that process.
#pragma once

#include "platform/cpu/cpu.hpp"
#include "platform/machine/guest_memory.hpp"

namespace zorvane::utilities {

// Registers the entry and records its address at kernel_data::UTILITY_ENTRY.
void install_utility_entry(GuestMemory& memory, Cpu& cpu);

}  // namespace zorvane::utilities
