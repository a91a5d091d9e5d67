// Fuzz target: variable and alias expansion of a command line, with lookups that answer
// from the input itself (a self-referring alias, long values), so that the limits are
// reached: the result never holds more than the line may.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "shell/core/expansion.hpp"

namespace {

using namespace zorvane::shell;

// Every answer is computed from the input alone, so a failing input gives the same expansion each
// time it is run.
class FuzzVariables : public VariableSource {
public:
    explicit FuzzVariables(std::string_view text) : text_(text) {}
    std::optional<std::string> batch_param(int digit) override {
        if (digit % 3 == 0) return std::nullopt;
        // The length wraps at the text's size plus one, so it can be anything from nothing to the
        // whole input: with 20 bytes, digit 2 gives 14 % 21 = 14 characters and digit 4 gives 28 %
        // 21 = 7. The added one also keeps the divisor from being zero on empty input.
        return std::string(text_.substr(0, size_t(digit) * 7 % (text_.size() + 1)));
    }
    std::optional<std::string> environment(const std::string& name) override {
        if (name.empty() || name.size() % 2) return std::nullopt;
        // A value holds the whole input and more, so even one reference makes the result outgrow
        // the line it stands in.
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
        if (word.empty() || (word.size() + uint8_t(word[0])) % 3 == 0) return std::nullopt;
        AliasEntry e;
        e.offset = uint16_t(word.size() * 31 + uint8_t(word[0]));
        // The replacement starts with the word it replaces, which makes the alias refer to itself.
        e.text = std::string(word) + " " + std::string(text_.substr(0, 40));
        return e;
    }

private:
    std::string_view text_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    FuzzVariables variables(text);
    ExpandedLine expanded = expand_variables(text, variables);
    if (expanded.text.size() > MAX_EXPANDED_LINE) std::abort();
    FuzzAliases aliases(text);
    // At most 127 characters go in, and with a limit of 128 no more than 127 may come out.
    std::string line(text.substr(0, 127));
    expand_aliases(line, 128, aliases);
    if (line.size() > 127) std::abort();
    return 0;
}
