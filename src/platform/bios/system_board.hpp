// The PC's system board beyond the console: the two doors of the A20 gate (system control
// port 92h and the keyboard controller's output port through ports 64h and 60h) and the
// BIOS services over memory and the gate (INT 15h 24xxh, 87h, 88h, E801h and E820h).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/cpu/cpu.hpp"
#include "platform/machine/guest_memory.hpp"

namespace zorvane {

// One entry of the INT 15h E820h memory map, 20 bytes in guest memory.
struct MemoryMapEntry {
    uint64_t base;
    uint64_t length;
    uint32_t type;
    bool operator==(const MemoryMapEntry&) const = default;
};
inline constexpr uint32_t MEMORY_MAP_USABLE = 1;
inline constexpr uint32_t MEMORY_MAP_RESERVED = 2;
inline constexpr uint32_t MEMORY_MAP_ENTRY_SIZE = 20;
inline constexpr uint32_t SMAP_SIGNATURE = 0x534D4150;  // "SMAP", in EDX and EAX

// The physical memory map of a PC with `memory_size` bytes: conventional memory, the BIOS
// ROM, and extended memory from 1 MiB.
std::vector<MemoryMapEntry> memory_map(uint32_t memory_size);

// INT 15h 88h: KiB of extended memory from 1 MiB up to `end`, at most FFFFh.
uint16_t int15_extended_kib(uint32_t end);
// INT 15h E801h: KiB between 1 MiB and 16 MiB (at most 3C00h), and 64 KiB blocks above.
struct ExtendedMemorySplit {
    uint16_t below_16m_kib;
    uint16_t above_16m_blocks;
};
ExtendedMemorySplit int15_extended_split(uint32_t end);

class SystemBoard {
public:
    SystemBoard(GuestMemory& memory, Cpu& cpu);

    // Claims ports 60h, 64h and 92h, and writes the E820h code and its table into ROM.
    void install();

    // Extended memory from `from` up belongs to the XMS driver: INT 15h 88h and E801h no
    // longer report it, as an XMS driver takes it from them.
    void reserve_for_xms(uint32_t from) { int15_end_ = from; }

    // The INT 15h functions the board serves (24xxh, 87h, 88h, E801h, and E820h by sending the
    // caller on to its guest code); false for any other.
    bool int15(Registers& r);

private:
    uint32_t port_in(uint16_t port);
    void port_out(uint16_t port, uint8_t value);
    // The keyboard controller's output port: bit 0 the reset line (1: running), bit 1 A20.
    uint8_t controller_output_port() const;
    void install_memory_map_handler();
    // Sends an INT 15h E820h caller on to the guest code, which returns with IRET.
    void enter_memory_map_code(Registers& r);
    // INT 15h 87h: the BIOS block move between physical addresses.
    void block_move(Registers& r);

    GuestMemory& memory_;
    Cpu& cpu_;
    uint32_t int15_end_;
    // The keyboard controller: a command waiting for its data byte at port 60h, and a byte
    // it holds for port 60h to read.
    uint8_t pending_command_ = 0;
    bool output_full_ = false;
    uint8_t output_ = 0;
};

}  // namespace zorvane
