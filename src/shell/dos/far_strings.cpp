// The reader of messages' far strings from guest memory.
#include "shell/dos/far_strings.hpp"

#include <cstdint>
#include <string>

namespace zorvane::shell {

FarStringReader guest_far_strings(const GuestMemory& memory) {
    return [&memory](FarString text, size_t limit) {
        std::string s;
        GuestAddress at{text.segment, text.offset};
        uint32_t end_of_segment = 0x10000 - at.offset;
        for (uint32_t i = 0; i < end_of_segment && s.size() < limit; ++i) {
            uint32_t linear = at.linear() + i;
            if (!GuestMemory::range_ok(linear, 1)) break;
            uint8_t c = memory.read8(linear);
            if (c == 0) break;
            s += char(c);
        }
        return s;
    };
}

}  // namespace zorvane::shell
