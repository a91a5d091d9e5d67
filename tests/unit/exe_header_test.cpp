// MZ header checks: what loads and what is refused as a bad format.
#include <gtest/gtest.h>

#include <vector>

#include "platform/dos/exe_header.hpp"

namespace zorvane {
namespace {

std::vector<uint8_t> header(uint16_t last_page, uint16_t pages, uint16_t relocs, uint16_t header_paras,
                            uint16_t reloc_offset = 0x1C) {
    std::vector<uint8_t> h(0x20, 0);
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

TEST(ExeHeader, ComputesImageFromPagesAndLastPage) {
    auto h = header(0x40, 2, 0, 2);  // 512 + 64 bytes in all, 32 of header
    auto l = parse_exe_header(h, 576);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->image_offset, 32u);
    EXPECT_EQ(l->image_size, 576u - 32u);
    EXPECT_EQ(l->min_alloc, 0x10);
    EXPECT_EQ(l->sp, 0x100);
}

TEST(ExeHeader, RefusesHeadersThatLie) {
    struct Case {
        const char* what;
        std::vector<uint8_t> head;
        uint64_t file_size;
    };
    std::vector<Case> cases = {
        {"image longer than the file", header(0, 4, 0, 2), 1000},
        {"header longer than the image", header(0x20, 1, 0, 4), 0x20},
        {"relocation table past the end", header(0, 1, 200, 2), 512},
        {"last page count out of range", header(600, 1, 0, 2), 512},
        {"no pages", header(0, 0, 0, 2), 512},
        {"truncated header", std::vector<uint8_t>{'M', 'Z', 0, 0}, 4},
    };
    for (const auto& c : cases) {
        auto l = parse_exe_header(c.head, c.file_size);
        EXPECT_FALSE(l) << c.what;
        EXPECT_EQ(l.error(), DosError::BadFormat) << c.what;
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
