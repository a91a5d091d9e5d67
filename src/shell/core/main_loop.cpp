// The main loop: one line at a time from the start-up command, the running batch files or
// standard input, through the executor to the dispatcher, which runs internal commands from
// the table or hands the rest to run_external.
#include <algorithm>
#include <array>
#include <cstring>

#include "platform/dos/layout/device_info.hpp"
#include "shell/batch/batch_stack.hpp"
#include "shell/batch/if_parse.hpp"
#include "shell/core/command_line.hpp"
#include "shell/core/external_programs.hpp"
#include "shell/core/for_line.hpp"
#include "shell/core/redirection.hpp"
#include "shell/core/shell_core.hpp"
#include "shell/core/shell_expansion.hpp"
#include "shell/core/xms_swap.hpp"
#include "shell/dialogue/catalogue.hpp"
#include "shell/dialogue/choice.hpp"
#include "shell/dos/country_services.hpp"
#include "shell/dos/handle_io.hpp"
#include "shell/dos/int21.hpp"
#include "shell/dos/memory_services.hpp"
#include "shell/dos/multiplex_calls.hpp"
#include "shell/messages/message_ids.hpp"
#include "shell/text/ascii.hpp"
#include "shell/text/words.hpp"

namespace zorvane::shell {

namespace {

constexpr size_t MAX_LINE = 255;  // characters of a command line
// The executor's line buffer: an alias and the rest of the line fit in one less.
constexpr size_t ALIAS_LINE_SIZE = 256;
constexpr size_t INSTALLABLE_NAME_LENGTH = 255;

// Standard input is the NUL device.
bool stdin_is_nul(Shell& shell) {
    constexpr uint16_t NUL_DEVICE = device_info::IS_DEVICE | device_info::NUL;
    auto info = dos::device_information(shell, dos::STDIN);
    return info && (*info & NUL_DEVICE) == NUL_DEVICE;
}

// --trace: the line as it runs, after the batch file and line it came from (the innermost
// batch file's, for a line of a FOR loop in it), as "NAME.BAT:12: text"; a line that no
// batch file gave is written as "+ text".
void trace_line(Shell& shell, bool from_batch, std::string_view text) {
    if (!shell.host.trace) return;
    std::string shown;
    const BatchContext* batch = from_batch ? innermost_batch(shell) : nullptr;
    if (batch != nullptr && batch->path) {
        shown = batch->path->substr(file_name_part(*batch->path)) + ":" + std::to_string(batch->line_number) +
                ": ";
    } else {
        shown = "+ ";
    }
    shown.append(text);
    shell.host.trace(shown);
}

// A break that stopped the line (or the batch file it belongs to) is its status.
void take_interruption(Shell& shell) {
    if (!shell.breaks.interrupted) return;
    shell.breaks.interrupted = false;
    shell.session.command_status = HOST_STATUS_INTERRUPTED;
}

}  // namespace

void note_command_status(Shell& shell, uint16_t status) {
    if (status != 0) shell.session.command_status = HOST_STATUS_FAILED;
}

void main_loop(Shell& shell, LoopMode mode, const std::optional<std::string>& initial_line) {
    bool initial_used = false;
    for (;;) {
        shell.session.line_from_keyboard = false;
        bool echo_this = false, trace_this = false, from_batch = false;
        std::string line;
        if (initial_line && !initial_used) {
            line = *initial_line;
            initial_used = true;
        } else if (may_exit(shell) == MayExit::Yes && shell.session.exit_requested) {
            // An EXIT run by the start-up command (or by a batch file it started) ends a
            // shell that may end before it takes another line, from a batch file or not.
            return;
        } else if (auto batch_line = read_batch_line(shell)) {
            take_interruption(shell);
            from_batch = true;
            line = std::move(batch_line->text);
            echo_this = batch_line->echo;
        } else {
            // A batch file that a break question ended leaves its status behind.
            take_interruption(shell);
            if (mode == LoopMode::Once) return;
            if (shell.session.input_ended) return;
            if (stdin_is_nul(shell)) {
                shell.session.input_ended = true;
                return;
            }
            // A break still pending from the last line (a program ended by Ctrl-C) is used
            // up here: the user is asked for a new line, and it must not cancel that.
            check_break(shell, BreakCheck::Command);
            shell.session.line_from_keyboard = true;
            if (!read_command_line(shell, line)) return;
            shell.session.trace_mode = 0;
        }
        shell.command_help_id = 0;
        // Each line starts on sound ground: a damaged heap or memory chain ends the shell.
        memory_chain_may_have_changed(shell);
        check_heap(shell);
        check_memory_chain(shell);
        const char* p = skip_delimiters(line.c_str());
        bool skip = false;
        if (*p == '?') {
            p = skip_delimiters(p + 1);
            if (*p == 0) {
                run_internal_command(shell, "?", "");
                skip = true;
            } else {
                echo_this = false;
                trace_this = true;
            }
        }
        // FOR takes its line before expansion, so that the loop variable reaches it whole.
        if (!skip && try_for_line(shell, p)) {
            trace_line(shell, from_batch, p);
            skip = true;
        }
        if (!skip) {
            ExpandedLine expansion = expand_variables(shell, p);
            std::string& expanded = expansion.text;
            if (expansion.status == ExpandStatus::TooLong) {
                error_message(shell, MSG_LINE_TOO_LONG);
                shell.session.command_status = HOST_STATUS_FAILED;
            } else if (expansion.status == ExpandStatus::Done) {
                if (echo_this) {
                    print_prompt(shell);
                    print_text(shell, expanded + "\n");
                }
                if (!expanded.empty() && *skip_delimiters(expanded.c_str()) != 0) {
                    trace_line(shell, from_batch, skip_delimiters(expanded.c_str()));
                    set_swap_mode(shell, shell.options.default_swap_mode ? SwapMode::On : SwapMode::Off);
                    if (trace_this) ++shell.session.trace_mode;
                    shell.session.status_before_line = shell.session.command_status;
                    shell.session.command_status = 0;
                    shell.breaks.interrupted = false;
                    // The redirections of an IF line whose command is FOR belong to the
                    // loop's command, which FOR keeps whole.
                    execute_line(
                        shell, expanded,
                        if_line_runs_for(expanded) ? LineRedirections::Keep : LineRedirections::Apply);
                    take_interruption(shell);
                    if (trace_this) --shell.session.trace_mode;
                    if ((echo_this || shell.echo_on) && !shell.session.clean_output) print_text(shell, "\n");
                }
            }
        }
        if (may_exit(shell) == MayExit::Yes && shell.session.exit_requested) return;
    }
}

void execute_line(Shell& shell, std::string& line, LineRedirections redirections) {
    expand_aliases(shell, line, ALIAS_LINE_SIZE);
    if (shell.session.trace_mode) {
        print_prompt(shell);
        write_text(shell, STDOUT_HANDLE, line);
        if (ask_choice(shell, MSG_CHOICE_TRACE) != 1) return;
    }
    if (redirections == LineRedirections::Apply)
        run_redirected_line(shell, line);
    else
        dispatch_command(shell, line);
}

bool check_installable_command(Shell& shell, std::string& name, std::string& line) {
    auto& m = shell.memory();
    // Guest buffers in the scratch area: two bytes of room before each, then 256 bytes.
    constexpr uint16_t NAME_AT = 2, LINE_AT = 2 + 258, END = LINE_AT + 256;
    if (shell.scratch_size < LINE_AT + 257) return false;
    GuestAddress base = shell.scratch;
    size_t n = std::min(name.size(), INSTALLABLE_NAME_LENGTH);
    size_t l = std::min(line.size(), MAX_LINE);
    // Both buffers are built here and written in two copies (the byte between the name and
    // the line's room, and the line's room past its end but for its last byte, stay). Only
    // the bytes written are set: the whole array is read back from the guest below.
    std::array<uint8_t, END> bytes;
    bytes[NAME_AT - 2] = 0xFF;
    bytes[NAME_AT - 1] = uint8_t(n);
    std::memcpy(bytes.data() + NAME_AT, name.data(), n);
    std::memset(bytes.data() + NAME_AT + n, ' ', INSTALLABLE_NAME_LENGTH - n);
    bytes[LINE_AT - 2] = 0xFF;
    bytes[LINE_AT - 1] = uint8_t(l);
    std::copy_n(line.begin(), l, bytes.begin() + LINE_AT);
    size_t line_end = LINE_AT + l;
    if (l < MAX_LINE) bytes[line_end++] = 0x0D;
    m.copy_to_guest(base, std::span(bytes).first(NAME_AT + INSTALLABLE_NAME_LENGTH));
    m.copy_to_guest(base.plus(LINE_AT - 2), std::span(bytes).subspan(LINE_AT - 2, line_end - (LINE_AT - 2)));
    m.write8(base.plus(uint16_t(LINE_AT + 255)), 0);

    multiplex::InstallableCommand command{base.plus(LINE_AT - 2), base.plus(NAME_AT - 1), uint8_t(l)};
    if (multiplex::installable_command_claimed(shell, command)) {
        multiplex::run_installable_command(shell, command);
        if (m.read8(base.plus(NAME_AT - 1)) == 0) return true;
    }
    if (!m.copy_from_guest(base, std::span(bytes)) || bytes[LINE_AT - 2] != 0xFF || bytes[LINE_AT + 255] != 0)
        throw FatalUnwind{};
    size_t new_n = std::min<size_t>(bytes[NAME_AT - 1], INSTALLABLE_NAME_LENGTH);
    name.assign(reinterpret_cast<const char*>(bytes.data() + NAME_AT), new_n);
    while (!name.empty() && std::strchr(" \t\r\n\v\f", name.back()) != nullptr) name.pop_back();
    const uint8_t* text = bytes.data() + LINE_AT;
    size_t length = 0;
    while (length < 255 && text[length] != 0x0D && text[length] != 0) ++length;
    line.assign(reinterpret_cast<const char*>(text), length);
    return false;
}

uint16_t dispatch_command(Shell& shell, const std::string& text) {
    const char* start = skip_delimiters(text.c_str());
    if (std::strlen(start) > MAX_LINE) {
        error_message(shell, MSG_LINE_TOO_LONG);
        note_command_status(shell, 1);
        return 1;
    }
    std::string line = start;
    if (line.empty()) return 0;
    size_t p = 0;
    std::string name;
    while (p < line.size() && is_filename_char(shell, uint8_t(line[p])) && line[p] != '"')
        name.push_back(char(ascii_upper(uint8_t(line[p++]))));
    if (p < line.size() && line[p] == '"') name.clear();

    const InternalCommand* row = nullptr;
    if (!name.empty()) {
        // An installable extension may take the command or rewrite the name and the line;
        // the position after the name stays where it was.
        if (check_installable_command(shell, name, line)) return 0;
        if (p > line.size()) p = line.size();
        row = find_internal_command(shell.commands, name);
    }
    if (row != nullptr) {
        const char* args = line.c_str() + p;
        uint8_t c = uint8_t(*args);
        uint16_t rule = row->flags & CMD_FOLLOW_MASK;
        bool keep =
            rule == CMD_FOLLOW_ANY || (rule == CMD_FOLLOW_PATH && (c == '\\' || c == '.' || c == ':'));
        if (!keep) {
            if (c == 0 || c == '/') {
            } else if (is_delimiter(c)) {
                args = skip_delimiters(args);
            } else {
                error_message(shell, MSG_SYNTAX_ERROR);
                note_command_status(shell, 1);
                return 1;
            }
        }
        shell.command_help_id = row->help_message;
        const char* first = skip_delimiters(args);
        if (first[0] == '/' && first[1] == '?') {
            print_message(shell, row->help_message);
            return 0;
        }
        const uint32_t errors_before = shell.errors_reported;
        uint16_t status = row->handler(shell, args);
        if (status == 0 && shell.errors_reported != errors_before) status = 1;
        note_command_status(shell, status);
        return status;
    }
    std::string command = name.empty() ? line : name + line.substr(p);
    const char* end = skip_word(command.c_str());
    std::string program = unquote_copy(command.c_str(), end);
    // A batch file's %0 is its name as typed, unless an installable command renamed it.
    std::string typed = line.substr(0, std::min(p, line.size()));
    std::string typed_program =
        name.empty() || !equal_ignoring_case(name, typed) ? program : typed + program.substr(name.size());
    run_external(shell, program, end, typed_program);
    return 0;
}

uint16_t run_internal_command(Shell& shell, std::string_view name, std::string_view arguments) {
    const InternalCommand* row = find_internal_command(shell.commands, name);
    if (row == nullptr) return 1;
    uint16_t saved = shell.command_help_id;
    shell.command_help_id = row->help_message;
    uint16_t status = row->handler(shell, arguments);
    shell.command_help_id = saved;
    return status;
}

}  // namespace zorvane::shell
