// The parse of an IF line: its condition and where the command it runs begins. Pure text;
// the IF command evaluates the condition.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zorvane::shell {

enum class IfCondition : uint8_t {
    Exist,       // EXIST name
    ErrorLevel,  // ERRORLEVEL number
    Compare,     // first==second
    NoName,      // EXIST with nothing after it
    NoNumber,    // ERRORLEVEL with nothing after it
    NoEquals,    // neither EXIST, ERRORLEVEL nor "=="
};

struct IfParse {
    IfCondition condition = IfCondition::NoEquals;
    bool negate = false;
    std::string name;   // EXIST: the name, quotes kept
    uint8_t level = 0;  // ERRORLEVEL: the number, modulo 256
    std::string first;  // "==": the two strings, quotes kept
    std::string second;
    size_t command = 0;  // the command after the condition, its delimiters skipped
};

// Parses the text after the word IF, its leading blanks and delimiters skipped.
IfParse parse_if(const char* text);

// Whether the line is IF (with any number of nested IFs) whose command is FOR: such a
// line keeps its redirections for the commands of its loop.
bool if_line_runs_for(const std::string& line);

}  // namespace zorvane::shell
