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
    uint32_t image_size;    // bytes of load image: the header's whole pages less the header
    uint32_t file_bytes;    // bytes of it the file holds; the rest of the image is zero
    uint32_t relocation_offset;
    uint16_t relocation_count;
    uint16_t min_alloc;  // paragraphs wanted beyond the image
    uint16_t max_alloc;
    uint16_t ss, sp, cs, ip;  // relative to the load segment
};

// Whether the first bytes of a file mark it as an EXE ("MZ" or "ZM").
bool is_exe_signature(std::span<const uint8_t> head);

// Reads the header as DOS does. The image is the header's whole pages less the header: the
// bytes-in-last-page word is not trusted (old linkers wrote 4 or 0 there for a full page),
// and a file shorter than the pages it claims loads what it holds. A bad format is a header
// that claims no pages or more header than pages, a file that ends before the image starts
// or that lacks part of its relocation table, or an image no real-mode memory can hold.
DosResult<ExeLayout> parse_exe_header(std::span<const uint8_t> head, uint64_t file_size);

// Whether the program starts in the packed-file loader that EXE packers of EXEPACK's kind
// put in front of the packed image: its variables fill the start of its segment and end in
// the signature "RB" right before its entry point, at offset 10h or 12h.
bool has_packed_file_loader(const ExeLayout& layout, std::span<const uint8_t> file);

}  // namespace zorvane
