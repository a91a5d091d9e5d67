// The table of the utilities, from their list.
#include <array>

#include "shell/text/ascii.hpp"
#include "utilities/utility.hpp"
#include "utilities/utility_list.hpp"

namespace zorvane::utilities {

// Declares each function with the signature of UtilityMain, so that the rows below can point to
// it.
#define ZORVANE_DECLARE_UTILITY(name, function, summary) uint8_t function(UtilityContext&, std::string_view);
ZORVANE_UTILITIES(ZORVANE_DECLARE_UTILITY)
#undef ZORVANE_DECLARE_UTILITY

namespace {

// #name makes the name a string, so CHOICE becomes "CHOICE".
#define ZORVANE_UTILITY_ROW(name, function, summary) UtilityInfo{#name, function, summary},
constexpr auto UTILITIES = std::to_array<UtilityInfo>({ZORVANE_UTILITIES(ZORVANE_UTILITY_ROW)});
#undef ZORVANE_UTILITY_ROW

}  // namespace

std::span<const UtilityInfo> utility_table() { return UTILITIES; }

// The pointer leads into the static table and stays valid; nullptr means no such utility, which
// run_utility() reports to the user.
const UtilityInfo* find_utility(std::string_view name) {
    for (const UtilityInfo& info : UTILITIES)
        if (shell::equal_ignoring_case(info.name, name)) return &info;
    return nullptr;
}

}  // namespace zorvane::utilities
