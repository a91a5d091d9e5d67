// The character devices: headers in guest memory, reading and writing, IOCTL (44h).
#include "platform/dos/devices.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/dos_names.hpp"
#include "platform/dos/kernel.hpp"
#include "platform/dos/layout/device_info.hpp"

namespace zorvane {

namespace devices {

namespace {

struct DeviceInfo {
    DeviceId id;
    const char* name;
    uint16_t attribute;
};

// Attributes as DOS gives them: 8000h character device, 0001h standard input, 0002h
// standard output, 0004h NUL, 0008h clock, 0010h fast output (INT 29h), 2000h output until
// busy, 4000h IOCTL strings, 0040h generic IOCTL, 0080h IOCTL query.
constexpr DeviceInfo DEVICES[] = {
    {DeviceId::Con, "CON", 0x8013},   {DeviceId::Nul, "NUL", 0x8004},      {DeviceId::Aux, "AUX", 0x8000},
    {DeviceId::Prn, "PRN", 0xA0C0},   {DeviceId::Clock, "CLOCK$", 0x8008}, {DeviceId::Com1, "COM1", 0x8000},
    {DeviceId::Lpt1, "LPT1", 0xA0C0},
};

}  // namespace

DeviceId by_name(std::string_view dos_name) {
    std::string base = dos_names::upper(dos_name.substr(0, dos_name.find('.')));
    for (const auto& d : DEVICES)
        if (base == d.name) return d.id;
    return DeviceId::None;
}

std::string_view name(DeviceId id) {
    for (const auto& d : DEVICES)
        if (d.id == id) return d.name;
    return "";
}

uint16_t attribute(DeviceId id) {
    for (const auto& d : DEVICES)
        if (d.id == id) return d.attribute;
    return 0;
}

}  // namespace devices

namespace {

// Offsets of the headers after the NUL header, in chain order.
constexpr DeviceId CHAIN[] = {DeviceId::Con,   DeviceId::Aux,  DeviceId::Prn,
                              DeviceId::Clock, DeviceId::Com1, DeviceId::Lpt1};

}  // namespace

GuestAddress DosKernel::device_header(DeviceId id) const {
    if (id == DeviceId::Nul) return kernel_data::at(kernel_data::LOL_NUL_DEVICE);
    for (size_t i = 0; i < std::size(CHAIN); ++i)
        if (CHAIN[i] == id)
            return kernel_data::at(uint16_t(devices::FIRST_HEADER + i * devices::HEADER_SIZE));
    return kernel_data::at(kernel_data::LOL_NUL_DEVICE);
}

GuestAddress DosKernel::block_device_header() const { return kernel_data::at(devices::BLOCK_HEADER); }

void DosKernel::write_device_headers() {
    using namespace kernel_data;
    static_assert(devices::AREA_END <= FILES_AREA + 0x500);
    memory_.write8(at(devices::ENTRY_STUB), 0xCB);  // RETF
    auto write_header = [&](GuestAddress h, GuestAddress next, uint16_t attribute, const uint8_t name[8]) {
        memory_.write32(h, far_pointer_value(next));
        memory_.write16(h.plus(4), attribute);
        memory_.write16(h.plus(6), devices::ENTRY_STUB);
        memory_.write16(h.plus(8), devices::ENTRY_STUB);
        for (int i = 0; i < 8; ++i) memory_.write8(h.plus(uint16_t(10 + i)), name[i]);
    };
    auto padded = [](std::string_view n, uint8_t out[8]) {
        for (size_t i = 0; i < 8; ++i) out[i] = i < n.size() ? uint8_t(n[i]) : ' ';
    };
    uint8_t name[8];
    padded("NUL", name);
    write_header(device_header(DeviceId::Nul), device_header(CHAIN[0]), devices::attribute(DeviceId::Nul),
                 name);
    for (size_t i = 0; i < std::size(CHAIN); ++i) {
        GuestAddress next = i + 1 < std::size(CHAIN) ? device_header(CHAIN[i + 1]) : block_device_header();
        padded(devices::name(CHAIN[i]), name);
        write_header(device_header(CHAIN[i]), next, devices::attribute(CHAIN[i]), name);
    }
    // The block device of the drives: removable media, generic IOCTL, 32-bit sectors; the
    // first name byte is the number of units.
    uint8_t units[8] = {DRIVE_COUNT, 0, 0, 0, 0, 0, 0, 0};
    write_header(block_device_header(), GuestAddress{0xFFFF, 0xFFFF}, 0x0842, units);
}

DosResult<uint16_t> DosKernel::device_write(OpenFile& f, std::span<const uint8_t> bytes) {
    switch (f.device) {
        case DeviceId::Con: write_console(bytes); break;
        case DeviceId::Prn:
        case DeviceId::Lpt1: {
            if (bytes.empty()) break;
            if (!printer_fd_.valid()) {
                // The printer is not ready: a critical error on a character device.
                CriticalAnswer a =
                    critical_error(0x80 | 0x01 | 0x08 | 0x10 | 0x20, 0, 0x02, device_header(f.device));
                if (a != CriticalAnswer::Ignore) return DosError::FailOnCriticalError;
                break;
            }
            size_t done = 0;
            while (done < bytes.size()) {
                ssize_t n = write(printer_fd_.get(), bytes.data() + done, bytes.size() - done);
                if (n <= 0) break;
                done += size_t(n);
            }
            if (done != bytes.size()) return DosError::WriteFault;
            return uint16_t(done);
        }
        default: break;  // NUL, AUX, COM1 and CLOCK$ take everything
    }
    return uint16_t(bytes.size());
}

DosResult<uint16_t> DosKernel::device_read(OpenFile& f, std::span<uint8_t> out) {
    if (f.device != DeviceId::Con) return uint16_t(0);  // the others are at their end
    // Raw mode reads the bytes as they come, without echo; cooked mode a line at a time,
    // as the cooked console device gives it (which shows what was written before it
    // waits for input).
    if (f.device_mode & device_info::RAW) {
        console_.flush();
        return uint16_t(console_.read_raw(out));
    }
    return uint16_t(console_.read_cooked(out));
}

uint16_t DosKernel::device_information(const OpenFile& f) const {
    if (f.device == DeviceId::None) {
        uint16_t info = uint16_t(f.drive < 0 ? 0 : f.drive) & device_info::DRIVE_MASK;
        if (!f.written) info |= device_info::NOT_WRITTEN;
        return info;
    }
    uint16_t attribute = devices::attribute(f.device);
    // High byte from the header; low byte: device, not at end of input, raw mode, and the
    // special, clock, NUL, standard output and input bits of the attribute.
    constexpr uint16_t HEADER_BITS = device_info::STDIN | device_info::STDOUT | device_info::NUL |
                                     device_info::CLOCK | device_info::SPECIAL;
    uint16_t info = uint16_t((attribute & 0xFF00) | device_info::IS_DEVICE | (attribute & HEADER_BITS) |
                             (f.device_mode & device_info::RAW));
    if (f.device != DeviceId::Nul) info |= device_info::NOT_EOF;
    return info;
}

DosError DosKernel::int21_ioctl(Registers& r) {  // AH=44h
    switch (r.al()) {
        case 0x00: {  // device information
            DosError err = DosError::None;
            OpenFile* f = files_.by_handle(current_psp(), r.bx, &err);
            if (f == nullptr) return err;
            r.dx = device_information(*f);
            r.ax = r.dx;
            return DosError::None;
        }
        case 0x01: {  // set device information (the raw bit)
            DosError err = DosError::None;
            OpenFile* f = files_.by_handle(current_psp(), r.bx, &err);
            if (f == nullptr) return err;
            if (f->device == DeviceId::None) return DosError::InvalidFunction;
            if (r.dh() != 0) return DosError::InvalidData;
            f->device_mode = uint8_t(r.dl() & device_info::RAW);
            return DosError::None;
        }
        case 0x06:    // input status
        case 0x07: {  // output status
            DosError err = DosError::None;
            OpenFile* f = files_.by_handle(current_psp(), r.bx, &err);
            if (f == nullptr) return err;
            bool ready = true;
            if (f->device == DeviceId::None) {
                if (r.al() == 0x06) {
                    struct stat st {};
                    ready = fstat(f->fd.get(), &st) == 0 && off_t(f->position) < st.st_size;
                }
            } else if (f->device == DeviceId::Nul) {
                ready = r.al() == 0x07;
            } else if (f->device == DeviceId::Prn || f->device == DeviceId::Lpt1) {
                ready = r.al() == 0x07 && printer_fd_.valid();
            } else if (f->device == DeviceId::Aux || f->device == DeviceId::Com1 ||
                       f->device == DeviceId::Clock) {
                ready = r.al() == 0x07;
            }
            r.set_al(ready ? 0xFF : 0x00);
            return DosError::None;
        }
        case 0x08:    // removable media
        case 0x09: {  // remote drive
            int index = r.bl() == 0 ? current_drive() : r.bl() - 1;
            const Drive* d = drives_.drive(index);
            if (d == nullptr) return DosError::InvalidDrive;
            if (r.al() == 0x08) {
                r.ax = d->has_medium() ? 1 : 0;  // a drive without medium stands for a removable one
            } else {
                r.dx = 0;  // local
            }
            return DosError::None;
        }
        case 0x0A: {  // remote handle
            DosError err = DosError::None;
            if (files_.by_handle(current_psp(), r.bx, &err) == nullptr) return err;
            r.dx = 0;
            return DosError::None;
        }
        default: return DosError::InvalidFunction;
    }
}

}  // namespace zorvane
