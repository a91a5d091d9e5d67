// The DOS kernel of the virtual PC: INT 21h and its companions (20h, 22h-27h), the memory
// arena, processes and EXEC, and the file and device handles.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/cpu/cpu.hpp"
#include "platform/dos/dos_error.hpp"
#include "platform/dos/dos_result.hpp"
#include "platform/dos/dos_version.hpp"
#include "platform/dos/drives.hpp"
#include "platform/dos/exe_header.hpp"
#include "platform/dos/file_table.hpp"
#include "platform/dos/int21_functions.hpp"
#include "platform/dos/memory_arena.hpp"
#include "platform/machine/console_io.hpp"
#include "platform/machine/guest_memory.hpp"
#include "platform/machine/unique_fd.hpp"
#include "platform/machine/virtual_clock.hpp"
#include "platform/xms/xms_driver.hpp"

namespace zorvane {

// How a program ended, as INT 21h 4Dh reports it in AH.
enum class EndType : uint8_t { Normal = 0, Break = 1, CriticalError = 2, Resident = 3 };

// What the log reports: the calls the kernel does not serve, or every DOS call with its
// answer (and the multiplex calls that nothing answered).
enum class CallLog : uint8_t { Unserved, All };

struct KernelConfig {
    bool upper_memory = true;
    std::vector<DriveConfig> drives;  // C: is the host's current directory unless given
    char boot_drive = 'C';
    char current_drive = 0;  // the first program's current drive; 0: the boot drive
    FILE* log = nullptr;     // unsupported calls are reported here when set
    CallLog log_calls = CallLog::Unserved;
    VirtualClock* clock = nullptr;  // the PC's clock; the kernel keeps one of its own when not given
    // KiB of extended memory the XMS driver owns, at the top of memory (cut to what lies
    // above the high memory area); 0 turns the driver off.
    uint32_t xms_kib = XMS_ALL_EXTENDED_MEMORY;
    uint16_t country = 1;  // country code (INT 21h 38h)
    uint16_t code_page = 437;
    NameCase name_case = NameCase::Lower;     // the case of host names DOS creates
    std::string printer;                      // host file that receives PRN output; empty: printer not ready
    size_t files = FileTable::DEFAULT_FILES;  // entries of the system file table (FILES=)
};

// INT 24h: the answers of a critical-error handler in AL.
enum class CriticalAnswer : uint8_t { Ignore = 0, Retry = 1, Abort = 2, Fail = 3 };
// INT 24h: the disk area of an error (AH bits 1-2).
enum class DiskArea : uint8_t { System = 0, Fat = 1, Directory = 2, Data = 3 };
// INT 24h: whether the failed operation read or wrote (AH bit 0).
enum class DiskAccess : uint8_t { Read, Write };
// INT 24h: whether the handler may answer Ignore (AH bit 5).
enum class IgnoreAnswer : uint8_t { NotOffered, Offered };

class DosKernel {
public:
    DosKernel(GuestMemory& memory, Cpu& cpu, ConsoleIo& console, KernelConfig config);
    ~DosKernel();
    DosKernel(const DosKernel&) = delete;
    DosKernel& operator=(const DosKernel&) = delete;

    // Mounts the drives and fills the kernel's guest data and vectors.
    bool start(std::string* error);

    // Runs the first program, as a SHELL= line names it ("C:\PROG.COM args"), and returns
    // its exit code. Sets *error when it could not be started. The system's own shell is
    // loaded into upper memory when it fits there, as a DOS system that loads itself high
    // places it; any other first program gets conventional memory.
    enum class FirstLoad : uint8_t { Low, HighWhenItFits };
    int run_first_program(const std::string& command_line, std::string* error,
                          FirstLoad load = FirstLoad::Low);

    // INT 21h raised from native code, guest hooks included.
    RunEnd dos_call(Registers& regs);

    GuestMemory& memory() { return memory_; }
    Cpu& cpu() { return cpu_; }
    MemoryArena& arena() { return arena_; }
    FileTable& files() { return files_; }
    DriveTable& drives() { return drives_; }
    ConsoleIo& console() { return console_; }
    VirtualClock& clock() { return *clock_; }
    XmsDriver* xms() { return xms_.get(); }

    uint16_t current_psp() const;
    void set_current_psp(uint16_t segment);
    GuestAddress dta() const;
    void set_dta(GuestAddress address);
    uint8_t current_drive() const;
    uint16_t allocation_strategy() const;

    // Ends the running program: restores its vectors, closes its files and frees its memory
    // (unless it stays resident), records the return code and unwinds to its EXEC.
    void terminate(uint8_t exit_code, EndType type, uint16_t keep_paragraphs = 0);

    // 4B00h runs the program to its end; 4B01h loads it and hands its start registers back.
    enum class ExecMode { Run, LoadOnly };
    struct ExecRequest {
        ExecMode mode = ExecMode::Run;
        std::string path;           // DOS path of the program
        uint16_t environment = 0;   // 0: a copy of the parent's
        GuestAddress command_tail;  // count byte, text, CR
        GuestAddress fcb1;
        GuestAddress fcb2;
        GuestAddress return_address;  // where INT 22h of the child points
        GuestAddress start_block;     // LoadOnly: where SS:SP and CS:IP are written
        // Loads the program into upper memory when it fits there, as a DOS system that
        // loads itself high places its shell; otherwise by the allocation strategy.
        bool load_high = false;
    };
    // Loads and runs a program to its end (INT 21h 4B00h), or loads it and leaves its PSP
    // current for the caller to start (4B01h).
    DosError exec(const ExecRequest& request);
    // Loads a program's image as an overlay at a segment, relocated by a factor (4B03h).
    DosError load_overlay(const std::string& dos_path, uint16_t load_segment, uint16_t relocation);

private:
#define ZORVANE_DECLARE_HANDLER(number, function, name) DosError int21_##function(Registers& r);
    ZORVANE_INT21_FUNCTIONS(ZORVANE_DECLARE_HANDLER)
#undef ZORVANE_DECLARE_HANDLER

    void int21(Registers& r);
    // The CP/M-style entry that the far call at PSP:05h reaches: function in CL.
    void cpm_call(Registers& r);
    // A drive's size as DOS reports it (36h, 1Bh, 1Ch); nothing for no such drive or no
    // medium (after the critical error).
    struct DriveGeometry {
        uint16_t sectors_per_cluster = 1;
        uint16_t bytes_per_sector = 512;
        uint16_t clusters = 0;
        uint16_t free_clusters = 0;
    };
    std::optional<DriveGeometry> drive_geometry(int index);
    DosError allocation_information(Registers& r, uint8_t drive_number);
    // Keeps a call's error for INT 21h 59h (extended_error.cpp).
    void record_error(DosError e);
    void log_unserved(const Registers& r) const;
    bool logging_all() const { return config_.log != nullptr && config_.log_calls == CallLog::All; }
    void log_call(const Registers& entry) const;
    void log_answer(const Registers& entry, const Registers& r) const;
    void multiplex(Registers& r);  // INT 2Fh
    // Ctrl-C handling: the console functions report a break with signal_break(); the
    // dispatcher then raises INT 23h and restarts the call when the handler returns.
    bool break_checked_at_entry(const Registers& r);
    void signal_break(bool echo = true);
    bool raise_break(Registers& r, const Registers& entry);
    bool handle_is_console(uint16_t handle);
    ConsoleChar read_standard_input(KeyWait wait, BreakCheck check);
    void write_standard_output(std::span<const uint8_t> bytes);
    void install_vectors();
    bool install_country(std::string* error);
    void write_kernel_data();
    void write_console(std::span<const uint8_t> bytes);
    // The count written or read.
    DosResult<uint16_t> write_handle(uint16_t handle, std::span<const uint8_t> bytes);
    DosResult<uint16_t> read_handle(uint16_t handle, std::span<uint8_t> out);
    // Files (int21_files.cpp).
    enum class OpenKind { Open, Create, CreateNew, Extended };
    enum class NewFile : uint8_t { Stays, GoesWithProcess };
    struct OpenRequest {
        std::string path;
        OpenKind kind = OpenKind::Open;
        uint8_t mode = 0;         // access, sharing and inheritance bits
        uint16_t attributes = 0;  // for creation
        uint8_t action = 0;       // 6Ch: low nibble if it exists, high nibble if not
        // A file made new that goes when the host process ends before it is renamed or
        // deleted (5A01h, 5B01h).
        NewFile new_file = NewFile::Stays;
    };
    struct Opened {
        uint16_t handle = 0;
        uint16_t action = 0;  // as 6Ch reports it in CX: 1 opened, 2 created, 3 truncated
    };
    DosResult<Opened> open_file(const OpenRequest& q);
    DosResult<Opened> add_open_file(OpenFile file, uint16_t handle, uint16_t action);
    DosError create_from_registers(Registers& r, OpenKind kind, NewFile new_file = NewFile::Stays);
    DosResult<std::string> read_path(GuestAddress at) const;
    // A DOS path from the guest made canonical; wildcards only where allowed.
    DosResult<DosPath> guest_path(GuestAddress at, bool wildcards) const;
    // Resolves a path on its drive; a drive with no medium raises INT 24h first.
    DosResult<Location> locate(const DosPath& path, bool write);
    // Refuses a change on a read-only drive through INT 24h (write protect). Where the
    // handler may answer Ignore, the change is to look done without being made.
    enum class Writable : uint8_t { Yes, Ignored };
    DosResult<Writable> check_writable(int drive, DiskArea area,
                                       IgnoreAnswer ignore = IgnoreAnswer::NotOffered);
    uint8_t attributes_of(const DirEntry& e, const struct stat& st) const;
    // The attributes an entry's listing gives without the file's status: all but read-only.
    uint8_t listed_attributes(const DirEntry& e) const;
    bool sharing_conflict(uint64_t dev, uint64_t ino, uint8_t mode) const;
    DosResult<uint16_t> file_write(OpenFile& f, std::span<const uint8_t> bytes);
    DosResult<uint16_t> file_read(OpenFile& f, std::span<uint8_t> out);
    // The bytes a write at the file's position may put on a drive with a capacity.
    size_t room_on_drive(const Drive& d, const OpenFile& f);
    DosError delete_file(const DosPath& path);
    // 56h's AL=01h replaces an existing target; DOS's own rename refuses it.
    enum class RenameMode { KeepTarget, ReplaceTarget };
    DosError rename_file(const DosPath& from, const DosPath& to, RenameMode mode);
    // Whether a handle of the current process is open on a host file (not a device).
    bool is_file_handle(uint16_t handle);

    // Critical errors (critical_error.cpp): INT 24h through the guest vector; retries are
    // repeated, the answer is returned (Abort has already ended the program).
    CriticalAnswer critical_error(uint8_t ah, uint8_t al, uint16_t code, GuestAddress header);
    // A disk error on a drive: Fail gives FailOnCriticalError; Ignore (where offered) None.
    DosError disk_error(int drive, uint8_t code, DiskAccess access, DiskArea area, IgnoreAnswer ignore);

    // Devices (devices.cpp).
    void write_device_headers();
    GuestAddress device_header(DeviceId id) const;
    GuestAddress block_device_header() const;
    DosResult<uint16_t> device_write(OpenFile& f, std::span<const uint8_t> bytes);
    DosResult<uint16_t> device_read(OpenFile& f, std::span<uint8_t> out);
    uint16_t device_information(const OpenFile& f) const;

    // Searches (int21_dirs.cpp): native state of find first/next, bounded, named by
    // slot and tag in the DTA's reserved bytes. The slot only keeps the directory's
    // listing at hand: a find record also names its directory by number, so that its
    // search goes on from the record alone once other searches have taken the slot.
    struct SearchSlot {
        uint16_t tag = 0;  // 0: free
        uint64_t used = 0;
        std::shared_ptr<const Listing> dir;
        bool root = false;
        uint16_t directory = 0;   // the directory's number (0: none)
        bool names_only = false;  // find first with find_record::NAMES_ONLY: no stat per entry
    };
    static constexpr size_t SEARCH_SLOTS = 64;
    DosError find_next_entry(GuestAddress dta, SearchSlot& slot);
    // One entry a search found: what the find record and the FCB search result show.
    struct FoundEntry {
        uint8_t attributes = 0;
        uint16_t time = 0, date = 0;
        uint32_t size = 0;
        std::string name;      // "NAME.EXT"
        dos_names::Fcb fcb{};  // the name as 8+3 blank-padded bytes
    };
    // The next entry at or after *index of the slot's directory that matches the template
    // and the search attribute; *index moves past it. Nothing at the end.
    std::optional<FoundEntry> next_match(SearchSlot& slot, const dos_names::Fcb& pattern, uint8_t search,
                                         uint32_t* index);
    // A search slot for a new search in a directory (the one named by `reuse` when it is
    // still that search's, else a free or the least recently used one).
    size_t claim_search_slot(std::optional<std::pair<uint8_t, uint16_t>> reuse,
                             std::shared_ptr<const Listing> dir, bool root);
    // The number of a searched directory (1 and up; 0 once every number is in use, for
    // a search that then lives in its slot only) and the directory a number stands for.
    struct SearchedDirectory {
        int drive = 0;
        std::string host_dir;
    };
    uint16_t directory_number(const Listing& dir);
    // Fills the find record with the entry a search for a device's name finds.
    void find_device(GuestAddress dta, DeviceId device);
    const SearchedDirectory* searched_directory(uint16_t number) const;

    // FCB files (int21_fcb.cpp): an FCB opened by 0Fh or 16h names one of these slots,
    // which holds its system file table entry; the slots of a program close at its end.
    struct FcbSlot {
        uint16_t tag = 0;  // 0: free
        uint16_t psp = 0;
        uint8_t sft = 0;
        uint64_t used = 0;
    };
    static constexpr size_t FCB_SLOTS = 64;
    std::array<FcbSlot, FCB_SLOTS> fcb_slots_{};
    uint16_t next_fcb_tag_ = 1;
    uint64_t fcb_clock_ = 0;
    void close_fcb_files(uint16_t psp_segment);
    // The FCB at a pointer, the path its drive and name give and where it lies (its
    // directory exists); nothing when the FCB is out of memory or names nothing.
    struct FcbTarget;
    std::optional<FcbTarget> fcb_target(GuestAddress fcb_pointer, bool write);
    uint8_t fcb_open_or_create(GuestAddress fcb_pointer, OpenKind kind);
    OpenFile* fcb_file(GuestAddress fcb);
    enum class Transfer { Read, Write };
    uint8_t fcb_transfer(GuestAddress fcb, uint32_t record, uint16_t records, Transfer direction,
                         uint16_t* done);
    enum class RecordAt { Sequential, Random };
    uint8_t fcb_record_call(GuestAddress fcb_pointer, RecordAt at, Transfer direction);
    void fcb_block_call(Registers& r, Transfer direction);
    void install_standard_handles(uint16_t psp_segment);
    void build_psp(uint16_t psp_segment, uint16_t memory_top, uint16_t parent, uint16_t environment);

    struct ProcessRun {
        uint16_t psp;
        uint16_t parent_psp;  // 0 for the first program
        int level;            // the CPU nesting level the program runs on
        GuestAddress parent_dta;
        // Loaded by 4B01h and started by its parent's own jump, on the parent's level: its
        // end returns to its terminate address on the parent's stack, not to an EXEC.
        bool started_by_parent = false;
    };
    // A program file read whole, with its EXE layout when it has an MZ header.
    struct ProgramFile {
        DosPath path;
        std::vector<uint8_t> bytes;
        bool is_exe = false;
        ExeLayout exe{};
    };
    DosResult<ProgramFile> read_program(const std::string& dos_path);
    // Writes an EXE's load image at a segment and adds `relocation` to every fix-up; a
    // fix-up must lie in the first `room` bytes from the load segment.
    DosError place_exe_image(const ProgramFile& program, uint16_t load_segment, uint16_t relocation,
                             uint32_t room);
    // Where the guest goes on after a program started by its parent has ended: set by
    // terminate(), applied to the registers of the service call that ended it.
    struct Resume {
        GuestAddress code;
        GuestAddress stack;
    };
    std::optional<Resume> resume_;
    void apply_resume(Registers& r);
    void end_process(const ProcessRun& run, uint8_t exit_code, EndType type, uint16_t keep_paragraphs);
    // Gives back a block EXEC allocated when the load fails after all. The block is the
    // kernel's own from a moment ago: only a trashed arena refuses, which the next
    // allocation reports.
    void release_block(uint16_t segment);

    GuestMemory& memory_;
    Cpu& cpu_;
    ConsoleIo& console_;
    KernelConfig config_;
    MemoryArena arena_;
    FileTable files_;
    DriveTable drives_;
    std::vector<ProcessRun> processes_;
    uint16_t master_environment_ = 0;
    std::unique_ptr<VirtualClock> own_clock_;
    VirtualClock* clock_;
    std::unique_ptr<XmsDriver> xms_;
    GuestAddress case_map_routine_;  // the FAR upper-case routine of the country information
    std::array<SearchSlot, SEARCH_SLOTS> searches_{};
    std::vector<SearchedDirectory> searched_dirs_;                    // number n at n - 1
    std::unordered_map<std::string, uint16_t> searched_dir_numbers_;  // by drive and host path
    uint16_t next_search_tag_ = 1;
    uint64_t search_clock_ = 0;
    UniqueFd printer_fd_;
    uint32_t temp_counter_ = 0;
    // Temporary files made to take another file's name (INT 21h 5A01h), by host identity,
    // with their mark in the list of leftover files.
    struct MarkedTemporary {
        uint64_t dev = 0;
        uint64_t ino = 0;
        int mark = -1;
        std::string host_path;  // where it was made
    };
    std::vector<MarkedTemporary> marked_temporaries_;
    void mark_temporary(const std::string& host_path, const HostIdentity& identity);
    void let_go_temporary(const struct stat& st);
    void let_go_temporary_at(const std::string& host_path);
    // Counts the kernel's changes to host files' bytes and times (writes, truncations,
    // new files): bytes read ahead of an earlier count may be out of date.
    uint64_t host_writes_ = 0;
    int critical_depth_ = 0;
    bool break_raised_ = false;
};

}  // namespace zorvane
