// The BIOS time services: INT 1Ah (tick count and the real-time clock) over the virtual
// clock, and the tick count at 0040:006Ch kept in step with that clock.
#pragma once

#include <cstdint>

#include "platform/cpu/cpu.hpp"
#include "platform/machine/guest_memory.hpp"
#include "platform/machine/virtual_clock.hpp"

namespace zorvane {

inline constexpr uint32_t TICKS_PER_DAY = 0x1800B0;

// Conversions between BCD bytes and numbers; bcd_to_number gives -1 for a byte that is not BCD.
int bcd_to_number(uint8_t bcd);
uint8_t number_to_bcd(int value);

class BiosTime {
public:
    BiosTime(GuestMemory& memory, VirtualClock& clock);

    // Points INT 1Ah at the service and refreshes the tick count between time slices.
    void install(Cpu& cpu);

    // Writes the clock's tick count to 0040:006Ch, and sets the midnight flag at 0040:0070h
    // when the virtual day has moved on since the last refresh.
    void refresh_tick_count();

    void int1a(Registers& r);

private:
    GuestMemory& memory_;
    VirtualClock& clock_;
    int64_t last_day_;
};

}  // namespace zorvane
