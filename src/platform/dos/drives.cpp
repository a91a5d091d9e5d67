// Drive mapping, DOS names of host entries, and confined host lookups and changes.
#include "platform/dos/drives.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <linux/openat2.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>

#include "platform/machine/code_page.hpp"

namespace zorvane {

namespace {

// Upper bound of the listing cache, which is kept in order of use: hits and new listings go to the
// front, and read_listing drops the back one when a 33rd comes in. A dropped listing lives on for
// as long as a Location still holds its shared pointer.
constexpr size_t LISTING_CACHE_SIZE = 32;

// The parts are views into path, so the string behind it must outlive them. Runs of separators and
// a leading or trailing one give no empty parts: "\A\\B\" yields A and B, and the root or an empty
// path yields nothing. The loop runs one step past the end so that the last part is closed as
// well.
std::vector<std::string_view> split_components(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '\\' || path[i] == '/') {
            if (i > start) parts.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// The product wraps modulo 2^32, which is well defined for unsigned values. An empty string
// returns the starting value unchanged.
uint32_t fnv1a(std::string_view s, uint32_t h = 2166136261u) {
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// The nanoseconds count too, so two changes within the same second are still told apart where the
// host file system records them.
bool same_time(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Listings start at ".", so paths built here look like "./sub/file"; the leading "." costs the
// component walk nothing, as it skips such parts.
std::string join_host(const std::string& dir, const std::string& name) { return dir + "/" + name; }

// Flags that can change a file or create one.
constexpr int WRITE_FLAGS = O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND;

constexpr int MAX_SYMLINKS = 40;  // as the kernel's own path walk

// Only the exact value "walk" selects the component walk from the start. Unset or any other text
// begins with openat2, which open_beneath gives up by itself when the kernel lacks it.
BeneathLookup initial_beneath_lookup() {
    const char* forced = std::getenv("ZORVANE_BENEATH");
    return forced != nullptr && std::strcmp(forced, "walk") == 0 ? BeneathLookup::ComponentWalk
                                                                 : BeneathLookup::Openat2;
}

// One setting for the whole process, read by open_beneath at each call. It is atomic because a
// thread that finds openat2 missing switches it for the others too.
std::atomic<BeneathLookup> current_lookup{initial_beneath_lookup()};

// Closes the descriptors of a walk when it ends.
struct OpenedDirs {
    // Holds only descriptors opened during the walk. The root descriptor belongs to the drive and
    // must not be put in here, or the walk's end would close it.
    std::vector<int> fds;
    ~OpenedDirs() {
        for (int fd : fds) close(fd);
    }
};

// The components of a host path or a symlink's text ("/" separates them; a backslash is a
// character of a host name).
std::deque<std::string> split_host_path(std::string_view path) {
    std::deque<std::string> parts;
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            if (i > start) parts.emplace_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// Puts the components of a symlink's text in front of what is left to walk.
bool expand_link(int link_fd, std::deque<std::string>& todo, int* links) {
    // The count covers the whole walk, not one component, so two links that point at each other
    // end in ELOOP at the 41st expansion instead of looping for good.
    if (++*links > MAX_SYMLINKS) {
        errno = ELOOP;
        return false;
    }
    char text[PATH_MAX];
    // With an empty path readlinkat reads the link that link_fd itself refers to, so the text
    // belongs to the very link that was checked, even if the name has been given to something else
    // since.
    ssize_t n = readlinkat(link_fd, "", text, sizeof text - 1);
    if (n < 0) return false;
    if (n == 0 || text[0] == '/') {
        errno = EXDEV;  // an absolute symlink leaves the root
        return false;
    }
    std::deque<std::string> parts = split_host_path(std::string_view(text, size_t(n)));
    // The link's text is relative to the directory holding the link, which is where the walk still
    // stands. With "f" left to walk and a link text of "../x", the list becomes "..", "x", "f".
    todo.insert(todo.begin(), parts.begin(), parts.end());
    return true;
}

// The last step of a walk, where a symlink was not found: opened with O_NOFOLLOW, so one
// put there since fails (or, with O_PATH, is refused here) instead of being followed.
int open_last(int dir, const std::string& name, int flags, int mode) {
    int fd = openat(dir, name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0 || !(flags & O_PATH)) return fd;
    // O_PATH together with O_NOFOLLOW opens a symlink itself rather than failing, so only this
    // case needs the type looked at afterwards.
    struct stat st {};
    if (fstat(fd, &st) != 0 || S_ISLNK(st.st_mode)) {
        close(fd);
        errno = ELOOP;
        return -1;
    }
    return fd;
}

}  // namespace

BeneathLookup beneath_lookup() { return current_lookup.load(); }

void set_beneath_lookup(BeneathLookup lookup) { current_lookup.store(lookup); }

// Walks the path one name at a time, keeping a descriptor for each directory entered so that ".."
// goes back to the one actually passed through. For "a/l/f" with l a link to "../x": a is entered,
// l expands to "..", "x", the ".." closes a, x is entered from the root, and f is opened there
// with the caller's flags. Returns a descriptor the caller owns, or -1 with errno set.
int open_by_component_walk(int root, std::string_view path, int flags, int mode) {
    std::deque<std::string> todo = split_host_path(path);
    OpenedDirs dirs;  // the directories entered below the root, innermost last
    int links = 0;
    auto here = [&] { return dirs.fds.empty() ? root : dirs.fds.back(); };
    while (!todo.empty()) {
        std::string name = std::move(todo.front());
        todo.pop_front();
        if (name == ".") continue;
        if (name == "..") {
            // With no directory entered the walk stands at the root, and ".." would leave it.
            // EXDEV is also what openat2 reports for this under RESOLVE_BENEATH, so callers see
            // one error for both ways of looking up.
            if (dirs.fds.empty()) {
                errno = EXDEV;
                return -1;
            }
            close(dirs.fds.back());
            dirs.fds.pop_back();
            continue;
        }
        // Each step is opened without following a symlink, so what is checked is what is
        // used: a symlink is read through its own descriptor.
        bool last = todo.empty();
        // The caller wants the last name itself and not what it leads to, so the kernel can apply
        // the flags directly and no link has to be expanded.
        if (last && (flags & O_NOFOLLOW)) return openat(here(), name.c_str(), flags | O_CLOEXEC, mode);
        int fd = openat(here(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            // A file to create is made where the walk stands, never through a symlink.
            if (last && errno == ENOENT && (flags & O_CREAT)) return open_last(here(), name, flags, mode);
            return -1;
        }
        struct stat st {};
        if (fstat(fd, &st) != 0) {
            close(fd);
            return -1;
        }
        if (S_ISLNK(st.st_mode)) {
            // An exclusive create must fail on any existing name, even a dangling link, as open
            // does. Expanding the link here would create the file it points to instead.
            if (last && (flags & O_CREAT) && (flags & O_EXCL)) {
                close(fd);
                errno = EEXIST;
                return -1;
            }
            bool ok = expand_link(fd, todo, &links);
            // close may overwrite errno, and the caller needs the reason expand_link gave, such as
            // ELOOP or EXDEV.
            int saved = errno;
            close(fd);
            errno = saved;
            if (!ok) return -1;
            continue;
        }
        if (last) {
            // The O_PATH descriptor only served to find out the type and cannot be read or
            // written, so the name is opened again with the caller's flags.
            close(fd);
            return open_last(here(), name, flags, mode);
        }
        if (!S_ISDIR(st.st_mode)) {
            close(fd);
            errno = ENOTDIR;
            return -1;
        }
        dirs.fds.push_back(fd);
    }
    // The path names a directory (the root, or where ".." or a symlink led).
    return openat(here(), ".", flags | O_CLOEXEC, mode);
}

// "SUB\FILE.TXT" gives "FILE.TXT" here and "SUB" from parent(). A name directly in the root has an
// empty parent, and for the root itself both are empty.
std::string DosPath::name() const {
    size_t slash = components.find_last_of('\\');
    return slash == std::string::npos ? components : components.substr(slash + 1);
}

std::string DosPath::parent() const {
    size_t slash = components.find_last_of('\\');
    return slash == std::string::npos ? std::string() : components.substr(0, slash);
}

Listing::~Listing() = default;

// The match is exact, so dos must already be normalised to upper case. The pointer leads into
// entries, which note_added can reallocate when it appends; locate therefore copies the entry
// instead of keeping the pointer.
const DirEntry* Listing::find(const std::string& dos) const {
    auto it = by_dos.find(dos);
    return it == by_dos.end() ? nullptr : &entries[it->second];
}

// The path is relative to the drive's root. A location whose last name was not found gives "." as
// well, just like the root, so host_path tests entry before it asks for this.
std::string Location::host() const {
    if (is_root() || !parent || !entry) return ".";
    return join_host(parent->host_dir, entry->host);
}

DriveTable::DriveTable() = default;

DriveTable::~DriveTable() { cache_.clear(); }

bool DriveTable::mount(const DriveConfig& config, std::string* error) {
    char letter = char(std::toupper(static_cast<unsigned char>(config.letter)));
    if (letter < 'A' || letter > 'Z') {
        if (error) *error = "drive letter must be A to Z";
        return false;
    }
    auto d = std::make_unique<Drive>();
    d->config = config;
    d->config.letter = letter;
    d->config.label = dos_names::upper(config.label.substr(0, 11));
    std::string identity(1, letter);
    if (!config.host_dir.empty()) {
        d->root_fd.reset(open(config.host_dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!d->root_fd.valid()) {
            if (error) *error = "cannot open directory " + config.host_dir + ": " + std::strerror(errno);
            return false;
        }
        char real[PATH_MAX];
        d->absolute_dir = realpath(config.host_dir.c_str(), real) ? real : config.host_dir.c_str();
        identity += d->absolute_dir;
    }
    d->serial = fnv1a(identity);
    int index = letter - 'A';
    invalidate(index);
    drives_[size_t(index)] = std::move(d);
    return true;
}

Drive* DriveTable::drive(int index) {
    return index >= 0 && index < DRIVE_COUNT ? drives_[size_t(index)].get() : nullptr;
}

const Drive* DriveTable::drive(int index) const {
    return index >= 0 && index < DRIVE_COUNT ? drives_[size_t(index)].get() : nullptr;
}

// The case is changed while the name is still in code page bytes, then the result is turned into
// UTF-8 for the host. Bytes 80h and up keep their case, as upper and lower fold ASCII letters
// only.
std::string DriveTable::new_host_name(std::string_view dos_name) const {
    std::string cased =
        name_case_ == NameCase::Lower ? dos_names::lower(dos_name) : dos_names::upper(dos_name);
    return code_page_to_utf8(code_page_, cased);
}

// The DOS names in a listing were worked out with the old code page, and neither inode nor times
// would show that they are out of date, so each drive's listings are dropped.
void DriveTable::set_code_page(uint16_t code_page) {
    if (code_page == code_page_) return;
    code_page_ = code_page;
    for (int i = 0; i < DRIVE_COUNT; ++i) invalidate(i);
}

// Resolves a path by text alone, without looking at the host, into a drive and a root-relative
// path. With GAMES as the current directory of C, "C:SUB\..\A.TXT" starts from GAMES, adds SUB,
// takes it off again and adds A.TXT, giving "GAMES\A.TXT". A bare "C:" gives that drive's current
// directory. The names need not exist; locate finds that out.
std::optional<DosPath> DriveTable::canonical(std::string_view dos_path, int current_drive, DosError* error,
                                             bool last_wildcards) const {
    auto fail = [&](DosError e) -> std::optional<DosPath> {
        if (error) *error = e;
        return std::nullopt;
    };
    DosPath out;
    out.drive = current_drive;
    std::string_view rest = dos_path;
    if (rest.size() >= 2 && rest[1] == ':') {
        char letter = char(std::toupper(static_cast<unsigned char>(rest[0])));
        if (letter < 'A' || letter > 'Z') return fail(DosError::InvalidDrive);
        out.drive = letter - 'A';
        rest.remove_prefix(2);
    }
    const Drive* d = drive(out.drive);
    if (d == nullptr) return fail(DosError::InvalidDrive);
    for (unsigned char c : rest)
        if (c < 0x20) return fail(DosError::PathNotFound);
    std::vector<std::string> parts;
    bool absolute = !rest.empty() && (rest[0] == '\\' || rest[0] == '/');
    // A relative path starts from the current directory of the drive it names, which need not be
    // current_drive.
    if (!absolute)
        for (auto p : split_components(d->current_dir)) parts.emplace_back(p);
    auto given = split_components(rest);
    for (size_t i = 0; i < given.size(); ++i) {
        bool last = i + 1 == given.size();
        std::string c;
        switch (dos_names::normalise_component(given[i], last && last_wildcards, &c)) {
            case dos_names::ComponentError::None: break;
            case dos_names::ComponentError::Wildcard:
                // The error depends on the place: a wildcard in the last part means no such file,
                // one further up means no such directory.
                return fail(last ? DosError::FileNotFound : DosError::PathNotFound);
            case dos_names::ComponentError::Invalid: return fail(DosError::PathNotFound);
        }
        if (c == ".") continue;
        if (c == "..") {
            // Going above the root is an error, not a stay at the root: "\.." fails.
            if (parts.empty()) return fail(DosError::PathNotFound);
            parts.pop_back();
            continue;
        }
        if (last && dos_names::has_wildcards(c)) out.wildcards = true;
        parts.push_back(std::move(c));
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out.components += '\\';
        out.components += parts[i];
    }
    if (out.components.size() > MAX_DOS_PATH) return fail(DosError::PathNotFound);
    return out;
}

int DriveTable::open_dir(int drive_index, const std::string& host_dir) const {
    return open_beneath(drive_index, host_dir, O_PATH | O_DIRECTORY, 0);
}

std::shared_ptr<Listing> DriveTable::load_listing(int drive_index, const std::string& host_dir, int path_fd,
                                                  const struct stat& st) {
    auto listing = std::make_shared<Listing>();
    listing->drive = drive_index;
    listing->host_dir = host_dir;
    listing->dir_fd.reset(path_fd);
    listing->dev = st.st_dev;
    listing->ino = st.st_ino;
    listing->mtime = st.st_mtim;
    listing->ctime = st.st_ctim;
    UniqueFd read_fd(openat(path_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!read_fd.valid()) return nullptr;
    std::vector<DirEntry> entries;
    // The host kernel's entries come in blocks into one buffer kept for every directory.
    dirent_buffer_.resize(DIRENT_BUFFER_SIZE);
    for (;;) {
        ssize_t n = getdents64(read_fd.get(), dirent_buffer_.data(), dirent_buffer_.size());
        if (n <= 0) break;  // the end (or a failure, which ends the listing there as well)
        for (size_t at = 0; at + offsetof(dirent64, d_name) < size_t(n);) {
            const char* record = dirent_buffer_.data() + at;
            uint16_t length = 0;
            std::memcpy(&length, record + offsetof(dirent64, d_reclen), sizeof length);
            if (length == 0 || at + length > size_t(n)) break;
            at += length;
            const char* name_at = record + offsetof(dirent64, d_name);
            std::string_view name(name_at, strnlen(name_at, length - offsetof(dirent64, d_name)));
            if (name == "." || name == "..") continue;
            DirEntry entry;
            entry.host = std::string(name);
            auto type = static_cast<unsigned char>(record[offsetof(dirent64, d_type)]);
            if (type == DT_UNKNOWN) {
                struct stat est {};
                if (fstatat(path_fd, entry.host.c_str(), &est, AT_SYMLINK_NOFOLLOW) != 0) continue;
                type = S_ISDIR(est.st_mode)   ? DT_DIR
                       : S_ISREG(est.st_mode) ? DT_REG
                       : S_ISLNK(est.st_mode) ? DT_LNK
                                              : DT_FIFO;
            }
            if (type == DT_LNK) {
                // A symlink shows only when it leads to a file or directory beneath the root.
                struct stat est {};
                if (!stat_path(drive_index, join_host(host_dir, entry.host), &est)) continue;
                if (!S_ISDIR(est.st_mode) && !S_ISREG(est.st_mode)) continue;
                entry.link = true;
                entry.directory = S_ISDIR(est.st_mode);
            } else if (type == DT_DIR) {
                entry.directory = true;
            } else if (type != DT_REG) {
                continue;  // devices, pipes and sockets are not files DOS can use
            }
            entries.push_back(std::move(entry));
        }
    }
    // A stable order (aliases are given in it): by name without case, then by bytes. The
    // order is found on indices and the entries moved once, as an entry is large to swap.
    for (auto& e : entries) e.dos = dos_names::upper(e.host);
    std::vector<uint32_t> order(entries.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        const DirEntry& x = entries[a];
        const DirEntry& y = entries[b];
        int by_dos = x.dos.compare(y.dos);
        return by_dos != 0 ? by_dos < 0 : x.host < y.host;
    });
    std::vector<DirEntry> sorted;
    sorted.reserve(entries.size());
    for (uint32_t i : order) sorted.push_back(std::move(entries[i]));
    entries = std::move(sorted);
    listing->by_dos.reserve(entries.size());
    // Most directories hold only 8.3 names of ASCII, no two alike but for case: then each
    // name in upper case (as the order has it already) is its DOS name, as the mapping
    // below would give. Any other directory is mapped with aliases.
    bool own_names = std::all_of(entries.begin(), entries.end(),
                                 [](const DirEntry& e) { return dos_names::is_plain_83(e.host); });
    for (size_t i = 0; own_names && i < entries.size(); ++i)
        own_names = listing->by_dos.emplace(entries[i].dos, i).second;
    if (own_names) {
        for (auto& e : entries) e.fcb = dos_names::to_fcb(e.dos);
        listing->entries = std::move(entries);
        return listing;
    }
    listing->by_dos.clear();
    std::vector<std::string> hosts;
    std::vector<std::optional<std::string>> spellings;
    hosts.reserve(entries.size());
    spellings.reserve(entries.size());
    for (auto& e : entries) {
        hosts.push_back(e.host);
        bool ascii = std::all_of(e.host.begin(), e.host.end(), [](char c) { return uint8_t(c) < 0x80; });
        spellings.push_back(ascii ? std::nullopt : utf8_to_code_page(code_page_, e.host));
    }
    auto dos = dos_names::map_directory(hosts, spellings);
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i].dos = std::move(dos[i]);
        entries[i].fcb = dos_names::to_fcb(entries[i].dos);
        listing->by_dos.emplace(entries[i].dos, i);
    }
    listing->entries = std::move(entries);
    return listing;
}

std::shared_ptr<const Listing> DriveTable::cached_listing(int drive_index, const std::string& host_dir,
                                                          const struct stat& st) {
    for (auto it = cache_.begin(); it != cache_.end(); ++it) {
        Listing& l = **it;
        if (l.drive != drive_index || l.host_dir != host_dir) continue;
        // A listing whose directory reports its changes holds while none came (whatever
        // its times, which a change in the same clock tick leaves as they were): the stat
        // shows whether the directory is still the one at this place. Otherwise its times
        // tell whether it changed.
        bool same_dir = l.dev == st.st_dev && l.ino == st.st_ino;
        if (l.watch < 0) ++time_checks_;
        bool holds =
            l.watch >= 0 ? !l.changed : same_time(l.mtime, st.st_mtim) && same_time(l.ctime, st.st_ctim);
        if (same_dir && holds && watch_in_use(l)) {
            auto hit = *it;
            hit->checked_in_call = call_;
            cache_.erase(it);
            cache_.push_front(hit);
            return hit;
        }
        unwatch(l);
        cache_.erase(it);
        break;
    }
    return nullptr;
}

std::shared_ptr<const Listing> DriveTable::unchanged_by_reports(int drive_index, const std::string& host_dir,
                                                                uint64_t parent_id) {
    for (auto it = cache_.begin(); it != cache_.end(); ++it) {
        Listing& l = **it;
        if (l.drive != drive_index || l.host_dir != host_dir) continue;
        if (l.watch < 0 || l.changed || l.parent_id != parent_id) return nullptr;
        auto hit = *it;
        hit->checked_in_call = call_;
        cache_.erase(it);
        cache_.push_front(hit);
        return hit;
    }
    return nullptr;
}

std::shared_ptr<const Listing> DriveTable::read_listing(int drive_index, const std::string& host_dir,
                                                        uint64_t parent_id) {
    UniqueFd fd(open_dir(drive_index, host_dir));
    struct stat st {};
    if (!fd.valid()) return nullptr;
    if (fstat(fd.get(), &st) != 0) return nullptr;
    auto fresh = load_listing(drive_index, host_dir, fd.release(), st);
    if (!fresh) return nullptr;  // fd closed with the failed listing
    fresh->id = ++last_listing_id_;
    fresh->parent_id = parent_id;
    fresh->checked_in_call = call_;
    cache_.push_front(fresh);
    if (cache_.size() > LISTING_CACHE_SIZE) {
        unwatch(*cache_.back());
        cache_.pop_back();
    }
    return fresh;
}

std::shared_ptr<const Listing> DriveTable::checked_this_call(int drive_index, const std::string& host_dir) {
    if (call_ == 0) return nullptr;
    for (const auto& l : cache_)
        if (l->drive == drive_index && l->host_dir == host_dir)
            return l->checked_in_call == call_ ? l : nullptr;
    return nullptr;
}

std::shared_ptr<const Listing> DriveTable::listing(int drive_index, const std::string& host_dir) {
    if (auto hit = checked_this_call(drive_index, host_dir)) return hit;
    take_reports();
    bool root = host_dir == ".";
    if (root)
        if (auto hit = unchanged_by_reports(drive_index, host_dir, 0)) return hit;
    // The root is the drive's own descriptor: a stat of it tells whether the cached root
    // listing still holds, with no lookup. Any other directory is looked up beneath the
    // root afresh, so that a cached listing is used only while its directory is there.
    const Drive* d = drive(drive_index);
    struct stat st {};
    if (root && d != nullptr && d->root_fd.valid()) {
        if (fstat(d->root_fd.get(), &st) != 0) return nullptr;
    } else {
        UniqueFd fd(open_dir(drive_index, host_dir));
        if (!fd.valid() || fstat(fd.get(), &st) != 0) return nullptr;
    }
    if (auto hit = cached_listing(drive_index, host_dir, st)) return hit;
    return read_listing(drive_index, host_dir, 0);
}

std::shared_ptr<const Listing> DriveTable::child_listing(const Listing& parent, const DirEntry& entry) {
    std::string host_dir = join_host(parent.host_dir, entry.host);
    if (auto hit = checked_this_call(parent.drive, host_dir)) return hit;
    if (entry.link) return listing(parent.drive, host_dir);
    // A directory reached through a symlink is looked up above on every call (the link
    // may lead elsewhere now); one reached from its parent's entry holds while no change
    // is reported in it and the parent is the same reading.
    take_reports();
    if (auto hit = unchanged_by_reports(parent.drive, host_dir, parent.id)) return hit;
    // The parent was found beneath the root just now; its entry, looked at without
    // following a symlink, is a directory inside it, as one step of the component walk.
    struct stat st {};
    if (fstatat(parent.dir_fd.get(), entry.host.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISDIR(st.st_mode))
        return listing(parent.drive, host_dir);
    if (auto hit = cached_listing(parent.drive, host_dir, st)) {
        // Found in this reading of the parent: its place holds while the parent does.
        const_cast<Listing&>(*hit).parent_id = parent.id;
        return hit;
    }
    return read_listing(parent.drive, host_dir, parent.id);
}

void DriveTable::invalidate(int drive_index) {
    drop_if([&](const Listing& l) { return l.drive == drive_index; });
}

template <class Which>
void DriveTable::drop_if(Which which) {
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (which(**it)) {
            unwatch(**it);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

void DriveTable::set_listing_check(ListingCheck check, uint64_t watch_after) {
    drop_if([](const Listing&) { return true; });
    listing_check_ = check;
    watch_after_ = watch_after;
}

namespace {

// What a watch reports: names made, gone or moved, and the directory itself changed, moved
// or gone. A file's own changes (its bytes, its times) are no change of the listing.
constexpr uint32_t WATCHED = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF |
                             IN_MOVE_SELF | IN_ATTRIB | IN_ONLYDIR;

}  // namespace

namespace {

// File systems whose every change, whoever makes it, is reported to a watch: local ones.
// On a network or shared-folder file system (NFS, SMB, 9p, FUSE) another machine's
// changes are not reported, so a directory there is checked by its times.
bool reports_every_change(int dir_fd) {
    struct statfs fs {};
    if (fstatfs(dir_fd, &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
        case EXT4_SUPER_MAGIC:  // also ext2 and ext3
        case XFS_SUPER_MAGIC:
        case BTRFS_SUPER_MAGIC:
        case TMPFS_MAGIC:
        case F2FS_SUPER_MAGIC: return true;
        default: return false;
    }
}

}  // namespace

int DriveTable::watch_directory(int dir_fd) {
    if (listing_check_ != ListingCheck::Reports || no_reports_ || !reports_every_change(dir_fd)) return -1;
    if (!reports_fd_.valid()) {
        reports_fd_.reset(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
        if (!reports_fd_.valid()) {
            no_reports_ = true;
            return -1;
        }
    }
    // The directory by its descriptor, so that the watch is on what was opened.
    std::string proc = "/proc/self/fd/" + std::to_string(dir_fd);
    int wd = inotify_add_watch(reports_fd_.get(), proc.c_str(), WATCHED);
    if (wd < 0) return -1;  // checked by its times
    ++watch_users_[wd];
    return wd;
}

void DriveTable::release_watch(int wd) {
    if (wd < 0) return;
    auto it = watch_users_.find(wd);
    if (it != watch_users_.end() && --it->second == 0) {
        watch_users_.erase(it);
        inotify_rm_watch(reports_fd_.get(), wd);
    }
}

bool DriveTable::watch_in_use(Listing& l) {
    if (l.watch >= 0 || l.watch_tried || time_checks_ < watch_after_) return true;
    l.watch_tried = true;
    int wd = watch_directory(l.dir_fd.get());
    if (wd < 0) return true;  // checked by its times
    // The directory is looked at again after the watch began: a change before that look
    // shows in its times, one after it is reported.
    struct stat st {};
    if (fstat(l.dir_fd.get(), &st) != 0 || st.st_dev != l.dev || st.st_ino != l.ino ||
        !same_time(st.st_mtim, l.mtime) || !same_time(st.st_ctim, l.ctime)) {
        release_watch(wd);
        return false;
    }
    l.watch = wd;
    return true;
}

void DriveTable::unwatch(Listing& l) {
    release_watch(l.watch);
    l.watch = -1;
}

void DriveTable::take_reports() {
    if (!reports_fd_.valid() || watch_users_.empty()) return;
    if (call_ != 0 && reports_taken_in_call_ == call_) return;
    reports_taken_in_call_ = call_;
    alignas(inotify_event) char buffer[8192];
    constexpr size_t LARGEST_REPORT = sizeof(inotify_event) + NAME_MAX + 1;
    for (;;) {
        ssize_t n = read(reports_fd_.get(), buffer, sizeof buffer);
        if (n <= 0) return;  // none waiting
        for (size_t at = 0; at + sizeof(inotify_event) <= size_t(n);) {
            inotify_event report{};
            std::memcpy(&report, buffer + at, sizeof report);
            const char* name_at = buffer + at + sizeof(inotify_event);
            std::string_view name(name_at, report.len != 0 ? strnlen(name_at, report.len) : 0);
            at += sizeof(inotify_event) + report.len;
            if (report.mask & IN_Q_OVERFLOW) {
                // Reports were lost: no listing can be trusted to hold.
                for (auto& l : cache_) l->changed = true;
                continue;
            }
            for (auto& l : cache_)
                if (l->watch == report.wd) apply_report(*l, report.mask, name);
            if (report.mask & IN_IGNORED) watch_users_.erase(report.wd);  // the watch is gone
        }
        if (size_t(n) + LARGEST_REPORT <= sizeof buffer) return;  // that was all there was
    }
}

void DriveTable::apply_report(Listing& l, uint32_t mask, std::string_view name) {
    if (l.changed) return;
    if ((mask & IN_ATTRIB) && !name.empty()) return;  // an entry's own status
    bool added = (mask & (IN_CREATE | IN_MOVED_TO)) != 0;
    bool gone = (mask & (IN_DELETE | IN_MOVED_FROM)) != 0;
    if ((added || gone) && !name.empty()) {
        auto own = std::find_if(l.own_changes.begin(), l.own_changes.end(), [&](const Listing::OwnChange& c) {
            return c.added == added && c.host == name;
        });
        if (own != l.own_changes.end()) {
            l.own_changes.erase(own);
            return;
        }
    }
    l.changed = true;
    l.own_changes.clear();
}

void DriveTable::expect_own_change(Listing& l, bool added, const std::string& host_name) {
    constexpr size_t MOST_AWAITED = 4096;
    if (l.own_changes.size() >= MOST_AWAITED) {
        l.changed = true;  // reports that do not come: read it afresh
        l.own_changes.clear();
        return;
    }
    l.own_changes.push_back({added, host_name});
}

// Finds the changeable cache entry behind the const listing that a Location holds. Null means it
// has been evicted or replaced since; updating such a copy would help no later lookup.
Listing* DriveTable::cached(const Listing* dir) {
    for (auto& l : cache_)
        if (l.get() == dir) return l.get();
    return nullptr;
}

namespace {

// After a change through the listing's own directory: its times are the directory's new
// ones, so the next lookup keeps it.
void refresh_times(Listing& l) {
    struct stat st {};
    if (fstat(l.dir_fd.get(), &st) == 0) {
        l.mtime = st.st_mtim;
        l.ctime = st.st_ctim;
    }
}

}  // namespace

void DriveTable::note_added(const Listing* dir, const std::string& host_name, bool directory) {
    Listing* l = cached(dir);
    std::string dos = dos_names::upper(host_name);
    if (l == nullptr) return;  // not cached: read afresh when next needed
    if (!dos_names::is_plain_83(host_name) || l->by_dos.count(dos)) {
        drop_if([&](const Listing& c) { return &c == l; });
        return;
    }
    DirEntry e;
    e.host = host_name;
    e.dos = dos;
    e.fcb = dos_names::to_fcb(dos);
    e.directory = directory;
    l->by_dos.emplace(dos, l->entries.size());
    l->entries.push_back(std::move(e));
    if (l->watch >= 0)
        expect_own_change(*l, true, host_name);
    else
        refresh_times(*l);
}

void DriveTable::note_removed(const Listing* dir, const std::string& host_name, Times times) {
    Listing* l = cached(dir);
    if (l == nullptr) return;
    for (auto it = l->by_dos.begin(); it != l->by_dos.end(); ++it) {
        DirEntry& e = l->entries[it->second];
        if (e.host != host_name) continue;
        if (l->watch >= 0)
            expect_own_change(*l, false, e.host);
        else if (times == Times::Refresh)
            refresh_times(*l);
        e.dos.clear();
        e.host.clear();
        l->by_dos.erase(it);
        return;
    }
    drop_if([&](const Listing& c) { return &c == l; });
}

// Follows the path from the root listing down, one child_listing per directory. Three outcomes
// matter to callers: for the root, an entry but no parent; for a name that exists, both; for a
// missing last name in an existing directory, a parent but no entry, which is what a create needs.
// A missing or non-directory part further up is PathNotFound.
std::optional<Location> DriveTable::locate(const DosPath& path, DosError* error) {
    auto fail = [&](DosError e) -> std::optional<Location> {
        if (error) *error = e;
        return std::nullopt;
    };
    const Drive* d = drive(path.drive);
    if (d == nullptr) return fail(DosError::InvalidDrive);
    if (!d->has_medium()) return fail(DosError::NotReady);
    Location loc;
    loc.drive = path.drive;
    loc.path = path;
    auto parts = split_components(path.components);
    if (parts.empty()) {
        DirEntry root;
        root.directory = true;
        loc.entry = root;
        return loc;
    }
    auto dir = listing(path.drive, ".");
    for (size_t i = 0; i < parts.size(); ++i) {
        if (!dir) return fail(DosError::PathNotFound);
        const DirEntry* e = dir->find(std::string(parts[i]));
        if (i + 1 == parts.size()) {
            loc.parent = dir;
            // A copy, so the location stays whole when a later note_added or note_removed changes
            // the listing.
            if (e) loc.entry = *e;
            return loc;
        }
        if (e == nullptr || !e->directory) return fail(DosError::PathNotFound);
        dir = child_listing(*dir, *e);
    }
    return loc;
}

std::optional<std::string> DriveTable::host_path(const DosPath& path, DosError* error) {
    auto loc = locate(path, error);
    if (!loc) return std::nullopt;
    if (!loc->entry) {
        if (error) *error = DosError::FileNotFound;
        return std::nullopt;
    }
    return loc->host();
}

namespace {

// Whether an open with these flags may go to the drive; errno says why not: ENOENT for no
// drive (or no medium), EROFS for a flag that could change a file on a read-only drive.
bool may_open(const Drive* d, int flags) {
    if (d == nullptr || !d->root_fd.valid()) {
        errno = ENOENT;
        return false;
    }
    if (d->read_only() && (flags & WRITE_FLAGS)) {
        errno = EROFS;
        return false;
    }
    return true;
}

// Opens a path beneath a directory with openat2 and the given resolve flags (the result,
// a descriptor or -1 with errno). Nothing where the host kernel has no openat2: from then
// on every lookup takes the way without it.
std::optional<int> open_with_openat2(int dir_fd, const char* path, int flags, int mode, uint64_t resolve) {
    if (beneath_lookup() != BeneathLookup::Openat2) return std::nullopt;
    open_how how{};
    how.flags = uint64_t(flags | O_CLOEXEC);
    how.mode = (flags & O_CREAT) ? uint64_t(mode) : 0;
    how.resolve = resolve;
    int fd = int(syscall(SYS_openat2, dir_fd, path, &how, sizeof how));
    if (fd >= 0 || errno != ENOSYS) return fd;
    set_beneath_lookup(BeneathLookup::ComponentWalk);
    return std::nullopt;
}

// Opens one host name in a directory, following no symlink: openat2 beneath the directory,
// or O_NOFOLLOW where there is no openat2. A symlink gives ELOOP.
int open_in_directory(int dir_fd, const std::string& name, int flags, int mode) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
        errno = ENOENT;  // not one name: never taken as a path
        return -1;
    }
    if (auto fd = open_with_openat2(dir_fd, name.c_str(), flags, mode,
                                    RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS))
        return *fd;
    return openat(dir_fd, name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
}

}  // namespace

int DriveTable::open_beneath(int drive_index, const std::string& host_relative, int flags, int mode) const {
    const Drive* d = drive(drive_index);
    if (!may_open(d, flags)) return -1;
    if (auto fd = open_with_openat2(d->root_fd.get(), host_relative.c_str(), flags, mode,
                                    RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS))
        return *fd;
    return open_by_component_walk(d->root_fd.get(), host_relative, flags, mode);
}

int DriveTable::open_entry(const Location& where, int flags) const {
    if (!may_open(drive(where.drive), flags)) return -1;
    if (!where.parent || !where.entry || where.entry->link)
        return open_beneath(where.drive, where.host(), flags, 0);
    int fd = open_in_directory(where.parent->dir_fd.get(), where.entry->host, flags, 0);
    if (fd < 0 && errno == ELOOP) return open_beneath(where.drive, where.host(), flags, 0);
    return fd;
}

std::string DriveTable::absolute_host_path(const Location& where, const std::string& host_name) const {
    const Drive* d = drive(where.drive);
    if (d == nullptr || !where.parent) return {};
    std::string path = d->absolute_dir;
    std::string_view below(where.parent->host_dir);
    if (below.substr(0, 1) == ".") below.remove_prefix(1);  // "." or "./a/b"
    path += below;
    path += '/';
    path += host_name;
    return path;
}

bool DriveTable::stat_path(int drive_index, const std::string& host_relative, struct stat* st) const {
    UniqueFd fd(open_beneath(drive_index, host_relative, O_PATH, 0));
    return fd.valid() && fstat(fd.get(), st) == 0;
}

// A plain entry is looked at in one step from the listing's own descriptor. A link needs the full
// lookup, since DOS is to see the size and time of the file it leads to.
bool DriveTable::stat_entry(const Listing& dir, const DirEntry& e, struct stat* st) const {
    if (e.link) return stat_path(dir.drive, join_host(dir.host_dir, e.host), st);
    return fstatat(dir.dir_fd.get(), e.host.c_str(), st, AT_SYMLINK_NOFOLLOW) == 0;
}

// Returns 0 or a positive errno value, as remove, rename and replace do. A location without a
// parent is the root, which already exists.
int DriveTable::make_directory(const Location& where, const std::string& host_name) {
    const Drive* d = drive(where.drive);
    if (d == nullptr || !d->has_medium()) return ENOENT;
    if (d->read_only()) return EROFS;
    if (!where.parent) return EEXIST;
    int rc = mkdirat(where.parent->dir_fd.get(), host_name.c_str(), 0777) == 0 ? 0 : errno;
    if (rc == 0) note_added(where.parent.get(), host_name, true);
    return rc;
}

int DriveTable::remove(const Location& what, bool directory) {
    const Drive* d = drive(what.drive);
    if (d == nullptr || !d->has_medium()) return ENOENT;
    if (d->read_only()) return EROFS;
    if (!what.parent || !what.entry) return ENOENT;
    // unlinkat does not follow links, so removing a link takes away the link and leaves its target
    // in place.
    int rc = unlinkat(what.parent->dir_fd.get(), what.entry->host.c_str(), directory ? AT_REMOVEDIR : 0) == 0
                 ? 0
                 : errno;
    if (rc != 0) return rc;
    if (directory)
        invalidate(what.drive);  // listings below it are gone
    else
        note_removed(what.parent.get(), what.entry->host);
    return 0;
}

int DriveTable::rename(const Location& from, const Location& to_parent, const std::string& host_name) {
    const Drive* d = drive(from.drive);
    if (d == nullptr || !d->has_medium()) return ENOENT;
    if (d->read_only()) return EROFS;
    if (from.drive != to_parent.drive) return EXDEV;
    if (!from.parent || !from.entry || !to_parent.parent) return ENOENT;
    int rc = int(syscall(SYS_renameat2, from.parent->dir_fd.get(), from.entry->host.c_str(),
                         to_parent.parent->dir_fd.get(), host_name.c_str(), RENAME_NOREPLACE)) == 0
                 ? 0
                 : errno;
    if (rc != 0) return rc;
    if (from.entry->directory || from.entry->link) {
        invalidate(from.drive);  // listings below it have moved
    } else {
        // Within one directory, the new entry's change gives the listing its times.
        bool same_dir = from.parent.get() == to_parent.parent.get();
        note_removed(from.parent.get(), from.entry->host, same_dir ? Times::Later : Times::Refresh);
        note_added(to_parent.parent.get(), host_name, false);
    }
    return 0;
}

int DriveTable::replace(const Location& from, const Location& existing, std::optional<mode_t> from_mode,
                        const struct stat* existing_stat) {
    const Drive* d = drive(from.drive);
    if (d == nullptr || !d->has_medium()) return ENOENT;
    if (d->read_only()) return EROFS;
    if (from.drive != existing.drive) return EXDEV;
    if (!from.parent || !from.entry || !existing.parent || !existing.entry) return ENOENT;
    struct stat st {};
    if (existing_stat != nullptr)
        st = *existing_stat;
    else if (fstatat(existing.parent->dir_fd.get(), existing.entry->host.c_str(), &st, AT_SYMLINK_NOFOLLOW) !=
             0)
        return errno;
    if (S_ISLNK(st.st_mode)) return replace_link_target(from, existing);
    if (!S_ISREG(st.st_mode)) return EISDIR;
    if (from_mode != (st.st_mode & 07777)) {
        if (int rc = set_mode(from, st.st_mode & 07777); rc != 0) return rc;
    }
    int rc = int(syscall(SYS_renameat2, from.parent->dir_fd.get(), from.entry->host.c_str(),
                         existing.parent->dir_fd.get(), existing.entry->host.c_str(), 0)) == 0
                 ? 0
                 : errno;
    if (rc != 0) return rc;
    note_removed(from.parent.get(), from.entry->host);
    // The replaced name shows as one moved in; the listing holds it already.
    if (Listing* l = cached(existing.parent.get()); l != nullptr && l->watch >= 0)
        expect_own_change(*l, true, existing.entry->host);
    return 0;
}

namespace {

// The host path the kernel reports for an open descriptor; "" when there is none.
std::string read_fd_path(int fd) {
    char buf[4096];
    std::string proc = "/proc/self/fd/" + std::to_string(fd);
    ssize_t n = readlink(proc.c_str(), buf, sizeof buf);
    // readlink cuts a long text without an error, so a completely filled buffer counts as no path
    // rather than as a wrong one.
    return n > 0 && size_t(n) < sizeof buf ? std::string(buf, size_t(n)) : std::string();
}

}  // namespace

// A link inside the drive stands for the file it leads to, as writing through it would
// change that file: the file is replaced and the link stays. The file is found beneath
// the root (a link leading outside is not there for DOS at all).
int DriveTable::replace_link_target(const Location& from, const Location& link) {
    UniqueFd target_fd(open_beneath(link.drive, link.host(), O_PATH, 0));
    if (!target_fd.valid()) return errno;
    struct stat st {};
    if (fstat(target_fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return EISDIR;
    std::string target = read_fd_path(target_fd.get());
    UniqueFd root_fd(open_beneath(link.drive, ".", O_PATH | O_DIRECTORY, 0));
    if (!root_fd.valid()) return errno;
    std::string root = read_fd_path(root_fd.get());
    // The slash after the root is tested as well as the prefix: with root "/srv/c", the path
    // "/srv/cd/f" shares the prefix but has "d" where the slash must be. For "/srv/c/sub/f" the
    // rest is "sub/f", split into parent "sub" and name "f".
    if (root.empty() || target.size() <= root.size() + 1 || target.compare(0, root.size(), root) != 0 ||
        target[root.size()] != '/')
        return EACCES;
    std::string relative = target.substr(root.size() + 1);
    size_t slash = relative.rfind('/');
    std::string parent = slash == std::string::npos ? "." : relative.substr(0, slash);
    std::string name = slash == std::string::npos ? relative : relative.substr(slash + 1);
    // The parent is looked up beneath the root again, so the rename works on a confined descriptor
    // and not on the absolute path read from /proc.
    UniqueFd parent_fd(open_beneath(link.drive, parent, O_PATH | O_DIRECTORY, 0));
    if (!parent_fd.valid()) return errno;
    if (int rc = set_mode(from, st.st_mode & 07777); rc != 0) return rc;
    if (syscall(SYS_renameat2, from.parent->dir_fd.get(), from.entry->host.c_str(), parent_fd.get(),
                name.c_str(), 0) != 0)
        return errno;
    invalidate(link.drive);  // the replaced file may lie in another listing
    return 0;
}

int DriveTable::set_mode(const Location& what, mode_t mode) {
    const Drive* d = drive(what.drive);
    if (d == nullptr || !d->has_medium()) return ENOENT;
    if (d->read_only()) return EROFS;
    // The file is opened beneath the root first, so a symlink cannot lead the change out.
    UniqueFd fd(open_beneath(what.drive, what.host(), O_PATH, 0));
    if (!fd.valid()) return errno;
    // fchmod refuses an O_PATH descriptor, while chmod through its /proc entry reaches the file
    // that the descriptor holds, whatever its name leads to by now.
    std::string proc = "/proc/self/fd/" + std::to_string(fd.get());
    return chmod(proc.c_str(), mode) == 0 ? 0 : errno;
}

int DriveTable::create_file(const Location& where, const std::string& host_name, int flags) {
    const Drive* d = drive(where.drive);
    if (d == nullptr || !d->has_medium()) return -ENOENT;
    if (d->read_only()) return -EROFS;
    if (!where.parent) return -EEXIST;
    // The parent was found beneath the root in this lookup: the file is made in it by name.
    int fd = open_in_directory(where.parent->dir_fd.get(), host_name, flags | O_CREAT | O_EXCL, 0666);
    int rc = fd >= 0 ? fd : -errno;
    if (fd >= 0) note_added(where.parent.get(), host_name, false);
    return rc;
}

}  // namespace zorvane
