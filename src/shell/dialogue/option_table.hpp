// Declarative options: a command lists its options as rows of a table (the name, and the
// field of the command's settings it sets, whose type says what value it takes), and the
// scanner fills the fields. An option the table does not name goes to a handler of the
// command's own, or is refused as unknown.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "shell/dialogue/option_scanner.hpp"
#include "shell/text/ascii.hpp"

namespace zorvane::shell {

// The field of an option that stays among the arguments, for the command to read in
// place (COPY's /A and /B, which apply to the name beside them).
struct KeptInPlace {};

template <typename Settings>
struct OptionRow {
    // The name as typed after the slash and its signs, matched without case: a letter
    // ("S") or a word ("SWAP").
    std::string_view name;
    // A switch (bool: "+" sets it, "-" clears it, no sign toggles it), a number (uint16_t,
    // the decimal value after ":" or "="), a text (the value after ":" or "="), or nothing,
    // the option kept in place.
    std::variant<bool Settings::*, uint16_t Settings::*, std::optional<std::string> Settings::*, KeptInPlace>
        field;
};

// A command's table, taken as it is declared (an array of rows); the settings' type comes
// from the settings given beside it.
template <typename Settings>
using OptionTable = std::type_identity_t<std::span<const OptionRow<Settings>>>;

// Reports the option as unknown ("Invalid switch") and refuses it.
OptionStatus refuse_unknown_option(DialogueContext& shell, std::string_view name);

// Fills the field of the row that names the option; nothing when no row does.
template <typename Settings>
std::optional<OptionStatus> fill_named_option(OptionTable<Settings> table, Settings& settings,
                                              DialogueContext& shell, std::string_view name, int sign,
                                              std::optional<std::string_view> value) {
    for (const OptionRow<Settings>& row : table) {
        if (!equal_ignoring_case(row.name, name)) continue;
        if (auto* flag = std::get_if<bool Settings::*>(&row.field))
            return opt_bool(shell, name, sign, value, settings.**flag);
        if (auto* number = std::get_if<uint16_t Settings::*>(&row.field))
            return opt_number(shell, name, sign, value, settings.**number);
        if (auto* text = std::get_if<std::optional<std::string> Settings::*>(&row.field))
            return opt_string(shell, name, sign, value, settings.**text);
        return OptionStatus::Keep;
    }
    return std::nullopt;
}

// The handler of a command's table: the options it names fill settings (which must outlive
// the handler), the others go to `others`, or are refused as unknown when there is none.
template <typename Settings>
OptionHandler option_table_handler(OptionTable<Settings> table, Settings& settings,
                                   OptionHandler others = nullptr) {
    return [table, &settings, others = std::move(others)](DialogueContext& shell, std::string_view name,
                                                          char letter, int sign,
                                                          std::optional<std::string_view> value) {
        if (auto status = fill_named_option(table, settings, shell, name, sign, value)) return *status;
        if (others) return others(shell, name, letter, sign, value);
        return refuse_unknown_option(shell, name);
    };
}

}  // namespace zorvane::shell
