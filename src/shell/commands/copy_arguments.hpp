// COPY's argument grammar: names, "+" signs that join sources into one concatenation, and
// the mode words /A and /B, which apply to the name before them and to every later one.
// The words become a list of groups; the last group is the destination when there are two
// or more.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvane::shell {

// The transfer mode of an item: text, binary, or 0 for neither option given.
inline constexpr uint8_t COPY_ASCII = 1;
inline constexpr uint8_t COPY_BINARY = 2;

struct CopyItem {
    std::string name;
    uint8_t mode = 0;
};

// One source, or several joined with "+" (a concatenation).
struct CopyGroup {
    std::vector<CopyItem> items;
};

enum class CopyGrammarError : uint8_t {
    None,
    ModeRefused,        // a mode word was refused (its message has been shown)
    NothingBeforePlus,  // message 63
    NothingAfterPlus,   // message 64
    NoSource,           // message 65
};

struct CopyArguments {
    std::vector<CopyGroup> groups;
    CopyGrammarError error = CopyGrammarError::None;
};

// Applies a mode word ("/A", "/B", "/-A" ...) and gives the current mode afterwards, or
// nothing when the word is refused.
using CopyModeApplier = std::function<std::optional<uint8_t>(std::string_view word)>;

// The words in their typed order (options other than /A and /B already taken out). Mode
// words at the end apply to everything, the first of them typed winning; a mode word
// elsewhere changes the current mode and the mode of the item made just before it.
CopyArguments parse_copy_words(const std::vector<std::string>& words, uint8_t initial_mode,
                               const CopyModeApplier& apply_mode);

enum class DestinationError : uint8_t { None, Concatenation /* message 230 */ };

// With two or more groups, the last one leaves the list and names the destination (it must
// be one name); with one group the destination is the current directory.
struct Destination {
    std::string name;
    DestinationError error = DestinationError::None;
};
Destination take_destination(std::vector<CopyGroup>& groups);

}  // namespace zorvane::shell
