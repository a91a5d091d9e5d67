// The native shell's entry: the far call that COMMAND.COM's start stub makes, which runs the
// shell as that process, with this shell's command table.
#pragma once

#include "platform/cpu/cpu.hpp"
#include "platform/machine/guest_memory.hpp"
#include "shell/core/shell.hpp"

namespace zorvane::shell {

// Registers the native entry that COMMAND.COM's start stub calls and records its address
// at kernel_data::SHELL_ENTRY. Each call runs one shell instance on the machine given, with
// what the host tells every shell. When the first program of the PC is the shell, what it
// tells the host is written to *report.
void install_shell_entry(GuestMemory& memory, Cpu& cpu, HostSettings settings = {},
                         HostReport* report = nullptr);

}  // namespace zorvane::shell
