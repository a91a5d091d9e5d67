// Drives: each DOS drive letter maps to a host directory. DOS paths are made canonical
// (8.3 components, upper case), then resolved component by component through directory
// listings that give every host entry a DOS name (its own, or a NAME~N.EXT alias). Every
// host access goes through the drive's root descriptor with openat2(RESOLVE_BENEATH) (or
// the component walk that stands in for it), or through a descriptor so opened plus a
// single name component, so no DOS path reaches a
// host file outside the drive, symlinks included. A read-only drive refuses every change
// here as well as in the kernel.
#pragma once

#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/dos/dos_error.hpp"
#include "platform/dos/dos_names.hpp"
#include "platform/machine/unique_fd.hpp"

namespace zorvane {

inline constexpr int DRIVE_COUNT = 26;
// The longest canonical path below a drive's root ("DIR\...\FILE.EXT"), so that "X:\",
// the path and its terminator fit DOS's 80-byte path buffers.
inline constexpr size_t MAX_DOS_PATH = 76;
// The longest current directory (47h fills a 64-byte buffer).
inline constexpr size_t MAX_CURRENT_DIR = 63;

// How host paths are opened beneath a drive's root: with openat2(RESOLVE_BENEATH), or by a
// walk of one component at a time (each step opened with O_NOFOLLOW from the directory
// before it, symlinks followed by their text while they stay beneath the root). Both give
// the same results. The walk is taken when the host kernel has no openat2 (before Linux
// 5.6, or under tools that do not know the call), or from the start when the environment
// holds ZORVANE_BENEATH=walk.
enum class BeneathLookup { Openat2, ComponentWalk };
BeneathLookup beneath_lookup();
void set_beneath_lookup(BeneathLookup lookup);

// The component walk on its own: opens `path` ('/'-separated, relative) beneath the
// directory `root` with open(2)'s flags and mode. Errors as openat2 gives them with
// RESOLVE_BENEATH: EXDEV for a path or symlink that would leave the root (an absolute
// symlink among them), ELOOP after 40 symlinks, and the errno of the step that failed.
int open_by_component_walk(int root, std::string_view path, int flags, int mode);

struct DriveConfig {
    char letter = 'C';
    std::string host_dir;  // empty: a drive with no medium
    bool read_only = false;
    std::string label;
    uint64_t capacity = 0;  // bytes the drive holds; 0: the host file system's own space
};

// The case of the host names that DOS creates.
enum class NameCase { Lower, Upper };

struct Drive {
    DriveConfig config;
    UniqueFd root_fd;          // O_PATH descriptor of the host directory
    std::string current_dir;   // DOS path below the root, without drive or leading backslash
    std::string absolute_dir;  // the host directory's absolute path, as it was when mapped
    uint32_t serial = 0;       // volume serial number, stable per drive and directory
    bool has_medium() const { return root_fd.valid(); }
    bool read_only() const { return config.read_only; }
};

// A DOS path taken apart: drive index (0 = A:) and the upper-case components from the root.
struct DosPath {
    int drive = 0;
    std::string components;  // "DIR\FILE.EXT", no leading backslash
    bool wildcards = false;  // the last component holds "*" or "?"
    // The last component ("" for the root) and everything before it.
    std::string name() const;
    std::string parent() const;
};

// How a cached listing is found up to date between DOS calls. Reports: the host kernel
// reports every change made in a listed directory (inotify; a listing is watched from its
// second use on, so that a walk that reads each directory once pays nothing for it), and
// one look at the reports per DOS call tells which listings no longer hold; the table's own changes are told
// apart from the host's by their names. Times: a stat of each directory on the way, compared with its
// identity and times when it was read. A listing whose directory cannot be watched (the host's limit of
// watches reached, no inotify) or lies on a file system that does not report changes made elsewhere (network
// and shared-folder file systems) is checked by its times.
enum class ListingCheck : uint8_t { Reports, Times };

// One host entry of a directory under its DOS name.
struct DirEntry {
    std::string host;  // host name
    std::string dos;   // "NAME.EXT"; empty for an entry removed since the listing was read
    dos_names::Fcb fcb{};
    bool directory = false;
    bool link = false;  // a symlink (to something beneath the drive root)
};

// A directory's entries, sorted by host name, with a lookup by DOS name.
struct Listing {
    int drive = 0;
    std::string host_dir;  // relative to the drive root: "." or "./a/b"
    std::vector<DirEntry> entries;
    std::unordered_map<std::string, size_t> by_dos;
    UniqueFd dir_fd;  // O_PATH descriptor of the directory
    dev_t dev = 0;
    ino_t ino = 0;
    timespec mtime{}, ctime{};
    uint64_t checked_in_call = 0;  // the DOS call that last found it up to date (0: none)
    // Checked by reports: the watch of its directory (-1: checked by its times), whether a
    // change the table did not make has been reported, this reading's number and the
    // reading of the parent it was last found in (its place holds while that one does).
    int watch = -1;
    bool watch_tried = false;  // watched from its second use on (one use needs no watch)
    bool changed = false;
    uint64_t id = 0;
    uint64_t parent_id = 0;
    // The table's own changes made in it whose reports are still to come.
    struct OwnChange {
        bool added = false;  // a name made (created, moved in) or gone (deleted, moved out)
        std::string host;
    };
    std::vector<OwnChange> own_changes;

    Listing() = default;
    Listing(const Listing&) = delete;
    Listing& operator=(const Listing&) = delete;
    ~Listing();
    const DirEntry* find(const std::string& dos) const;
};

// Where a DOS path lies on the host: its parent directory (which exists) and, when the
// last component exists, its entry.
struct Location {
    int drive = 0;
    DosPath path;
    std::shared_ptr<const Listing> parent;  // the listing of the parent (null for the root)
    std::optional<DirEntry> entry;          // the last component, when it exists
    bool is_root() const { return path.components.empty(); }
    // Host path of the last component relative to the root ("." for the root).
    std::string host() const;
};

class DriveTable {
public:
    DriveTable();
    ~DriveTable();
    DriveTable(const DriveTable&) = delete;
    DriveTable& operator=(const DriveTable&) = delete;

    // Maps a drive; false with a message when the directory cannot be opened.
    bool mount(const DriveConfig& config, std::string* error);
    Drive* drive(int index);
    const Drive* drive(int index) const;

    void set_name_case(NameCase c) { name_case_ = c; }
    // How cached listings are checked (Reports unless the host has no inotify); changing it
    // drops every cached listing. With Reports, directories are watched only once the table
    // has checked listings by their times watch_after times: closing an inotify descriptor
    // that has held a watch waits for the host kernel to release it (up to tens of
    // milliseconds on a busy host, also at exit), which only a long run of DOS calls earns
    // back in stats saved. 0 watches from a listing's second use on.
    static constexpr uint64_t WATCH_AFTER_TIME_CHECKS = 20000;
    void set_listing_check(ListingCheck check, uint64_t watch_after = 0);
    // The code page of DOS names: bytes 80h-FFh of a name DOS creates are the UTF-8 of
    // their glyphs on the host, and a UTF-8 host name whose characters the code page has
    // shows under those bytes. Changing it reads every directory afresh.
    void set_code_page(uint16_t code_page);
    NameCase name_case() const { return name_case_; }
    // The host name for a DOS name that DOS creates.
    std::string new_host_name(std::string_view dos_name) const;

    // Makes a DOS path absolute against the current drive and its current directory:
    // components normalised to 8.3 upper case, "." and ".." folded. Errors: InvalidDrive
    // (no such drive letter), PathNotFound (a bad character, ".." above the root, a
    // wildcard in a directory, too long), FileNotFound (a wildcard in the last component
    // when last_wildcards is false).
    std::optional<DosPath> canonical(std::string_view dos_path, int current_drive, DosError* error,
                                     bool last_wildcards = false) const;

    // Resolves a canonical path: the parent must exist and be a directory (else
    // PathNotFound, or NotReady for a drive with no medium); the last component may be
    // missing (no entry).
    std::optional<Location> locate(const DosPath& path, DosError* error);

    // The host path (relative to the drive root) of an existing DOS path. Error is
    // FileNotFound or PathNotFound (NotReady without a medium).
    std::optional<std::string> host_path(const DosPath& path, DosError* error);

    // The listing of a directory (host path relative to the root), cached and checked
    // against the directory's change time; null when it cannot be read.
    std::shared_ptr<const Listing> listing(int drive_index, const std::string& host_dir);
    // Drops cached listings of a drive (after a change made through the kernel).
    void invalidate(int drive_index);

    // The lookups of one DOS call check each cached listing against its directory once:
    // a path named twice in a call (a rename's two names in one directory) or a file and
    // its directory is not checked again. Calls nest (a program's calls inside an EXEC);
    // after an inner call the outer one checks afresh. Outside a call every lookup checks.
    class CallScope {
    public:
        explicit CallScope(DriveTable& table) : table_(table), outer_(table.call_) {
            table.call_ = ++table.last_call_;
        }
        ~CallScope() { table_.call_ = outer_ != 0 ? ++table_.last_call_ : 0; }
        CallScope(const CallScope&) = delete;
        CallScope& operator=(const CallScope&) = delete;

    private:
        DriveTable& table_;
        uint64_t outer_;
    };

    // Opens a host path beneath the drive root; the lookup cannot leave the root. On a
    // read-only drive any flag that could change the file fails with EROFS.
    int open_beneath(int drive_index, const std::string& host_relative, int flags, int mode) const;
    // Opens the last component of a located path: from its parent's descriptor (found
    // beneath the root in this lookup) by its one host name, with no symlink followed, or
    // beneath the root when it is a symlink (also one that took its place on the host since
    // the listing was read). The same rules as open_beneath.
    int open_entry(const Location& where, int flags) const;
    // The absolute host path of a name in a located path's parent directory, under the
    // drive's directory as it was mapped.
    std::string absolute_host_path(const Location& where, const std::string& host_name) const;
    // stat of an entry of a listing (symlinks followed beneath the root only).
    bool stat_entry(const Listing& dir, const DirEntry& e, struct stat* st) const;
    bool stat_path(int drive_index, const std::string& host_relative, struct stat* st) const;

    // Changes; each fails with EROFS on a read-only drive and returns 0 or an errno.
    int make_directory(const Location& where, const std::string& host_name);
    int remove(const Location& what, bool directory);
    int rename(const Location& from, const Location& to_parent, const std::string& host_name);
    // Moves a file over an existing file in one step, giving it the replaced file's host
    // permissions, so that the old contents are there until the new ones are complete.
    // `from_mode`: the moved file's permissions when the caller has just looked (nothing
    // to change when they are the replaced file's already). `existing_stat`: the replaced
    // entry's own stat (not a link's target's) when the caller has just taken it.
    int replace(const Location& from, const Location& existing, std::optional<mode_t> from_mode,
                const struct stat* existing_stat = nullptr);
    int set_mode(const Location& what, mode_t mode);
    // Creates a new file (fails if the name exists); returns a descriptor or -errno.
    int create_file(const Location& where, const std::string& host_name, int flags);

private:
    std::shared_ptr<Listing> load_listing(int drive_index, const std::string& host_dir, int dir_fd,
                                          const struct stat& st);
    int open_dir(int drive_index, const std::string& host_dir) const;
    // The cached listing of a directory whose stat is st, when it still holds.
    std::shared_ptr<const Listing> cached_listing(int drive_index, const std::string& host_dir,
                                                  const struct stat& st);
    // The cached listing of a directory when this DOS call has already checked it.
    std::shared_ptr<const Listing> checked_this_call(int drive_index, const std::string& host_dir);
    // Reads a directory afresh (looked up beneath the root) and caches its listing.
    std::shared_ptr<const Listing> read_listing(int drive_index, const std::string& host_dir,
                                                uint64_t parent_id);
    // The cached listing of a directory when no change has been reported in it since it was
    // read and its parent is the reading it was found in.
    std::shared_ptr<const Listing> unchanged_by_reports(int drive_index, const std::string& host_dir,
                                                        uint64_t parent_id);
    // Reads the reports that have come since the last look (once per DOS call).
    void take_reports();
    void apply_report(Listing& l, uint32_t mask, std::string_view name);
    // A watch of a directory (-1: none), and one user of it gone.
    int watch_directory(int dir_fd);
    void release_watch(int wd);
    void unwatch(Listing& l);
    // Starts the watch of a listing found up to date by its times, when it has none yet;
    // false when its directory changed just now.
    bool watch_in_use(Listing& l);
    // Drops cached listings (their watches with them).
    template <class Which>
    void drop_if(Which which);
    // A change made here, through a listing, whose report is to be let pass.
    void expect_own_change(Listing& l, bool added, const std::string& host_name);
    // The listing of a subdirectory of a listing found beneath the root in this lookup.
    std::shared_ptr<const Listing> child_listing(const Listing& parent, const DirEntry& entry);
    // Keeps a cached listing up to date after a change made here, so that a large
    // directory is not read again after each new file: an entry added at the end, or one
    // marked as gone (positions of running searches stay valid). Falls back to dropping
    // the drive's listings.
    // Times::Later leaves the listing's times for a change that follows in the same
    // directory to take.
    enum class Times : uint8_t { Refresh, Later };
    void note_added(const Listing* dir, const std::string& host_name, bool directory);
    void note_removed(const Listing* dir, const std::string& host_name, Times times = Times::Refresh);
    Listing* cached(const Listing* dir);
    int replace_link_target(const Location& from, const Location& link);

    std::array<std::unique_ptr<Drive>, DRIVE_COUNT> drives_;
    NameCase name_case_ = NameCase::Lower;
    uint16_t code_page_ = 437;
    // Cached listings, most recently used first; bounded.
    std::list<std::shared_ptr<Listing>> cache_;
    uint64_t call_ = 0;       // the DOS call being served (0: none)
    uint64_t last_call_ = 0;  // the number the last call was given
    ListingCheck listing_check_ = ListingCheck::Reports;
    uint64_t watch_after_ = WATCH_AFTER_TIME_CHECKS;
    uint64_t time_checks_ = 0;                  // listings checked by their times so far
    UniqueFd reports_fd_;                       // the inotify descriptor, made with the first watch
    bool no_reports_ = false;                   // the host gives no inotify descriptor
    std::unordered_map<int, int> watch_users_;  // listings per watch (two paths, one directory)
    uint64_t reports_taken_in_call_ = 0;
    static constexpr size_t DIRENT_BUFFER_SIZE = 32768;
    std::vector<char> dirent_buffer_;  // the host's directory entries as read
    uint64_t last_listing_id_ = 0;
};

}  // namespace zorvane
