// Drives, the DTA, and handle-based file and device I/O.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/dos/kernel.hpp"
#include "platform/dos/kernel_data.hpp"

namespace zorvane {

namespace {

// Device names reachable in any directory and with any extension.
DeviceId device_for(std::string_view components) {
    std::string_view base = components.substr(components.find_last_of('\\') + 1);
    base = base.substr(0, base.find('.'));
    if (base == "CON") return DeviceId::Con;
    if (base == "NUL") return DeviceId::Nul;
    if (base == "AUX" || base == "COM1") return DeviceId::Aux;
    if (base == "PRN" || base == "LPT1") return DeviceId::Prn;
    if (base == "CLOCK$") return DeviceId::Clock;
    return DeviceId::None;
}

}  // namespace

DosError DosKernel::write_handle(uint16_t handle, std::span<const uint8_t> bytes, uint16_t* written) {
    DosError err = DosError::None;
    OpenFile* f = files_.by_handle(current_psp(), handle, &err);
    if (f == nullptr) return err;
    *written = 0;
    if ((f->access & 0x03) == 0 && f->device == DeviceId::None) return DosError::AccessDenied;
    switch (f->device) {
        case DeviceId::Con: write_console(bytes); break;
        case DeviceId::Nul:
        case DeviceId::Aux:
        case DeviceId::Prn:
        case DeviceId::Clock: break;
        case DeviceId::None: {
            size_t done = 0;
            while (done < bytes.size()) {
                ssize_t n = pwrite(f->fd, bytes.data() + done, bytes.size() - done, off_t(f->position + done));
                if (n <= 0) break;
                done += size_t(n);
            }
            f->position += uint32_t(done);
            *written = uint16_t(done);
            return done == bytes.size() ? DosError::None : DosError::WriteFault;
        }
    }
    *written = uint16_t(bytes.size());
    return DosError::None;
}

DosError DosKernel::read_handle(uint16_t handle, std::span<uint8_t> out, uint16_t* count) {
    DosError err = DosError::None;
    OpenFile* f = files_.by_handle(current_psp(), handle, &err);
    if (f == nullptr) return err;
    *count = 0;
    if ((f->access & 0x03) == 1 && f->device == DeviceId::None) return DosError::AccessDenied;
    switch (f->device) {
        case DeviceId::Con: {
            console_.flush();
            // A line at a time, as the cooked console device gives it.
            size_t n = 0;
            while (n < out.size()) {
                auto c = console_.read();
                if (!c) break;
                out[n++] = *c;
                if (*c == '\n') break;
            }
            *count = uint16_t(n);
            return DosError::None;
        }
        case DeviceId::Nul:
        case DeviceId::Aux:
        case DeviceId::Prn:
        case DeviceId::Clock: return DosError::None;
        case DeviceId::None: {
            ssize_t n = pread(f->fd, out.data(), out.size(), off_t(f->position));
            if (n < 0) return DosError::ReadFault;
            f->position += uint32_t(n);
            *count = uint16_t(n);
            return DosError::None;
        }
    }
    return DosError::None;
}

DosError DosKernel::open_path(const std::string& dos_path, uint8_t access, uint8_t* sft_index) {
    DosError err = DosError::None;
    auto path = drives_.canonical(dos_path, current_drive(), &err);
    if (!path) return err == DosError::InvalidDrive ? DosError::PathNotFound : err;
    OpenFile file;
    file.access = access;
    file.drive = path->drive;
    file.dos_name = path->components;
    if (DeviceId dev = device_for(path->components); dev != DeviceId::None) {
        file.device = dev;
    } else {
        auto host = drives_.host_path(*path, &err);
        if (!host) return err;
        int mode = (access & 0x03) == 0 ? O_RDONLY : (access & 0x03) == 1 ? O_WRONLY : O_RDWR;
        const Drive* d = drives_.drive(path->drive);
        if (mode != O_RDONLY && d->config.read_only) return DosError::AccessDenied;
        int fd = drives_.open_beneath(path->drive, *host, mode, 0);
        if (fd < 0) return errno == EACCES || errno == EISDIR ? DosError::AccessDenied : DosError::FileNotFound;
        struct stat st {};
        if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            close(fd);
            return DosError::AccessDenied;
        }
        file.fd = fd;
    }
    int fd = file.fd;
    auto index = files_.add(std::move(file));
    if (!index) {
        if (fd >= 0) close(fd);
        return DosError::TooManyOpenFiles;
    }
    *sft_index = *index;
    return DosError::None;
}

DosError DosKernel::int21_select_drive(Registers& r) {  // AH=0Eh
    if (drives_.drive(r.dl()) != nullptr) memory_.write8(kernel_data::at(kernel_data::CURRENT_DRIVE), r.dl());
    r.set_al(DRIVE_COUNT);
    return DosError::None;
}

DosError DosKernel::int21_current_drive(Registers& r) {  // AH=19h
    r.set_al(current_drive());
    return DosError::None;
}

DosError DosKernel::int21_set_dta(Registers& r) {  // AH=1Ah
    set_dta(GuestAddress{r.ds, r.dx});
    return DosError::None;
}

DosError DosKernel::int21_get_dta(Registers& r) {  // AH=2Fh
    GuestAddress a = dta();
    r.es = a.segment;
    r.bx = a.offset;
    return DosError::None;
}

DosError DosKernel::int21_open_file(Registers& r) {  // AH=3Dh
    auto path = memory_.read_asciiz(GuestAddress{r.ds, r.dx}, 127);
    if (!path || path->empty()) return DosError::FileNotFound;
    if ((r.al() & 0x07) > 2) return DosError::InvalidAccess;
    auto handle = files_.free_handle(current_psp());
    if (!handle) return DosError::TooManyOpenFiles;
    uint8_t index = 0;
    if (DosError e = open_path(*path, r.al(), &index); e != DosError::None) return e;
    files_.set_handle(current_psp(), *handle, index);
    r.ax = *handle;
    return DosError::None;
}

DosError DosKernel::int21_close_file(Registers& r) {  // AH=3Eh
    return files_.close_handle(current_psp(), r.bx);
}

DosError DosKernel::int21_read_file(Registers& r) {  // AH=3Fh
    uint32_t at = GuestAddress{r.ds, r.dx}.linear();
    if (!GuestMemory::range_ok(at, r.cx)) return DosError::InvalidData;
    std::vector<uint8_t> buffer(r.cx);
    uint16_t count = 0;
    if (DosError e = read_handle(r.bx, buffer, &count); e != DosError::None) return e;
    memory_.copy_to_guest(at, std::span<const uint8_t>(buffer.data(), count));
    r.ax = count;
    return DosError::None;
}

DosError DosKernel::int21_write_file(Registers& r) {  // AH=40h
    uint32_t at = GuestAddress{r.ds, r.dx}.linear();
    if (!GuestMemory::range_ok(at, r.cx)) return DosError::InvalidData;
    std::vector<uint8_t> buffer(r.cx);
    memory_.copy_from_guest(at, buffer);
    uint16_t written = 0;
    DosError e = write_handle(r.bx, buffer, &written);
    if (e != DosError::None && written == 0) return e;
    r.ax = written;
    return DosError::None;
}

DosError DosKernel::int21_seek_file(Registers& r) {  // AH=42h
    DosError err = DosError::None;
    OpenFile* f = files_.by_handle(current_psp(), r.bx, &err);
    if (f == nullptr) return err;
    if (r.al() > 2) return DosError::InvalidFunction;
    int64_t offset = int32_t((uint32_t(r.cx) << 16) | r.dx);
    int64_t origin = 0;
    if (r.al() == 1) origin = f->position;
    if (r.al() == 2 && f->fd >= 0) {
        struct stat st {};
        if (fstat(f->fd, &st) == 0) origin = st.st_size;
    }
    int64_t target = origin + offset;
    if (f->device != DeviceId::None) target = 0;
    f->position = uint32_t(std::max<int64_t>(0, target));
    r.dx = uint16_t(f->position >> 16);
    r.ax = uint16_t(f->position);
    return DosError::None;
}

DosError DosKernel::int21_duplicate_handle(Registers& r) {  // AH=45h
    auto index = files_.sft_index(current_psp(), r.bx);
    if (!index || files_.entry(*index) == nullptr) return DosError::InvalidHandle;
    auto handle = files_.free_handle(current_psp());
    if (!handle) return DosError::TooManyOpenFiles;
    files_.set_handle(current_psp(), *handle, *index);
    files_.add_reference(*index);
    r.ax = *handle;
    return DosError::None;
}

DosError DosKernel::int21_force_duplicate_handle(Registers& r) {  // AH=46h
    auto index = files_.sft_index(current_psp(), r.bx);
    if (!index || files_.entry(*index) == nullptr) return DosError::InvalidHandle;
    if (r.cx >= memory_.read16(GuestAddress{current_psp(), 0x32})) return DosError::InvalidHandle;
    if (r.cx == r.bx) return DosError::None;
    files_.close_handle(current_psp(), r.cx);
    files_.set_handle(current_psp(), r.cx, *index);
    files_.add_reference(*index);
    return DosError::None;
}

}  // namespace zorvane
