// Fuzz target: parse_for on any text after the word FOR. Besides not crashing, a line
// it accepts has its parts in order inside the text: a variable of percent signs and one
// letter, a set closed by ")", and a command that is not empty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shell/batch/for_parse.hpp"

using zorvane::shell::ForParse;
using zorvane::shell::ForSyntax;
using zorvane::shell::parse_for;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    ForParse p = parse_for(text);
    if (p.error != ForSyntax::Ok) return 0;
    if (!(p.variable < p.variable_end && p.variable_end < p.set && p.set <= p.set_end &&
          p.set_end < p.command && p.command < text.size()))
        std::abort();
    std::string variable(p.variable_of(text));
    if (variable.size() < 2 || variable.find_first_not_of('%') != variable.size() - 1) std::abort();
    if (text[p.set - 1] != '(' || text[p.set_end] != ')') std::abort();
    return 0;
}
