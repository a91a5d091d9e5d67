// The FCB file functions: open, create, close, sequential, random and block reads and
// writes, file size, random record, find first/next, delete and rename through file
// control blocks. Names go through the same drive table as the handle functions (the
// drive's current directory, 8.3 aliases, confinement beneath the drive's root), and an
// opened FCB holds a system file table entry, as a handle does.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/dos/devices.hpp"
#include "platform/dos/dos_time.hpp"
#include "platform/dos/kernel.hpp"
#include "platform/dos/layout/fcb.hpp"
#include "platform/dos/layout/psp.hpp"

namespace zorvane {

namespace {

constexpr uint8_t ATTR_VOLUME = 0x08;
constexpr uint8_t ATTR_DIRECTORY = 0x10;

// An FCB as a program passed it: the FCB proper and, for an extended FCB, its attribute.
struct FcbRef {
    GuestAddress at;
    bool extended = false;
    uint8_t attributes = 0;
};

FcbRef fcb_ref(const GuestMemory& m, GuestAddress pointer) {
    if (m.read8(pointer) == fcb::EXTENDED_SIGNATURE)
        return {pointer.plus(fcb::EXTENDED_HEADER), true, m.read8(pointer.plus(fcb::EXTENDED_ATTRIBUTE))};
    return {pointer, false, 0};
}

bool fcb_in_memory(GuestAddress pointer) {
    return GuestMemory::range_ok(pointer.linear(), fcb::EXTENDED_HEADER + fcb::SIZE);
}

// The 11 name bytes of an FCB as "NAME.EXT", checked: an FCB holds a name only, so a
// separator, a dot or any byte DOS does not allow in names is refused, as is a blank
// inside a field; "?" only where wildcards are allowed.
std::optional<std::string> fcb_name_text(const GuestMemory& m, GuestAddress name_at, bool wildcards) {
    dos_names::Fcb f;
    for (size_t i = 0; i < f.size(); ++i) {
        uint8_t c = m.read8(name_at.plus(uint16_t(i)));
        if (c >= 'a' && c <= 'z') c = uint8_t(c - 'a' + 'A');
        f[i] = char(c);
    }
    auto field_ok = [&](size_t from, size_t width, bool may_be_empty) {
        bool blank_seen = false;
        for (size_t i = from; i < from + width; ++i) {
            uint8_t c = uint8_t(f[i]);
            if (c == ' ') {
                blank_seen = true;
                continue;
            }
            if (blank_seen) return false;
            if (c == '?' ? !wildcards : !dos_names::valid_char(c)) return false;
        }
        return may_be_empty || f[from] != ' ';
    };
    if (!field_ok(0, 8, false) || !field_ok(8, 3, true)) return std::nullopt;
    return dos_names::from_fcb(f);
}

// The DOS path an FCB names: its drive (0 the current one) and the name field at
// `field`, in that drive's current directory. Nothing when the name or drive is not one.
std::optional<DosPath> fcb_path(const GuestMemory& m, const DriveTable& drives, int current_drive,
                                const FcbRef& ref, uint16_t field, bool wildcards) {
    auto name = fcb_name_text(m, ref.at.plus(field), wildcards);
    if (!name) return std::nullopt;
    uint8_t drive_byte = m.read8(ref.at.plus(fcb::DRIVE));
    int drive = drive_byte == 0 ? current_drive : drive_byte - 1;
    if (drive_byte > DRIVE_COUNT || drives.drive(drive) == nullptr) return std::nullopt;
    DosError err = DosError::None;
    return drives.canonical(std::string(1, char('A' + drive)) + ":" + *name, current_drive, &err, wildcards);
}

uint32_t random_record(const GuestMemory& m, GuestAddress f, uint16_t record_size) {
    uint32_t r = m.read32(f.plus(fcb::RANDOM_RECORD));
    return record_size >= 64 ? (r & 0x00FFFFFF) : r;
}

void set_random_record(GuestMemory& m, GuestAddress f, uint16_t record_size, uint32_t value) {
    if (record_size >= 64) {
        m.write16(f.plus(fcb::RANDOM_RECORD), uint16_t(value));
        m.write8(f.plus(fcb::RANDOM_RECORD + 2), uint8_t(value >> 16));
    } else {
        m.write32(f.plus(fcb::RANDOM_RECORD), value);
    }
}

uint32_t sequential_record(const GuestMemory& m, GuestAddress f) {
    return uint32_t(m.read16(f.plus(fcb::CURRENT_BLOCK))) * fcb::RECORDS_PER_BLOCK +
           (m.read8(f.plus(fcb::CURRENT_RECORD)) & 0x7F);
}

void set_sequential_record(GuestMemory& m, GuestAddress f, uint32_t record) {
    m.write16(f.plus(fcb::CURRENT_BLOCK), uint16_t(record / fcb::RECORDS_PER_BLOCK));
    m.write8(f.plus(fcb::CURRENT_RECORD), uint8_t(record % fcb::RECORDS_PER_BLOCK));
}

// The record size of an FCB; a size of 0 is taken as (and set to) the default.
uint16_t record_size(GuestMemory& m, GuestAddress f) {
    uint16_t size = m.read16(f.plus(fcb::RECORD_SIZE));
    if (size == 0) {
        size = fcb::DEFAULT_RECORD_SIZE;
        m.write16(f.plus(fcb::RECORD_SIZE), size);
    }
    return size;
}

}  // namespace

// ---- open, create, close ----

void DosKernel::close_fcb_files(uint16_t psp_segment) {
    for (FcbSlot& slot : fcb_slots_) {
        if (slot.tag == 0 || slot.psp != psp_segment) continue;
        files_.release(slot.sft);
        slot = FcbSlot{};
    }
}

OpenFile* DosKernel::fcb_file(GuestAddress f) {
    if (memory_.read8(f.plus(fcb::OPEN_SIGNATURE)) != fcb::KERNEL_SIGNATURE) return nullptr;
    uint8_t index = memory_.read8(f.plus(fcb::OPEN_SLOT));
    if (index >= FCB_SLOTS) return nullptr;
    FcbSlot& slot = fcb_slots_[index];
    if (slot.tag == 0 || slot.tag != memory_.read16(f.plus(fcb::OPEN_TAG))) return nullptr;
    slot.used = ++fcb_clock_;
    return files_.entry(slot.sft);
}

uint8_t DosKernel::fcb_open_or_create(GuestAddress pointer, OpenKind kind) {
    if (!fcb_in_memory(pointer)) return fcb::FAILED;
    FcbRef ref = fcb_ref(memory_, pointer);
    auto path = fcb_path(memory_, drives_, current_drive(), ref, fcb::NAME, false);
    if (!path) return fcb::FAILED;
    if (kind != OpenKind::Open && (ref.attributes & (ATTR_VOLUME | ATTR_DIRECTORY))) return fcb::FAILED;

    // The open goes through the handle open (with all its checks), whose handle is then
    // given back: the FCB keeps the file table entry.
    OpenRequest q;
    q.path = std::string(1, char('A' + path->drive)) + ":\\" + path->components;
    q.kind = kind;
    q.mode = 0x02;
    q.attributes = ref.attributes;
    auto opened = open_file(q);
    if (!opened && opened.error() == DosError::AccessDenied && kind == OpenKind::Open) {
        q.mode = 0x00;  // a read-only file opens for reading
        opened = open_file(q);
    }
    if (!opened) return fcb::FAILED;
    uint16_t handle = opened->handle;
    auto sft = files_.sft_index(current_psp(), handle);
    files_.set_handle(current_psp(), handle, psp::UNUSED_HANDLE);
    if (!sft) return fcb::FAILED;

    // A free slot, or the least recently used one is closed for it.
    size_t index = 0;
    for (size_t i = 0; i < FCB_SLOTS; ++i) {
        if (fcb_slots_[i].tag == 0) {
            index = i;
            break;
        }
        if (fcb_slots_[i].used < fcb_slots_[index].used) index = i;
    }
    FcbSlot& slot = fcb_slots_[index];
    if (slot.tag != 0) files_.release(slot.sft);
    slot.tag = next_fcb_tag_++;
    if (next_fcb_tag_ == 0) next_fcb_tag_ = 1;
    slot.psp = current_psp();
    slot.sft = *sft;
    slot.used = ++fcb_clock_;

    OpenFile* file = files_.entry(*sft);
    struct stat st {};
    if (file->fd.valid()) fstat(file->fd.get(), &st);
    DosDateTime t = to_dos_time(file->fd.valid() ? st.st_mtime : time(nullptr));
    GuestAddress f = ref.at;
    if (memory_.read8(f.plus(fcb::DRIVE)) == 0) memory_.write8(f.plus(fcb::DRIVE), uint8_t(path->drive + 1));
    memory_.write16(f.plus(fcb::CURRENT_BLOCK), 0);
    memory_.write16(f.plus(fcb::RECORD_SIZE), fcb::DEFAULT_RECORD_SIZE);
    memory_.write32(f.plus(fcb::FILE_SIZE), uint32_t(std::min<off_t>(st.st_size, 0xFFFFFFFF)));
    memory_.write16(f.plus(fcb::DATE), t.date);
    memory_.write16(f.plus(fcb::TIME), t.time);
    memory_.fill(f.plus(fcb::RESERVED).linear(), 0, 8);
    memory_.write8(f.plus(fcb::OPEN_SLOT), uint8_t(index));
    memory_.write16(f.plus(fcb::OPEN_TAG), slot.tag);
    memory_.write8(f.plus(fcb::OPEN_SIGNATURE), fcb::KERNEL_SIGNATURE);
    return fcb::DONE;
}

DosError DosKernel::int21_fcb_open(Registers& r) {  // AH=0Fh
    r.set_al(fcb_open_or_create(GuestAddress{r.ds, r.dx}, OpenKind::Open));
    return DosError::None;
}

DosError DosKernel::int21_fcb_create(Registers& r) {  // AH=16h
    r.set_al(fcb_open_or_create(GuestAddress{r.ds, r.dx}, OpenKind::Create));
    return DosError::None;
}

DosError DosKernel::int21_fcb_close(Registers& r) {  // AH=10h
    GuestAddress pointer{r.ds, r.dx};
    r.set_al(fcb::FAILED);
    if (!fcb_in_memory(pointer)) return DosError::None;
    GuestAddress f = fcb_ref(memory_, pointer).at;
    if (fcb_file(f) == nullptr) return DosError::None;
    FcbSlot& slot = fcb_slots_[memory_.read8(f.plus(fcb::OPEN_SLOT))];
    files_.release(slot.sft);
    slot = FcbSlot{};
    memory_.write8(f.plus(fcb::OPEN_SIGNATURE), 0);
    r.set_al(fcb::DONE);
    return DosError::None;
}

// ---- records ----

// Moves `records` records between the DTA and the file, from record number `record`;
// *done is the number of whole or padded records moved. The result is AL.
uint8_t DosKernel::fcb_transfer(GuestAddress f, uint32_t record, uint16_t records, Transfer direction,
                                uint16_t* done) {
    const bool write = direction == Transfer::Write;
    *done = 0;
    OpenFile* file = fcb_file(f);
    if (file == nullptr) return fcb::TRANSFER_END;
    uint16_t size = record_size(memory_, f);
    GuestAddress buffer = dta();
    uint32_t bytes = uint32_t(size) * records;
    // The DTA must not run past the end of its segment.
    if (uint32_t(buffer.offset) + bytes > 0x10000 || !GuestMemory::range_ok(buffer.linear(), bytes))
        return fcb::TRANSFER_WRAP;
    uint64_t position = uint64_t(record) * size;
    if (position + bytes > 0xFFFFFFFFull) return fcb::TRANSFER_END;
    file->position = uint32_t(position);
    std::vector<uint8_t> data(bytes);
    if (write) {
        memory_.copy_from_guest(buffer.linear(), data);
        auto done_bytes = bytes == 0 ? file_write(*file, {}) : file_write(*file, data);
        if (!done_bytes) return fcb::TRANSFER_END;
        uint16_t written = *done_bytes;
        *done = uint16_t(written / size);
        uint32_t end = file->position;
        uint32_t known = memory_.read32(f.plus(fcb::FILE_SIZE));
        if (bytes == 0 || end > known) memory_.write32(f.plus(fcb::FILE_SIZE), end);
        return written == bytes ? fcb::TRANSFER_OK : fcb::TRANSFER_END;  // a short write: the disk is full
    }
    auto read_bytes = file_read(*file, data);
    if (!read_bytes) return fcb::TRANSFER_END;
    uint16_t got = *read_bytes;
    uint16_t whole = uint16_t(got / size);
    uint16_t partial = uint16_t(got % size);
    if (partial != 0) std::fill(data.begin() + got, data.begin() + uint32_t(whole + 1) * size, uint8_t(0));
    uint32_t shown = uint32_t(whole + (partial ? 1 : 0)) * size;
    memory_.copy_to_guest(buffer.linear(), std::span<const uint8_t>(data.data(), shown));
    *done = uint16_t(whole + (partial ? 1 : 0));
    if (partial) return fcb::TRANSFER_PARTIAL;
    return whole == records ? fcb::TRANSFER_OK : fcb::TRANSFER_END;
}

// One record at the sequential position (which then moves on) or at the random record
// (which becomes the sequential position, and stays).
uint8_t DosKernel::fcb_record_call(GuestAddress pointer, RecordAt at, Transfer direction) {
    if (!fcb_in_memory(pointer)) return fcb::TRANSFER_END;
    GuestAddress f = fcb_ref(memory_, pointer).at;
    uint32_t record = at == RecordAt::Sequential ? sequential_record(memory_, f)
                                                 : random_record(memory_, f, record_size(memory_, f));
    if (at == RecordAt::Random) set_sequential_record(memory_, f, record);
    uint16_t done = 0;
    uint8_t result = fcb_transfer(f, record, 1, direction, &done);
    if (at == RecordAt::Sequential && done) set_sequential_record(memory_, f, record + 1);
    return result;
}

DosError DosKernel::int21_fcb_sequential_read(Registers& r) {  // AH=14h
    r.set_al(fcb_record_call(GuestAddress{r.ds, r.dx}, RecordAt::Sequential, Transfer::Read));
    return DosError::None;
}

DosError DosKernel::int21_fcb_sequential_write(Registers& r) {  // AH=15h
    r.set_al(fcb_record_call(GuestAddress{r.ds, r.dx}, RecordAt::Sequential, Transfer::Write));
    return DosError::None;
}

DosError DosKernel::int21_fcb_random_read(Registers& r) {  // AH=21h
    r.set_al(fcb_record_call(GuestAddress{r.ds, r.dx}, RecordAt::Random, Transfer::Read));
    return DosError::None;
}

DosError DosKernel::int21_fcb_random_write(Registers& r) {  // AH=22h
    r.set_al(fcb_record_call(GuestAddress{r.ds, r.dx}, RecordAt::Random, Transfer::Write));
    return DosError::None;
}

// CX records from the random record; the random record and the sequential position move
// past those moved, and CX becomes their number. A block write of no records sets the
// file's size to the random record's position; a block read of none reads nothing.
void DosKernel::fcb_block_call(Registers& r, Transfer direction) {
    GuestAddress pointer{r.ds, r.dx};
    if (!fcb_in_memory(pointer)) {
        r.set_al(fcb::TRANSFER_END);
        r.cx = 0;
        return;
    }
    GuestAddress f = fcb_ref(memory_, pointer).at;
    uint16_t size = record_size(memory_, f);
    uint32_t record = random_record(memory_, f, size);
    uint16_t done = 0;
    r.set_al(direction == Transfer::Read && r.cx == 0 ? fcb::TRANSFER_OK
                                                      : fcb_transfer(f, record, r.cx, direction, &done));
    r.cx = done;
    set_random_record(memory_, f, size, record + done);
    set_sequential_record(memory_, f, record + done);
}

DosError DosKernel::int21_fcb_random_block_read(Registers& r) {  // AH=27h
    fcb_block_call(r, Transfer::Read);
    return DosError::None;
}

DosError DosKernel::int21_fcb_random_block_write(Registers& r) {  // AH=28h
    fcb_block_call(r, Transfer::Write);
    return DosError::None;
}

DosError DosKernel::int21_fcb_set_random_record(Registers& r) {  // AH=24h
    GuestAddress pointer{r.ds, r.dx};
    r.set_al(fcb::DONE);
    if (!fcb_in_memory(pointer)) return DosError::None;
    GuestAddress f = fcb_ref(memory_, pointer).at;
    set_random_record(memory_, f, record_size(memory_, f), sequential_record(memory_, f));
    return DosError::None;
}

DosError DosKernel::int21_fcb_file_size(Registers& r) {  // AH=23h
    GuestAddress pointer{r.ds, r.dx};
    r.set_al(fcb::FAILED);
    if (!fcb_in_memory(pointer)) return DosError::None;
    FcbRef ref = fcb_ref(memory_, pointer);
    auto path = fcb_path(memory_, drives_, current_drive(), ref, fcb::NAME, false);
    if (!path || devices::by_name(path->name()) != DeviceId::None) return DosError::None;
    auto found = locate(*path, false);
    if (!found || !found->entry || found->entry->directory) return DosError::None;
    const Location& loc = *found;
    struct stat st {};
    if (!drives_.stat_entry(*loc.parent, *loc.entry, &st)) return DosError::None;
    uint16_t size = record_size(memory_, ref.at);
    uint64_t records = (uint64_t(st.st_size) + size - 1) / size;
    set_random_record(memory_, ref.at, size, uint32_t(std::min<uint64_t>(records, 0xFFFFFFFF)));
    r.set_al(fcb::DONE);
    return DosError::None;
}

// ---- find, delete, rename ----

struct DosKernel::FcbTarget {
    FcbRef ref;
    DosPath path;
    Location loc;
};

std::optional<DosKernel::FcbTarget> DosKernel::fcb_target(GuestAddress pointer, bool write) {
    if (!fcb_in_memory(pointer)) return std::nullopt;
    FcbTarget t;
    t.ref = fcb_ref(memory_, pointer);
    auto path = fcb_path(memory_, drives_, current_drive(), t.ref, fcb::NAME, true);
    if (!path) return std::nullopt;
    t.path = std::move(*path);
    auto loc = locate(t.path, write);
    if (!loc || !loc->parent) return std::nullopt;
    t.loc = std::move(*loc);
    return t;
}

DosError DosKernel::int21_fcb_find_first(Registers& r) {  // AH=11h
    r.set_al(fcb::FAILED);
    auto target = fcb_target(GuestAddress{r.ds, r.dx}, false);
    if (!target) return DosError::None;
    const FcbRef& ref = target->ref;
    const DosPath* path = &target->path;
    const Location& loc = target->loc;
    std::optional<std::pair<uint8_t, uint16_t>> reuse;
    if (memory_.read8(ref.at.plus(fcb::FIND_SIGNATURE)) == fcb::KERNEL_SIGNATURE)
        reuse =
            std::pair{memory_.read8(ref.at.plus(fcb::FIND_SLOT)), memory_.read16(ref.at.plus(fcb::FIND_TAG))};
    size_t index = claim_search_slot(reuse, loc.parent, path->parent().empty());
    memory_.write32(ref.at.plus(fcb::FIND_INDEX), 0);
    memory_.write8(ref.at.plus(fcb::FIND_SLOT), uint8_t(index));
    memory_.write16(ref.at.plus(fcb::FIND_TAG), searches_[index].tag);
    memory_.write8(ref.at.plus(fcb::FIND_ATTRIBUTE), ref.extended ? ref.attributes : 0);
    memory_.write8(ref.at.plus(fcb::FIND_SIGNATURE), fcb::KERNEL_SIGNATURE);
    if (memory_.read8(ref.at.plus(fcb::DRIVE)) == 0)
        memory_.write8(ref.at.plus(fcb::DRIVE), uint8_t(path->drive + 1));
    return int21_fcb_find_next(r);
}

DosError DosKernel::int21_fcb_find_next(Registers& r) {  // AH=12h
    GuestAddress pointer{r.ds, r.dx};
    r.set_al(fcb::FAILED);
    if (!fcb_in_memory(pointer)) return DosError::None;
    FcbRef ref = fcb_ref(memory_, pointer);
    GuestAddress f = ref.at;
    if (memory_.read8(f.plus(fcb::FIND_SIGNATURE)) != fcb::KERNEL_SIGNATURE) return DosError::None;
    uint8_t slot_index = memory_.read8(f.plus(fcb::FIND_SLOT));
    if (slot_index >= SEARCH_SLOTS) return DosError::None;
    SearchSlot& slot = searches_[slot_index];
    if (slot.tag == 0 || slot.tag != memory_.read16(f.plus(fcb::FIND_TAG)) || !slot.dir)
        return DosError::None;
    GuestAddress out = dta();
    uint16_t header = ref.extended ? fcb::EXTENDED_HEADER : 0;
    if (!GuestMemory::range_ok(out.linear(), header + 1 + fcb::ENTRY_BYTES)) return DosError::None;
    dos_names::Fcb pattern;
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = char(memory_.read8(f.plus(uint16_t(fcb::NAME + i))));
        pattern[i] = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    }
    uint32_t index = memory_.read32(f.plus(fcb::FIND_INDEX));
    auto found = next_match(slot, pattern, memory_.read8(f.plus(fcb::FIND_ATTRIBUTE)), &index);
    memory_.write32(f.plus(fcb::FIND_INDEX), index);
    if (!found) return DosError::None;
    // The DTA gets an unopened FCB of the entry: the extended header when the search had
    // one, the drive, then the directory entry.
    std::vector<uint8_t> result(header + 1 + fcb::ENTRY_BYTES, 0);
    if (ref.extended) {
        result[0] = fcb::EXTENDED_SIGNATURE;
        result[fcb::EXTENDED_ATTRIBUTE] = found->attributes;
    }
    uint8_t* entry = result.data() + header + 1;
    result[header] = memory_.read8(f.plus(fcb::DRIVE));
    std::memcpy(entry + fcb::ENTRY_NAME, found->fcb.data(), found->fcb.size());
    entry[fcb::ENTRY_ATTRIBUTE] = found->attributes;
    entry[fcb::ENTRY_TIME] = uint8_t(found->time);
    entry[fcb::ENTRY_TIME + 1] = uint8_t(found->time >> 8);
    entry[fcb::ENTRY_DATE] = uint8_t(found->date);
    entry[fcb::ENTRY_DATE + 1] = uint8_t(found->date >> 8);
    for (int i = 0; i < 4; ++i) entry[fcb::ENTRY_SIZE + i] = uint8_t(found->size >> (8 * i));
    memory_.copy_to_guest(out, result);
    r.set_al(fcb::DONE);
    return DosError::None;
}

DosError DosKernel::int21_fcb_delete(Registers& r) {  // AH=13h
    r.set_al(fcb::FAILED);
    auto target = fcb_target(GuestAddress{r.ds, r.dx}, true);
    if (!target) return DosError::None;
    const FcbRef& ref = target->ref;
    const DosPath* path = &target->path;
    const Location& loc = target->loc;
    // The matching files (not directories, nor hidden or system files unless the
    // extended FCB's attribute asks for them), each deleted as 41h deletes it.
    dos_names::Fcb pattern = dos_names::to_fcb(path->name());
    std::vector<std::string> names;
    for (const DirEntry& e : loc.parent->entries)
        if (!e.dos.empty() && !e.directory && dos_names::fcb_match(pattern, e.fcb)) names.push_back(e.dos);
    std::shared_ptr<const Listing> dir = loc.parent;
    bool any = false;
    for (const std::string& n : names) {
        const DirEntry* e = dir->find(n);
        struct stat st {};
        if (e == nullptr || !drives_.stat_entry(*dir, *e, &st)) continue;
        uint8_t attributes = attributes_of(*e, st);
        if (attributes & ~(ref.extended ? ref.attributes : 0) & 0x06) continue;
        DosPath one = *path;
        std::string parent = path->parent();
        one.components = parent.empty() ? n : parent + "\\" + n;
        one.wildcards = false;
        if (delete_file(one) == DosError::None) any = true;
    }
    if (any) r.set_al(fcb::DONE);
    return DosError::None;
}

DosError DosKernel::int21_fcb_rename(Registers& r) {  // AH=17h
    r.set_al(fcb::FAILED);
    auto target = fcb_target(GuestAddress{r.ds, r.dx}, true);
    if (!target) return DosError::None;
    auto new_name = fcb_name_text(memory_, target->ref.at.plus(fcb::NEW_NAME), true);
    if (!new_name) return DosError::None;
    const DosPath* from = &target->path;
    const Location& loc = target->loc;
    std::string prefix = std::string(1, char('A' + from->drive)) + ":";
    DosError err = DosError::None;
    dos_names::Fcb pattern = dos_names::to_fcb(from->name());
    dos_names::Fcb new_fcb = dos_names::to_fcb(dos_names::upper(*new_name));
    std::vector<DirEntry> matches;
    for (const DirEntry& e : loc.parent->entries)
        if (!e.dos.empty() && dos_names::fcb_match(pattern, e.fcb)) matches.push_back(e);
    std::string parent = from->parent();
    bool any = false;
    for (const DirEntry& e : matches) {
        // A "?" in the new name keeps the old name's character at that place.
        dos_names::Fcb renamed = new_fcb;
        for (size_t i = 0; i < renamed.size(); ++i)
            if (renamed[i] == '?') renamed[i] = e.fcb[i];
        std::string new_dos = dos_names::from_fcb(renamed);
        if (new_dos.empty() || new_dos.front() == '.') continue;
        auto to = drives_.canonical(prefix + "\\" + (parent.empty() ? "" : parent + "\\") + new_dos,
                                    current_drive(), &err);
        DosPath one = *from;
        one.components = parent.empty() ? e.dos : parent + "\\" + e.dos;
        one.wildcards = false;
        if (to && rename_file(one, *to, RenameMode::KeepTarget) == DosError::None) any = true;
    }
    if (any) r.set_al(fcb::DONE);
    return DosError::None;
}

}  // namespace zorvane
