// libFuzzer entry: parse_redirections on any line. Besides not crashing, the stages hold
// no redirection character outside quotes, and together with the names never hold more
// characters than the line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shell/core/redirection_syntax.hpp"

using zorvane::shell::is_redirection_char;
using zorvane::shell::parse_redirections;
using zorvane::shell::Redirections;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view line(reinterpret_cast<const char*>(data), size);
    Redirections r = parse_redirections(line);
    if (r.stages.empty()) std::abort();
    size_t total = 0;
    for (const auto& stage : r.stages) {
        total += stage.size();
        char quote = 0;
        for (char c : stage) {
            if (quote != 0) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (is_redirection_char(c)) {
                std::abort();
            }
        }
    }
    if (r.input_name) total += r.input_name->size();
    if (r.output_name) total += r.output_name->size();
    if (total > line.size()) std::abort();
    return 0;
}
