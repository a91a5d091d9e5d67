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

class XmsDriver {
public:
    // The handle table lies at handle_table in guest memory (xms_handle_table.hpp's layout,
    // HANDLE_TABLE_SIZE bytes).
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

private:
    void serve(Registers& r);
    void write_handle_table();

    GuestMemory& memory_;
    GuestAddress handle_table_;
    XmsBlocks blocks_;
    GuestAddress entry_;
};

}  // namespace zorvane
