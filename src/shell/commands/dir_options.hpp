// DIR's pure pieces: the attribute filter and the sort order that /A and /O describe, the
// comparison of two directory entries under a sort order, and the columns of a listing line.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/layout/file_attributes.hpp"
#include "shell/dos/file_names.hpp"

namespace zorvane::shell {

// Which entries a listing shows: the attribute set given to the DOS search, and the values
// that the attributes named in mask must have.
struct AttributeFilter {
    uint8_t search_attr = 0x31;  // read-only, directory, archive: no hidden or system entries
    uint8_t required = 0;
    uint8_t mask = 0;

    bool shows(uint8_t attributes) const { return (attributes & mask) == required; }
};

// Sort key bytes; a key with SORT_DESCENDING reverses its own order.
inline constexpr uint8_t SORT_DESCENDING = 0x01;
inline constexpr uint8_t SORT_SIZE = 0x02;
inline constexpr uint8_t SORT_DATE = 0x04;
inline constexpr uint8_t SORT_NAME = 0x08;
inline constexpr uint8_t SORT_EXTENSION = 0x10;
// Grouping of directories against files.
inline constexpr uint8_t GROUP_DIRS_FIRST = 0x20;
inline constexpr uint8_t GROUP_DIRS_LAST = 0x40;

struct SortOrder {
    std::array<uint8_t, 5> keys{};  // up to four key bytes, then 0
    uint8_t group_dirs = 0;

    // 0 when nothing sorts; otherwise the first key byte OR'ed with the grouping.
    uint8_t active() const { return uint8_t(keys[0] | group_dirs); }
};

// The outcome of reading an /A or /O value: the setting, or the offset of the first
// character that is not understood.
template <typename Setting>
struct OptionValue {
    Setting setting{};
    std::optional<size_t> bad_at;
};

// /A's value: letters A D H R S, each optionally after "-" (must not have). An empty value
// shows every entry, hidden and system ones included.
OptionValue<AttributeFilter> parse_attribute_filter(std::string_view text);

// /O's value: letters D E N S (date, extension, name, size) and G (directories grouped),
// each optionally after "-" (reversed), and U (unsorted, clears what came before). An empty
// value means "NG": by name, directories first. A key given twice moves to the end.
OptionValue<SortOrder> parse_sort_order(std::string_view text);

// Negative when a sorts before b, positive after, 0 when no key decides.
int compare_entries(const SortOrder& order, const FindRecord& a, const FindRecord& b);

// The name and extension columns of a listing line: the whole name for "." and "..", else
// the text before and after the last dot.
struct NameColumns {
    std::string name;
    std::optional<std::string> extension;  // none for a name that begins with "."
};
NameColumns name_columns(std::string_view name);

// The year of a DOS date word: four digits (DIR /4, /Y), or the two digits of the year
// within its century.
enum class YearDigits : uint8_t { Two, Four };
uint16_t listing_year(uint16_t date, YearDigits digits);

}  // namespace zorvane::shell
