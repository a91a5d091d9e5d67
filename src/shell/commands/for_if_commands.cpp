// FOR as a command (a FOR line that arrived with its variables expanded, or that the main
// loop left to it to report what is wrong), and IF: a condition (a file exists, the error
// level reaches a number, two strings are equal), negated by NOT, and the command it runs
// when it holds.
#include <string>

#include "shell/batch/if_parse.hpp"
#include "shell/commands/command_table.hpp"
#include "shell/core/for_line.hpp"
#include "shell/core/shell_core.hpp"
#include "shell/dialogue/catalogue.hpp"
#include "shell/dos/file_names.hpp"
#include "shell/messages/message_ids.hpp"
#include "shell/text/words.hpp"

namespace zorvane::shell {

uint16_t for_command(Shell& shell, std::string_view arguments) {
    std::string text(arguments);
    ForParse parse = parse_for(text);
    if (parse.error != ForSyntax::Ok) {
        error_message(shell, for_syntax_message(parse.error));
        return 1;
    }
    return uint16_t(start_for_line(shell, text, parse));
}

uint16_t if_command(Shell& shell, std::string_view arguments) {
    const std::string text(arguments);
    IfParse parse = parse_if(text.c_str());
    bool holds = false;
    switch (parse.condition) {
        case IfCondition::NoName: error_message(shell, MSG_IF_EXIST_NO_FILE); return 0;
        case IfCondition::NoNumber: error_message(shell, MSG_IF_ERRORLEVEL_NO_NUMBER); return 0;
        case IfCondition::NoEquals: error_message(shell, MSG_SYNTAX_ERROR); return 0;
        case IfCondition::Exist: holds = find_exact_name(shell, parse.name).has_value(); break;
        case IfCondition::ErrorLevel: holds = shell.session.error_level >= parse.level; break;
        case IfCondition::Compare: holds = parse.first == parse.second; break;
    }
    if (holds == parse.negate) return 0;
    std::string line = text.substr(parse.command);
    if (line.empty()) {
        error_message(shell, MSG_IF_NO_COMMAND);
        return 0;
    }
    execute_line(shell, line, LineRedirections::Keep);
    return 0;
}

}  // namespace zorvane::shell
