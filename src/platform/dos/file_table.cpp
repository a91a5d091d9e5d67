// The system file table and the PSP job file tables.
#include "platform/dos/file_table.hpp"

#include <unistd.h>

#include <algorithm>

#include "platform/dos/layout/psp.hpp"

namespace zorvane {

namespace {

bool same_time(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Sharing modes 1-3 (deny all, deny write, deny read) deny others something.
bool denies_others(uint8_t access) {
    // Masking with 7 drops the no-inherit bit: for access 92h, 92h >> 4 is 9, and 9 & 7 gives 1,
    // deny all. Modes 0 and 4 and up do not count.
    uint8_t sharing = (access >> 4) & 7;
    return sharing >= 1 && sharing <= 3;
}

}  // namespace

HostIdentity HostIdentity::of(const struct stat& st) {
    return HostIdentity{uint64_t(st.st_dev), uint64_t(st.st_ino), int64_t(st.st_size), st.st_mtim,
                        st.st_ctim};
}

// ctime is compared as well because a program can set mtime back after a write, but that itself
// moves ctime.
bool HostIdentity::operator==(const HostIdentity& other) const {
    return dev == other.dev && ino == other.ino && size == other.size && same_time(mtime, other.mtime) &&
           same_time(ctime, other.ctime);
}

FileTable::FileTable(GuestMemory& memory, size_t entries) : memory_(memory) {
    // A request for 300 gives 255 entries, so the highest index is 254 and FFh stays free to mark
    // an unused handle.
    files_.resize(std::clamp(entries, MIN_FILES, MAX_FILES));
}

FileTable::~FileTable() = default;

std::optional<uint8_t> FileTable::add(OpenFile file) {
    for (size_t i = 0; i < files_.size(); ++i) {
        // A reference count of zero is what marks a slot as free.
        if (files_[i].references == 0) {
            files_[i] = std::move(file);
            files_[i].references = 1;
            // release() tests the access byte again to undo this count, so the sharing bits must
            // not change while the entry is open.
            if (denies_others(files_[i].access)) ++denying_;
            return uint8_t(i);
        }
    }
    return std::nullopt;
}

OpenFile* FileTable::entry(uint8_t index) {
    if (index >= files_.size() || files_[index].references == 0) return nullptr;
    return &files_[index];
}

void FileTable::add_reference(uint8_t index) {
    if (OpenFile* f = entry(index)) ++f->references;
}

void FileTable::release(uint8_t index) {
    OpenFile* f = entry(index);
    if (f == nullptr) return;
    if (--f->references != 0) return;
    // This must come before the entry is reset, which clears the access byte it reads.
    if (denies_others(f->access)) --denying_;
    park(*f);
    *f = OpenFile{};  // closes the host file unless it was parked
}

void FileTable::park(OpenFile& file) {
    // Only a file that was open read-only and never written is kept: its descriptor is
    // one a new open for reading would give.
    if (file.device != DeviceId::None || !file.fd.valid() || (file.access & 7) != 0 || file.written) return;
    // Keeps at most one parked descriptor per file, so take_parked() can stop at its first match.
    drop_parked(file.identity.dev, file.identity.ino);
    // The identity is the one taken at opening, so a change made while the file was open also
    // shows as a mismatch later.
    parked_.push_front(Parked{std::move(file.fd), file.identity, std::move(file.ahead)});
    if (parked_.size() > PARKED_FILES) parked_.pop_back();
}

std::optional<std::pair<UniqueFd, ReadAhead>> FileTable::take_parked(const HostIdentity& id) {
    for (auto it = parked_.begin(); it != parked_.end(); ++it) {
        if (it->identity.dev != id.dev || it->identity.ino != id.ino) continue;
        std::optional<std::pair<UniqueFd, ReadAhead>> taken;
        // A file in another state leaves `taken` empty, and the erase below then closes the old
        // descriptor.
        if (it->identity == id) {
            taken.emplace(std::move(it->fd), std::move(it->ahead));
            // The file was just found unchanged: any part may be read, and its end is
            // where it was.
            taken->second.next = 0;
            taken->second.confirmed = true;
        }
        parked_.erase(it);  // a file that changed since is opened afresh
        return taken;
    }
    return std::nullopt;
}

void FileTable::drop_parked(uint64_t dev, uint64_t ino) {
    parked_.remove_if([&](const Parked& p) { return p.identity.dev == dev && p.identity.ino == ino; });
}

// The index comes unchecked from guest memory, so callers pass it through entry() before using it.
std::optional<uint8_t> FileTable::sft_index(uint16_t psp_segment, uint16_t handle) const {
    uint16_t count = memory_.read16(GuestAddress{psp_segment, psp::HANDLE_COUNT});
    if (handle >= count) return std::nullopt;
    GuestAddress table = far_pointer_address(memory_.read32(GuestAddress{psp_segment, psp::HANDLE_TABLE}));
    uint8_t index = memory_.read8(table.linear() + handle);
    if (index == psp::UNUSED_HANDLE) return std::nullopt;
    return index;
}

// Finds the lowest free handle but does not reserve it; it stays free until set_handle() writes an
// index there.
std::optional<uint16_t> FileTable::free_handle(uint16_t psp_segment) const {
    uint16_t count = memory_.read16(GuestAddress{psp_segment, psp::HANDLE_COUNT});
    GuestAddress table = far_pointer_address(memory_.read32(GuestAddress{psp_segment, psp::HANDLE_TABLE}));
    for (uint16_t h = 0; h < count; ++h)
        if (memory_.read8(table.linear() + h) == psp::UNUSED_HANDLE) return h;
    return std::nullopt;
}

// Leaves reference counts alone and does not compare the handle with the table's size; both are up
// to the caller.
void FileTable::set_handle(uint16_t psp_segment, uint16_t handle, uint8_t index) {
    GuestAddress table = far_pointer_address(memory_.read32(GuestAddress{psp_segment, psp::HANDLE_TABLE}));
    memory_.write8(table.linear() + handle, index);
}

OpenFile* FileTable::by_handle(uint16_t psp_segment, uint16_t handle, DosError* error) {
    auto index = sft_index(psp_segment, handle);
    OpenFile* f = index ? entry(*index) : nullptr;
    // On success `*error` is left as it was.
    if (f == nullptr && error) *error = DosError::InvalidHandle;
    return f;
}

DosError FileTable::close_handle(uint16_t psp_segment, uint16_t handle) {
    auto index = sft_index(psp_segment, handle);
    if (!index || entry(*index) == nullptr) return DosError::InvalidHandle;
    set_handle(psp_segment, handle, psp::UNUSED_HANDLE);
    // Other handles may share the entry: with two references, this close leaves one and the file
    // stays open.
    release(*index);
    return DosError::None;
}

void FileTable::close_all(uint16_t psp_segment) {
    uint16_t count = memory_.read16(GuestAddress{psp_segment, psp::HANDLE_COUNT});
    // A handle that is not open answers InvalidHandle, and there is nothing to close.
    for (uint16_t h = 0; h < count; ++h) static_cast<void>(close_handle(psp_segment, h));
}

void FileTable::inherit(uint16_t parent_psp, uint16_t child_psp) {
    for (uint16_t h = 0; h < psp::DEFAULT_HANDLES; ++h) {
        auto index = sft_index(parent_psp, h);
        OpenFile* f = index ? entry(*index) : nullptr;
        if (f == nullptr || (f->access & 0x80)) continue;
        // Parent and child now name the same entry, so they share one file position. The child's
        // table must already be in place, with unused marks for the handles skipped above.
        set_handle(child_psp, h, *index);
        // Balances the release when the child closes its handle, so the parent's stays open.
        add_reference(*index);
    }
}

}  // namespace zorvane
