// DIR's attribute filter and sort order as /A and /O read them, the entry comparison and the
// listing columns.
#include "shell/commands/dir_options.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace zorvane::shell {
namespace {

// Each row gives the text after /A and the three bytes it must parse to. A plain letter sets its
// bit in both required and mask, while a minus sets it in mask alone and takes it out of the
// attributes to search for. "A-R" gives 0x37 less 0x01, so 0x36, with required 0x20 and mask 0x21.
TEST(DirOptions, AttributeFilter) {
    struct Case {
        const char* text;
        uint8_t search_attr;
        uint8_t required;
        uint8_t mask;
        std::optional<size_t> bad_at;
    };
    // In "HD-H" the later -H overrides the earlier H: bit 0x02 leaves required but stays in mask,
    // and leaves the search byte too (0x35). In the last column {} means no error, while 0 is an
    // error at the first character.
    const Case cases[] = {
        {"", 0x37, 0, 0, {}},          {"H", 0x37, 0x02, 0x02, {}},    {"-D", 0x27, 0x00, 0x10, {}},
        {"d", 0x37, 0x10, 0x10, {}},   {"HS", 0x37, 0x06, 0x06, {}},   {"-H-S", 0x31, 0x00, 0x06, {}},
        {"A-R", 0x36, 0x20, 0x21, {}}, {"HD-H", 0x35, 0x10, 0x12, {}}, {"X", 0x37, 0, 0, 0},
        {"HX", 0x37, 0, 0, 1},         {"H:", 0x37, 0, 0, 1},
    };
    for (const Case& c : cases) {
        auto v = parse_attribute_filter(c.text);
        EXPECT_EQ(v.bad_at, c.bad_at) << c.text;
        // After an error only its position is compared, so the attribute columns of those rows
        // carry no expectation.
        if (c.bad_at) continue;
        EXPECT_EQ(v.setting.search_attr, c.search_attr) << c.text;
        EXPECT_EQ(v.setting.required, c.required) << c.text;
        EXPECT_EQ(v.setting.mask, c.mask) << c.text;
    }
}

// An entry is shown when its bits under mask equal required. For "-D" that is mask 0x10 and
// required 0, which a directory fails. An empty filter has mask 0 and so lets a system file
// through.
TEST(DirOptions, AttributeFilterShows) {
    AttributeFilter files_only = parse_attribute_filter("-D").setting;
    EXPECT_TRUE(files_only.shows(file_attr::ARCHIVE));
    EXPECT_FALSE(files_only.shows(file_attr::DIRECTORY));
    AttributeFilter hidden = parse_attribute_filter("H").setting;
    EXPECT_TRUE(hidden.shows(file_attr::HIDDEN | file_attr::ARCHIVE));
    EXPECT_FALSE(hidden.shows(file_attr::ARCHIVE));
    EXPECT_TRUE(AttributeFilter{}.shows(file_attr::SYSTEM));
}

TEST(DirOptions, SortOrder) {
    struct Case {
        const char* text;
        std::array<uint8_t, 5> keys;
        uint8_t group;
        std::optional<size_t> bad_at;
    };
    // Giving any order drops the default grouping, so "N" has group 0 where "" has directories
    // first. A repeated key counts where it stands last ("NSN" is size, then name) and with its
    // last sign ("N-N" is descending). U discards everything before it, the grouping included, so
    // "NGUS" leaves size alone.
    const Case cases[] = {
        {"", {SORT_NAME}, GROUP_DIRS_FIRST, {}},
        {"N", {SORT_NAME}, 0, {}},
        {"-S", {SORT_SIZE | SORT_DESCENDING}, 0, {}},
        {"EN", {SORT_EXTENSION, SORT_NAME}, 0, {}},
        {"NSN", {SORT_SIZE, SORT_NAME}, 0, {}},
        {"N-N", {SORT_NAME | SORT_DESCENDING}, 0, {}},
        {"-G", {}, GROUP_DIRS_LAST, {}},
        {"GD", {SORT_DATE}, GROUP_DIRS_FIRST, {}},
        {"U", {}, 0, {}},
        {"NGUS", {SORT_SIZE}, 0, {}},
        {"DENS", {SORT_DATE, SORT_EXTENSION, SORT_NAME, SORT_SIZE}, 0, {}},
        {"nx", {}, 0, 1},
        {"Q", {}, 0, 0},
    };
    for (const Case& c : cases) {
        auto v = parse_sort_order(c.text);
        EXPECT_EQ(v.bad_at, c.bad_at) << c.text;
        if (c.bad_at) continue;
        // The whole array is compared, so the slots behind the last key must be zero.
        EXPECT_EQ(v.setting.keys, c.keys) << c.text;
        EXPECT_EQ(v.setting.group_dirs, c.group) << c.text;
        EXPECT_EQ(v.setting.active(), uint8_t(c.keys[0] | c.group)) << c.text;
    }
}

// The record takes time before date, the reverse of the parameters here. Both are 16-bit, so a
// swap would compile unnoticed.
FindRecord entry(const char* name, uint32_t size, uint16_t date = 0, uint16_t time = 0,
                 uint8_t attr = file_attr::ARCHIVE) {
    return FindRecord{attr, time, date, size, name};
}

std::string sorted_names(const char* order_text, std::vector<FindRecord> entries) {
    SortOrder order = parse_sort_order(order_text).setting;
    // A stable sort keeps entries that compare equal in their input order, which makes the result
    // predictable.
    std::stable_sort(entries.begin(), entries.end(), [&](const FindRecord& a, const FindRecord& b) {
        return compare_entries(order, a, b) < 0;
    });
    std::string out;
    for (const auto& e : entries) out += e.name + " ";
    return out;
}

TEST(DirOptions, SortsEntries) {
    const uint16_t day = uint16_t((46 << 9) | (3 << 5) | 14);
    const uint16_t six = uint16_t(6 << 11);
    // 23 << 11 is 0xB800, which has the top bit set. Times must compare as unsigned, or 23:00
    // would sort before 6:00 on the same day in the "D" case.
    const uint16_t eleven_pm = uint16_t(23 << 11);
    std::vector<FindRecord> entries = {
        entry("B.TXT", 30, day, eleven_pm),
        entry("A.DOC", 2000, day, six),
        entry("SUB", 0, day - 1, 0, file_attr::DIRECTORY),
        entry("C", 5, day + 1, 0),
        entry("A.TXT", 10, day - 2, 0),
    };
    struct Case {
        const char* order;
        const char* names;
    };
    // The minus belongs to one key only: "-EN" runs the extensions backwards, yet A.TXT still
    // precedes B.TXT. Without a G, SUB is sorted like any file, as "S" shows by putting it first
    // with size 0.
    const Case cases[] = {
        {"N", "A.DOC A.TXT B.TXT C SUB "},   {"-N", "SUB C B.TXT A.TXT A.DOC "},
        {"", "SUB A.DOC A.TXT B.TXT C "},    {"-GN", "A.DOC A.TXT B.TXT C SUB "},
        {"S", "SUB C A.TXT B.TXT A.DOC "},   {"-S", "A.DOC B.TXT A.TXT C SUB "},
        {"D", "A.TXT SUB A.DOC B.TXT C "},   {"EN", "C SUB A.DOC A.TXT B.TXT "},
        {"-EN", "A.TXT B.TXT A.DOC C SUB "},
    };
    for (const Case& c : cases) EXPECT_EQ(sorted_names(c.order, entries), c.names) << c.order;
}

TEST(DirOptions, NameColumnsAndYear) {
    struct Case {
        const char* name;
        const char* base;
        const char* extension;  // null: no extension column
    };
    // MAKEFILE has an extension column that is empty, whereas "." and ".." have none and keep
    // their dots in the name.
    const Case cases[] = {
        {"README.TXT", "README", "TXT"}, {"MAKEFILE", "MAKEFILE", ""}, {"A.B", "A", "B"}, {".", ".", nullptr},
        {"..", "..", nullptr},
    };
    for (const Case& c : cases) {
        NameColumns n = name_columns(c.name);
        EXPECT_EQ(n.name, c.base) << c.name;
        EXPECT_EQ(n.extension.has_value(), c.extension != nullptr) << c.name;
        if (c.extension) {
            EXPECT_EQ(*n.extension, c.extension) << c.name;
        }
    }
    // The year sits in the bits from 9 up and counts from 1980, so 46 is 2026. Two digits are
    // taken from the full year: 19 stands for 1999 and gives 99.
    uint16_t date_2026 = uint16_t(46 << 9 | 1 << 5 | 1);
    uint16_t date_1999 = uint16_t(19 << 9 | 1 << 5 | 1);
    EXPECT_EQ(listing_year(date_2026, YearDigits::Four), 2026);
    EXPECT_EQ(listing_year(date_2026, YearDigits::Two), 26);
    EXPECT_EQ(listing_year(date_1999, YearDigits::Two), 99);
}

}  // namespace
}  // namespace zorvane::shell
