// Reading the command line: the editor over DOS and the BIOS when the shell reads from the
// keyboard, a plain line from standard input otherwise; and the history that lasts.
#include "shell/core/command_line.hpp"

#include <algorithm>

#include "platform/dos/layout/file_attributes.hpp"
#include "platform/dos/layout/find_record.hpp"
#include "resident/resident_layout.hpp"

#include "shell/core/context_store.hpp"
#include "shell/core/shell_core.hpp"
#include "shell/dialogue/catalogue.hpp"
#include "shell/dialogue/choice.hpp"
#include "shell/dialogue/keyboard.hpp"
#include "shell/dialogue/line_editor.hpp"
#include "shell/dos/bios_calls.hpp"
#include "shell/dos/country_services.hpp"
#include "shell/dos/file_names.hpp"
#include "shell/dos/handle_io.hpp"
#include "shell/dos/int21.hpp"
#include "shell/messages/message_ids.hpp"

namespace zorvane::shell {

namespace {

constexpr size_t MAX_LINE = 255;         // characters a plain line keeps (one too many is refused)
constexpr size_t MAX_EDITED_LINE = 254;  // characters the editor takes
constexpr uint8_t CTRL_Z = 0x1A;
constexpr uint8_t END_OF_INPUT_SCAN = 0x2C;  // the keyboard gives Ctrl-Z once input has ended
constexpr uint16_t COMPLETION_ATTRIBUTES = file_attr::READ_ONLY | file_attr::DIRECTORY | file_attr::ARCHIVE;
constexpr size_t MAX_MATCHES = 4096;
constexpr uint16_t DEFAULT_CODE_PAGE = 437;
// The cursor's scan lines: an underline, a block.
constexpr uint8_t CURSOR_NORMAL_START = 6, CURSOR_NORMAL_END = 7;
constexpr uint8_t CURSOR_SOLID_START = 0, CURSOR_SOLID_END = 7;

uint16_t console_code_page(Shell& shell) {
    uint16_t cp = country_info(shell).code_page;
    return cp != 0 ? cp : DEFAULT_CODE_PAGE;
}

// The editor's console: keys through DOS (INT 21h 07h, so redirection and CTTY reach it),
// the screen through the BIOS (INT 10h), output through the standard output handle.
class ShellEditorConsole final : public EditorConsole {
public:
    explicit ShellEditorConsole(Shell& shell) : shell_(shell) {}

    std::optional<uint16_t> read_key() override {
        auto first = console_byte();
        if (!first) return std::nullopt;
        uint16_t key = *first;
        if (key == 0) {
            auto second = console_byte();
            if (!second) return std::nullopt;
            key = uint16_t(KEY_EXTENDED + *second);
        }
        if (key == KEY_CTRL_C) write_pending_break(shell_, 1);
        return key;
    }

    bool key_waiting() override { return dos::input_waiting(shell_); }
    bool take_break() override { return check_break(shell_, BreakCheck::Command); }
    // The echo goes out with direct console output, which does not look for a break: a
    // Ctrl-C typed ahead then reaches the editor as a key and clears the line in place,
    // rather than being taken by DOS in the middle of the echo. (FFh, which that function
    // cannot write, goes through the handle.)
    void write(std::string_view text) override {
        for (char c : text) {
            uint8_t b = uint8_t(c);
            if (b == '\n') dos::direct_output(shell_, '\r');
            if (b == 0xFF)
                write_text(shell_, STDOUT_HANDLE, std::string_view(&c, 1));
            else
                dos::direct_output(shell_, b);
        }
    }

    ScreenPosition cursor() override {
        bios::Cursor c = bios::get_cursor(shell_, 0);
        return {c.position.column, c.position.row};
    }

    void set_cursor(ScreenPosition p) override {
        bios::set_cursor(shell_, 0,
                         {uint8_t(std::clamp(p.column, 0, 255)), uint8_t(std::clamp(p.row, 0, 255))});
    }

    ScreenSize screen_size() override {
        bios::ScreenShape shape = bios::screen_shape(shell_);
        return {shape.columns, shape.rows};
    }

    void set_cursor_shape(EditCursor shape) override {
        if (shape == EditCursor::Normal)
            bios::set_cursor_shape(shell_, CURSOR_NORMAL_START, CURSOR_NORMAL_END);
        else
            bios::set_cursor_shape(shell_, CURSOR_SOLID_START, CURSOR_SOLID_END);
    }

    void beep() override { bios::beep(shell_); }
    bool echo_on() override { return shell_.echo_on; }
    void set_echo_on() override { shell_.echo_on = true; }
    void print_prompt() override { shell::print_prompt(shell_); }

    std::optional<std::string> history_get(int relative) override {
        return shell::history_get(shell_, relative);
    }

    void history_add(const std::string& line) override {
        shell::history_add(shell_, 0, line);
        if (shell_.lasting_history) shell_.lasting_history->append(line, console_code_page(shell_));
    }

    // The search record lies at the end of the scratch buffer, clear of the pattern at its
    // start.
    std::vector<FoundName> find_names(const std::string& pattern) override {
        std::vector<FoundName> names;
        if (shell_.scratch_size < 256) return names;
        GuestAddress record = shell_.scratch.plus(uint16_t(shell_.scratch_size - find_record::SIZE));
        // A drive that cannot be read just offers no names: no critical-error question
        // breaks into the line being edited (INT 24h answers Fail while the names are read).
        GuestAddress critical_error = dos::get_vector(shell_, 0x24);
        if (shell_.resident.fail_handler != 0)
            dos::set_vector(shell_, 0x24,
                            GuestAddress{shell_.resident.segment, shell_.resident.fail_handler});
        for (auto found = find_first(shell_, pattern, COMPLETION_ATTRIBUTES, record);
             found && names.size() < MAX_MATCHES; found = find_next(shell_, record))
            names.push_back({found->name, found->attribute});
        dos::set_vector(shell_, 0x24, critical_error);
        return names;
    }

    void show_match_cell(const std::string& text) override {
        print_message(shell_, MSG_COMPLETION_CELL, text);
    }

    void history_clear() override { context_clear_kind(shell_, CTX_HISTORY); }

    void show_history_line(int number, const std::string& line) override {
        print_message(shell_, MSG_HISTORY_NUMBERED, uint16_t(number), line);
    }

    void ask_line_number() override { print_message(shell_, MSG_HISTORY_LINE_NUMBER); }

    bool confirm_listing(size_t count) override {
        uint8_t answer = ask_choice(shell_, MSG_CHOICE_LIST_ALL, uint16_t(std::min<size_t>(count, 0xFFFF)));
        print_text(shell_, "\n");
        return answer == 1;
    }

private:
    // One byte of console input without echo; nothing once the input has ended (DOS then
    // reads Ctrl-Z, and the keyboard still offers its end-of-input key).
    std::optional<uint8_t> console_byte() {
        uint8_t c = dos::read_char_no_echo(shell_).value_or(CTRL_Z);
        if (c == CTRL_Z) {
            auto waiting = bios::peek_key(shell_);
            if (waiting && waiting->character == CTRL_Z && waiting->scan == END_OF_INPUT_SCAN)
                return std::nullopt;
        }
        return c;
    }

    Shell& shell_;
};

// Standard input is the console device (INT 21h 4400h: a device, console input).
bool stdin_is_console(Shell& shell) {
    auto info = dos::device_information(shell, STDIN_HANDLE);
    return info && (*info & 0x81) == 0x81;
}

bool read_plain_line(Shell& shell, std::string& line) {
    if (shell.echo_on) print_prompt(shell);
    // A line longer than the limit keeps one character too many, so that it is refused
    // with its message rather than run cut short.
    InputLine read = read_input_line(shell, line, MAX_LINE + 1);
    if (read == InputLine::Line) return true;
    shell.session.input_ended = true;
    // The prompt shown for a line that never came gets its line end, so that the output
    // ends with a whole line.
    if (read == InputLine::Ended && shell.echo_on) print_text(shell, "\n");
    return read == InputLine::LastLine;
}

}  // namespace

bool reads_from_keyboard(Shell& shell) { return shell.host.keyboard_console && stdin_is_console(shell); }

InputLine read_input_line(Shell& shell, std::string& line, size_t room) {
    line.clear();
    // A line that comes as data from the console is shown as the console shows a line
    // typed: control characters as ^X, and its line end.
    const bool show = shell.host.console_input_is_data && stdin_is_console(shell);
    std::string shown;
    bool any = false;
    bool line_end = false;
    for (;;) {
        auto c = read_byte(shell, STDIN_HANDLE);
        if (!c) break;
        any = true;
        if (*c == '\n') {
            line_end = true;
            break;
        }
        if (*c == '\r' || *c == 0) continue;
        if (show && *c < 0x20) {
            shown += '^';
            shown += char(*c + 0x40);
        } else if (show) {
            shown += char(*c);
        }
        if (line.size() < room) line.push_back(char(*c));
    }
    if (show && (line_end || !shown.empty())) print_text(shell, shown + (line_end ? "\n" : ""));
    if (line_end) return InputLine::Line;
    return any ? InputLine::LastLine : InputLine::Ended;
}

bool read_command_line(Shell& shell, std::string& line) {
    if (!reads_from_keyboard(shell)) return read_plain_line(shell, line);
    ShellEditorConsole console(shell);
    EditedLine edited = read_edited_line(console, MAX_EDITED_LINE);
    line = std::move(edited.text);
    if (edited.end_requested) {
        // Ctrl-D on an empty line ends the shell as EXIT does, where it may end.
        if (may_exit(shell) != MayExit::No)
            line = "exit";
        else
            print_message(shell, MSG_PERMANENT_SHELL);
        return true;
    }
    if (edited.input_ended) {
        shell.session.input_ended = true;
        return !line.empty();
    }
    return true;
}

void load_lasting_history(Shell& shell) {
    if (!shell.host.lasting_history) return;
    // Only the first program's shell, and only when it reads from the keyboard.
    uint16_t parent = shell.memory().read16(shell.resident.swap(resident::SAVED_PARENT_PSP));
    if (parent != shell.psp || !reads_from_keyboard(shell)) return;
    LastingHistory::Loaded loaded = shell.host.lasting_history->load(console_code_page(shell));
    if (loaded.problem) {
        write_text(
            shell, STDERR_HANDLE,
            "History file " + shell.host.lasting_history->name() + " skipped: " + *loaded.problem + "\n");
        return;
    }
    for (std::string& line : loaded.lines) {
        if (line.size() > MAX_EDITED_LINE) line.resize(MAX_EDITED_LINE);
        if (!line.empty()) history_add(shell, 0, line);
    }
    shell.lasting_history = shell.host.lasting_history;
}

}  // namespace zorvane::shell
