// The redirection syntax of a command line: "<" names the first stage's input, ">" and ">>"
// the last stage's output, "|" ends a pipe stage. Quoted stretches keep these characters as
// text. Pure text work: opening the files is the executor's.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvane::shell {

enum class OutputMode { Truncate, Append };

struct Redirections {
    // The pipe stages in order, with the redirections taken out; at least one.
    std::vector<std::string> stages;
    std::optional<std::string> input_name;
    std::optional<std::string> output_name;
    OutputMode output_mode = OutputMode::Truncate;
};

// "<", ">" or "|".
bool is_redirection_char(char c);

// Splits a line into its pipe stages and takes the redirections out of it. A sign, the
// delimiters after it and the name after those are removed; blanks before the sign stay.
// The name runs to the next delimiter or redirection character and may be empty (the open
// then fails with its message). A later redirection of the same direction replaces an
// earlier one, mode and all.
Redirections parse_redirections(std::string_view line);

}  // namespace zorvane::shell
