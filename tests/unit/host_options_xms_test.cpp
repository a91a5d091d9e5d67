// The host options of the memory, the XMS driver, the system file table, the country and the
// code page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/host_options.hpp"

namespace zorvane {
namespace {

TEST(XmsSizeOption, Table) {
    struct Case {
        const char* text;
        bool ok;
        uint32_t kib;
    };
    // A bare number counts KiB, so 640 stays 640, while M multiplies by 1024: 16M gives 16384. The
    // top is inclusive, 1024M being 1048576 KiB, and 0 is a valid size, not an error. The last row
    // does not fit in 32 bits and must be refused, not wrapped.
    const Case cases[] = {
        {"16M", true, 16384}, {"4096K", true, 4096},    {"4096k", true, 4096}, {"640", true, 640},
        {"0", true, 0},       {"1024M", true, 1048576}, {"1025M", false, 0},   {"", false, 0},
        {"M", false, 0},      {"12Q", false, 0},        {"-1", false, 0},      {"99999999999", false, 0},
    };
    for (const auto& c : cases) {
        // Made anew for each row, so a message left by an earlier refusal cannot satisfy the check
        // below.
        std::string error;
        auto kib = parse_xms_size(c.text, &error);
        EXPECT_EQ(kib.has_value(), c.ok) << c.text;
        if (kib) {
            EXPECT_EQ(*kib, c.kib) << c.text;
        } else {
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
}

TEST(MemorySizeOption, Table) {
    struct Case {
        const char* text;
        bool ok;
        uint32_t mib;
    };
    // Here a bare number already counts MiB, so 64 and 64M are the same size and a K suffix is
    // refused. Both ends of the range, 2 and 2048, are tried along with their neighbours 1 and
    // 2049.
    const Case cases[] = {
        {"16", true, 16},  {"2", true, 2},   {"64M", true, 64},      {"64m", true, 64}, {"2048", true, 2048},
        {"1", false, 0},   {"0", false, 0},  {"2049", false, 0},     {"", false, 0},    {"M", false, 0},
        {"16K", false, 0}, {"-4", false, 0}, {"99999999", false, 0},
    };
    for (const auto& c : cases) {
        std::string error;
        auto mib = parse_memory_size(c.text, &error);
        EXPECT_EQ(mib.has_value(), c.ok) << c.text;
        if (mib) {
            EXPECT_EQ(*mib, c.mib) << c.text;
        } else {
            EXPECT_NE(error.find("--memory wants a size in MiB from 2 to 2048"), std::string::npos) << c.text;
        }
    }
}

// The memory holds the XMS driver: an XMS size alone grows it to fit (never below 16 MiB),
// and with --memory given too the size must fit above the high memory area.
TEST(MemorySizeOption, HoldsTheXmsDriver) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        uint32_t mib;
    };
    // The first MiB and the 64 KiB high memory area take 1088 KiB, and the rest can go to XMS. 16
    // MiB leaves 16384 - 1088 = 15296 KiB, so one KiB more needs 17. 32M needs 32768 + 1088 =
    // 33856 KiB, which rounds up to 34 MiB. With 2 MiB the limit is 2048 - 1088 = 960 KiB. The two
    // refused rows name the options in opposite orders, so the fit has to be judged once both are
    // known.
    const Case cases[] = {
        {{"--xms", "4M"}, true, 16},
        {{"--xms", "15296K"}, true, 16},
        {{"--xms", "15297K"}, true, 17},
        {{"--xms", "32M"}, true, 34},
        {{"--xms", "1024M"}, true, 1026},
        {{"--xms", "0", "--memory", "2"}, true, 2},
        {{"--memory", "2"}, true, 2},
        {{"--memory", "2", "--xms", "960K"}, true, 2},
        {{"--memory", "2", "--xms", "961K"}, false, 0},
        {{"--xms", "32M", "--memory", "33"}, false, 0},
        {{"--xms", "32M", "--memory", "34"}, true, 34},
    };
    for (const auto& c : cases) {
        std::string error;
        auto o = parse_host_options(c.args, &error);
        // The message reads args[1], so a row needs at least two arguments.
        EXPECT_EQ(o.has_value(), c.ok) << c.args[1] << " " << error;
        if (o) {
            EXPECT_EQ(o->memory_mib, c.mib) << c.args[1];
        } else {
            EXPECT_NE(error.find("needs --memory"), std::string::npos) << error;
        }
    }
}

TEST(FilesOption, Table) {
    struct Case {
        const char* text;
        bool ok;
        size_t files;
    };
    // 8 and 255 are the inclusive ends. 65576 is 65536 + 40: cut to 16 bits it would pass as 40,
    // so the range must be checked before any narrowing.
    const Case cases[] = {
        {"40", true, 40}, {"8", true, 8},    {"255", true, 255},  {"100", true, 100},
        {"7", false, 0},  {"0", false, 0},   {"256", false, 0},   {"", false, 0},
        {"4x", false, 0}, {"-40", false, 0}, {"65576", false, 0},
    };
    for (const auto& c : cases) {
        std::string error;
        auto options = parse_host_options({"--files", c.text}, &error);
        EXPECT_EQ(options.has_value(), c.ok) << c.text;
        if (options) {
            EXPECT_EQ(options->files, c.files) << c.text;
        } else {
            EXPECT_NE(error.find("--files"), std::string::npos) << c.text;
        }
    }
    std::string error;
    auto defaults = parse_host_options({}, &error);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->files, 40u);
}

TEST(CountryOptions, DefaultsAndChoices) {
    std::string error;
    auto defaults = parse_host_options({}, &error);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->xms_kib, XMS_ALL_EXTENDED_MEMORY);
    EXPECT_EQ(defaults->memory_mib, 16u);
    EXPECT_EQ(defaults->country, 1);
    EXPECT_EQ(defaults->code_page, 437);
    // A value may follow its option as the next argument or after an equals sign.
    auto chosen = parse_host_options({"--country", "49", "--codepage=850", "--xms=0"}, &error);
    ASSERT_TRUE(chosen) << error;
    EXPECT_EQ(chosen->country, 49);
    EXPECT_EQ(chosen->code_page, 850);
    EXPECT_EQ(chosen->xms_kib, 0u);
    EXPECT_FALSE(parse_host_options({"--country", "7"}, &error));
    // 65537 would become the valid country 1 if cut to 16 bits.
    EXPECT_FALSE(parse_host_options({"--country", "65537"}, &error));
    EXPECT_FALSE(parse_host_options({"--codepage", "852"}, &error));
    // An option at the end of the arguments with no value is refused.
    EXPECT_FALSE(parse_host_options({"--country"}, &error));
}

}  // namespace
}  // namespace zorvane
