// The shell's entry service.
#include "shell/shell_entry.hpp"

#include "platform/dos/kernel_data.hpp"
#include "shell/commands/command_table.hpp"
#include "shell/core/shell_core.hpp"

namespace zorvane::shell {

// The service keeps references to memory and cpu and the bare report pointer, so these must
// outlive it; settings is copied. A new Shell is built inside the call, so no shell state passes
// from one call to the next.
void install_shell_entry(GuestMemory& memory, Cpu& cpu, HostSettings settings, HostReport* report) {
    GuestAddress entry = cpu.add_service(ServiceKind::FarCall, "shell entry",
                                         [&memory, &cpu, settings, report](Registers& regs) {
                                             Shell shell(MachinePort(memory, cpu), internal_commands());
                                             shell.host = settings;
                                             shell.host_report = report;
                                             run_shell_process(shell, regs);
                                         });
    // The address exists only once the service is added, so it is recorded last.
    memory.write32(kernel_data::at(kernel_data::SHELL_ENTRY), far_pointer_value(entry));
}

}  // namespace zorvane::shell
