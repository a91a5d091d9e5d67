// Fuzz target: the MZ header loader. Any bytes, any claimed file size: a layout it accepts
// must lie inside the bytes it was given.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/dos/exe_header.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    auto layout = zorvane::parse_exe_header(bytes, size);
    if (layout) {
        if (uint64_t(layout->image_offset) + layout->image_size > size) std::abort();
        if (layout->relocation_count != 0 &&
            uint64_t(layout->relocation_offset) + uint64_t(layout->relocation_count) * 4 > size)
            std::abort();
    }
    return 0;
}
