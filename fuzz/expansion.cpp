// Fuzz target: variable and alias expansion of a command line, once with lookups that
// answer from the input itself (a self-referring alias, long values), so that the limits
// are reached, and once with fixed ones (variables, a batch file's parameters, aliases that
// name each other): the result never holds more than the line may, and alias expansion
// ends.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "shell/core/expansion.hpp"

namespace {

using namespace zorvane::shell;

// Answers variable lookups from the fuzz input itself. It keeps only a view, so the input bytes
// must outlive the object.
class FuzzVariables : public VariableSource {
public:
    explicit FuzzVariables(std::string_view text) : text_(text) {}
    std::optional<std::string> batch_param(int digit) override {
        if (digit % 3 == 0) return std::nullopt;
        // The modulus keeps the length within 0 to text_.size(), and the + 1 avoids a division by
        // zero on empty input. With 10 bytes of input, digit 4 gives 28 % 11 = 6 characters.
        return std::string(text_.substr(0, size_t(digit) * 7 % (text_.size() + 1)));
    }
    std::optional<std::string> environment(const std::string& name) override {
        // Empty and odd-length names are undefined; the others return the whole input plus the
        // name, so a value can be longer than the input.
        if (name.empty() || name.size() % 2) return std::nullopt;
        return std::string(text_) + name;
    }
    uint16_t error_level() override { return uint16_t(text_.size()); }
    std::optional<std::string> current_directory() override {
        if (text_.size() % 5 == 0) return std::nullopt;
        return "C:\\" + std::string(text_.substr(0, 60));
    }

private:
    std::string_view text_;
};

class FuzzAliases : public AliasSource {
public:
    explicit FuzzAliases(std::string_view text) : text_(text) {}
    bool is_filename_char(uint8_t c) override { return c > ' ' && c != '\\' && c != ':' && c != '"'; }
    std::optional<AliasEntry> find_alias(std::string_view word) override {
        // Length and first byte decide whether a word is an alias: "A" gives 1 + 65 = 66,
        // divisible by 3, so it has none, while "B" gives 67 and has one.
        if (word.empty() || (word.size() + uint8_t(word[0])) % 3 == 0) return std::nullopt;
        AliasEntry e;
        e.offset = uint16_t(word.size() * 31 + uint8_t(word[0]));
        // The replacement begins with the word just looked up, so expanding it again would find
        // the same alias: the expander has to stop by itself.
        e.text = std::string(word) + " " + std::string(text_.substr(0, 40));
        return e;
    }

private:
    std::string_view text_;
};

char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

// Fixed answers that do not depend on the input, apart from the batch switch that the target sets
// from its first byte.
class FixedVariables : public VariableSource {
public:
    bool batch = false;
    std::optional<std::string> batch_param(int digit) override {
        if (!batch) return std::nullopt;
        // Parameters grow with the digit, from 20 characters for 1 to 180 for 9.
        return digit == 0 ? std::string("FUZZ.BAT") : std::string(size_t(digit) * 20, 'p');
    }
    std::optional<std::string> environment(const std::string& name) override {
        if (same_name(name, "PATH")) return std::string("C:\\DOS;C:\\BIN");
        if (same_name(name, "LONG")) return std::string(200, 'l');
        // The value is a reference to the variable itself, which would never settle if results
        // were scanned again.
        if (same_name(name, "PCT")) return std::string("%PCT%");
        return std::nullopt;
    }
    uint16_t error_level() override { return 65535; }
    std::optional<std::string> current_directory() override { return std::string("C:\\TOOLS"); }
};

class FixedAliases : public AliasSource {
public:
    bool is_filename_char(uint8_t c) override {
        return c > ' ' && c != '.' && c != '"' && c != '\\' && c != ':';
    }
    std::optional<AliasEntry> find_alias(std::string_view word) override {
        static const char* const names[] = {"A", "B", "LONG", "SELF"};
        // A and B name each other and SELF names itself, giving both kinds of cycle. The null
        // entry marks LONG, whose 250-character text is built below.
        static const char* const texts[] = {"B x", "A y", nullptr, "SELF again"};
        for (uint16_t i = 0; i < 4; ++i) {
            if (!same_name(word, names[i])) continue;
            // Each name gets a distinct offset: 0, 16, 32 or 48.
            return AliasEntry{uint16_t(i * 16), texts[i] != nullptr ? texts[i] : std::string(250, 'L')};
        }
        return std::nullopt;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    FuzzVariables variables(text);
    ExpandedLine expanded = expand_variables(text, variables);
    if (expanded.text.size() > MAX_EXPANDED_LINE) std::abort();
    FuzzAliases aliases(text);
    // The line starts at no more than 127 characters and the limit passed is 128, one above the
    // longest result accepted; the second run pairs 256 with 255 in the same way.
    std::string line(text.substr(0, 127));
    expand_aliases(line, 128, aliases);
    if (line.size() > 127) std::abort();

    FixedVariables values;
    // The size test comes first because empty input has no data[0]. An odd first byte turns batch
    // parameters on, and that byte is still part of the text.
    values.batch = size > 0 && (data[0] & 1) != 0;
    ExpandedLine fixed = expand_variables(text, values);
    if (fixed.text.size() > MAX_EXPANDED_LINE) std::abort();
    std::string fixed_line = fixed.text;
    FixedAliases fixed_aliases;
    expand_aliases(fixed_line, 256, fixed_aliases);
    if (fixed_line.size() > 255) std::abort();
    return 0;
}
