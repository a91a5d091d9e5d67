// The batch control commands that need no batch file to run: ECHO, PAUSE, REM and EXIT.
#include "shell/commands/command_table.hpp"
#include "shell/dialogue/catalogue.hpp"
#include "shell/dialogue/choice.hpp"
#include "shell/dialogue/keyboard.hpp"
#include "shell/dos/handle_io.hpp"
#include "shell/messages/message_ids.hpp"
#include "shell/text/words.hpp"

namespace zorvane::shell {

uint16_t echo_command(Shell& shell, std::string_view arguments) {
    // The first character after the name only separates; a dot or colon there asks for an
    // empty line rather than the state.
    bool dropped_not_white = false;
    if (!arguments.empty()) {
        dropped_not_white = !is_white_space(arguments.front());
        arguments.remove_prefix(1);
    }
    const std::string rest(arguments);
    switch (parse_on_off(rest.c_str())) {
        case OnOff::On: shell.session.echo_on = true; break;
        case OnOff::Off: shell.session.echo_on = false; break;
        case OnOff::Other: print_text(shell, rest + "\n"); break;
        case OnOff::Empty:
        case OnOff::Missing:
            if (dropped_not_white)
                print_text(shell, "\n");
            else
                print_message(shell, MSG_ECHO_STATE, shell.session.echo_on ? "on" : "off");
            break;
    }
    return 0;
}

uint16_t pause_command(Shell& shell, std::string_view arguments) {
    if (!arguments.empty())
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

uint16_t rem_command(Shell&, std::string_view) { return 0; }

uint16_t exit_command(Shell& shell, std::string_view) {
    shell.session.exit_requested = true;
    return 0;
}

}  // namespace zorvane::shell
