// The appended-resource walk.
#include "shell/dialogue/resources.hpp"

#include <algorithm>
#include <vector>

#include "shell/dos/file_names.hpp"
#include "shell/dos/int21.hpp"
#include "shell/environment/environment.hpp"

namespace zorvane::shell {

// Walks resources laid end to end at the tail of a file, each one's data followed by its trailer,
// from the newest back to the oldest. resource_walk finds a trailer, places a ResourceStream at
// its data and calls back; the callback reads through read or read_into_far, which both start from
// the stream's own position. The rest chooses which file to walk. Reads through read overwrite the
// shell's scratch buffer.
bool ResourceStream::seek(uint32_t to) {
    auto at = dos::seek(shell, handle, dos::Seek::FromStart, int32_t(to));
    // DOS returns the position it reached; any other than the one asked for counts as an error,
    // and the stream's position stays as it was.
    if (!at || *at != to) {
        error = true;
        return false;
    }
    position = to;
    return true;
}

size_t ResourceStream::read(std::span<uint8_t> out) {
    size_t done = 0;
    while (done < out.size()) {
        // The DOS file position is set again for each piece, so a move made elsewhere on the same
        // handle does no harm.
        if (!seek(position)) return done;
        uint16_t piece = uint16_t(std::min<size_t>(out.size() - done, shell.scratch_size));
        // Only an empty scratch buffer gives 0 here; without this test the loop would read nothing
        // for ever.
        if (piece == 0) {
            error = true;
            return done;
        }
        auto n = dos::read(shell, handle, shell.scratch, piece);
        if (!n) {
            error = true;
            return done;
        }
        shell.memory().copy_from_guest(shell.scratch, out.subspan(done, *n));
        done += *n;
        position += *n;
        // A short piece means the end of the file. For example, 1000 bytes through a 512-byte
        // buffer take pieces of 512 and 488.
        if (*n < piece) break;
    }
    return done;
}

uint16_t read_into_far(uint16_t offset, uint16_t segment, uint16_t count, ResourceStream& stream) {
    if (!stream.seek(stream.position)) return 0;
    auto n = dos::read(stream.shell, stream.handle, GuestAddress{segment, offset}, count);
    if (!n) {
        stream.error = true;
        return 0;
    }
    stream.position += *n;
    return *n;
}

int resource_walk(DialogueContext& shell, std::string_view file_name, uint16_t wanted_id,
                  const ResourceCallback& callback) {
    if (file_name.empty()) return -1;
    auto handle = dos::open(shell, file_name, dos::OPEN_READ);
    if (!handle) return -1;
    ResourceStream stream{shell, *handle};
    int result = 0;
    auto end = dos::seek(shell, *handle, dos::Seek::FromEnd, 0);
    // Positions are worked out from the file's size, so no seek goes before its start.
    if (end && *end >= RESOURCE_TRAILER_SIZE) {
        uint32_t p = *end - uint32_t(RESOURCE_TRAILER_SIZE);
        for (;;) {
            uint8_t bytes[RESOURCE_TRAILER_SIZE];
            if (!stream.seek(p) || stream.read(bytes) != RESOURCE_TRAILER_SIZE) break;
            auto trailer = decode_trailer(bytes);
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
            p = data - uint32_t(RESOURCE_TRAILER_SIZE);
        }
    }
    dos::close_owned(shell, *handle);
    return result;
}

std::string shell_file_name(DialogueContext& shell) {
    if (!shell.shell_initialising) {
        std::string name = "COMSPEC";
        if (auto value = get_env_var(shell, name)) return *value;
    }
    return shell.comspec_path.value_or("");
}

std::string shell_resource_file(DialogueContext& shell) {
    if (shell.swp_extension_offset != 0) {
        std::string twin = shell_file_name(shell);
        // COMSPEC may name a shorter path than the one the offset was taken from. With offset 9,
        // C:\SHELL.COM (12 characters) just passes and becomes C:\SHELL.SWP.
        if (size_t(shell.swp_extension_offset) + 3 <= twin.size()) {
            twin.replace(shell.swp_extension_offset, 3, "SWP");
            if (path_attributes(shell, twin) != 0) return twin;
        }
    }
    return shell_file_name(shell);
}

int walk_own_resources(DialogueContext& shell, uint16_t wanted_id, const ResourceCallback& callback) {
    return resource_walk(shell, shell_resource_file(shell), wanted_id, callback);
}

}  // namespace zorvane::shell
