// The MZ header of an EXE file, parsed and checked against the file's real size.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/dos/dos_result.hpp"

namespace zorvane {

inline constexpr size_t EXE_HEADER_SIZE = 0x1C;

struct ExeLayout {
    uint32_t image_offset;  // where the load image starts in the file
    uint32_t image_size;    // bytes of load image
    uint32_t relocation_offset;
    uint16_t relocation_count;
    uint16_t min_alloc;  // paragraphs wanted beyond the image
    uint16_t max_alloc;
    uint16_t ss, sp, cs, ip;  // relative to the load segment
};

// Whether the first bytes of a file mark it as an EXE ("MZ" or "ZM").
bool is_exe_signature(std::span<const uint8_t> head);

// Checks the header against the file size: an image or relocation table that would reach
// past the end of the file, or a header larger than the file, is a bad format.
DosResult<ExeLayout> parse_exe_header(std::span<const uint8_t> head, uint64_t file_size);

}  // namespace zorvane
