// The parse of a FOR line: where its variable, set and command lie. Pure text; the loop
// itself is a context of the batch stack.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorvane::shell {

// What is wrong with a FOR line; each has its own message.
enum class ForSyntax : uint8_t {
    Ok = 0,
    BadVariable = 1,  // no "%", no letter after the percent signs, or no delimiter after it
    NoIn = 2,         // IN missing or not followed by a blank or delimiter
    NoSet = 3,        // no "(" after IN, or no ")" that closes the set
    NoDo = 4,         // DO missing or not followed by a blank or delimiter
    NoCommand = 5,    // nothing after DO
};

// The message that reports a syntax error.
uint16_t for_syntax_message(ForSyntax error);

// Offsets into the text after the word FOR.
struct ForParse {
    ForSyntax error = ForSyntax::Ok;
    size_t variable = 0;      // the first "%"
    size_t variable_end = 0;  // just after the letter
    size_t set = 0;           // just after "("
    size_t set_end = 0;       // the ")" that closes the set
    size_t command = 0;       // the command after DO

    std::string_view variable_of(std::string_view text) const {
        return text.substr(variable, variable_end - variable);
    }
    std::string_view set_of(std::string_view text) const { return text.substr(set, set_end - set); }
    std::string_view command_of(std::string_view text) const { return text.substr(command); }
};

// Parses the text after the word FOR, its leading blanks and delimiters skipped.
ForParse parse_for(const std::string& text);

// Where the text after the word FOR begins, when the line starts with the word FOR (any
// case) and a blank or delimiter; nothing otherwise.
std::optional<size_t> after_for_keyword(const std::string& line);

}  // namespace zorvane::shell
