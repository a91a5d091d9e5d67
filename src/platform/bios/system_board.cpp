// The A20 gate's ports, the keyboard controller as far as the gate needs it, and the INT 15h
// memory answers.
#include "platform/bios/system_board.hpp"

#include <algorithm>
#include <array>

#include "platform/machine/layout.hpp"

namespace zorvane {

namespace {

constexpr uint16_t CONTROLLER_DATA_PORT = 0x60;
constexpr uint16_t CONTROLLER_COMMAND_PORT = 0x64;
constexpr uint16_t SYSTEM_CONTROL_PORT = 0x92;

// Keyboard controller commands.
constexpr uint8_t READ_OUTPUT_PORT = 0xD0;
constexpr uint8_t WRITE_OUTPUT_PORT = 0xD1;  // the next byte at port 60h is the output port
constexpr uint8_t GATE_A20_OFF = 0xDD;
constexpr uint8_t GATE_A20_ON = 0xDF;
// Its status at port 64h: bit 0 a byte to read at 60h, bit 2 the system flag (self test
// passed), bit 4 the keyboard not inhibited. The input buffer (bit 1) is always empty, as
// the controller takes every byte at once, so programs that wait for it go on.
constexpr uint8_t CONTROLLER_STATUS = 0x14;
constexpr uint8_t OUTPUT_FULL = 0x01;
constexpr uint8_t OUTPUT_PORT_RUNNING = 0x01;
constexpr uint8_t OUTPUT_PORT_A20 = 0x02;
constexpr uint8_t SYSTEM_CONTROL_A20 = 0x02;

// INT 15h E820h, as guest code since it answers in 32-bit registers; the native INT 15h
// service sends the call here. With EAX=E820h, EDX="SMAP", ECX at least 20 and EBX an
// entry number, it copies that entry of the table behind the code to ES:DI and returns
// EAX="SMAP", ECX=20, EBX the next entry's number (0 after the last) and CF clear; for a
// bad call it sets CF and AH=86h.
//   cmp eax,0E820h / jne fail / cmp edx,534D4150h / jne fail / cmp ecx,20 / jb fail
//   cmp ebx,COUNT / jae fail / push ds / push si / push di / push cs / pop ds
//   imul si,bx,20 / add si,TABLE / mov cx,20 / cld / rep movsb / pop di / pop si / pop ds
//   mov ecx,20 / inc ebx / cmp ebx,COUNT / jb more / xor ebx,ebx
//   more: mov eax,534D4150h / push bp / mov bp,sp / and byte [bp+6],0FEh / pop bp / iret
//   fail: mov ah,86h / push bp / mov bp,sp / or byte [bp+6],1 / pop bp / iret
constexpr std::array<uint8_t, 0x5D> MEMORY_MAP_CODE = {
    0x66, 0x3D, 0x20, 0xE8, 0x00, 0x00, 0x75, 0x4A, 0x66, 0x81, 0xFA, 0x50, 0x41, 0x4D, 0x53, 0x75,
    0x41, 0x66, 0x83, 0xF9, 0x14, 0x72, 0x3B, 0x66, 0x83, 0xFB, 0x00, 0x73, 0x35, 0x1E, 0x56, 0x57,
    0x0E, 0x1F, 0x6B, 0xF3, 0x14, 0x81, 0xC6, 0x00, 0x00, 0xB9, 0x14, 0x00, 0xFC, 0xF3, 0xA4, 0x5F,
    0x5E, 0x1F, 0x66, 0xB9, 0x14, 0x00, 0x00, 0x00, 0x66, 0x43, 0x66, 0x83, 0xFB, 0x00, 0x72, 0x03,
    0x66, 0x31, 0xDB, 0x66, 0xB8, 0x50, 0x41, 0x4D, 0x53, 0x55, 0x89, 0xE5, 0x80, 0x66, 0x06, 0xFE,
    0x5D, 0xCF, 0xB4, 0x86, 0x55, 0x89, 0xE5, 0x80, 0x4E, 0x06, 0x01, 0x5D, 0xCF,
};
// The places in it that install() fills in.
constexpr uint16_t CODE_COUNT_FIRST = 0x1A;   // byte: entries in the table
constexpr uint16_t CODE_COUNT_SECOND = 0x3D;  // byte: the same
constexpr uint16_t CODE_TABLE = 0x27;         // word: the table's offset
constexpr GuestAddress MEMORY_MAP_ENTRY{layout::BIOS_ROM_CODE_SEGMENT, 0};

}  // namespace

std::vector<MemoryMapEntry> memory_map(uint32_t memory_size) {
    return {
        {0, uint32_t(layout::CONVENTIONAL_END_SEGMENT) << 4, MEMORY_MAP_USABLE},
        {0xF0000, 0x10000, MEMORY_MAP_RESERVED},
        {GuestMemory::MIB, memory_size - GuestMemory::MIB, MEMORY_MAP_USABLE},
    };
}

uint16_t int15_extended_kib(uint32_t end) {
    if (end <= GuestMemory::MIB) return 0;
    return uint16_t(std::min<uint32_t>((end - GuestMemory::MIB) / 1024, 0xFFFF));
}

ExtendedMemorySplit int15_extended_split(uint32_t end) {
    constexpr uint32_t SIXTEEN_MIB = 16 * GuestMemory::MIB;
    if (end <= GuestMemory::MIB) return {0, 0};
    uint32_t below = (std::min(end, SIXTEEN_MIB) - GuestMemory::MIB) / 1024;
    uint32_t above = end > SIXTEEN_MIB ? (end - SIXTEEN_MIB) / 0x10000 : 0;
    return {uint16_t(below), uint16_t(std::min<uint32_t>(above, 0xFFFF))};
}

SystemBoard::SystemBoard(GuestMemory& memory, Cpu& cpu)
    : memory_(memory), cpu_(cpu), int15_end_(memory.size()) {}

void SystemBoard::install() {
    cpu_.add_port_device(
        CONTROLLER_DATA_PORT, CONTROLLER_DATA_PORT, [this](uint16_t port, int) { return port_in(port); },
        [this](uint16_t port, int, uint32_t value) { port_out(port, uint8_t(value)); });
    cpu_.add_port_device(
        CONTROLLER_COMMAND_PORT, CONTROLLER_COMMAND_PORT,
        [this](uint16_t port, int) { return port_in(port); },
        [this](uint16_t port, int, uint32_t value) { port_out(port, uint8_t(value)); });
    cpu_.add_port_device(
        SYSTEM_CONTROL_PORT, SYSTEM_CONTROL_PORT, [this](uint16_t port, int) { return port_in(port); },
        [this](uint16_t port, int, uint32_t value) { port_out(port, uint8_t(value)); });
    install_memory_map_handler();
}

void SystemBoard::install_memory_map_handler() {
    const GuestAddress code = MEMORY_MAP_ENTRY;
    const std::vector<MemoryMapEntry> map = memory_map(memory_.size());
    memory_.copy_to_guest(code, MEMORY_MAP_CODE);
    memory_.write8(code.plus(CODE_COUNT_FIRST), uint8_t(map.size()));
    memory_.write8(code.plus(CODE_COUNT_SECOND), uint8_t(map.size()));
    const uint16_t table = uint16_t(MEMORY_MAP_CODE.size());
    memory_.write16(code.plus(CODE_TABLE), table);
    for (size_t i = 0; i < map.size(); ++i) {
        GuestAddress entry = code.plus(uint16_t(table + i * MEMORY_MAP_ENTRY_SIZE));
        memory_.write32(entry, uint32_t(map[i].base));
        memory_.write32(entry.plus(4), uint32_t(map[i].base >> 32));
        memory_.write32(entry.plus(8), uint32_t(map[i].length));
        memory_.write32(entry.plus(12), uint32_t(map[i].length >> 32));
        memory_.write32(entry.plus(16), map[i].type);
    }
}

uint8_t SystemBoard::controller_output_port() const {
    return uint8_t(0xDC | OUTPUT_PORT_RUNNING | (memory_.a20() == A20Gate::On ? OUTPUT_PORT_A20 : 0));
}

uint32_t SystemBoard::port_in(uint16_t port) {
    switch (port) {
        case SYSTEM_CONTROL_PORT: return memory_.a20() == A20Gate::On ? SYSTEM_CONTROL_A20 : 0;
        case CONTROLLER_COMMAND_PORT: return CONTROLLER_STATUS | (output_full_ ? OUTPUT_FULL : 0);
        case CONTROLLER_DATA_PORT:
            if (output_full_) {
                output_full_ = false;
                return output_;
            }
            return 0xFF;
        default: return 0xFF;
    }
}

void SystemBoard::port_out(uint16_t port, uint8_t value) {
    switch (port) {
        case SYSTEM_CONTROL_PORT:
            // Bit 0 would reset the CPU; a reset is not modelled and the bit is ignored.
            memory_.set_a20((value & SYSTEM_CONTROL_A20) != 0 ? A20Gate::On : A20Gate::Off);
            return;
        case CONTROLLER_COMMAND_PORT:
            pending_command_ = 0;
            switch (value) {
                case READ_OUTPUT_PORT:
                    output_ = controller_output_port();
                    output_full_ = true;
                    return;
                case WRITE_OUTPUT_PORT: pending_command_ = value; return;
                case GATE_A20_OFF: memory_.set_a20(A20Gate::Off); return;
                case GATE_A20_ON: memory_.set_a20(A20Gate::On); return;
                default: return;  // the other commands (FFh, the pulse that ends a sequence) do nothing here
            }
        case CONTROLLER_DATA_PORT:
            if (pending_command_ == WRITE_OUTPUT_PORT) {
                // A cleared bit 0 would pull the reset line; a reset is not modelled.
                memory_.set_a20((value & OUTPUT_PORT_A20) != 0 ? A20Gate::On : A20Gate::Off);
            }
            pending_command_ = 0;
            return;
        default: return;
    }
}

bool SystemBoard::int15(Registers& r) {
    auto done = [&r] {
        r.set_ah(0);
        r.set_carry(false);
        return true;
    };
    switch (r.ax) {
        case 0x2400: memory_.set_a20(A20Gate::Off); return done();  // disable A20
        case 0x2401: memory_.set_a20(A20Gate::On); return done();   // enable A20
        case 0x2402:                                                // A20 status in AL
            r.set_al(memory_.a20() == A20Gate::On ? 1 : 0);
            return done();
        case 0x2403:  // A20 support: bit 0 the keyboard controller, bit 1 port 92h
            r.bx = 0x0003;
            return done();
        case 0xE820:  // the memory map: the guest code in ROM answers, in 32-bit registers
            enter_memory_map_code(r);
            return true;
        case 0xE801: {  // extended memory in two parts
            ExtendedMemorySplit split = int15_extended_split(int15_end_);
            r.ax = r.cx = split.below_16m_kib;
            r.bx = r.dx = split.above_16m_blocks;
            r.set_carry(false);
            return true;
        }
        default: break;
    }
    if (r.ah() == 0x87) {  // move CX words between the physical addresses the table at ES:SI gives
        block_move(r);
        return true;
    }
    if (r.ah() == 0x88) {  // extended memory size in KiB
        r.ax = int15_extended_kib(int15_end_);
        r.set_carry(false);
        return true;
    }
    return false;
}

void SystemBoard::enter_memory_map_code(Registers& r) {
    // Entered through the vector's thunk, the caller's IRET frame is on the stack already
    // and CS:IP lie in the thunk; called directly (INT 15h on a vector that still names the
    // BIOS), CS:IP are the caller's and the frame is pushed here, as INT would.
    const uint32_t thunks = uint32_t(layout::THUNK_SEGMENT) << 4;
    const uint32_t at = GuestAddress{r.cs, r.ip}.linear();
    if (at < thunks || at >= thunks + layout::THUNK_AREA_SIZE) {
        for (uint16_t word : {r.flags, r.cs, r.ip}) {
            r.sp = uint16_t(r.sp - 2);
            memory_.write16(GuestAddress{r.ss, r.sp}, word);
        }
    }
    r.cs = MEMORY_MAP_ENTRY.segment;
    r.ip = MEMORY_MAP_ENTRY.offset;
}

void SystemBoard::block_move(Registers& r) {
    // The table is a GDT of six descriptors; the source's is the third, the destination's
    // the fourth. A base is 24 bits at bytes 2-4, its top byte at byte 7 (as on a 386).
    const GuestAddress table{r.es, r.si};
    auto base_of = [&](uint16_t descriptor) {
        GuestAddress d = table.plus(descriptor);
        return uint32_t(memory_.read16(d.plus(2))) | uint32_t(memory_.read8(d.plus(4))) << 16 |
               uint32_t(memory_.read8(d.plus(7))) << 24;
    };
    const uint32_t source = base_of(0x10), dest = base_of(0x18);
    const size_t length = size_t(r.cx) * 2;
    // The move runs with A20 on, whatever the gate says; a range outside memory is refused.
    if (r.cx > 0x8000 || !memory_.copy_within_physical(dest, source, length)) {
        r.set_ah(0x02);
        r.set_carry(true);
        return;
    }
    r.set_ah(0);
    r.set_zero(true);
    r.set_carry(false);
}

}  // namespace zorvane
