// Open files: the system file table (native, since its entries hold host descriptors) and
// the job file tables in the PSPs (guest memory), which map a program's handles to it.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <list>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/dos/dos_error.hpp"
#include "platform/machine/guest_memory.hpp"
#include "platform/machine/unique_fd.hpp"

namespace zorvane {

// The character devices, in the order of their headers in the device chain.
enum class DeviceId : uint8_t { None, Con, Nul, Aux, Prn, Clock, Com1, Lpt1 };

// Standard output, and the standard handle a program writes its error messages to.
inline constexpr uint16_t STDOUT_HANDLE = 1;
inline constexpr uint16_t STDERR_HANDLE = 2;

// What tells one state of a host file from another: the file (device and inode) and its
// size and times as the host keeps them, to the nanosecond.
struct HostIdentity {
    uint64_t dev = 0;
    uint64_t ino = 0;
    int64_t size = 0;
    timespec mtime{};
    timespec ctime{};

    static HostIdentity of(const struct stat& st);
    bool operator==(const HostIdentity& other) const;
};

// Bytes of a host file read ahead of a program's small reads, from `start` on. They stand
// for the file as it was when they were read, while the kernel has written no file since
// (`writes`, its count of writes then). They serve only reads that go forwards (from
// `next` on) through the open that read them, or through a later open that found the file
// in the same state: a program that reads a part again reads the host file again. Bytes
// that reached the file's end answer one read past it (a short read) when the open has
// just found the file unchanged (`confirmed`): a later read at the end looks at the host
// again, which may have added to the file.
inline constexpr size_t READ_AHEAD_BYTES = 8192;
struct ReadAhead {
    std::vector<uint8_t> bytes;
    uint32_t start = 0;
    uint32_t next = 0;
    uint64_t writes = 0;
    bool to_end = false;     // the bytes end where the file ended when they were read
    bool confirmed = false;  // this open found the file as it was when they were read
    bool holds(uint32_t position, size_t count, uint64_t writes_now) const {
        if (bytes.empty() || writes_now != writes || position < next || position < start) return false;
        size_t from = position - start;
        return from + count <= bytes.size() || (to_end && confirmed && from <= bytes.size());
    }
};

struct OpenFile {
    DeviceId device = DeviceId::None;  // None: a host file
    UniqueFd fd;
    uint32_t position = 0;
    uint8_t access = 0;  // open mode byte: bits 0-2 access, 4-6 sharing, 7 no inherit
    uint16_t references = 0;
    int drive = -1;
    std::string dos_name;
    bool written = false;          // written since it was opened (IOCTL bit 6 clear)
    bool read_only_drive = false;  // on a read-only drive: the host file is open read-only
    uint8_t device_mode = 0;       // devices: the raw (binary) bit 20h set by IOCTL 4401h
    // Host files: the file as it was opened (device and inode for the sharing checks).
    HostIdentity identity;
    ReadAhead ahead;
};

// How many closed host files keep their descriptors for a reopen.
inline constexpr size_t PARKED_FILES = 8;

class FileTable {
public:
    // The system file table's size, as FILES= sets it. A job file table names an entry by
    // one byte, FFh meaning unused, so 255 entries are the most there can be.
    static constexpr size_t MIN_FILES = 8;
    static constexpr size_t MAX_FILES = 255;
    static constexpr size_t DEFAULT_FILES = 40;

    // A table of `entries` entries (MIN_FILES to MAX_FILES).
    FileTable(GuestMemory& memory, size_t entries);
    ~FileTable();

    // Adds an entry with one reference; nothing when the table is full.
    std::optional<uint8_t> add(OpenFile file);
    OpenFile* entry(uint8_t index);
    void add_reference(uint8_t index);
    void release(uint8_t index);

    // Job file table of a PSP.
    std::optional<uint8_t> sft_index(uint16_t psp_segment, uint16_t handle) const;
    std::optional<uint16_t> free_handle(uint16_t psp_segment) const;
    void set_handle(uint16_t psp_segment, uint16_t handle, uint8_t sft_index);
    OpenFile* by_handle(uint16_t psp_segment, uint16_t handle, DosError* error);
    // Every open entry (for the sharing checks).
    std::vector<OpenFile>& all() { return files_; }
    // Whether an open entry's sharing mode denies others reading or writing.
    bool any_denying() const { return denying_ != 0; }

    // A host file that was only read keeps its descriptor and its read-ahead bytes when
    // its last handle closes (a batch file is opened and closed for every line). A later
    // open of the same file, in the same state (identity), takes them back; nothing when
    // none is parked. Opened read-only.
    std::optional<std::pair<UniqueFd, ReadAhead>> take_parked(const HostIdentity& id);
    // Closes the parked descriptors of a file (it was deleted or replaced).
    void drop_parked(uint64_t dev, uint64_t ino);

    // Closes one handle of a program.
    DosError close_handle(uint16_t psp_segment, uint16_t handle);
    // Closes every handle of a program (its end).
    void close_all(uint16_t psp_segment);
    // Gives a child the parent's inheritable handles (EXEC).
    void inherit(uint16_t parent_psp, uint16_t child_psp);

private:
    void park(OpenFile& file);

    struct Parked {
        UniqueFd fd;
        HostIdentity identity;
        ReadAhead ahead;
    };
    GuestMemory& memory_;
    std::vector<OpenFile> files_;
    size_t denying_ = 0;        // open entries whose sharing mode denies something
    std::list<Parked> parked_;  // most recently closed first
};

}  // namespace zorvane
