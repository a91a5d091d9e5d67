// The shell's multiplex calls (INT 2Fh) and the XMS driver's functions, reached through
// the entry point the multiplex interrupt gives, each typed. A call during which the
// shell's process ends throws ProcessUnwound.
#pragma once

#include <cstdint>
#include <optional>

#include "shell/dos/dos_context.hpp"

namespace zorvane::shell {

namespace multiplex {

// The installable-command protocol: the command line buffer (max-length byte, length byte,
// text) and the name buffer (length byte, name in 11 or more blanks-padded characters).
struct InstallableCommand {
    GuestAddress line;  // the buffer's first byte
    GuestAddress name;  // the length byte
    uint8_t line_length = 0;
};
// True when an extension claims the command.
bool installable_command_claimed(DosContext& dos, const InstallableCommand& command);  // AX=AE00h
void run_installable_command(DosContext& dos, const InstallableCommand& command);      // AX=AE01h

}  // namespace multiplex

namespace xms {

// The driver's far entry point; nothing when no driver is installed.
std::optional<GuestAddress> driver_entry(DosContext& dos);  // INT 2Fh AX=4300h, 4310h

// A move between conventional memory (handle 0, offset a far pointer) and extended memory
// blocks (a handle and a 32-bit offset).
struct Move {
    uint32_t length = 0;  // bytes, even
    uint16_t source_handle = 0;
    uint32_t source_offset = 0;
    uint16_t destination_handle = 0;
    uint32_t destination_offset = 0;
};
// False when the driver refuses (or the scratch buffer cannot carry the move block).
bool move(DosContext& dos, GuestAddress entry, const Move& request);  // AH=0Bh
// The handle of a new block of `kib` KiB; nothing when the driver refuses.
std::optional<uint16_t> allocate(DosContext& dos, GuestAddress entry, uint16_t kib);  // AH=09h
bool free(DosContext& dos, GuestAddress entry, uint16_t handle);                      // AH=0Ah

// The free extended memory in KiB: in all, and the largest block.
struct FreeMemory {
    uint16_t total_kib = 0;
    uint16_t largest_kib = 0;
};
FreeMemory free_memory(DosContext& dos, GuestAddress entry);  // AH=08h
// The driver's handle table (xms_handle_table.hpp's layout); nothing when it has none.
std::optional<GuestAddress> handle_table(DosContext& dos);  // INT 2Fh AX=4309h

}  // namespace xms

}  // namespace zorvane::shell
