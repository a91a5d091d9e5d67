// Variable and alias expansion of a command line, as pure text work over small lookup
// interfaces: the shell answers the lookups from the batch contexts, the environment, the
// error level, the current directory and the context store.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shell/core/context_store.hpp"

namespace zorvane::shell {

// The most characters an expanded command line may hold.
inline constexpr size_t MAX_EXPANDED_LINE = 254;

// What %-references stand for.
class VariableSource {
public:
    virtual ~VariableSource() = default;
    // The parameter %0-%9 of the innermost running batch file (the empty text beyond the
    // last one); nothing when no batch file runs, and the reference then stays as typed.
    virtual std::optional<std::string> batch_param(int digit) = 0;
    // The value of an environment variable (its name matched without regard to case).
    virtual std::optional<std::string> environment(const std::string& name) = 0;
    virtual uint16_t error_level() = 0;
    // The current directory of the current drive (C:\TOOLS); nothing when it cannot be
    // read, after its own message.
    virtual std::optional<std::string> current_directory() = 0;
};

enum class ExpandStatus { Done, TooLong, NoDirectory };

struct ExpandedLine {
    ExpandStatus status = ExpandStatus::Done;
    std::string text;  // the expansion (as far as it got when not Done)
};

// Replaces %% by %, %0-%9 by batch parameters, %NAME% by the variable's value, or else by
// the error level for ERRORLEVEL and the current directory for _CWD (a variable of either
// name hides the built-in), and an undefined name by nothing. A trailing lone % stays; a %
// with no closing one is dropped. The result holds at most MAX_EXPANDED_LINE characters.
ExpandedLine expand_variables(std::string_view source, VariableSource& source_values);

// What alias expansion needs of the shell.
class AliasSource {
public:
    virtual ~AliasSource() = default;
    virtual bool is_filename_char(uint8_t c) = 0;
    // The alias of a command word as typed (matched by its upper-case name); its offset
    // tells aliases apart. Nothing when there is none.
    virtual std::optional<AliasEntry> find_alias(std::string_view word) = 0;
};

enum class AliasStatus { Done, TooLong };

// Replaces the first word of the line by its alias's text, again and again, each alias at
// most once per line. A leading "*" runs the word itself and is taken away; a word
// followed by "\", ":" or a double quote is a path or quoted and is never an alias. The
// line may reach size - 1 characters; an alias that would make it longer is not expanded
// (TooLong), and the line stays as expanded so far.
AliasStatus expand_aliases(std::string& line, size_t size, AliasSource& aliases);

}  // namespace zorvane::shell
