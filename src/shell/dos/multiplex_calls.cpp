// The typed multiplex and XMS calls of the shell.
#include "shell/dos/multiplex_calls.hpp"

#include "platform/xms/xms_move_block.hpp"

namespace zorvane::shell {

namespace multiplex {

namespace {

// Both installable-command calls pass the same registers and differ only in AX. DS and ES come
// from the line buffer, and of the name only the offset is passed, so both buffers must lie in one
// segment.
Registers installable_registers(const InstallableCommand& command, uint16_t ax) {
    Registers r;
    r.ax = ax;
    r.ds = r.es = command.line.segment;
    r.bx = command.line.offset;
    // The length goes in negated, as a 16-bit value: 5 becomes FFFBh, and 0 stays 0.
    r.cx = uint16_t(-int(command.line_length));
    r.dx = 0xFFFF;
    r.si = command.name.offset;
    r.di = 0;
    return r;
}

}  // namespace

bool installable_command_claimed(DosContext& dos, const InstallableCommand& command) {
    Registers r = installable_registers(command, 0xAE00);
    dos.port.interrupt(0x2F, r);
    // AL goes in as 00h, so a call that nobody answers reads as not claimed.
    return r.al() == 0xFF;
}

void run_installable_command(DosContext& dos, const InstallableCommand& command) {
    Registers r = installable_registers(command, 0xAE01);
    dos.port.interrupt(0x2F, r);
}

}  // namespace multiplex

namespace xms {

std::optional<GuestAddress> driver_entry(DosContext& dos) {
    Registers r;
    r.ax = 0x4300;
    dos.port.interrupt(0x2F, r);
    // ES:BX is an entry point only if a driver answers the second call, so its presence is settled
    // first.
    if (r.al() != 0x80) return std::nullopt;
    Registers e;
    e.ax = 0x4310;
    dos.port.interrupt(0x2F, e);
    return GuestAddress{e.es, e.bx};
}

bool move(DosContext& dos, GuestAddress entry, const Move& request) {
    // Of the calls through the entry point, only this one rejects 0000:0000; the others jump to
    // whatever they are given.
    if (dos.scratch_size < xms_move_block::SIZE || (entry.segment == 0 && entry.offset == 0)) return false;
    GuestMemory& m = dos.memory();
    GuestAddress block = dos.scratch;
    // The move block overwrites the start of the scratch buffer before the driver runs, so the
    // data to be moved must not lie there.
    m.write32(block.plus(xms_move_block::LENGTH), request.length);
    m.write16(block.plus(xms_move_block::SOURCE_HANDLE), request.source_handle);
    m.write32(block.plus(xms_move_block::SOURCE_OFFSET), request.source_offset);
    m.write16(block.plus(xms_move_block::DESTINATION_HANDLE), request.destination_handle);
    m.write32(block.plus(xms_move_block::DESTINATION_OFFSET), request.destination_offset);
    Registers r;
    r.set_ah(0x0B);
    r.ds = block.segment;
    r.si = block.offset;
    dos.port.call_far(entry, r);
    return r.ax == 1;
}

std::optional<uint16_t> allocate(DosContext& dos, GuestAddress entry, uint16_t kib) {
    Registers r;
    r.set_ah(0x09);
    r.dx = kib;
    dos.port.call_far(entry, r);
    // DX went in as the size and holds a handle only when AX is 1.
    if (r.ax != 1) return std::nullopt;
    return r.dx;
}

bool free(DosContext& dos, GuestAddress entry, uint16_t handle) {
    Registers r;
    r.set_ah(0x0A);
    r.dx = handle;
    dos.port.call_far(entry, r);
    return r.ax == 1;
}

FreeMemory free_memory(DosContext& dos, GuestAddress entry) {
    Registers r;
    r.set_ah(0x08);
    dos.port.call_far(entry, r);
    // The driver returns the largest block in AX and the total in DX, hence the swapped order.
    return {r.dx, r.ax};
}

std::optional<GuestAddress> handle_table(DosContext& dos) {
    Registers r;
    r.ax = 0x4309;
    dos.port.interrupt(0x2F, r);
    // AL goes in as 09h, so an unanswered call yields no table.
    if (r.al() != 0x80) return std::nullopt;
    return GuestAddress{r.es, r.bx};
}

}  // namespace xms

}  // namespace zorvane::shell
