// XMS driver calls: version, A20 and HMA answers, and the extended memory block functions.
#include "platform/xms/xms_driver.hpp"

#include <algorithm>
#include <array>

namespace zorvane {

namespace {

uint16_t clamp16(uint32_t v) { return uint16_t(std::min<uint32_t>(v, 0xFFFF)); }

void succeed(Registers& r) { r.ax = 1; }
void fail(Registers& r, XmsError e) {
    r.ax = 0;
    r.set_bl(uint8_t(e));
}
void answer(Registers& r, XmsError e) {
    if (e == XmsError::None)
        succeed(r);
    else
        fail(r, e);
}

// The pool's size: what was asked for, as far as extended memory above the HMA holds it.
uint32_t pool_kib(const GuestMemory& memory, uint32_t total_kib) {
    return std::min(total_kib, (memory.size() - XMS_EXTENDED_BASE) / 1024);
}

}  // namespace

XmsDriver::XmsDriver(GuestMemory& memory, uint32_t total_kib, GuestAddress handle_table)
    : memory_(memory),
      handle_table_(handle_table),
      blocks_(memory, memory.size() - pool_kib(memory, total_kib) * 1024, pool_kib(memory, total_kib)) {
    write_handle_table();
}

void XmsDriver::write_handle_table() {
    namespace t = xms_handle_table;
    memory_.write8(handle_table_.plus(t::SIGNATURE), t::SIGNATURE_VALUE);
    memory_.write8(handle_table_.plus(t::DESCRIPTOR_SIZE), t::DESCRIPTOR_BYTES);
    memory_.write16(handle_table_.plus(t::HANDLE_COUNT), uint16_t(XmsBlocks::MAX_HANDLES));
    memory_.write32(handle_table_.plus(t::DESCRIPTORS),
                    far_pointer_value(handle_table_.plus(t::descriptor_offset(1))));
    for (uint16_t handle = 1; handle <= XmsBlocks::MAX_HANDLES; ++handle) {
        XmsBlocks::Slot slot = blocks_.slot(handle);
        GuestAddress d = handle_table_.plus(t::descriptor_offset(handle));
        memory_.write8(d.plus(t::FLAGS), slot.used ? t::FLAG_USED : t::FLAG_UNUSED);
        memory_.write8(d.plus(t::LOCKS), slot.locks);
        memory_.write32(d.plus(t::BASE_KIB), slot.used ? slot.base_kib : 0);
        memory_.write32(d.plus(t::SIZE_KIB), slot.used ? slot.size_kib : 0);
    }
}

void XmsDriver::install(Cpu& cpu) {
    entry_ = cpu.add_service(ServiceKind::FarCall, "XMS driver", [this](Registers& r) { call(r); });
}

bool XmsDriver::multiplex(Registers& r) {
    if (r.ax == 0x4300) {
        r.set_al(0x80);
        return true;
    }
    if (r.ax == 0x4309) {
        r.set_al(0x80);
        r.es = handle_table_.segment;
        r.bx = handle_table_.offset;
        return true;
    }
    if (r.ax == 0x4310) {
        r.es = entry_.segment;
        r.bx = entry_.offset;
        return true;
    }
    return false;
}

void XmsDriver::call(Registers& r) {
    uint8_t function = r.ah();
    serve(r);
    // The functions that change a block or its lock count.
    if (function == 0x09 || function == 0x0A || function == 0x0C || function == 0x0D || function == 0x0F)
        write_handle_table();
}

void XmsDriver::serve(Registers& r) {
    switch (r.ah()) {
        case 0x00:  // version
            r.ax = XMS_VERSION;
            r.bx = XMS_DRIVER_REVISION;
            r.dx = 0;  // no HMA is offered
            return;
        case 0x01:  // request HMA
        case 0x02:  // release HMA
            fail(r, XmsError::HmaMissing);
            return;
        case 0x03:  // global enable A20
        case 0x04:  // global disable A20
        case 0x05:  // local enable A20
        case 0x06:  // local disable A20
            set_a20(r);
            return;
        case 0x07:  // query A20: the gate itself, whoever set it
            r.ax = memory_.a20() == A20Gate::On ? 1 : 0;
            r.set_bl(0);
            return;
        case 0x08: {  // query free extended memory
            uint32_t total = blocks_.total_free_kib();
            r.ax = clamp16(blocks_.largest_free_kib());
            r.dx = clamp16(total);
            r.set_bl(total == 0 ? uint8_t(XmsError::OutOfMemory) : 0);
            return;
        }
        case 0x09: {  // allocate extended memory block
            auto a = blocks_.allocate(r.dx);
            if (a.error != XmsError::None) {
                r.dx = 0;
                fail(r, a.error);
                return;
            }
            r.dx = a.handle;
            succeed(r);
            return;
        }
        case 0x0A:  // free extended memory block
            answer(r, blocks_.free(r.dx));
            return;
        case 0x0B: {  // move extended memory block
            std::array<uint8_t, XMS_MOVE_SIZE> bytes{};
            if (!memory_.copy_from_guest(GuestAddress{r.ds, r.si}.linear(), bytes)) {
                fail(r, XmsError::InvalidLength);
                return;
            }
            answer(r, blocks_.move(parse_xms_move(bytes)));
            return;
        }
        case 0x0C: {  // lock extended memory block
            uint32_t address = 0;
            XmsError e = blocks_.lock(r.dx, &address);
            answer(r, e);
            if (e == XmsError::None) {
                r.dx = uint16_t(address >> 16);
                r.bx = uint16_t(address);
            }
            return;
        }
        case 0x0D:  // unlock extended memory block
            answer(r, blocks_.unlock(r.dx));
            return;
        case 0x0E: {  // get handle information
            auto info = blocks_.info(r.dx);
            if (info.error != XmsError::None) {
                fail(r, info.error);
                return;
            }
            succeed(r);
            r.set_bh(info.lock_count);
            r.set_bl(info.free_handles);
            r.dx = clamp16(info.size_kib);
            return;
        }
        case 0x0F:  // reallocate extended memory block
            answer(r, blocks_.reallocate(r.dx, r.bx));
            return;
        default: fail(r, XmsError::NotImplemented); return;
    }
}

void XmsDriver::set_a20(Registers& r) {
    switch (r.ah()) {
        case 0x03: global_a20_ = true; break;
        case 0x04: global_a20_ = false; break;
        case 0x05: ++local_a20_; break;
        case 0x06:
            if (local_a20_ != 0) --local_a20_;
            break;
        default: break;
    }
    bool on = global_a20_ || local_a20_ != 0;
    bool disabling = r.ah() == 0x04 || r.ah() == 0x06;
    // An enable always turns the gate on; a disable turns it off only when no other enable
    // still holds it (the gate may also have been opened through the ports, which a
    // disable closes as well).
    memory_.set_a20(on ? A20Gate::On : A20Gate::Off);
    if (disabling && on) {
        fail(r, XmsError::A20StillEnabled);
        return;
    }
    succeed(r);
    r.set_bl(0);
}

}  // namespace zorvane
