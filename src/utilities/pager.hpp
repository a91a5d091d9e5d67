// Output a screen at a time: after as many rows as the screen has, less one (the BIOS data
// area's size; a long line counts the rows it wraps to), a prompt waits for a key. Paging
// happens only when standard output is the console, so output into a file is whole.
#pragma once

#include <string_view>

#include "utilities/utility.hpp"

namespace zorvane::utilities {

// Paging::Never writes the lines through without a stop.
enum class Paging : uint8_t { OnConsole, Never };

class Pager {
public:
    // The prompt shown while it waits ("-- More --").
    Pager(UtilityContext& u, std::string_view prompt, Paging paging = Paging::OnConsole);

    // One line of text; false when the output failed.
    bool show(std::string_view line);
    // Writes what is gathered; the first error of all writes so far.
    DosError finish() { return out_.flush(); }

private:
    uint16_t rows_of(std::string_view line) const;
    void wait_for_key();

    UtilityContext& u_;
    Output out_;
    std::string_view prompt_;
    bool paging_ = false;
    uint16_t columns_ = 80;
    uint16_t page_rows_ = 24;
    uint16_t rows_used_ = 0;
};

}  // namespace zorvane::utilities
