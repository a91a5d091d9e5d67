// Drives, directories and searches: select and report drives, free space, serial number
// and label, make, remove and change directories, the current directory, true names, the
// DTA and find first/next.
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/dos/devices.hpp"
#include "platform/dos/dos_time.hpp"
#include "platform/dos/drive_space.hpp"
#include "platform/dos/kernel.hpp"
#include "platform/dos/kernel_data.hpp"
#include "platform/dos/layout/file_attributes.hpp"
#include "platform/dos/layout/find_record.hpp"

namespace zorvane {

namespace {

// DOS search-attribute rules: attribute 08h alone finds only the volume label; otherwise
// an entry is found unless it has a hidden, system, directory or label bit the search
// attribute lacks.
bool attribute_matches(uint8_t search, uint8_t entry) {
    // The comparison is for equality, so 08h joined with other bits falls through to the general
    // rule, where the label is found along with ordinary entries.
    if (search == file_attr::VOLUME) return (entry & file_attr::VOLUME) != 0;
    // Only the four listed bits can exclude an entry. A search for DIRECTORY meeting an entry with
    // HIDDEN and DIRECTORY leaves HIDDEN over, so the entry is refused; an entry whose only bits
    // lie outside the four matches every search but the label-only one.
    return (entry & ~search &
            (file_attr::HIDDEN | file_attr::SYSTEM | file_attr::VOLUME | file_attr::DIRECTORY)) == 0;
}

// A volume label as find shows it: 8 characters, a dot, the other 3.
std::string label_name(const std::string& label) {
    if (label.size() <= 8) return label;
    // "MYBACKUPSET" becomes "MYBACKUP.SET"; a label of exactly 8 characters has returned above and
    // gets no dot.
    return label.substr(0, 8) + "." + label.substr(8);
}

dos_names::Fcb label_fcb(const std::string& label) {
    dos_names::Fcb f;
    f.fill(' ');
    // The label runs straight across the name and extension fields without being split at a dot.
    // Short labels keep the blanks from the fill, and characters beyond the array's size are
    // dropped.
    for (size_t i = 0; i < label.size() && i < f.size(); ++i) f[i] = label[i];
    return f;
}

}  // namespace

DosError DosKernel::int21_disk_reset(Registers&) {  // AH=0Dh
    return DosError::None;                          // writes go to the host at once; nothing is buffered
}

DosError DosKernel::int21_select_drive(Registers& r) {  // AH=0Eh
    // DL counts from 0 for A here, unlike the calls where 0 means the current drive. An unknown
    // drive leaves the current one as it was, and AL reports DRIVE_COUNT either way, so a program
    // learns the outcome only by asking for the current drive.
    if (drives_.drive(r.dl()) != nullptr) memory_.write8(kernel_data::at(kernel_data::CURRENT_DRIVE), r.dl());
    r.set_al(DRIVE_COUNT);
    return DosError::None;
}

DosError DosKernel::int21_current_drive(Registers& r) {  // AH=19h
    r.set_al(current_drive());
    return DosError::None;
}

DosError DosKernel::int21_set_dta(Registers& r) {  // AH=1Ah
    // The address is taken without a range check; the calls that write through the DTA check it
    // when they use it.
    set_dta(GuestAddress{r.ds, r.dx});
    return DosError::None;
}

DosError DosKernel::int21_get_dta(Registers& r) {  // AH=2Fh
    GuestAddress a = dta();
    r.es = a.segment;
    r.bx = a.offset;
    return DosError::None;
}

// Takes a drive index counted from 0 and returns nothing for an unknown drive or one without a
// medium. Both AH=36h and the allocation calls turn that into their own "invalid drive" answer
// instead of an error code.
std::optional<DosKernel::DriveGeometry> DosKernel::drive_geometry(int index) {
    const Drive* d = drives_.drive(index);
    if (d == nullptr) return std::nullopt;
    if (!d->has_medium()) {
        // No medium: the handler is asked (and retried) before the drive is given up.
        static_cast<void>(disk_error(index, 0x02, DiskAccess::Read, DiskArea::Fat, IgnoreAnswer::NotOffered));
        return std::nullopt;
    }
    struct statvfs vfs {};
    // Both counts stay 0 if fstatvfs fails, so such a drive is reported as having no clusters, not
    // as invalid.
    uint64_t total = 0, avail = 0;
    if (d->config.capacity != 0) {
        // A drive with a capacity: what its tree takes up is gone from it.
        total = d->config.capacity;
        // The subtraction is unsigned. Without the min, a tree of 12 MB on a drive with a capacity
        // of 10 MB would wrap to a huge free space instead of giving 0.
        avail = total - std::min(total, bytes_in_use(d->root_fd.get()));
    } else if (fstatvfs(d->root_fd.get(), &vfs) == 0) {
        total = uint64_t(vfs.f_blocks) * vfs.f_frsize;
        // f_bavail leaves out the blocks the host reserves for privileged users, so the figure is
        // what an ordinary process can really write.
        avail = uint64_t(vfs.f_bavail) * vfs.f_frsize;
    }
    if (d->read_only()) avail = 0;
    // 512-byte sectors; the smallest cluster (up to 64 sectors, 32 KiB) that lets the
    // counts fit a word; beyond that the counts are clamped (DOS shows at most ~2 GiB).
    DriveGeometry g;
    // For 100 MiB, 2 sectors per cluster still give 102400 clusters, which is too many, so the
    // size doubles to 4 and the loop stops at 51200.
    while (g.sectors_per_cluster < 64 && total / (uint64_t(g.sectors_per_cluster) * 512) > 0xFFFE)
        g.sectors_per_cluster = uint16_t(g.sectors_per_cluster * 2);
    uint64_t cluster = uint64_t(g.sectors_per_cluster) * g.bytes_per_sector;
    // At 64 sectors per cluster the limit of 0xFFFE clusters comes to 65534 * 32768 bytes, just
    // under 2 GiB; a larger drive is shown as that size.
    g.clusters = uint16_t(std::min<uint64_t>(total / cluster, 0xFFFE));
    // Free clusters are held to the clamped total, not to a word, so a program that subtracts free
    // from total never gets a negative number of used clusters.
    g.free_clusters = uint16_t(std::min<uint64_t>(avail / cluster, g.clusters));
    return g;
}

DosError DosKernel::int21_free_space(Registers& r) {  // AH=36h
    // DL is 0 for the current drive and 1 for A, while drive_geometry counts from 0.
    auto g = drive_geometry(r.dl() == 0 ? current_drive() : r.dl() - 1);
    r.ax = 0xFFFF;  // invalid drive (no carry)
    if (!g) return DosError::None;
    r.ax = g->sectors_per_cluster;
    r.cx = g->bytes_per_sector;
    r.dx = g->clusters;
    r.bx = g->free_clusters;
    return DosError::None;
}

// Shared by AH=1Bh and AH=1Ch; the drive number is 0 for the current drive and 1 for A. Failure
// shows only in AL, and the other registers then keep their values.
DosError DosKernel::allocation_information(Registers& r, uint8_t drive_number) {
    auto g = drive_geometry(drive_number == 0 ? current_drive() : drive_number - 1);
    if (!g) {
        r.set_al(0xFF);  // invalid drive
        return DosError::None;
    }
    // DS:BX points at the media descriptor byte: a fixed disk's.
    GuestAddress media = kernel_data::at(kernel_data::MEDIA_ID);
    // The byte is written again on each successful call, so DS:BX leads to F8h even if a program
    // has overwritten it since.
    memory_.write8(media, 0xF8);
    // The cluster size stops growing at 64 sectors, so it fits in AL.
    r.set_al(uint8_t(g->sectors_per_cluster));
    r.cx = g->bytes_per_sector;
    r.dx = g->clusters;
    // The caller's DS is replaced by the result, so nothing after this line may use r.ds to reach
    // the program's own data.
    r.ds = media.segment;
    r.bx = media.offset;
    return DosError::None;
}

DosError DosKernel::int21_default_drive_allocation(Registers& r) {  // AH=1Bh
    return allocation_information(r, 0);
}

DosError DosKernel::int21_drive_allocation(Registers& r) {  // AH=1Ch
    return allocation_information(r, r.dl());
}

// ---- directories ----

DosError DosKernel::int21_make_directory(Registers& r) {  // AH=39h
    auto named = guest_path(GuestAddress{r.ds, r.dx}, false);
    // The directory calls report a missing name as "path not found", so "file not found" is
    // translated and other errors pass through.
    if (!named) return named.error() == DosError::FileNotFound ? DosError::PathNotFound : named.error();
    const DosPath& path = *named;
    // The root already exists and a device name cannot become a directory; both are refused before
    // the disk is looked at.
    if (path.components.empty() || devices::by_name(path.name()) != DeviceId::None)
        return DosError::AccessDenied;
    // The same limit applies when changing directory, so no directory is made here that could not
    // then be made current.
    if (path.components.size() > MAX_CURRENT_DIR) return DosError::PathNotFound;
    Location loc = DOS_TRY_VALUE(locate(path, true));
    // An entry of either kind blocks the name, a file as much as a directory.
    if (loc.entry) return DosError::AccessDenied;
    // Asked only after the name is known to be free, so an existing entry gives AccessDenied
    // without the write check being reached.
    DOS_TRY(check_writable(path.drive, DiskArea::Directory));
    int rc = drives_.make_directory(loc, drives_.new_host_name(path.name()));
    // The result is an errno value, 0 for success. These two can still occur after a successful
    // locate if the host's parent directory has disappeared in the meantime.
    if (rc == ENOENT || rc == ENOTDIR) return DosError::PathNotFound;
    return rc == 0 ? DosError::None : DosError::AccessDenied;
}

DosError DosKernel::int21_remove_directory(Registers& r) {  // AH=3Ah
    auto named = guest_path(GuestAddress{r.ds, r.dx}, false);
    if (!named) return named.error() == DosError::FileNotFound ? DosError::PathNotFound : named.error();
    const DosPath& path = *named;
    if (path.components.empty()) return DosError::AccessDenied;
    Location loc = DOS_TRY_VALUE(locate(path, true));
    // A file of that name counts as a missing directory here.
    if (!loc.entry || !loc.entry->directory) return DosError::PathNotFound;
    const Drive* d = drives_.drive(path.drive);
    const std::string& cur = d->current_dir;
    // The directory is refused if it is the drive's current one or a parent of it. With "WORK\SUB"
    // current, "WORK" is refused; the added backslash keeps a current "WORK2" from blocking the
    // removal of "WORK".
    if (cur == path.components || cur.rfind(path.components + "\\", 0) == 0)
        return DosError::CurrentDirectory;
    DOS_TRY(check_writable(path.drive, DiskArea::Directory));
    int rc = drives_.remove(loc, true);
    if (rc == ENOENT || rc == ENOTDIR) return DosError::PathNotFound;
    return rc == 0 ? DosError::None : DosError::AccessDenied;
}

DosError DosKernel::int21_change_directory(Registers& r) {  // AH=3Bh
    auto named = guest_path(GuestAddress{r.ds, r.dx}, false);
    if (!named) return DosError::PathNotFound;
    const DosPath& path = *named;
    if (path.components.size() > MAX_CURRENT_DIR) return DosError::PathNotFound;
    if (!path.components.empty()) {
        auto loc = locate(path, false);
        // Only "file not found" is translated; other errors from the lookup reach the program
        // unchanged.
        if (!loc) return loc.error() == DosError::FileNotFound ? DosError::PathNotFound : loc.error();
        if (!loc->entry || !loc->entry->directory) return DosError::PathNotFound;
    } else if (!drives_.drive(path.drive)->has_medium()) {
        // The root needs no lookup when a medium is present. Without one, locate is called just
        // for the error it gives, so that changing to the root of an empty drive does not skip it.
        DOS_TRY(locate(path, false));
    }
    // Each drive keeps its own current directory, without drive letter or leading backslash, and
    // the root is the empty string. The current drive is left alone, so changing to a directory on
    // D does not select D.
    drives_.drive(path.drive)->current_dir = path.components;
    return DosError::None;
}

DosError DosKernel::int21_current_directory(Registers& r) {  // AH=47h
    int index = r.dl() == 0 ? current_drive() : r.dl() - 1;
    const Drive* d = drives_.drive(index);
    if (d == nullptr) return DosError::InvalidDrive;
    GuestAddress at{r.ds, r.si};
    const std::string& cur = d->current_dir;
    // The terminating zero is counted in, and the check comes before the copy so that a refused
    // call writes nothing.
    if (!GuestMemory::range_ok(at.linear(), cur.size() + 1)) return DosError::InvalidData;
    memory_.copy_to_guest(at, std::span(reinterpret_cast<const uint8_t*>(cur.c_str()), cur.size() + 1));
    // DOS leaves this value in AX when the call succeeds.
    r.ax = 0x0100;
    return DosError::None;
}

DosError DosKernel::int21_true_name(Registers& r) {  // AH=60h
    // The whole input is read into a string before anything is written, so DS:SI and ES:DI may
    // point at the same buffer.
    std::string s = DOS_TRY_VALUE(read_path(GuestAddress{r.ds, r.si}));
    if (s.empty()) return DosError::PathNotFound;
    DosError err = DosError::None;
    auto path = drives_.canonical(s, current_drive(), &err, true);
    // An invalid drive keeps its own error; every other failure to resolve the name becomes "path
    // not found".
    if (!path) return err == DosError::InvalidDrive ? DosError::InvalidDrive : DosError::PathNotFound;
    std::string out(1, char('A' + path->drive));
    std::string name = path->name();
    if (devices::by_name(name) != DeviceId::None) {
        // Devices have a name of their own, outside any directory.
        out += ":/" + std::string(devices::name(devices::by_name(name)));
    } else {
        out += ":\\";
        std::string parent = path->parent();
        // The root has an empty parent; adding the separator regardless would give "C:\\NAME" with
        // two backslashes.
        if (!parent.empty()) out += parent + "\\";
        // A pattern is passed through its 11-byte FCB form and back, so the result shows the
        // expanded form that searches compare with.
        out += path->wildcards ? dos_names::from_fcb(dos_names::to_fcb(name)) : name;
    }
    GuestAddress at{r.es, r.di};
    if (!GuestMemory::range_ok(at.linear(), out.size() + 1)) return DosError::InvalidData;
    memory_.copy_to_guest(at, std::span(reinterpret_cast<const uint8_t*>(out.c_str()), out.size() + 1));
    return DosError::None;
}

DosError DosKernel::int21_serial_number(Registers& r) {  // AH=69h
    // Only subfunction 00h, reading the information, is served.
    if (r.al() != 0x00) return DosError::InvalidFunction;
    int index = r.bl() == 0 ? current_drive() : r.bl() - 1;
    const Drive* d = drives_.drive(index);
    if (d == nullptr) return DosError::InvalidDrive;
    if (!d->has_medium())
        return disk_error(index, 0x02, DiskAccess::Read, DiskArea::System, IgnoreAnswer::NotOffered);
    GuestAddress at{r.ds, r.dx};
    // The block is 25 bytes: a word left at 0, 4 of serial number, 11 of label and 8 of file
    // system type.
    if (!GuestMemory::range_ok(at.linear(), 25)) return DosError::InvalidData;
    uint8_t info[25] = {};
    // The serial number goes in low byte first: 1234ABCDh is stored as CD AB 34 12.
    info[2] = uint8_t(d->serial);
    info[3] = uint8_t(d->serial >> 8);
    info[4] = uint8_t(d->serial >> 16);
    info[5] = uint8_t(d->serial >> 24);
    std::string label = d->config.label.empty() ? "NO NAME" : d->config.label;
    // The label field has a fixed width and no terminator: short labels are filled with blanks and
    // longer ones cut at 11.
    for (size_t i = 0; i < 11; ++i) info[6 + i] = i < label.size() ? uint8_t(label[i]) : ' ';
    std::memcpy(info + 17, "FAT16   ", 8);
    memory_.copy_to_guest(at, info);
    return DosError::None;
}

// ---- find first / next ----

std::optional<DosKernel::FoundEntry> DosKernel::next_match(SearchSlot& slot, const dos_names::Fcb& pattern,
                                                           uint8_t search, uint32_t* index) {
    // The index is a position in a virtual list: 0 is the volume label, 1 and 2 are "." and "..",
    // and real entries start at 3. The slot keeps the listing alive, so this reference must not be
    // used once the slot has been reset.
    const Listing& dir = *slot.dir;
    const Drive* d = drives_.drive(dir.drive);
    // With 5 entries the count is 8, and the last entry is at index 7.
    size_t count = dir.entries.size() + 3;
    for (; *index < count; ++*index) {
        FoundEntry found;
        struct stat st {};
        if (*index == 0) {
            // The volume label, in the root only.
            if (!slot.root || d == nullptr || d->config.label.empty()) continue;
            found.attributes = file_attr::VOLUME;
            found.fcb = label_fcb(d->config.label);
            if (!attribute_matches(search, found.attributes) || !dos_names::fcb_match(pattern, found.fcb))
                continue;
            // The label has no times of its own and takes those of the directory; a names-only
            // search skips the host call.
            if (!slot.names_only) fstat(dir.dir_fd.get(), &st);
            found.name = label_name(d->config.label);
        } else if (*index <= 2) {
            if (slot.root) continue;
            found.name = *index == 1 ? "." : "..";
            found.attributes = file_attr::DIRECTORY;
            found.fcb = dos_names::to_fcb(found.name);
            if (!attribute_matches(search, found.attributes) || !dos_names::fcb_match(pattern, found.fcb))
                continue;
            if (!slot.names_only) fstat(dir.dir_fd.get(), &st);
        } else {
            const DirEntry& e = dir.entries[*index - 3];
            // The name is compared before the host is asked for details, so entries that do not
            // match cost no stat call. Entries without a DOS name cannot be shown and are passed
            // over.
            if (e.dos.empty() || !dos_names::fcb_match(pattern, e.fcb)) continue;
            if (slot.names_only) {
                found.attributes = listed_attributes(e);
            } else {
                if (!drives_.stat_entry(dir, e, &st)) continue;  // gone since the listing was read
                found.attributes = attributes_of(e, st);
            }
            if (!attribute_matches(search, found.attributes)) continue;
            found.name = e.dos;
            found.fcb = e.fcb;
        }
        if (!slot.names_only) {
            DosDateTime t = to_dos_time(st.st_mtime);
            found.time = t.time;
            found.date = t.date;
            // Directories and labels show a size of 0, and a file too large for the 32-bit field
            // shows the largest value it can hold.
            found.size = (found.attributes & (file_attr::DIRECTORY | file_attr::VOLUME))
                             ? 0
                             : uint32_t(std::min<off_t>(st.st_size, 0xFFFFFFFF));
        }
        // Returning skips the loop's own increment, so the index is moved on here; otherwise the
        // next call would find the same entry again.
        ++*index;
        slot.used = ++search_clock_;
        return found;
    }
    // The end: the slot is free again.
    slot = SearchSlot{};
    return std::nullopt;
}

namespace {

uint32_t read_index(GuestMemory& m, GuestAddress record) {
    // Four bytes are read for a three-byte field, and the mask drops the byte that belongs to the
    // directory number.
    return m.read32(record.plus(find_record::INDEX)) & find_record::INDEX_MASK;
}

// The index is 24 bits wide: the byte after it is the directory's number.
void write_index(GuestMemory& m, GuestAddress record, uint32_t index) {
    // Clamping keeps an index beyond 24 bits from wrapping round to the start of the directory and
    // repeating the search.
    index = std::min(index, find_record::INDEX_MASK);
    // Written as a word and a byte, so the neighbouring field is untouched: 012345h becomes 2345h
    // and then 01h.
    m.write16(record.plus(find_record::INDEX), uint16_t(index));
    m.write8(record.plus(find_record::INDEX + 2), uint8_t(index >> 16));
}

}  // namespace

uint16_t DosKernel::directory_number(const Listing& dir) {
    std::string key = std::to_string(dir.drive) + ':' + dir.host_dir;
    if (auto it = searched_dir_numbers_.find(key); it != searched_dir_numbers_.end()) return it->second;
    // Numbers must fit the record's 16-bit field. Once they run out, 0 stands for "no number", and
    // such a search can go on only while it keeps its slot.
    if (searched_dirs_.size() >= 0xFFFF) return 0;
    searched_dirs_.push_back(SearchedDirectory{dir.drive, dir.host_dir});
    // Taken after the push, so the first directory is number 1 and searched_directory subtracts 1
    // again. The list must keep its order, since records in guest memory hold these numbers.
    auto number = uint16_t(searched_dirs_.size());
    searched_dir_numbers_.emplace(std::move(key), number);
    return number;
}

const DosKernel::SearchedDirectory* DosKernel::searched_directory(uint16_t number) const {
    // The number comes from guest memory and may hold anything, so it is checked before it is used
    // as an index.
    if (number == 0 || number > searched_dirs_.size()) return nullptr;
    return &searched_dirs_[number - 1];
}

DosError DosKernel::find_next_entry(GuestAddress dta, SearchSlot& slot) {
    // Pattern, search attribute and index are all read back from the record, not from the slot.
    // The place in the search therefore belongs to the DTA, and the slot supplies only the
    // listing.
    dos_names::Fcb pattern;
    memory_.copy_from_guest(dta.plus(find_record::TEMPLATE),
                            std::span(reinterpret_cast<uint8_t*>(pattern.data()), pattern.size()));
    uint8_t search = memory_.read8(dta.plus(find_record::SEARCH_ATTR));
    uint32_t index = read_index(memory_, dta);
    auto found = next_match(slot, pattern, search, &index);
    // At the end the DTA keeps saying "no more files".
    write_index(memory_, dta, index);
    if (!found) return DosError::NoMoreFiles;
    memory_.write8(dta.plus(find_record::ATTRIBUTE), found->attributes);
    memory_.write16(dta.plus(find_record::TIME), found->time);
    memory_.write16(dta.plus(find_record::DATE), found->date);
    memory_.write32(dta.plus(find_record::FILE_SIZE), found->size);
    // The name is written as the fields before it are, as data: a bulk copy would also
    // have the CPU look for translated code over the record, which for a search of many
    // entries costs more than the rest of the find next.
    const std::string& name = found->name;
    // All 13 bytes are written, at most 12 of them characters, so the name is terminated and
    // nothing of a longer previous name remains.
    for (size_t i = 0; i < 13; ++i)
        memory_.write8(dta.plus(uint16_t(find_record::NAME + i)),
                       i < name.size() && i < 12 ? uint8_t(name[i]) : 0);
    return DosError::None;
}

size_t DosKernel::claim_search_slot(std::optional<std::pair<uint8_t, uint16_t>> reuse,
                                    std::shared_ptr<const Listing> dir, bool root) {
    // SEARCH_SLOTS means "none chosen yet". The order of choice is the caller's own earlier slot
    // if its tag still matches, then a free slot, then the least recently used one.
    size_t slot_index = SEARCH_SLOTS;
    if (reuse && reuse->first < SEARCH_SLOTS && searches_[reuse->first].tag != 0 &&
        searches_[reuse->first].tag == reuse->second)
        slot_index = reuse->first;
    for (size_t i = 0; slot_index == SEARCH_SLOTS && i < SEARCH_SLOTS; ++i)
        if (searches_[i].tag == 0) slot_index = i;
    if (slot_index == SEARCH_SLOTS) {
        slot_index = 0;
        // The search that loses its slot is not told. A DTA search can reopen its directory from
        // its record, but an FCB search finds a different tag and ends.
        for (size_t i = 1; i < SEARCH_SLOTS; ++i)
            if (searches_[i].used < searches_[slot_index].used) slot_index = i;
    }
    SearchSlot& slot = searches_[slot_index];
    // Even a reused slot gets a new tag, so older records that name the slot no longer match it.
    slot.tag = next_search_tag_++;
    // A tag of 0 marks a free slot, so the counter skips it when it wraps.
    if (next_search_tag_ == 0) next_search_tag_ = 1;
    slot.dir = std::move(dir);
    slot.root = root;
    // These fields may still hold the previous search's values. Find first sets its own
    // afterwards, while the FCB search relies on the values given here.
    slot.directory = 0;
    slot.names_only = false;
    slot.used = ++search_clock_;
    return slot_index;
}

DosError DosKernel::int21_find_first(Registers& r) {  // AH=4Eh
    GuestAddress at = dta();
    if (!GuestMemory::range_ok(at.linear(), find_record::SIZE)) return DosError::InvalidData;
    DosPath path = DOS_TRY_VALUE(guest_path(GuestAddress{r.ds, r.dx}, true));
    // The root has no entry in any directory, so it cannot be found by name.
    if (path.components.empty()) return DosError::FileNotFound;
    Location loc = DOS_TRY_VALUE(locate(path, false));
    if (!loc.parent) return DosError::PathNotFound;
    // A device is in every directory that exists: "IF EXIST SUB\NUL" tests for SUB.
    if (DeviceId device = devices::by_name(path.name()); device != DeviceId::None && !path.wildcards) {
        find_device(at, device);
        return DosError::None;
    }

    // A search already named by this DTA gives its slot back.
    std::optional<std::pair<uint8_t, uint16_t>> reuse;
    // The DTA may hold arbitrary program data, so the signature is tested before the slot and tag
    // bytes are believed.
    if (memory_.read8(at.plus(find_record::SIGNATURE)) == find_record::MAGIC) {
        uint8_t old_slot = memory_.read8(at.plus(find_record::SLOT));
        if (old_slot < SEARCH_SLOTS &&
            uint8_t(searches_[old_slot].tag) == memory_.read8(at.plus(find_record::TAG)))
            reuse = std::pair{old_slot, searches_[old_slot].tag};
    }
    size_t slot_index = claim_search_slot(reuse, loc.parent, path.parent().empty());
    SearchSlot& slot = searches_[slot_index];
    slot.directory = directory_number(*loc.parent);
    slot.names_only = (r.cx & find_record::NAMES_ONLY) != 0;

    dos_names::Fcb pattern = dos_names::to_fcb(path.name());
    uint8_t reserved[21] = {};
    // Stored counting from 1, since a drive byte of 0 marks a record without a search to continue.
    reserved[find_record::DRIVE] = uint8_t(path.drive + 1);
    std::memcpy(reserved + find_record::TEMPLATE, pattern.data(), pattern.size());
    reserved[find_record::SEARCH_ATTR] = uint8_t(r.cx);
    reserved[find_record::DIRECTORY] = uint8_t(slot.directory);
    reserved[find_record::DIRECTORY + 1] = uint8_t(slot.directory >> 8);
    reserved[find_record::SLOT] = uint8_t(slot_index);
    reserved[find_record::TAG] = uint8_t(slot.tag);
    reserved[find_record::SIGNATURE] = find_record::MAGIC;
    // The record has to be in guest memory before find_next_entry runs, because that reads its
    // pattern, attribute and starting index, here 0, from it.
    memory_.copy_to_guest(at, reserved);
    DosError e = find_next_entry(at, slot);
    // Nothing at all is "file not found"; the end of a search is "no more files".
    return e == DosError::NoMoreFiles ? DosError::FileNotFound : e;
}

void DosKernel::find_device(GuestAddress dta, DeviceId device) {
    // The record holds no search to go on with: find next says "no more files".
    uint8_t reserved[find_record::ATTRIBUTE] = {};
    reserved[find_record::SIGNATURE] = find_record::MAGIC;
    memory_.copy_to_guest(dta, reserved);
    DateTime now = clock_->now();
    memory_.write8(dta.plus(find_record::ATTRIBUTE), file_attr::DEVICE);
    // Seconds are stored in units of two: 13:45:30 packs 13, 45 and 15 into 6DAFh.
    memory_.write16(dta.plus(find_record::TIME),
                    uint16_t((now.hour << 11) | (now.minute << 5) | (now.second / 2)));
    // Years count from 1980 in the top seven bits, so 1995 is stored as 15.
    memory_.write16(dta.plus(find_record::DATE),
                    uint16_t(((now.year - 1980) << 9) | (now.month << 5) | now.day));
    memory_.write32(dta.plus(find_record::FILE_SIZE), 0);
    std::string_view name = devices::name(device);
    for (size_t i = 0; i < find_record::NAME_SIZE; ++i)
        memory_.write8(dta.plus(uint16_t(find_record::NAME + i)), i < name.size() ? uint8_t(name[i]) : 0);
}

DosError DosKernel::int21_find_next(Registers&) {  // AH=4Fh
    GuestAddress at = dta();
    if (!GuestMemory::range_ok(at.linear(), find_record::SIZE)) return DosError::InvalidData;
    // A drive byte of 0 is what find_device leaves behind, so a search that found a device ends
    // here.
    if (memory_.read8(at.plus(find_record::SIGNATURE)) != find_record::MAGIC ||
        memory_.read8(at.plus(find_record::DRIVE)) == 0)
        return DosError::NoMoreFiles;
    uint16_t directory = memory_.read16(at.plus(find_record::DIRECTORY));
    uint8_t slot_index = memory_.read8(at.plus(find_record::SLOT));
    if (slot_index < SEARCH_SLOTS) {
        SearchSlot& slot = searches_[slot_index];
        // The record keeps only the tag's low byte, so tags 0105h and 0205h look alike; comparing
        // the directory number as well keeps such a record from continuing in another directory's
        // listing.
        if (slot.tag != 0 && uint8_t(slot.tag) == memory_.read8(at.plus(find_record::TAG)) && slot.dir &&
            slot.directory == directory)
            return find_next_entry(at, slot);
    }
    // The slot serves another search now (programs and nested batch files search while a
    // loop's search waits): the record still names its directory and its place in it.
    const SearchedDirectory* dir = searched_directory(directory);
    // Directory number 0 and a record whose drive does not agree with the remembered directory
    // both end the search.
    if (dir == nullptr || dir->drive + 1 != memory_.read8(at.plus(find_record::DRIVE)))
        return DosError::NoMoreFiles;
    // The directory is read afresh and the saved index applied to the new listing, so entries
    // added or removed since may shift what comes next.
    auto listing = drives_.listing(dir->drive, dir->host_dir);
    if (!listing) return DosError::NoMoreFiles;
    // No slot is offered for reuse, since the one in the record now belongs to another search. A
    // host directory of "." is the drive's root, which has a label but no dot entries.
    size_t fresh = claim_search_slot(std::nullopt, listing, dir->host_dir == ".");
    SearchSlot& slot = searches_[fresh];
    slot.directory = directory;
    // The record must name the new slot and tag; otherwise each further call would miss the slot
    // and read the directory again.
    memory_.write8(at.plus(find_record::SLOT), uint8_t(fresh));
    memory_.write8(at.plus(find_record::TAG), uint8_t(slot.tag));
    return find_next_entry(at, slot);
}

}  // namespace zorvane
