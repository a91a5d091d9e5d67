// Open files: the system file table (native, since its entries hold host descriptors) and
// the job file tables in the PSPs (guest memory), which map a program's handles to it.
#pragma once

#include <cstdint>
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

struct OpenFile {
    DeviceId device = DeviceId::None;  // None: a host file
    UniqueFd fd;
    uint32_t position = 0;
    uint8_t access = 0;  // open mode byte: bits 0-2 access, 4-6 sharing, 7 no inherit
    uint16_t references = 0;
    int drive = -1;
    std::string dos_name;
    // Host files: the identity of the file, for sharing checks.
    uint64_t host_dev = 0;
    uint64_t host_ino = 0;
    bool written = false;          // written since it was opened (IOCTL bit 6 clear)
    bool read_only_drive = false;  // on a read-only drive: the host file is open read-only
    uint8_t device_mode = 0;       // devices: the raw (binary) bit 20h set by IOCTL 4401h
};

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

    // Closes one handle of a program.
    DosError close_handle(uint16_t psp_segment, uint16_t handle);
    // Closes every handle of a program (its end).
    void close_all(uint16_t psp_segment);
    // Gives a child the parent's inheritable handles (EXEC).
    void inherit(uint16_t parent_psp, uint16_t child_psp);

private:
    GuestMemory& memory_;
    std::vector<OpenFile> files_;
};

}  // namespace zorvane
