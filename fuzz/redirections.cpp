// Fuzz target: the redirection and pipe syntax of a command line. What it takes out and
// what it leaves must come from the line: no stage or name longer than the line itself,
// and no stage holds a redirection character outside double quotes.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shell/core/redirection_syntax.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view line(reinterpret_cast<const char*>(data), size);
    auto r = zorvane::shell::parse_redirections(line);
    if (r.stages.empty()) std::abort();
    size_t total = 0;
    for (const auto& stage : r.stages) {
        total += stage.size();
        // Only double quotes quote: an apostrophe is an ordinary character.
        bool quoted = false;
        for (char c : stage) {
            if (c == '"')
                quoted = !quoted;
            else if (!quoted && zorvane::shell::is_redirection_char(c))
                std::abort();
        }
    }
    if (r.input_name) total += r.input_name->size();
    if (r.output_name) total += r.output_name->size();
    if (total > size) std::abort();
    return 0;
}
