// INT 21h memory functions over the MCB chain.
#include "platform/dos/kernel.hpp"
#include "platform/dos/kernel_data.hpp"

namespace zorvane {

// BX is the requested size on entry; on any arena error it is overwritten with the largest size
// reported, so the caller can retry with that.
DosError DosKernel::int21_allocate_memory(Registers& r) {  // AH=48h
    auto a = arena_.allocate(r.bx, current_psp(), allocation_strategy());
    if (a.error != DosError::None) {
        r.bx = a.largest;
        return a.error;
    }
    r.ax = a.segment;
    return DosError::None;
}

DosError DosKernel::int21_free_memory(Registers& r) {  // AH=49h
    return arena_.free(r.es);
}

DosError DosKernel::int21_resize_memory(Registers& r) {  // AH=4Ah
    auto a = arena_.resize(r.es, r.bx);
    // Other errors leave the caller's BX as it was.
    if (a.error == DosError::InsufficientMemory) r.bx = a.largest;
    return a.error;
}

DosError DosKernel::int21_allocation_strategy(Registers& r) {  // AH=58h
    using namespace kernel_data;
    switch (r.al()) {
        case 0x00: r.ax = allocation_strategy(); return DosError::None;
        case 0x01: {
            uint16_t fit = r.bx & 0x03;
            uint16_t high = r.bx & 0xC0;
            // 0x0080 passes; 0x00C0 fails because both high bits are set, and 0x0104 fails on bits
            // outside the mask.
            if (fit > STRATEGY_LAST_FIT || (r.bx & ~0xC3) != 0 || high == 0xC0)
                return DosError::InvalidFunction;
            // The mask check above keeps BX within one byte, so this cast drops nothing.
            memory_.write8(at(ALLOC_STRATEGY), uint8_t(r.bx));
            return DosError::None;
        }
        case 0x02: r.ax = arena_.upper_memory_linked() ? 1 : 0; return DosError::None;
        case 0x03:
            // Without this check, BX=2 would be taken as a request to unlink.
            if (r.bx > 1) return DosError::InvalidFunction;
            return arena_.link_upper_memory(r.bx == 1);
        default: return DosError::InvalidFunction;
    }
}

}  // namespace zorvane
