// The walk over the resources appended to the shell's executable: read backwards from the
// end of the file, trailer by trailer, through DOS file handles.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "shell/dialogue/dialogue_context.hpp"
#include "shell/messages/resource_format.hpp"

namespace zorvane::shell {

// An open DOS file with a position of its own; reads go through the shell's scratch buffer.
struct ResourceStream {
    DialogueContext& shell;
    uint16_t handle;
    uint32_t position = 0;
    bool error = false;

    bool seek(uint32_t to);
    // Reads up to out.size() bytes at the position; returns the count (0 and `error` set on
    // a DOS error).
    size_t read(std::span<uint8_t> out);
};

// Called for each wanted resource with the stream at its first data byte. Returns 0 to go
// on with the next older resource, or a non-zero value that ends the walk.
using ResourceCallback = std::function<int(const ResourceTrailer& resource, ResourceStream& stream)>;

// -1 when there is no file name or the file cannot be opened; otherwise the value that
// ended the walk, or 0.
int resource_walk(DialogueContext& shell, std::string_view file_name, uint16_t wanted_id,
                  const ResourceCallback& callback);
// The shell's own file: COMSPEC once start-up is over, else the path found at start-up.
std::string shell_file_name(DialogueContext& shell);
// The file whose appended resources the shell reads: its own file, or the .SWP twin it was
// started from while that exists.
std::string shell_resource_file(DialogueContext& shell);
int walk_own_resources(DialogueContext& shell, uint16_t wanted_id, const ResourceCallback& callback);

// Reads count bytes at the stream's position straight into guest memory at segment:offset
// (INT 21h 3Fh after moving the DOS file position to the stream's). Returns the count read,
// 0 on a DOS error.
uint16_t read_into_far(uint16_t offset, uint16_t segment, uint16_t count, ResourceStream& stream);

}  // namespace zorvane::shell
