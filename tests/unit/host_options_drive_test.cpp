// The --drive option: its settings and the drive capacity.
#include <gtest/gtest.h>

#include "host/host_options.hpp"

namespace zorvane {
namespace {

// A number without a suffix counts KiB, so "1440" and "1440K" both give 1440 * 1024 = 1474560
// bytes. 64G is accepted and 65G refused; 123456789K, about 117 GiB, is refused too. Zero is
// refused in either spelling.
TEST(DriveSizeOption, Table) {
    struct Case {
        const char* text;
        bool ok;
        uint64_t bytes;
    };
    const Case cases[] = {
        {"100K", true, 102400},
        {"1440K", true, 1474560},
        {"1440", true, 1474560},
        {"2M", true, 2097152},
        {"2m", true, 2097152},
        {"3G", true, uint64_t(3) << 30},
        {"64G", true, uint64_t(64) << 30},
        {"65G", false, 0},
        {"0", false, 0},
        {"0K", false, 0},
        {"", false, 0},
        {"K", false, 0},
        {"1.5M", false, 0},
        {"-1K", false, 0},
        {"123456789K", false, 0},
        {"12X", false, 0},
    };
    for (const auto& c : cases) {
        auto bytes = parse_drive_size(c.text);
        EXPECT_EQ(bytes.has_value(), c.ok) << c.text;
        // A refused size has no value, so the byte count of such a row is not compared.
        if (bytes) {
            EXPECT_EQ(*bytes, c.bytes) << c.text;
        }
    }
}

// Here ro stands between two settings that take a value.
TEST(DriveOption, SettingsInAnyOrder) {
    std::string error;
    auto d = parse_drive_option("D=some/dir,size=1440K,ro,label=FLOPPY", &error);
    ASSERT_TRUE(d) << error;
    EXPECT_EQ(d->letter, 'D');
    EXPECT_EQ(d->host_dir, "some/dir");
    EXPECT_TRUE(d->read_only);
    EXPECT_EQ(d->label, "FLOPPY");
    EXPECT_EQ(d->capacity, 1474560u);
    // Without size= the capacity is 0, a number parse_drive_size refuses, so it cannot be mistaken
    // for a size that was given.
    auto plain = parse_drive_option("e=dir", &error);
    ASSERT_TRUE(plain) << error;
    EXPECT_EQ(plain->capacity, 0u);
    EXPECT_FALSE(parse_drive_option("D=dir,size=", &error));
    EXPECT_NE(error.find("size"), std::string::npos);
    // The setting's name must match as a whole: "sizes" begins with "size" and is still refused.
    EXPECT_FALSE(parse_drive_option("D=dir,sizes=1K", &error));
}

}  // namespace
}  // namespace zorvane
