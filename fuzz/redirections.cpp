// Fuzz target: the redirection and pipe syntax of a command line. What it takes out and
// what it leaves must come from the line: no stage or name longer than the line itself.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shell/core/redirection_syntax.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view line(reinterpret_cast<const char*>(data), size);
    auto r = zorvane::shell::parse_redirections(line);
    if (r.stages.empty()) std::abort();
    size_t total = 0;
    for (const auto& s : r.stages) total += s.size();
    if (r.input_name) total += r.input_name->size();
    if (r.output_name) total += r.output_name->size();
    if (total > size) std::abort();
    return 0;
}
