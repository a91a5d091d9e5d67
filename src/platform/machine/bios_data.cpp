// Initial contents of the BIOS data area.
#include "platform/machine/bios_data.hpp"

#include "platform/machine/layout.hpp"

namespace zorvane::bios_data {

void initialise(GuestMemory& memory, Coprocessor coprocessor) {
    auto at = [](uint16_t offset) { return GuestAddress{layout::BIOS_DATA_SEGMENT, offset}; };
    // A keyboard-only machine with 80-column colour video, and its coprocessor if it has one.
    constexpr uint16_t EQUIPMENT_80_COLUMN_COLOUR = 0x0020, EQUIPMENT_BOOT_DRIVE = 0x0001;
    constexpr uint16_t EQUIPMENT_COPROCESSOR = 0x0002;
    memory.write16(at(EQUIPMENT),
                   uint16_t(EQUIPMENT_80_COLUMN_COLOUR | EQUIPMENT_BOOT_DRIVE |
                            (coprocessor == Coprocessor::Present ? EQUIPMENT_COPROCESSOR : 0)));
    memory.write16(at(MEMORY_KB), 640);
    memory.write16(at(KEYBOARD_HEAD), KEYBOARD_BUFFER);
    memory.write16(at(KEYBOARD_TAIL), KEYBOARD_BUFFER);
    // Where the key buffer lies, for programs that walk it or put keys into it themselves.
    memory.write16(at(KEYBOARD_BUFFER_START), KEYBOARD_BUFFER);
    memory.write16(at(KEYBOARD_BUFFER_END), KEYBOARD_BUFFER + KEYBOARD_BUFFER_BYTES);
    memory.write8(at(VIDEO_MODE), 0x03);
    memory.write16(at(SCREEN_COLUMNS), 80);
    memory.write16(at(PAGE_SIZE), 80 * 25 * 2);
    memory.write16(at(CURSOR_SHAPE), 0x0607);
    memory.write16(at(CRTC_PORT), 0x03D4);
    memory.write8(at(SCREEN_ROWS_MINUS_ONE), 24);
    memory.write16(at(CHARACTER_HEIGHT), 16);
    // ROM: release date at F000:FFF5 and the AT model byte at F000:FFFE.
    const char date[] = "12/22/26";
    for (int i = 0; i < 8; ++i) memory.write8(GuestAddress{0xF000, uint16_t(0xFFF5 + i)}, uint8_t(date[i]));
    memory.write8(GuestAddress{0xF000, 0xFFFE}, 0xFC);
}

}  // namespace zorvane::bios_data
