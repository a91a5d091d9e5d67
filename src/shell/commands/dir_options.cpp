// DIR's attribute filter, sort order, entry comparison and listing columns.
#include "shell/commands/dir_options.hpp"

#include <algorithm>

#include "shell/text/ascii.hpp"

namespace zorvane::shell {

namespace {

// The DOS search finds every kind of entry but volume labels with this set.
constexpr uint8_t SEARCH_ALL = 0x37;

// string_view::compare promises only a sign, so the result is reduced to -1, 0 or 1, the same
// values that the other keys in compare_key give. Bytes compare as unsigned values, with no case
// folding.
int compare_bytes(std::string_view a, std::string_view b) {
    int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// Always compares in ascending order: the SORT_DESCENDING bit is masked off here, and
// compare_entries flips the sign for it.
int compare_key(uint8_t key, const FindRecord& a, const FindRecord& b) {
    switch (key & ~SORT_DESCENDING) {
        case SORT_SIZE: return a.size < b.size ? -1 : a.size > b.size ? 1 : 0;
        case SORT_DATE:
            // A DOS date word holds the year in its top bits, then month and day, so a plain
            // number comparison is chronological. The time counts only between equal dates.
            if (a.date != b.date) return a.date < b.date ? -1 : 1;
            return a.time < b.time ? -1 : a.time > b.time ? 1 : 0;
        case SORT_NAME: return compare_bytes(a.name, b.name);
        case SORT_EXTENSION: {
            // The extension starts at the first dot here, while name_columns splits at the last
            // one.
            size_t da = a.name.find('.');
            size_t db = b.name.find('.');
            // A name without a dot sorts before one with a dot: README against A.TXT gives 0 - 1 =
            // -1. Two names without dots are equal.
            if (da == std::string::npos || db == std::string::npos)
                return (da == std::string::npos ? 0 : 1) - (db == std::string::npos ? 0 : 1);
            return compare_bytes(std::string_view(a.name).substr(da), std::string_view(b.name).substr(db));
        }
        default: return 0;
    }
}

}  // namespace

// On a letter that is not known, bad_at is set while required and mask in the setting are still 0,
// as they are stored only after the loop.
OptionValue<AttributeFilter> parse_attribute_filter(std::string_view text) {
    OptionValue<AttributeFilter> out;
    out.setting.search_attr = SEARCH_ALL;
    uint8_t required = 0;
    uint8_t mask = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = ascii_upper(text[i]);
        // A minus does nothing by itself; the letter after it looks back one character to find it.
        if (c == '-') continue;
        uint8_t bit;
        switch (c) {
            case 'A': bit = file_attr::ARCHIVE; break;
            case 'D': bit = file_attr::DIRECTORY; break;
            case 'H': bit = file_attr::HIDDEN; break;
            case 'R': bit = file_attr::READ_ONLY; break;
            case 'S': bit = file_attr::SYSTEM; break;
            default: out.bad_at = i; return out;
        }
        // The last mention of a letter wins: "H-H" sets the bit in required and then clears it,
        // while mask keeps it.
        if (i > 0 && text[i - 1] == '-')
            required = uint8_t(required & ~bit);
        else
            required = uint8_t(required | bit);
        mask = uint8_t(mask | bit);
    }
    // For "D-H", required is 0x10 and mask 0x12, so shows() accepts directories that are not
    // hidden, and the search set becomes 0x37 & 0xFD = 0x35.
    out.setting.required = required;
    out.setting.mask = mask;
    // Attributes that must be absent are not searched for.
    out.setting.search_attr = uint8_t(SEARCH_ALL & (uint8_t(~mask) | required));
    return out;
}

OptionValue<SortOrder> parse_sort_order(std::string_view text) {
    if (text.empty()) text = "NG";
    OptionValue<SortOrder> out;
    SortOrder& order = out.setting;
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = ascii_upper(text[i]);
        bool minus = i > 0 && text[i - 1] == '-';
        uint8_t key;
        switch (c) {
            case '-': continue;
            case 'U':
                // Drops the grouping as well as the keys; letters after U still count, so "NUS"
                // sorts by size alone.
                order = SortOrder{};
                count = 0;
                continue;
            case 'G': order.group_dirs = minus ? GROUP_DIRS_LAST : GROUP_DIRS_FIRST; continue;
            case 'D': key = SORT_DATE; break;
            case 'E': key = SORT_EXTENSION; break;
            case 'N': key = SORT_NAME; break;
            case 'S': key = SORT_SIZE; break;
            default: out.bad_at = i; return out;
        }
        if (minus) key = uint8_t(key | SORT_DESCENDING);
        // A key given again leaves its old place and goes to the end.
        auto end = order.keys.begin() + std::ptrdiff_t(count);
        // The direction bit is ignored in the match, so "N-N" leaves one key, name descending.
        auto old = std::find_if(order.keys.begin(), end, [key](uint8_t k) {
            return (k & ~SORT_DESCENDING) == (key & ~SORT_DESCENDING);
        });
        if (old != end) {
            // Closes the gap to keep the keys packed: for "NSN", S moves to the front and the
            // second N is stored after it.
            std::copy(old + 1, end, old);
            order.keys[--count] = 0;
        }
        // Only four different letters reach this point and repeats were taken out above, so the
        // fifth slot stays 0 and ends the list.
        if (count < 4) order.keys[count++] = key;
    }
    return out;
}

int compare_entries(const SortOrder& order, const FindRecord& a, const FindRecord& b) {
    bool a_dir = (a.attribute & file_attr::DIRECTORY) != 0;
    bool b_dir = (b.attribute & file_attr::DIRECTORY) != 0;
    // Grouping is decided before any key and ignores SORT_DESCENDING, so "G-N" still puts
    // directories first.
    if (order.group_dirs != 0 && a_dir != b_dir) {
        bool dirs_first = order.group_dirs == GROUP_DIRS_FIRST;
        // With directories last, a file as a gives false == false, so -1 puts it first.
        return (a_dir == dirs_first) ? -1 : 1;
    }
    for (uint8_t key : order.keys) {
        if (key == 0) break;
        int c = compare_key(key, a, b);
        // Later keys are reached only while the earlier ones tie.
        if (c != 0) return (key & SORT_DESCENDING) ? -c : c;
    }
    return 0;
}

NameColumns name_columns(std::string_view name) {
    if (!name.empty() && name[0] == '.') return {std::string(name), std::nullopt};
    size_t dot = name.rfind('.');
    // An empty extension, not nullopt: nullopt is kept for names that begin with a dot.
    if (dot == std::string_view::npos) return {std::string(name), std::string()};
    return {std::string(name.substr(0, dot)), std::string(name.substr(dot + 1))};
}

uint16_t listing_year(uint16_t date, YearDigits digits) {
    // The top seven bits count years from 1980. For 0x5A21, 23073 / 512 is 45, so year is 125,
    // giving 2025 or 25.
    uint16_t year = uint16_t(date / 512 + 80);
    return digits == YearDigits::Four ? uint16_t(year + 1900) : uint16_t(year % 100);
}

}  // namespace zorvane::shell
