// The batch control commands that need no batch file to run: ECHO, PAUSE, REM and EXIT.
#include "core/command_table.hpp"
#include "core/shell_io.hpp"
#include "frontend/keyboard.hpp"
#include "messages/catalogue.hpp"
#include "messages/choice.hpp"
#include "messages/message_ids.hpp"
#include "commands/option_scanner.hpp"

namespace zorvane::shell {

namespace {

bool is_white_space(uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

uint16_t echo_command(Shell& shell, const char* arguments) {
    // The first character after the name only separates; a dot or colon there asks for an
    // empty line rather than the state.
    const char* rest = arguments;
    bool dropped_not_white = false;
    if (*rest != 0) {
        dropped_not_white = !is_white_space(uint8_t(*rest));
        ++rest;
    }
    switch (parse_on_off(rest)) {
        case 2: shell.echo_on = 1; break;
        case 3: shell.echo_on = 0; break;
        case 4: print_text(shell, std::string(rest) + "\n"); break;
        default:
            if (dropped_not_white)
                print_text(shell, "\n");
            else
                print_message(shell, MSG_ECHO_STATE, shell.echo_on ? "on" : "off");
            break;
    }
    return 0;
}

uint16_t pause_command(Shell& shell, const char* arguments) {
    if (*arguments != 0)
        print_text(shell, arguments);
    else
        print_message(shell, MSG_PAUSE_PROMPT);
    // One key, without echo. A Ctrl-C is shown where it was typed and acted on at once by
    // the break check (in a batch file it asks whether to end it), so that it cannot stay
    // pending and cancel whatever the next command reads.
    if (read_key(shell) == KEY_CTRL_C) print_text(shell, "^C");
    print_text(shell, "\n");
    return check_break(shell, BreakCheck::Command) != 0 ? 3 : 0;
}

uint16_t rem_command(Shell&, const char*) { return 0; }

uint16_t exit_command(Shell& shell, const char*) {
    shell.exit_requested = 1;
    return 0;
}

}  // namespace zorvane::shell
