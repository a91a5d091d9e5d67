// The history that lasts between runs, as the shell sees it: lines in the code page of
// the console, loaded once and appended one by one. The host keeps them in a file of its
// own, in its own text encoding.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvane::shell {

class LastingHistory {
public:
    virtual ~LastingHistory() = default;

    struct Loaded {
        std::vector<std::string> lines;  // oldest first, in the code page asked for
        // Why nothing could be loaded; the history then stays off for this run.
        std::optional<std::string> problem;
    };
    virtual Loaded load(uint16_t code_page) = 0;
    virtual void append(std::string_view line, uint16_t code_page) = 0;
    // The name that a notice gives it.
    virtual std::string name() const = 0;
};

}  // namespace zorvane::shell
