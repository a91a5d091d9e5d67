// The XMS driver of the virtual PC: detection through INT 2Fh 43h, and the far entry point
// that programs call with the function number in AH.
#pragma once

#include <cstdint>

#include "platform/cpu/cpu.hpp"
#include "platform/machine/guest_memory.hpp"
#include "platform/xms/xms_blocks.hpp"
#include "platform/xms/xms_handle_table.hpp"

namespace zorvane {

inline constexpr uint16_t XMS_VERSION = 0x0300;          // BCD, function 00h
inline constexpr uint16_t XMS_DRIVER_REVISION = 0x0100;  // BCD
// A driver size that gives the driver all extended memory above the high memory area.
inline constexpr uint32_t XMS_ALL_EXTENDED_MEMORY = 0xFFFFFFFF;

class XmsDriver {
public:
    // A driver that owns the top total_kib KiB of physical memory (at most all of it above
    // the high memory area; a larger size is cut to that). The handle table lies at
    // handle_table in guest memory (xms_handle_table.hpp's layout, HANDLE_TABLE_SIZE bytes).
    XmsDriver(GuestMemory& memory, uint32_t total_kib, GuestAddress handle_table);
    static constexpr uint16_t HANDLE_TABLE_SIZE =
        uint16_t(xms_handle_table::HEADER_SIZE + XmsBlocks::MAX_HANDLES * xms_handle_table::DESCRIPTOR_BYTES);

    // Registers the entry point as a far-call service.
    void install(Cpu& cpu);
    GuestAddress entry_point() const { return entry_; }

    // INT 2Fh: answers AX=4300h, 4309h (the handle table) and 4310h and returns true; leaves other calls
    // alone.
    bool multiplex(Registers& r);

    // One call through the entry point: AX=1 on success, AX=0 and BL = error on failure.
    void call(Registers& r);

    XmsBlocks& blocks() { return blocks_; }
    // The lowest physical address the driver owns: its pool, and the high memory area too
    // when the pool begins right above it (the driver then has all of extended memory).
    uint32_t owned_from() const {
        return blocks_.base() == XMS_EXTENDED_BASE ? GuestMemory::MIB : blocks_.base();
    }

private:
    void serve(Registers& r);
    void write_handle_table();
    // Functions 03h-06h: the gate is on while the global enable or any local enable holds
    // it; AX=0 with BL=94h when a disable leaves it on for another enable.
    void set_a20(Registers& r);

    GuestMemory& memory_;
    GuestAddress handle_table_;
    XmsBlocks blocks_;
    GuestAddress entry_;
    bool global_a20_ = false;
    uint32_t local_a20_ = 0;
};

}  // namespace zorvane
