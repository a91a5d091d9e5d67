// The DOS console functions: character and string output to standard output.
#include <vector>

#include "platform/dos/kernel.hpp"

namespace zorvane {

void DosKernel::write_console(std::span<const uint8_t> bytes) { console_.write(bytes); }

DosError DosKernel::int21_display_output(Registers& r) {  // AH=02h
    uint8_t c = r.dl();
    uint16_t written = 0;
    write_handle(1, {&c, 1}, &written);
    r.set_al(c);
    return DosError::None;
}

DosError DosKernel::int21_direct_console_io(Registers& r) {  // AH=06h
    if (r.dl() == 0xFF) {
        // Input without waiting: nothing is ready in the plain console.
        r.set_al(0);
        r.set_zero(true);
        return DosError::None;
    }
    uint8_t c = r.dl();
    uint16_t written = 0;
    write_handle(1, {&c, 1}, &written);
    r.set_al(c);
    return DosError::None;
}

DosError DosKernel::int21_display_string(Registers& r) {  // AH=09h
    std::vector<uint8_t> text;
    uint32_t p = GuestAddress{r.ds, r.dx}.linear();
    // "$" ends the string; a string without one ends at the end of its segment.
    for (uint32_t i = 0; i < 0x10000 && p + i < GuestMemory::SIZE; ++i) {
        uint8_t c = memory_.read8(p + i);
        if (c == '$') break;
        text.push_back(c);
    }
    uint16_t written = 0;
    write_handle(1, text, &written);
    r.set_al('$');
    return DosError::None;
}

}  // namespace zorvane
