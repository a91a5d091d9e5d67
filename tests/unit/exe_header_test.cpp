// MZ header checks: what loads and what is refused as a bad format.
#include <gtest/gtest.h>

#include <vector>

#include "platform/dos/exe_header.hpp"

namespace zorvane {
namespace {

// Builds small MZ headers in memory and checks which image layout parse_exe_header derives from
// them, which ones it refuses, and how the packed-file loader and the signature are recognised.
// The helper fills a 32-byte header from the fields that matter, and tests patch further words or
// bytes into the result. The parser takes the file size as a separate argument, so a bare header
// can stand for a much longer file. Only the loader test needs real content behind the header and
// enlarges the vector for it.
std::vector<uint8_t> header(uint16_t last_page, uint16_t pages, uint16_t relocs, uint16_t header_paras,
                            uint16_t reloc_offset = 0x1C) {
    std::vector<uint8_t> h(0x20, 0);
    // Stores a word low byte first, as the header format requires.
    auto put = [&](size_t at, uint16_t v) {
        h[at] = uint8_t(v);
        h[at + 1] = uint8_t(v >> 8);
    };
    h[0] = 'M';
    h[1] = 'Z';
    put(0x02, last_page);
    put(0x04, pages);
    put(0x06, relocs);
    put(0x08, header_paras);
    put(0x0A, 0x10);
    put(0x0C, 0xFFFF);
    put(0x10, 0x100);
    put(0x18, reloc_offset);
    return h;
}

TEST(ExeHeader, ComputesImageFromWholePages) {
    auto h = header(0x40, 2, 0, 2);  // two pages, the last of them said to hold 64 bytes
    auto l = parse_exe_header(h, 576);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->image_offset, 32u);
    // The last-page field does not shorten the image: two pages of 512 bytes less the 32 of the
    // header give 992. The file's own length limits only file_bytes, here 544.
    EXPECT_EQ(l->image_size, 1024u - 32u);
    EXPECT_EQ(l->file_bytes, 576u - 32u);
    EXPECT_EQ(l->min_alloc, 0x10);
    EXPECT_EQ(l->sp, 0x100);
}

// Headers that old linkers wrote and DOS loads: the image is the whole pages, and what the
// file holds of it is loaded.
TEST(ExeHeader, AcceptsOldStyleHeaders) {
    struct Case {
        const char* what;
        std::vector<uint8_t> head;
        uint64_t file_size;
        uint32_t image_size;
        uint32_t file_bytes;
    };
    // Takes the header by value and returns it, so calls can be nested to change several words of
    // one header.
    auto with = [](std::vector<uint8_t> h, size_t at, uint16_t v) {
        h[at] = uint8_t(v);
        h[at + 1] = uint8_t(v >> 8);
        return h;
    };
    // In the first case four pages promise 2048 bytes but the file has 1000. The image is
    // therefore 2016 bytes, of which 968 come from the file.
    std::vector<Case> cases = {
        {"file shorter than its pages, last page 0", header(0, 4, 0, 2), 1000, 2048 - 32, 1000 - 32},
        {"last page 4 for a full page", header(4, 2, 0, 2), 1024, 1024 - 32, 1024 - 32},
        {"last page count above 512", header(600, 1, 0, 2), 512, 512 - 32, 512 - 32},
        {"header of one paragraph", header(0x30, 1, 0, 1), 0x30, 512 - 16, 0x30 - 16},
        {"header of three paragraphs", header(0, 1, 0, 3), 512, 512 - 48, 512 - 48},
        {"header of no paragraphs", header(0x40, 1, 0, 0), 0x40, 512, 0x40},
        {"odd checksum, no maximum allocation", with(with(header(0, 1, 0, 2), 0x12, 0x1235), 0x0C, 0), 512,
         512 - 32, 512 - 32},
        {"relocation table in the header's first bytes", header(0, 1, 1, 2, 0x0E), 512, 512 - 32, 512 - 32},
    };
    for (const auto& c : cases) {
        auto l = parse_exe_header(c.head, c.file_size);
        ASSERT_TRUE(l) << c.what;
        // The header size at offset 8 is in paragraphs, so 1 gives an offset of 16, 3 gives 48 and
        // 0 starts the image at the file's first byte.
        EXPECT_EQ(l->image_offset, uint32_t(c.head[8] | (c.head[9] << 8)) * 16) << c.what;
        EXPECT_EQ(l->image_size, c.image_size) << c.what;
        EXPECT_EQ(l->file_bytes, c.file_bytes) << c.what;
    }
}

TEST(ExeHeader, RefusesHeadersThatLie) {
    struct Case {
        const char* what;
        std::vector<uint8_t> head;
        uint64_t file_size;
    };
    // Some of the sums: a header of 0x20 paragraphs is 512 bytes and leaves nothing of a single
    // page, 200 relocation entries of 4 bytes from 0x1C on end at 828 in a file of 512, and 0x8000
    // pages are 16 MB.
    std::vector<Case> cases = {
        {"header longer than the image", header(0x20, 1, 0, 4), 0x20},
        {"header as long as all the pages", header(0, 1, 0, 0x20), 512},
        {"file ends inside the header", header(0, 4, 0, 0x20), 100},
        {"file ends where the image would start", header(0, 4, 0, 2), 32},
        {"relocation table past the end", header(0, 1, 200, 2), 512},
        {"no pages", header(0, 0, 0, 2), 512},
        {"image larger than real-mode memory", header(0, 0x8000, 0, 2), 4096},
        {"truncated header", std::vector<uint8_t>{'M', 'Z', 0, 0}, 4},
    };
    for (const auto& c : cases) {
        auto l = parse_exe_header(c.head, c.file_size);
        EXPECT_FALSE(l) << c.what;
        EXPECT_EQ(l.error(), DosError::BadFormat) << c.what;
    }
}

// The packed-file loader is known by "RB" right before its entry at 10h or 12h of its
// segment, inside what the file holds.
TEST(ExeHeader, FindsThePackedFileLoader) {
    struct Case {
        const char* what;
        uint16_t cs, ip;
        size_t signature_at;  // file offset of "RB"; 0 for none
        size_t file_size;
        bool packed;
    };
    // The expected place is header size + CS * 16 + IP - 2. For CS 0x10 and IP 0x12 that is 0x20 +
    // 0x100 + 0x10. The last case would need offset 0x330, beyond the 0x200 bytes of the file.
    std::vector<Case> cases = {
        {"entry at 12h behind RB", 0x10, 0x12, 0x20 + 0x100 + 0x10, 0x200, true},
        {"entry at 10h behind RB", 0x10, 0x10, 0x20 + 0x100 + 0x0E, 0x200, true},
        {"no signature", 0x10, 0x12, 0, 0x200, false},
        {"RB elsewhere", 0x10, 0x12, 0x20 + 0x100 + 0x0E, 0x200, false},
        {"entry at 14h", 0x10, 0x14, 0x20 + 0x100 + 0x12, 0x200, false},
        {"signature past the file's end", 0x30, 0x12, 0, 0x200, false},
    };
    for (const auto& c : cases) {
        auto file = header(0, 1, 0, 2);
        file.resize(c.file_size, 0);
        // Only the low bytes of IP and CS are written, which is enough as long as the cases stay
        // below 0x100.
        file[0x14] = uint8_t(c.ip);
        file[0x16] = uint8_t(c.cs);
        // Offset 0 can stand for "none" because the MZ signature is there and must not be
        // overwritten.
        if (c.signature_at) {
            file[c.signature_at] = 'R';
            file[c.signature_at + 1] = 'B';
        }
        auto l = parse_exe_header(file, file.size());
        ASSERT_TRUE(l) << c.what;
        EXPECT_EQ(has_packed_file_loader(*l, file), c.packed) << c.what;
    }
}

TEST(ExeHeader, SignatureEitherOrder) {
    std::vector<uint8_t> mz{'M', 'Z'}, zm{'Z', 'M'}, com{0xB4, 0x09};
    EXPECT_TRUE(is_exe_signature(mz));
    EXPECT_TRUE(is_exe_signature(zm));
    EXPECT_FALSE(is_exe_signature(com));
}

}  // namespace
}  // namespace zorvane
