// The appended-resource walk.
#include "messages/resources.hpp"

#include "core/shell_core.hpp"

#include <algorithm>
#include <vector>

#include "dosmem/dos_calls.hpp"

namespace zorvane::shell {

// The position changes only when DOS lands exactly where asked; a failed seek leaves it as it was
// and sets the error flag.
bool ResourceStream::seek(uint32_t to) {
    auto at = dos_seek(shell, handle, 0, int32_t(to));
    if (!at || *at != to) {
        error = true;
        return false;
    }
    position = to;
    return true;
}

// Each piece passes through the shell's scratch buffer in guest memory and starts with a fresh
// seek, so moving the handle elsewhere between reads does no harm. A count below the span's size
// means end of file, or a failure when the error flag is set.
size_t ResourceStream::read(std::span<uint8_t> out) {
    size_t done = 0;
    while (done < out.size()) {
        if (!seek(position)) return done;
        uint16_t piece = uint16_t(std::min<size_t>(out.size() - done, shell.scratch_size));
        // An empty scratch buffer would otherwise keep this loop turning without progress.
        if (piece == 0) {
            error = true;
            return done;
        }
        auto n = dos_read(shell, handle, shell.scratch, piece);
        if (!n) {
            error = true;
            return done;
        }
        shell.kernel.memory().copy_from_guest(shell.scratch, out.subspan(done, *n));
        done += *n;
        position += *n;
        if (*n < piece) break;
    }
    return done;
}

// One DOS read straight into guest memory, without the scratch buffer. Zero can mean end of file
// or failure; only the stream's error flag tells them apart.
uint16_t read_into_far(uint16_t offset, uint16_t segment, uint16_t count, ResourceStream& stream) {
    if (!stream.seek(stream.position)) return 0;
    auto n = dos_read(stream.shell, stream.handle, GuestAddress{segment, offset}, count);
    if (!n) {
        stream.error = true;
        return 0;
    }
    stream.position += *n;
    return *n;
}

// Walks backwards from the file's end, as each trailer follows its data: a trailer at 900 with
// size 300 has data from 600, and the next trailer ends at 600. The first nonzero callback result
// stops the walk and is returned.
int resource_walk(Shell& shell, std::string_view file_name, uint16_t wanted_id,
                  const ResourceCallback& callback) {
    if (file_name.empty()) return -1;
    auto handle = dos_open(shell, file_name, 0x00);
    if (!handle) return -1;
    ResourceStream stream{shell, *handle};
    int result = 0;
    auto end = dos_seek(shell, *handle, 2, 0);
    // Positions are worked out from the file's size, so no seek goes before its start.
    if (end && *end >= RESOURCE_TRAILER_SIZE) {
        uint32_t p = *end - uint32_t(RESOURCE_TRAILER_SIZE);
        for (;;) {
            uint8_t bytes[RESOURCE_TRAILER_SIZE];
            if (!stream.seek(p) || stream.read(bytes) != RESOURCE_TRAILER_SIZE) break;
            auto trailer = decode_trailer(bytes);
            // A size above p would put the data before the file's start and wrap the subtraction.
            if (!trailer || trailer->size > p) break;
            uint32_t data = p - trailer->size;
            if (!stream.seek(data)) break;
            if (trailer->id == wanted_id || wanted_id == RESOURCE_ANY_ID) {
                stream.error = false;
                int r = callback(*trailer, stream);
                if (r != 0) {
                    result = r;
                    break;
                }
            }
            if (data < RESOURCE_TRAILER_SIZE) break;
            // Each round moves p down by at least a trailer's size, so even empty resources cannot
            // make the walk endless.
            p = data - uint32_t(RESOURCE_TRAILER_SIZE);
        }
    }
    dos_close(shell, *handle);
    return result;
}

int walk_own_resources(Shell& shell, uint16_t wanted_id, const ResourceCallback& callback) {
    return resource_walk(shell, shell_resource_file(shell), wanted_id, callback);
}

}  // namespace zorvane::shell
