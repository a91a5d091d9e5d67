// The XMS driver of the virtual PC: detection through INT 2Fh 43h, and the far entry point
// that programs call with the function number in AH.
#pragma once

#include <cstdint>

#include "platform/cpu/cpu.hpp"
#include "platform/machine/guest_memory.hpp"
#include "platform/xms/xms_blocks.hpp"

namespace zorvane {

inline constexpr uint16_t XMS_VERSION = 0x0300;          // BCD, function 00h
inline constexpr uint16_t XMS_DRIVER_REVISION = 0x0100;  // BCD

class XmsDriver {
public:
    XmsDriver(GuestMemory& memory, uint32_t total_kib);

    // Registers the entry point as a far-call service.
    void install(Cpu& cpu);
    GuestAddress entry_point() const { return entry_; }

    // INT 2Fh: answers AX=4300h and 4310h and returns true; leaves other calls alone.
    bool multiplex(Registers& r);

    // One call through the entry point: AX=1 on success, AX=0 and BL = error on failure.
    void call(Registers& r);

    XmsBlocks& blocks() { return blocks_; }

private:
    GuestMemory& memory_;
    XmsBlocks blocks_;
    GuestAddress entry_;
};

}  // namespace zorvane
