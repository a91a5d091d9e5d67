// Taking the redirections and pipe stages out of a command line.
#include "shell/core/redirection_syntax.hpp"

#include "shell/text/words.hpp"

namespace zorvane::shell {

// One pass over the line sends each character to the current stage, to a file name, or nowhere. A
// quote is tested first, so signs inside quotes stay text; a bar closes the stage, and < or >
// takes the name after it.
bool is_redirection_char(char c) { return c == '<' || c == '>' || c == '|'; }

Redirections parse_redirections(std::string_view line) {
    Redirections out;
    std::string stage;
    size_t i = 0;
    const size_t n = line.size();
    while (i < n) {
        char c = line[i];
        if (c == '"') {
            // Up to and including the next double quote, or to the end of the line. An
            // apostrophe is an ordinary character: "echo don't > x" redirects.
            size_t close = line.find(c, i + 1);
            size_t end = close == std::string_view::npos ? n : close + 1;
            stage.append(line.substr(i, end - i));
            i = end;
            continue;
        }
        if (c == '|') {
            out.stages.push_back(std::move(stage));
            stage.clear();
            ++i;
            continue;
        }
        if (c == '<' || c == '>') {
            ++i;
            OutputMode mode = OutputMode::Truncate;
            if (c == '>' && i < n && line[i] == '>') {
                mode = OutputMode::Append;
                ++i;
            }
            while (i < n && is_delimiter(line[i])) ++i;
            size_t start = i;
            while (i < n && !is_delimiter(line[i]) && !is_redirection_char(line[i])) ++i;
            std::string name(line.substr(start, i - start));
            if (c == '<') {
                out.input_name = std::move(name);
            } else {
                out.output_name = std::move(name);
                out.output_mode = mode;
            }
            continue;
        }
        stage.push_back(c);
        ++i;
    }
    out.stages.push_back(std::move(stage));
    return out;
}

}  // namespace zorvane::shell
