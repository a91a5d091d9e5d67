// The batch control commands: CALL, GOTO and SHIFT, which steer the batch-context stack,
// and ECHO, PAUSE, REM and EXIT.
#include <algorithm>

#include "shell/batch/batch_stack.hpp"
#include "shell/commands/command_table.hpp"
#include "shell/core/shell_core.hpp"
#include "shell/core/xms_swap.hpp"
#include "shell/dialogue/catalogue.hpp"
#include "shell/dialogue/choice.hpp"
#include "shell/dialogue/keyboard.hpp"
#include "shell/dialogue/option_table.hpp"
#include "shell/dos/handle_io.hpp"
#include "shell/messages/message_ids.hpp"
#include "shell/text/ascii.hpp"
#include "shell/text/words.hpp"

namespace zorvane::shell {

namespace {

struct CallOptions {
    bool swap = false;
    bool no_swap = false;
    bool trace = false;
};

constexpr OptionRow<CallOptions> CALL_OPTIONS[] = {
    {"S", &CallOptions::swap},
    {"N", &CallOptions::no_swap},
    {"Y", &CallOptions::trace},
};

}  // namespace

uint16_t call_command(Shell& shell, std::string_view arguments) {
    BatchContext* placeholder = batch_push(shell);
    if (placeholder == nullptr) return 1;
    CallOptions options;
    options.trace = shell.session.trace_mode != 0;
    const std::string text(arguments);
    const char* command = text.c_str();
    OptionStatus status = scan_leading_options(shell, command, option_table_handler(CALL_OPTIONS, options));
    // /Y toggles the trace mode, which lasts until the shell next reads the keyboard.
    if (options.trace != (shell.session.trace_mode != 0)) shell.session.trace_mode = options.trace ? 1 : 0;
    if (status != OptionStatus::Ok) {
        batch_unlink(shell, placeholder);
        return command_status(status);
    }
    if (options.swap) set_swap_mode(shell, SwapMode::On);
    if (options.no_swap) set_swap_mode(shell, SwapMode::Off);
    std::string line = command;
    execute_line(shell, line, LineRedirections::Keep);
    set_swap_mode(shell, SwapMode::Off);
    // A batch file that took the placeholder over runs from it now; anything else leaves
    // no trace of the CALL on the stack.
    for (BatchContext* c = shell.current_batch.get(); c != nullptr; c = c->next.get()) {
        if (c != placeholder) continue;
        if (!c->path) batch_unlink(shell, placeholder);
        break;
    }
    return 0;
}

uint16_t goto_command(Shell& shell, std::string_view arguments) {
    batch_pop_for_loops(shell);
    BatchContext* top = shell.current_batch.get();
    if (top == nullptr) return 0;  // outside a batch file there is nowhere to go
    const std::string text(arguments);
    const char* p = text.c_str();
    if (*p == ':') p = skip_delimiters(p + 1);
    if (*p == 0) {
        error_message(shell, MSG_GOTO_NO_LABEL);
        batch_pop(shell);
        return 1;
    }
    top->goto_label = std::string(p, skip_word(p));
    top->restart = true;
    return 0;
}

uint16_t shift_command(Shell& shell, std::string_view arguments) {
    // Inside a FOR loop SHIFT still moves the batch file's parameters, which %1 reads.
    BatchContext* context = innermost_batch(shell);
    if (context == nullptr) return 0;  // outside a batch file there is nothing to move
    if (equal_ignoring_case(arguments, "down")) {
        if (context->shift > 0) --context->shift;
    } else {
        ++context->shift;
    }
    return 0;
}

uint16_t echo_command(Shell& shell, std::string_view arguments) {
    // The first character after the name only separates; a dot or colon there asks for an
    // empty line rather than the state.
    bool dropped_not_white = false;
    if (!arguments.empty()) {
        dropped_not_white = !is_white_space(arguments.front());
        arguments.remove_prefix(1);
    }
    const std::string rest(arguments);
    // A control character other than a tab is text to print: a BEL after ECHO beeps, a
    // backspace makes an empty line, a form feed feeds the printer a page.
    bool control_text = std::any_of(rest.begin(), rest.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return (u < 0x20 && c != '\t') || u == 0x7F;
    });
    switch (control_text ? OnOff::Other : parse_on_off(rest.c_str())) {
        case OnOff::On: shell.echo_on = true; break;
        case OnOff::Off: shell.echo_on = false; break;
        case OnOff::Other: print_text(shell, rest + "\n"); break;
        case OnOff::Empty:
        case OnOff::Missing:
            if (dropped_not_white)
                print_text(shell, "\n");
            else
                print_message(shell, MSG_ECHO_STATE, shell.echo_on ? "on" : "off");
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

namespace {

// The error level that EXIT's argument names: a number from 0 to 255 and nothing else.
std::optional<uint8_t> exit_level(std::string_view arguments) {
    const std::string text(arguments);
    const char* p = skip_delimiters(text.c_str());
    const char* end = skip_word(p);
    if (p == end || *skip_delimiters(end) != 0) return std::nullopt;
    unsigned value = 0;
    for (const char* c = p; c != end; ++c) {
        if (*c < '0' || *c > '9') return std::nullopt;
        value = value * 10 + unsigned(*c - '0');
        if (value > 255) return std::nullopt;
    }
    return uint8_t(value);
}

}  // namespace

uint16_t exit_command(Shell& shell, std::string_view arguments) {
    shell.session.exit_requested = true;
    if (auto level = exit_level(arguments)) {
        // EXIT n ends the shell with n as its exit code and error level.
        shell.session.error_level = *level;
        shell.session.command_status = *level;
        shell.session.exit_status = *level;
    } else {
        // EXIT alone leaves the status of the line before it, as a host shell's exit does.
        shell.session.command_status = shell.session.status_before_line;
    }
    return 0;
}

}  // namespace zorvane::shell
