// The batch control commands that need no batch file to run: ECHO, PAUSE, REM and EXIT.
#include "shell/commands/command_table.hpp"
#include "shell/dialogue/catalogue.hpp"
#include "shell/dialogue/keyboard.hpp"
#include "shell/dos/handle_io.hpp"
#include "shell/messages/message_ids.hpp"
#include "shell/text/words.hpp"

namespace zorvane::shell {

uint16_t echo_command(Shell& shell, const char* arguments) {
    // The first character after the name only separates; a dot or colon there asks for an
    // empty line rather than the state.
    const char* rest = arguments;
    bool dropped_not_white = false;
    if (*rest != 0) {
        dropped_not_white = !is_white_space(*rest);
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
    // One key, without echo; read_key keeps a Ctrl-C as a pending break for the next check.
    read_key(shell);
    print_text(shell, "\n");
    return 0;
}

uint16_t rem_command(Shell&, const char*) { return 0; }

uint16_t exit_command(Shell& shell, const char*) {
    shell.exit_requested = 1;
    return 0;
}

}  // namespace zorvane::shell
