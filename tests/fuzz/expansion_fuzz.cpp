// libFuzzer entry: variable and alias expansion on any line, with fixed variables, a
// batch file's parameters and a few aliases that name each other. Besides not crashing,
// an expanded line never exceeds its limit, and alias expansion ends.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "shell/core/expansion.hpp"

namespace {

using namespace zorvane::shell;

// Changes only a to z, whatever the locale: 'a' (97) becomes 'A' (65), and bytes from 0x80 up pass
// through.
char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

// Sizes are compared first, so the loop can index both views by the same i.
bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

class FixedVariables : public VariableSource {
public:
    bool batch = false;
    std::optional<std::string> batch_param(int digit) override {
        if (!batch) return std::nullopt;
        // The length grows with the digit: 9 gives 180 characters, so two uses of it already make
        // 360.
        return digit == 0 ? std::string("FUZZ.BAT") : std::string(size_t(digit) * 20, 'p');
    }
    std::optional<std::string> environment(const std::string& name) override {
        if (same_name(name, "PATH")) return std::string("C:\\DOS;C:\\BIN");
        if (same_name(name, "LONG")) return std::string(200, 'l');
        // The value holds its own reference, so an expansion that scanned its results again would
        // never end.
        if (same_name(name, "PCT")) return std::string("%PCT%");
        return std::nullopt;
    }
    // The largest uint16_t, which gives the longest decimal text, five digits.
    uint16_t error_level() override { return 65535; }
    std::optional<std::string> current_directory() override { return std::string("C:\\TOOLS"); }
};

class FixedAliases : public AliasSource {
public:
    bool is_filename_char(uint8_t c) override {
        return c > ' ' && c != '.' && c != '"' && c != '\\' && c != ':';
    }
    // A and B name each other and SELF names itself, so only a bound inside expand_aliases can
    // stop the replacing.
    std::optional<AliasEntry> find_alias(std::string_view word) override {
        static const char* const names[] = {"A", "B", "LONG", "SELF"};
        static const char* const texts[] = {"B x", "A y", nullptr, "SELF again"};
        for (uint16_t i = 0; i < 4; ++i) {
            if (!same_name(word, names[i])) continue;
            // A null text stands for 250 letters, which leaves five characters before the 255
            // checked below. The first member differs per alias: 0, 16, 32, 48.
            return AliasEntry{uint16_t(i * 16), texts[i] != nullptr ? texts[i] : std::string(250, 'L')};
        }
        return std::nullopt;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view source(reinterpret_cast<const char*>(data), size);
    FixedVariables values;
    // The low bit of the first byte turns batch parameters on, and that byte also stays in the
    // line: 'A' (0x41) does, 'B' (0x42) does not.
    values.batch = size > 0 && (data[0] & 1) != 0;
    ExpandedLine e = expand_variables(source, values);
    if (e.text.size() > MAX_EXPANDED_LINE) std::abort();
    std::string line = e.text;
    FixedAliases aliases;
    expand_aliases(line, 256, aliases);
    if (line.size() > 255) std::abort();
    return 0;
}
