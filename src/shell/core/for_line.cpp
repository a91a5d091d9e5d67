// FOR lines from the main loop.
#include "shell/core/for_line.hpp"

#include "shell/batch/batch_stack.hpp"
#include "shell/core/shell_expansion.hpp"
#include "shell/dialogue/catalogue.hpp"
#include "shell/messages/message_ids.hpp"

namespace zorvane::shell {

int start_for_line(Shell& shell, const std::string& text, const ForParse& parse) {
    // The set may name %1, %NAME% and the like; the command is expanded line by line later.
    ExpandedLine set = expand_variables(shell, parse.set_of(text));
    if (set.status == ExpandStatus::TooLong) {
        error_message(shell, MSG_LINE_TOO_LONG);
        return 1;
    }
    if (set.status != ExpandStatus::Done) return 1;
    return start_for(shell, parse.variable_of(text), parse.command_of(text), set.text);
}

bool try_for_line(Shell& shell, const char* line) {
    std::string text = line;
    auto at = after_for_keyword(text);
    if (!at) return false;
    text.erase(0, *at);
    ForParse parse = parse_for(text);
    if (parse.error != ForSyntax::Ok) return false;
    start_for_line(shell, text, parse);
    return true;
}

}  // namespace zorvane::shell
