// FOR as a command (a FOR line that arrived with its variables expanded, or that the main
// loop left to it to report what is wrong), and IF: a condition (a file exists, the error
// level reaches a number, two strings are equal), negated by NOT, and the command it runs
// when it holds.
#include <string>

#include "shell/commands/command_table.hpp"
#include "shell/core/for_line.hpp"
#include "shell/core/shell_core.hpp"
#include "shell/dialogue/catalogue.hpp"
#include "shell/dos/file_names.hpp"
#include "shell/messages/message_ids.hpp"
#include "shell/text/words.hpp"

namespace zorvane::shell {

namespace {

// The number after ERRORLEVEL as DOS reads it: every character up to the next delimiter
// counts as a digit, in 16-bit arithmetic, and the value is taken modulo 256.
uint8_t errorlevel_number(const char*& p) {
    uint16_t value = 0;
    for (; *p != 0 && !is_delimiter(*p); ++p) value = uint16_t(value * 10 + (uint8_t(*p) - '0'));
    return uint8_t(value);
}

}  // namespace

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
    const char* p = text.c_str();
    bool negate = match_keyword(p, "NOT", 3) == 1;
    bool holds = false;
    const char* command = nullptr;
    if (match_keyword(p, "EXIST", 5)) {
        if (*p == 0) {
            error_message(shell, MSG_IF_EXIST_NO_FILE);
            return 0;
        }
        const char* end = skip_word(p);
        holds = find_exact_name(shell, std::string_view(p, size_t(end - p))).has_value();
        command = end;
    } else if (match_keyword(p, "ERRORLEVEL", 10)) {
        if (*p == 0) {
            error_message(shell, MSG_IF_ERRORLEVEL_NO_NUMBER);
            return 0;
        }
        holds = shell.session.error_level >= errorlevel_number(p);
        command = p;
    } else {
        const char* equals = find_word_end(p, "==");
        if (*equals == 0) {
            error_message(shell, MSG_SYNTAX_ERROR);
            return 0;
        }
        std::string first(p, equals);
        trim_trailing_delimiters(first);
        const char* second = skip_delimiters(equals + 2);
        const char* second_end = find_word_end(second, nullptr);
        holds = first == std::string(second, second_end);
        command = second_end;
    }
    if (holds == negate) return 0;
    command = skip_delimiters(command);
    if (*command == 0) {
        error_message(shell, MSG_IF_NO_COMMAND);
        return 0;
    }
    std::string line = command;
    execute_line(shell, line, false);
    return 0;
}

}  // namespace zorvane::shell
