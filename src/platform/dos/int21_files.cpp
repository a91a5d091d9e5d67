// Handle-based file and device I/O: create, open, read, write, seek, close, delete, rename,
// attributes, date and time, duplicate handles.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/dos/devices.hpp"
#include "platform/dos/dos_time.hpp"
#include "platform/dos/drive_space.hpp"
#include "platform/dos/kernel.hpp"
#include "platform/dos/kernel_data.hpp"
#include "platform/dos/layout/file_attributes.hpp"
#include "platform/dos/layout/psp.hpp"
#include "platform/machine/leftover_files.hpp"

namespace zorvane {

namespace {

// Largest path string a program may pass (DOS's 128-byte path buffers).
constexpr size_t MAX_GUEST_PATH = 127;

// Takes a positive errno, so a caller holding a negative result negates it first, as open_file
// does. Codes not listed, such as EACCES or EROFS, become AccessDenied; 0 is success, which lets
// delete_file and rename_file return a drive operation's result directly.
DosError from_errno(int e) {
    switch (e) {
        case 0: return DosError::None;
        case ENOENT: return DosError::FileNotFound;
        case ENOTDIR: return DosError::PathNotFound;
        case EXDEV: return DosError::NotSameDevice;
        case EMFILE:
        case ENFILE: return DosError::TooManyOpenFiles;
        default: return DosError::AccessDenied;
    }
}

// The low three bits of a mode are the access: 0 reads, 1 writes, 2 does both. Higher values count
// as neither here, and open_file refuses them before a mode is stored.
bool mode_reads(uint8_t m) { return (m & 7) == 0 || (m & 7) == 2; }
bool mode_writes(uint8_t m) { return (m & 7) == 1 || (m & 7) == 2; }
// Bits 4 to 6 are the sharing mode: 1 denies both, 2 denies writing, 3 denies reading, and 0 and 4
// deny nothing. For example 0x20 gives 2, so others may read but not write.
bool denies_read(uint8_t m) {
    uint8_t s = (m >> 4) & 7;
    return s == 1 || s == 3;
}
bool denies_write(uint8_t m) {
    uint8_t s = (m >> 4) & 7;
    return s == 1 || s == 2;
}

}  // namespace

// ---- paths ----

DosResult<std::string> DosKernel::read_path(GuestAddress at) const {
    auto s = memory_.read_asciiz(at, MAX_GUEST_PATH);
    if (!s) return DosError::PathNotFound;  // longer than DOS allows, or off the end of memory
    return std::move(*s);
}

DosResult<DosPath> DosKernel::guest_path(GuestAddress at, bool wildcards) const {
    std::string s = DOS_TRY_VALUE(read_path(at));
    if (s.empty()) return DosError::FileNotFound;
    DosError err = DosError::None;
    auto p = drives_.canonical(s, current_drive(), &err, wildcards);
    if (!p) return err == DosError::InvalidDrive ? DosError::PathNotFound : err;
    return std::move(*p);
}

DosResult<Location> DosKernel::locate(const DosPath& path, bool write) {
    const Drive* d = drives_.drive(path.drive);
    if (d == nullptr) return DosError::PathNotFound;
    if (!d->has_medium()) {
        // Drive not ready, for as long as the handler asks to retry; Ignore is not offered.
        static_cast<void>(disk_error(path.drive, 0x02, write ? DiskAccess::Write : DiskAccess::Read,
                                     DiskArea::Directory, IgnoreAnswer::NotOffered));
        return DosError::FailOnCriticalError;
    }
    DosError err = DosError::None;
    auto loc = drives_.locate(path, &err);
    if (!loc) return err == DosError::InvalidDrive ? DosError::PathNotFound : err;
    return std::move(*loc);
}

DosResult<DosKernel::Writable> DosKernel::check_writable(int drive, DiskArea area, IgnoreAnswer ignore) {
    const Drive* d = drives_.drive(drive);
    if (d == nullptr) return DosError::PathNotFound;
    if (!d->read_only()) return Writable::Yes;
    DOS_TRY(disk_error(drive, 0x00, DiskAccess::Write, area, ignore));
    return Writable::Ignored;
}

uint8_t DosKernel::listed_attributes(const DirEntry& e) const {
    uint8_t a = e.directory ? file_attr::DIRECTORY : file_attr::ARCHIVE;
    if (!e.host.empty() && e.host[0] == '.') a |= file_attr::HIDDEN;
    return a;
}

uint8_t DosKernel::attributes_of(const DirEntry& e, const struct stat& st) const {
    uint8_t a = listed_attributes(e);
    if (!e.directory && (st.st_mode & 0222) == 0) a |= file_attr::READ_ONLY;
    return a;
}

bool DosKernel::sharing_conflict(uint64_t dev, uint64_t ino, uint8_t mode) const {
    // Two opens that deny nothing never conflict: most opens need no walk of the table.
    if (!denies_read(mode) && !denies_write(mode) && !files_.any_denying()) return false;
    for (const OpenFile& f : const_cast<FileTable&>(files_).all()) {
        if (f.references == 0 || f.device != DeviceId::None || f.identity.dev != dev || f.identity.ino != ino)
            continue;
        uint8_t m = f.access;
        if ((denies_read(m) && mode_reads(mode)) || (denies_write(m) && mode_writes(mode)) ||
            (denies_read(mode) && mode_reads(m)) || (denies_write(mode) && mode_writes(m)))
            return true;
    }
    return false;
}

// ---- open and create ----

DosResult<DosKernel::Opened> DosKernel::open_file(const OpenRequest& q) {
    if ((q.mode & 0x07) > 2 || ((q.mode >> 4) & 0x07) > 4) return DosError::InvalidAccess;
    auto handle = files_.free_handle(current_psp());
    if (!handle) return DosError::TooManyOpenFiles;
    if (q.path.empty()) return DosError::FileNotFound;
    DosError err = DosError::None;
    auto path = drives_.canonical(q.path, current_drive(), &err, false);
    if (!path) return err == DosError::InvalidDrive ? DosError::PathNotFound : err;
    if (path->components.empty()) return DosError::AccessDenied;  // the root directory
    bool creating = q.kind != OpenKind::Open;
    if (creating && (q.attributes & (file_attr::VOLUME | file_attr::DIRECTORY)))
        return DosError::AccessDenied;

    OpenFile file;
    file.access = q.mode;
    file.drive = path->drive;
    file.dos_name = path->components;
    uint16_t action = 1;  // opened
    DeviceId dev = devices::by_name(path->name());
    if (dev != DeviceId::None) {
        // A device in any directory, as long as the directory exists.
        if (!path->parent().empty()) {
            DOS_TRY(locate(*path, false));
        }
        file.device = dev;
        file.drive = -1;
    } else {
        Location loc = DOS_TRY_VALUE(locate(*path, creating));
        bool exists = loc.entry.has_value();
        if (exists && loc.entry->directory) return DosError::AccessDenied;
        enum { OpenExisting, Truncate, CreateFile } op = OpenExisting;
        switch (q.kind) {
            case OpenKind::Open:
                if (!exists) return DosError::FileNotFound;
                op = OpenExisting;
                break;
            case OpenKind::Create: op = exists ? Truncate : CreateFile; break;
            case OpenKind::CreateNew:
                if (exists) return DosError::FileExists;
                op = CreateFile;
                break;
            case OpenKind::Extended: {
                uint8_t if_exists = q.action & 0x0F, if_missing = q.action >> 4;
                if (if_exists > 2 || if_missing > 1) return DosError::InvalidFunction;
                if (exists) {
                    if (if_exists == 0) return DosError::FileExists;
                    op = if_exists == 1 ? OpenExisting : Truncate;
                } else {
                    if (if_missing == 0) return DosError::FileNotFound;
                    op = CreateFile;
                }
                break;
            }
        }
        const Drive* d = drives_.drive(path->drive);
        UniqueFd fd;
        std::string new_host_name;
        if (op == CreateFile) {
            DOS_TRY(check_writable(path->drive, DiskArea::Directory));
            new_host_name = drives_.new_host_name(path->name());
            int rc = drives_.create_file(loc, new_host_name, O_RDWR | O_NOCTTY);
            if (rc < 0) return from_errno(-rc);
            fd.reset(rc);
            if (q.attributes & file_attr::READ_ONLY) {
                struct stat st {};
                if (fstat(fd.get(), &st) == 0) fchmod(fd.get(), st.st_mode & ~0222 & 07777);
            }
            action = 2;
        } else {
            struct stat st {};
            if (!drives_.stat_entry(*loc.parent, *loc.entry, &st)) return DosError::FileNotFound;
            bool read_only_file = (st.st_mode & 0222) == 0;
            if (op == Truncate) {
                if (read_only_file) return DosError::AccessDenied;
                DOS_TRY(check_writable(path->drive, DiskArea::Directory));
                action = 3;
            } else if (mode_writes(q.mode) && read_only_file) {
                return DosError::AccessDenied;
            }
            if (sharing_conflict(uint64_t(st.st_dev), uint64_t(st.st_ino), q.mode))
                return DosError::SharingViolation;
            // The same file, in the same state, closed a moment ago: its descriptor and the
            // bytes read ahead of it are still good.
            if (op == OpenExisting && (q.mode & 7) == 0) {
                if (auto parked = files_.take_parked(HostIdentity::of(st))) {
                    file.fd = std::move(parked->first);
                    file.ahead = std::move(parked->second);
                    file.identity = HostIdentity::of(st);
                    file.read_only_drive = d->read_only();
                    return add_open_file(std::move(file), *handle, action);
                }
            }
            int flags = O_RDONLY;
            if (!d->read_only()) {
                if (op == Truncate)
                    flags = O_RDWR | O_TRUNC;
                else if ((q.mode & 7) == 1)
                    flags = O_WRONLY;
                else if ((q.mode & 7) == 2)
                    flags = O_RDWR;
            }
            // O_NONBLOCK: a FIFO put in the file's place cannot hold the open. It stays set,
            // as it changes nothing for the ordinary file that alone is kept.
            fd.reset(drives_.open_entry(loc, flags | O_NONBLOCK | O_NOCTTY));
            if (!fd.valid()) return errno == ENOENT ? DosError::FileNotFound : DosError::AccessDenied;
        }
        struct stat st {};
        if (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return DosError::AccessDenied;
        file.fd = std::move(fd);
        file.identity = HostIdentity::of(st);
        if (op == CreateFile && q.new_file == NewFile::GoesWithProcess)
            mark_temporary(drives_.absolute_host_path(loc, new_host_name), file.identity);
        file.read_only_drive = d->read_only();
        if (op != OpenExisting) ++host_writes_;
    }
    return add_open_file(std::move(file), *handle, action);
}

DosResult<DosKernel::Opened> DosKernel::add_open_file(OpenFile file, uint16_t handle, uint16_t action) {
    auto index = files_.add(std::move(file));
    if (!index) return DosError::TooManyOpenFiles;  // the host file closed with it
    files_.set_handle(current_psp(), handle, *index);
    return Opened{handle, action};
}

// Creates DS:DX with the attributes in CX, read-write, as 3Ch (truncating) or 5Bh (new only).
DosError DosKernel::create_from_registers(Registers& r, OpenKind kind, NewFile new_file) {
    OpenRequest q;
    q.new_file = new_file;
    q.path = DOS_TRY_VALUE(read_path(GuestAddress{r.ds, r.dx}));
    q.kind = kind;
    q.mode = 0x02;
    q.attributes = r.cx;
    r.ax = DOS_TRY_VALUE(open_file(q)).handle;
    return DosError::None;
}

DosError DosKernel::int21_create_file(Registers& r) {  // AH=3Ch
    return create_from_registers(r, OpenKind::Create);
}

DosError DosKernel::int21_open_file(Registers& r) {  // AH=3Dh
    OpenRequest q;
    q.path = DOS_TRY_VALUE(read_path(GuestAddress{r.ds, r.dx}));
    q.mode = r.al();
    r.ax = DOS_TRY_VALUE(open_file(q)).handle;
    return DosError::None;
}

// AL=01h is this kernel's own variant: the file is made to take another file's name (as
// COPY makes its copy before it replaces the destination), so it goes when the host
// process ends before it was renamed or deleted, whatever ends it that can be caught.
DosError DosKernel::int21_create_temp_file(Registers& r) {  // AH=5Ah
    constexpr uint8_t TEMP_TAKES_A_NAME = 0x01;
    GuestAddress at{r.ds, r.dx};
    std::string dir = DOS_TRY_VALUE(read_path(at));
    if (!dir.empty() && dir.back() != '\\' && dir.back() != '/' && dir.back() != ':') dir += '\\';
    if (dir.size() + 13 > MAX_GUEST_PATH || !GuestMemory::range_ok(at.linear(), dir.size() + 9))
        return DosError::PathNotFound;
    static const auto host_pid = uint32_t(getpid());  // the process does not fork
    for (int attempt = 0; attempt < 1000; ++attempt) {
        char name[9];
        uint32_t mix = (++temp_counter_ * 2654435761u) ^ host_pid ^ uint32_t(time(nullptr));
        std::snprintf(name, sizeof name, "%08X", mix);
        OpenRequest q;
        q.path = dir + name;
        q.kind = OpenKind::CreateNew;
        q.mode = 0x02;
        q.attributes = r.cx;
        if (r.al() == TEMP_TAKES_A_NAME) q.new_file = NewFile::GoesWithProcess;
        auto opened = open_file(q);
        if (!opened && opened.error() == DosError::FileExists) continue;
        if (!opened) return opened.error();
        std::string full = q.path;
        memory_.copy_to_guest(at, std::span(reinterpret_cast<const uint8_t*>(full.c_str()), full.size() + 1));
        r.ax = opened->handle;
        return DosError::None;
    }
    return DosError::CannotMake;
}

void DosKernel::mark_temporary(const std::string& host_path, const HostIdentity& identity) {
    if (host_path.empty()) return;
    auto mark = leftover_files::mark(host_path);
    if (mark) marked_temporaries_.push_back({identity.dev, identity.ino, *mark, host_path});
}

void DosKernel::let_go_temporary_at(const std::string& host_path) {
    for (auto it = marked_temporaries_.begin(); it != marked_temporaries_.end(); ++it) {
        if (it->host_path == host_path) {
            leftover_files::let_go(it->mark);
            marked_temporaries_.erase(it);
            return;
        }
    }
}

void DosKernel::let_go_temporary(const struct stat& st) {
    for (auto it = marked_temporaries_.begin(); it != marked_temporaries_.end(); ++it) {
        if (it->dev == uint64_t(st.st_dev) && it->ino == uint64_t(st.st_ino)) {
            leftover_files::let_go(it->mark);
            marked_temporaries_.erase(it);
            return;
        }
    }
}

// AL=01h is this kernel's own variant, as with AH=5Ah: a file that must not outlive the
// host process (the file a pipe passes from one program to the next) goes when the
// process ends before it was renamed or deleted, whatever ends it that can be caught.
DosError DosKernel::int21_create_new_file(Registers& r) {  // AH=5Bh
    constexpr uint8_t NEW_FILE_MUST_GO = 0x01;
    return create_from_registers(r, OpenKind::CreateNew,
                                 r.al() == NEW_FILE_MUST_GO ? NewFile::GoesWithProcess : NewFile::Stays);
}

DosError DosKernel::int21_extended_open(Registers& r) {  // AH=6Ch
    if (r.al() != 0x00) return DosError::InvalidFunction;
    OpenRequest q;
    q.path = DOS_TRY_VALUE(read_path(GuestAddress{r.ds, r.si}));
    q.kind = OpenKind::Extended;
    q.mode = r.bl();
    q.attributes = r.cx;
    q.action = r.dl();
    Opened opened = DOS_TRY_VALUE(open_file(q));
    r.ax = opened.handle;
    r.cx = opened.action;
    return DosError::None;
}

DosError DosKernel::int21_close_file(Registers& r) {  // AH=3Eh
    return files_.close_handle(current_psp(), r.bx);
}

// ---- read, write, seek ----

DosResult<uint16_t> DosKernel::file_write(OpenFile& f, std::span<const uint8_t> bytes) {
    if (!mode_writes(f.access)) return DosError::AccessDenied;
    if (f.read_only_drive) {
        Writable w = DOS_TRY_VALUE(check_writable(f.drive, DiskArea::Data, IgnoreAnswer::Offered));
        // Ignored: as if written; the host file stays.
        return w == Writable::Ignored ? uint16_t(bytes.size()) : uint16_t(0);
    }
    f.written = true;
    ++host_writes_;
    if (bytes.empty()) {
        // DOS: a write of no bytes sets the file's size to the position.
        if (ftruncate(f.fd.get(), off_t(f.position)) != 0) return DosError::AccessDenied;
        return uint16_t(0);
    }
    size_t room = size_t(0xFFFFFFFFu - f.position);
    size_t want = std::min(bytes.size(), room);
    if (const Drive* d = drives_.drive(f.drive); d != nullptr && d->config.capacity != 0)
        want = std::min(want, room_on_drive(*d, f));
    size_t done = 0;
    while (done < want) {
        ssize_t n = pwrite(f.fd.get(), bytes.data() + done, want - done, off_t(f.position) + off_t(done));
        if (n <= 0) break;
        done += size_t(n);
    }
    if (done == 0 && want > 0 && errno != ENOSPC) return DosError::WriteFault;
    f.position += uint32_t(done);
    return uint16_t(done);  // a short count (disk full) is no error in DOS
}

// Returns how many bytes can be written from the current position before the drive's configured
// capacity is used up.
size_t DosKernel::room_on_drive(const Drive& d, const OpenFile& f) {
    // The file may grow into the units it has and the drive's free ones; a write that
    // does not fit writes what fits, and the program sees the short count.
    struct stat st {};
    if (fstat(f.fd.get(), &st) != 0) return 0;
    uint64_t in_use = bytes_in_use(d.root_fd.get());
    // The subtraction is unsigned, so usage is capped at the capacity: a drive of 100 bytes with
    // 120 in use has 0 free, not a huge number.
    uint64_t free = d.config.capacity - std::min(d.config.capacity, in_use);
    // Only whole free units count. If a unit were 4096 bytes, 10000 free bytes would add 8192; a
    // file already holding 8192 could then reach 16384, and from position 5000 there would be room
    // for 11384. Space the file already has stays writable on a full drive.
    uint64_t end = allocated(uint64_t(st.st_size)) + free / ALLOCATION_UNIT * ALLOCATION_UNIT;
    return end > f.position ? size_t(end - f.position) : 0;
}

DosResult<uint16_t> DosKernel::write_handle(uint16_t handle, std::span<const uint8_t> bytes) {
    DosError err = DosError::None;
    OpenFile* f = files_.by_handle(current_psp(), handle, &err);
    if (f == nullptr) return err;
    if (f->device == DeviceId::Con && handle == STDERR_HANDLE) {
        // The error handle while it is still the console: the error stream of the host.
        console_.write_error(bytes);
        return uint16_t(bytes.size());
    }
    if (f->device != DeviceId::None) return device_write(*f, bytes);
    return file_write(*f, bytes);
}

DosResult<uint16_t> DosKernel::read_handle(uint16_t handle, std::span<uint8_t> out) {
    DosError err = DosError::None;
    OpenFile* f = files_.by_handle(current_psp(), handle, &err);
    if (f == nullptr) return err;
    return file_read(*f, out);
}

DosResult<uint16_t> DosKernel::file_read(OpenFile& f, std::span<uint8_t> out) {
    if (f.device != DeviceId::None) return device_read(f, out);
    if (!mode_reads(f.access)) return DosError::AccessDenied;
    if ((f.access & 7) != 0 || out.size() >= READ_AHEAD_BYTES) {
        ssize_t n = pread(f.fd.get(), out.data(), out.size(), off_t(f.position));
        if (n < 0) return DosError::ReadFault;
        f.position += uint32_t(n);
        return uint16_t(n);
    }
    // A small read of a file open for reading only: from the bytes read ahead, or from a
    // new block read at the position (which also sees bytes added at the end since).
    ReadAhead& a = f.ahead;
    if (!a.holds(f.position, out.size(), host_writes_)) {
        a.bytes.resize(READ_AHEAD_BYTES);
        ssize_t n = pread(f.fd.get(), a.bytes.data(), a.bytes.size(), off_t(f.position));
        if (n < 0) {
            a.bytes.clear();
            return DosError::ReadFault;
        }
        a.bytes.resize(size_t(n));
        a.start = f.position;
        a.writes = host_writes_;
        a.to_end = size_t(n) < READ_AHEAD_BYTES;
        a.confirmed = false;
    }
    size_t from = f.position - a.start;
    size_t n = std::min(out.size(), a.bytes.size() - from);
    // A read that the end of the bytes cut short relied on the open's look at the file.
    if (n < out.size()) a.confirmed = false;
    std::copy_n(a.bytes.begin() + std::ptrdiff_t(from), n, out.begin());
    f.position += uint32_t(n);
    a.next = f.position;
    return uint16_t(n);
}

// Chooses between direct and buffered transfer in the read and write calls. A bad handle also
// gives false; it then takes the buffered path, where the handle lookup returns the proper error.
bool DosKernel::is_file_handle(uint16_t handle) {
    DosError err = DosError::None;
    const OpenFile* f = files_.by_handle(current_psp(), handle, &err);
    return f != nullptr && f->device == DeviceId::None;
}

DosError DosKernel::int21_read_file(Registers& r) {  // AH=3Fh
    uint32_t at = GuestAddress{r.ds, r.dx}.linear();
    if (!GuestMemory::range_ok(at, r.cx)) return DosError::InvalidData;
    uint16_t count = 0;
    if (is_file_handle(r.bx)) {
        // A file's bytes go from the host straight into the caller's buffer.
        DosError e = DosError::None;
        memory_.input_from_host(at, r.cx, [&](std::span<uint8_t> out) {
            auto got = read_handle(r.bx, out);
            e = error_of(got);
            count = got.value_or(0);
            return long(count);
        });
        if (e != DosError::None) return e;
        r.ax = count;
        return DosError::None;
    }
    // Left uninitialised: the read fills what is copied (a zeroed buffer costs as much as
    // the copy on large reads). One per call, since a device read may run guest code that
    // reads again.
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[r.cx]);
    count = DOS_TRY_VALUE(read_handle(r.bx, std::span<uint8_t>(buffer.get(), r.cx)));
    memory_.copy_to_guest(at, std::span<const uint8_t>(buffer.get(), count));
    r.ax = count;
    return DosError::None;
}

DosError DosKernel::int21_write_file(Registers& r) {  // AH=40h
    uint32_t at = GuestAddress{r.ds, r.dx}.linear();
    if (!GuestMemory::range_ok(at, r.cx)) return DosError::InvalidData;
    uint16_t written = 0;
    if (is_file_handle(r.bx)) {
        // A file is written straight from the caller's buffer.
        DosError e = DosError::None;
        memory_.output_to_host(at, r.cx, [&](std::span<const uint8_t> bytes) {
            auto done = write_handle(r.bx, bytes);
            e = error_of(done);
            written = done.value_or(0);
            return long(written);
        });
        if (e != DosError::None) return e;
        r.ax = written;
        return DosError::None;
    }
    // A device gets a copy: writing to it may run guest code that changes the buffer.
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[r.cx]);
    std::span<uint8_t> bytes(buffer.get(), r.cx);
    memory_.copy_from_guest(at, bytes);
    r.ax = DOS_TRY_VALUE(write_handle(r.bx, bytes));
    return DosError::None;
}

DosError DosKernel::int21_seek_file(Registers& r) {  // AH=42h
    DosError err = DosError::None;
    OpenFile* f = files_.by_handle(current_psp(), r.bx, &err);
    if (f == nullptr) return err;
    if (r.al() > 2) return DosError::InvalidFunction;
    // CX:DX is one signed 32-bit offset. CX=FFFFh with DX=FFF6h is -10, so from the end of a
    // 100-byte file the position becomes 90.
    int64_t offset = int32_t((uint32_t(r.cx) << 16) | r.dx);
    int64_t origin = 0;
    if (r.al() == 1) origin = f->position;
    if (r.al() == 2 && f->fd.valid()) {
        struct stat st {};
        if (fstat(f->fd.get(), &st) == 0) origin = st.st_size;
    }
    int64_t target = origin + offset;
    if (f->device != DeviceId::None) target = 0;
    // The sum is made in 64 bits and then clamped, so moving before the start stops at 0 and
    // moving too far stops at the largest 32-bit position. A position past the end is allowed and
    // does not grow the file by itself.
    f->position = uint32_t(std::clamp<int64_t>(target, 0, 0xFFFFFFFF));
    r.dx = uint16_t(f->position >> 16);
    r.ax = uint16_t(f->position);
    return DosError::None;
}

DosError DosKernel::int21_commit_file(Registers& r) {  // AH=68h
    DosError err = DosError::None;
    OpenFile* f = files_.by_handle(current_psp(), r.bx, &err);
    if (f == nullptr) return err;
    if (f->fd.valid() && !f->read_only_drive) fsync(f->fd.get());
    return DosError::None;
}

// ---- handles ----

DosError DosKernel::int21_duplicate_handle(Registers& r) {  // AH=45h
    // The new handle points at the same file table entry, so both move one shared position. The
    // added reference keeps the entry alive until both handles are closed.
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
    if (r.cx >= memory_.read16(GuestAddress{current_psp(), psp::HANDLE_COUNT}))
        return DosError::InvalidHandle;
    if (r.cx == r.bx) return DosError::None;
    // The target handle is closed first when it is open (an unused one has nothing to close).
    static_cast<void>(files_.close_handle(current_psp(), r.cx));
    files_.set_handle(current_psp(), r.cx, *index);
    files_.add_reference(*index);
    return DosError::None;
}

DosError DosKernel::int21_set_handle_count(Registers& r) {  // AH=67h
    // A table of more than 20 handles lives in a block the program owns; 20 or fewer go
    // back into the PSP. Handles that are open must still fit. As on DOS, a table may have
    // up to 65,535 handles, more than the system file table has entries: several handles
    // may name one entry (INT 21h 45h), and an open beyond the entries fails on its own.
    uint16_t psp_segment = current_psp();
    uint16_t count = memory_.read16(GuestAddress{psp_segment, psp::HANDLE_COUNT});
    GuestAddress table = far_pointer_address(memory_.read32(GuestAddress{psp_segment, psp::HANDLE_TABLE}));
    uint16_t wanted = std::max<uint16_t>(r.bx, psp::DEFAULT_HANDLES);
    for (uint16_t h = wanted; h < count; ++h)
        if (memory_.read8(table.linear() + h) != psp::UNUSED_HANDLE) return DosError::TooManyOpenFiles;
    std::vector<uint8_t> handles(wanted, psp::UNUSED_HANDLE);
    memory_.copy_from_guest(table.linear(), std::span(handles.data(), std::min<size_t>(count, wanted)));
    GuestAddress inside{psp_segment, psp::HANDLES};
    GuestAddress target = inside;
    if (wanted > psp::DEFAULT_HANDLES) {
        auto block =
            arena_.allocate(uint16_t((uint32_t(wanted) + 15) / 16), psp_segment, allocation_strategy());
        if (block.error != DosError::None) return block.error;
        target = GuestAddress{block.segment, 0};
    }
    // A table this call put in a block of the program's goes; one the program placed
    // itself stays where it is.
    if (table.linear() != inside.linear() && table.offset == 0) {
        auto old_block = arena_.mcb(uint16_t(table.segment - 1));
        // Its owner was just checked: only a trashed arena refuses, and the next allocation
        // reports that.
        if (old_block && old_block->owner == psp_segment) static_cast<void>(arena_.free(table.segment));
    }
    memory_.copy_to_guest(target, handles);
    memory_.write16(GuestAddress{psp_segment, psp::HANDLE_COUNT}, wanted);
    memory_.write32(GuestAddress{psp_segment, psp::HANDLE_TABLE}, far_pointer_value(target));
    return DosError::None;
}

// ---- names: delete, rename, attributes, date and time ----

DosError DosKernel::int21_delete_file(Registers& r) {  // AH=41h
    DosPath path = DOS_TRY_VALUE(guest_path(GuestAddress{r.ds, r.dx}, false));
    return delete_file(path);
}

DosError DosKernel::delete_file(const DosPath& path) {
    if (path.components.empty() || devices::by_name(path.name()) != DeviceId::None)
        return DosError::AccessDenied;
    Location loc = DOS_TRY_VALUE(locate(path, true));
    if (!loc.entry) return DosError::FileNotFound;
    if (loc.entry->directory) return DosError::AccessDenied;
    struct stat st {};
    if (!drives_.stat_entry(*loc.parent, *loc.entry, &st)) return DosError::FileNotFound;
    if ((st.st_mode & 0222) == 0) return DosError::AccessDenied;  // read-only
    DOS_TRY(check_writable(path.drive, DiskArea::Directory));
    DosError e = from_errno(drives_.remove(loc, false));
    if (e == DosError::None) {
        let_go_temporary(st);
        files_.drop_parked(uint64_t(st.st_dev), uint64_t(st.st_ino));
    }
    return e;
}

// AL=01h is this kernel's own variant: the new name may be an existing file, which is then
// replaced in one step (it must be an ordinary, writable file); the file moved over it
// takes its host permissions. COPY finishes a copy this way.
DosError DosKernel::int21_rename_file(Registers& r) {  // AH=56h
    constexpr uint8_t RENAME_REPLACE = 0x01;
    RenameMode mode = r.al() == RENAME_REPLACE ? RenameMode::ReplaceTarget : RenameMode::KeepTarget;
    DosPath from = DOS_TRY_VALUE(guest_path(GuestAddress{r.ds, r.dx}, false));
    DosPath to = DOS_TRY_VALUE(guest_path(GuestAddress{r.es, r.di}, false));
    return rename_file(from, to, mode);
}

DosError DosKernel::rename_file(const DosPath& from, const DosPath& to, RenameMode mode) {
    if (from.drive != to.drive) return DosError::NotSameDevice;
    if (from.components.empty() || devices::by_name(from.name()) != DeviceId::None)
        return DosError::FileNotFound;
    if (to.components.empty() || devices::by_name(to.name()) != DeviceId::None) return DosError::AccessDenied;
    Location source = DOS_TRY_VALUE(locate(from, true));
    if (!source.entry) return DosError::FileNotFound;
    // A marked temporary that takes its new name is no leftover any more: it is known by
    // the host path it was made at.
    auto renamed = [&](DosError e) {
        if (e == DosError::None && !marked_temporaries_.empty())
            let_go_temporary_at(drives_.absolute_host_path(source, source.entry->host));
        return e;
    };
    Location target = DOS_TRY_VALUE(locate(to, true));
    if (target.entry && mode == RenameMode::ReplaceTarget) {
        if (source.entry->directory || target.entry->directory) return DosError::AccessDenied;
        struct stat st {};
        if (!drives_.stat_entry(*target.parent, *target.entry, &st) ||
            (attributes_of(*target.entry, st) & file_attr::READ_ONLY))
            return DosError::AccessDenied;
        DOS_TRY(check_writable(from.drive, DiskArea::Directory));
        // The moved file's own permissions (not a link's target's) need no change when
        // they are the replaced file's.
        std::optional<mode_t> moved_mode;
        struct stat moved {};
        if (!source.entry->link && drives_.stat_entry(*source.parent, *source.entry, &moved))
            moved_mode = moved.st_mode & 07777;
        // An entry that is no symlink was just looked at itself.
        DosError e = renamed(
            from_errno(drives_.replace(source, target, moved_mode, target.entry->link ? nullptr : &st)));
        if (e == DosError::None) files_.drop_parked(uint64_t(st.st_dev), uint64_t(st.st_ino));
        return e;
    }
    if (target.entry) return DosError::AccessDenied;
    // DOS renames a directory only in place; it does not move it.
    if (source.entry->directory && from.parent() != to.parent()) return DosError::AccessDenied;
    if (to.components.size() > MAX_CURRENT_DIR && source.entry->directory) return DosError::PathNotFound;
    DOS_TRY(check_writable(from.drive, DiskArea::Directory));
    return renamed(from_errno(drives_.rename(source, target, drives_.new_host_name(to.name()))));
}

DosError DosKernel::int21_file_attributes(Registers& r) {  // AH=43h
    if (r.al() > 1) return DosError::InvalidFunction;
    bool set = r.al() == 1;
    DosPath path = DOS_TRY_VALUE(guest_path(GuestAddress{r.ds, r.dx}, false));
    if (path.components.empty()) return DosError::FileNotFound;
    if (devices::by_name(path.name()) != DeviceId::None) {
        if (set) return DosError::AccessDenied;
        r.cx = r.ax = 0;
        return DosError::None;
    }
    Location loc = DOS_TRY_VALUE(locate(path, set));
    if (!loc.entry) return DosError::FileNotFound;
    struct stat st {};
    if (!drives_.stat_entry(*loc.parent, *loc.entry, &st)) return DosError::FileNotFound;
    if (!set) {
        r.cx = r.ax = attributes_of(*loc.entry, st);
        return DosError::None;
    }
    if (r.cx & (file_attr::VOLUME | file_attr::DIRECTORY | 0xC0)) return DosError::AccessDenied;
    DOS_TRY(check_writable(path.drive, DiskArea::Directory));
    // Only the read-only bit has a host meaning (the write permissions); hidden, system
    // and archive are accepted and not kept.
    if (loc.entry->directory) return DosError::None;
    mode_t mode = st.st_mode & 07777;
    mode_t want = (r.cx & file_attr::READ_ONLY) ? (mode & ~mode_t(0222)) : (mode | 0200);
    if (want == mode) return DosError::None;
    return from_errno(drives_.set_mode(loc, want));
}

DosError DosKernel::int21_file_date_time(Registers& r) {  // AH=57h
    DosError err = DosError::None;
    OpenFile* f = files_.by_handle(current_psp(), r.bx, &err);
    if (f == nullptr) return err;
    switch (r.al()) {
        case 0x00: {
            time_t t = time(nullptr);
            if (f->fd.valid()) {
                struct stat st {};
                if (fstat(f->fd.get(), &st) == 0) t = st.st_mtime;
            }
            DosDateTime d = to_dos_time(t);
            r.cx = d.time;
            r.dx = d.date;
            return DosError::None;
        }
        case 0x01: {
            if (f->device != DeviceId::None) return DosError::None;
            time_t t = from_dos_time(r.dx, r.cx);
            if (t == -1) return DosError::InvalidData;
            if (f->read_only_drive)
                return error_of(check_writable(f->drive, DiskArea::Directory, IgnoreAnswer::Offered));
            timespec times[2] = {{0, UTIME_OMIT}, {t, 0}};
            ++host_writes_;
            if (futimens(f->fd.get(), times) != 0) return DosError::AccessDenied;
            return DosError::None;
        }
        default: return DosError::InvalidFunction;
    }
}

}  // namespace zorvane
