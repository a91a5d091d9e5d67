// LOADHIGH (LH): runs a program so that DOS loads it into upper memory, or into the memory
// regions chosen with /L (and shrunk to their minimum with /S), by holding every free block
// the program must not get while it loads and runs.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "shell/core/shell.hpp"

namespace zorvane::shell {

// A region of the memory chain: 0 is conventional memory, 1 and up the upper areas.
struct MemoryRegion {
    uint16_t start = 0;          // first MCB of the region
    uint16_t end = 0;            // last paragraph of the region
    uint16_t min_size = 0xFFFF;  // paragraphs a free block needs to be usable; FFFFh: any
    bool enabled = true;         // the program may be loaded here
};

inline constexpr size_t MAX_REGIONS = 64;
inline constexpr size_t MAX_RESERVED_BLOCKS = 256;

// The regions of the memory chain, in chain order, or the status 7 (the chain is not as
// expected).
struct RegionTable {
    uint16_t status = 0;
    std::vector<MemoryRegion> regions;
};
RegionTable build_region_table(Shell& shell);

uint16_t loadhigh_command(Shell& shell, std::string_view arguments);

}  // namespace zorvane::shell
