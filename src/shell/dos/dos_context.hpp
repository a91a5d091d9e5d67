// What every DOS service of the shell works with: the machine port, the shell's PSP, the
// scratch buffer in its own memory block that carries strings and records to DOS calls,
// the state of the memory checks and the country settings read from DOS.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/machine/guest_memory.hpp"
#include "shell/dos/country_info.hpp"
#include "shell/dos/machine_port.hpp"

namespace zorvane::shell {

// The memory checks: the chain-check nesting counter and the guarded transient data area
// that the heap check tests.
struct MemoryCheckState {
    uint16_t chain_check_nesting = 1;
    // The chain was found sound since the line began and no program has run since: the
    // checks before environment operations need not walk it again.
    bool chain_sound_this_line = false;
    // The list of lists as DOS gave it since the line began and no program has run: the
    // heap check and the chain check of one line ask DOS for it once.
    std::optional<GuestAddress> list_of_lists;
    GuestAddress guarded_area{};  // start of the area framed by guard words; 0:0 none
    uint16_t guarded_size = 0;    // bytes, guards included
};

// Country settings and whether they must be reloaded before the next use.
struct CountryState {
    CountryInfo info;
    // False after CHCP, a program or an installable command: the next use reloads.
    bool current = false;
};

struct DosContext {
    explicit DosContext(MachinePort machine) : port(machine) {}

    GuestMemory& memory() const { return port.memory(); }

    MachinePort port;
    uint16_t psp = 0;  // the shell's PSP segment

    // A buffer in the shell's own memory block for strings and data passed to DOS calls.
    GuestAddress scratch{};
    uint16_t scratch_size = 0;

    MemoryCheckState memory_checks;
    CountryState country;
};

}  // namespace zorvane::shell
