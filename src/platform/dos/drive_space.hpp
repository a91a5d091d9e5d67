// The space of a drive given a capacity: what its directory tree takes up, counted in
// allocation units as a FAT disk counts clusters.
#pragma once

#include <cstdint>

namespace zorvane {

// The allocation unit of drives with a capacity: one 512-byte sector per cluster.
inline constexpr uint64_t ALLOCATION_UNIT = 512;

inline constexpr uint64_t allocated(uint64_t bytes) {
    return (bytes + ALLOCATION_UNIT - 1) / ALLOCATION_UNIT * ALLOCATION_UNIT;
}

// The bytes the tree beneath a directory descriptor takes up: each file its size in whole
// units, each directory below the root one unit. Symlinks are not followed (what they lead
// to is counted where it lies, or not at all outside the drive).
uint64_t bytes_in_use(int root_fd);

}  // namespace zorvane
