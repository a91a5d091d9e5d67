// MZ header parsing.
#include "platform/dos/exe_header.hpp"

#include <algorithm>

namespace zorvane {

namespace {

// Little-endian, with no bounds check: the caller makes sure that offset + 1 lies inside the span.
uint16_t word_at(std::span<const uint8_t> b, size_t offset) {
    return uint16_t(b[offset] | (b[offset + 1] << 8));
}

}  // namespace

bool is_exe_signature(std::span<const uint8_t> head) {
    return head.size() >= 2 && ((head[0] == 'M' && head[1] == 'Z') || (head[0] == 'Z' && head[1] == 'M'));
}

DosResult<ExeLayout> parse_exe_header(std::span<const uint8_t> head, uint64_t file_size) {
    auto bad = [] { return DosResult<ExeLayout>(DosError::BadFormat); };
    // The size test comes first because the word_at calls below read as far as byte 19h.
    if (head.size() < EXE_HEADER_SIZE || !is_exe_signature(head)) return bad();
    uint16_t pages = word_at(head, 0x04);
    ExeLayout l{};
    l.relocation_count = word_at(head, 0x06);
    uint32_t header_bytes = uint32_t(word_at(head, 0x08)) * 16;
    l.min_alloc = word_at(head, 0x0A);
    l.max_alloc = word_at(head, 0x0C);
    l.ss = word_at(head, 0x0E);
    l.sp = word_at(head, 0x10);
    l.ip = word_at(head, 0x14);
    l.cs = word_at(head, 0x16);
    l.relocation_offset = word_at(head, 0x18);

    // For example, 3 pages and 20h header paragraphs give 1536 - 512 = 1024 image bytes; a
    // 1200-byte file holds 688 of them.
    uint32_t total = uint32_t(pages) * 512;
    // Past this check neither subtraction below can wrap, and file_bytes is at least 1.
    if (pages == 0 || header_bytes >= total || header_bytes >= file_size) return bad();
    l.image_offset = header_bytes;
    l.image_size = total - header_bytes;
    l.file_bytes = uint32_t(std::min<uint64_t>(l.image_size, file_size - header_bytes));
    uint64_t table_end = uint64_t(l.relocation_offset) + uint64_t(l.relocation_count) * 4;
    // Without relocations the table offset is ignored, whatever it holds.
    if (l.relocation_count && table_end > file_size) return bad();
    // Nothing a real-mode program can be loaded into holds more than 1 MiB.
    if (l.image_size > 0xFFFF0) return bad();
    return l;
}

bool has_packed_file_loader(const ExeLayout& layout, std::span<const uint8_t> file) {
    if (layout.ip != 0x10 && layout.ip != 0x12) return false;
    // The two bytes before the entry point: image_offset 200h, cs 10h and ip 12h give 310h.
    uint64_t at = uint64_t(layout.image_offset) + uint64_t(layout.cs) * 16 + layout.ip - 2;
    // The span is checked as well, since it may be shorter than the layout says.
    if (at + 2 > uint64_t(layout.image_offset) + layout.file_bytes || at + 2 > file.size()) return false;
    return file[at] == 'R' && file[at + 1] == 'B';
}

}  // namespace zorvane
