// Redirection and pipes: the executor's handle work around the dispatcher.
#include "shell/core/redirection.hpp"

#include <cstdio>

#include "platform/dos/layout/device_info.hpp"
#include "shell/core/shell_core.hpp"
#include "shell/dialogue/catalogue.hpp"
#include "shell/dos/file_names.hpp"
#include "shell/dos/handle_io.hpp"
#include "shell/dos/int21.hpp"
#include "shell/environment/environment.hpp"
#include "shell/messages/message_ids.hpp"

namespace zorvane::shell {

namespace {

constexpr uint16_t NORMAL_FILE = 0x0000;

// The variables and places a pipe file may go, in the order tried; the boot drive's root
// comes last.
constexpr const char* PIPE_VARIABLES[] = {"TEMP", "TMP", "TEMPDIR", "TMPDIR"};
constexpr const char* PIPE_DIRECTORIES[] = {"\\TEMP", "\\TMP", "."};

// Puts an open handle on a standard handle and lets the original go.
bool move_handle(Shell& shell, uint16_t opened, uint16_t handle) {
    if (opened == handle) return true;
    bool moved = dos::force_duplicate(shell, opened, handle).ok();
    dos::close_owned(shell, opened);
    return moved;
}

// The handle held in a slot becomes the standard handle again and the slot empties. A
// slot whose handle could not be put back keeps it, so the console is not lost and the
// next restore tries again.
void restore_slot(Shell& shell, std::optional<uint16_t>& slot, uint16_t handle) {
    if (!slot) return;
    if (!dos::force_duplicate(shell, *slot, handle)) return;
    dos::close_owned(shell, *slot);
    slot.reset();
}

// A copy of a standard handle kept in a slot for the end of the line. A slot already
// holding a handle (CTTY's new console) keeps it.
void save_handle(Shell& shell, std::optional<uint16_t>& slot, uint16_t handle) {
    if (slot) return;
    if (auto copy = dos::duplicate_handle(shell, handle)) slot = *copy;
}

}  // namespace

uint16_t device_info(Shell& shell, uint16_t handle) {
    return dos::device_information(shell, handle).value_or(0);
}

bool is_device_handle(Shell& shell, uint16_t handle) {
    return (device_info(shell, handle) & device_info::IS_DEVICE) != 0;
}

std::optional<uint16_t> open_device(Shell& shell, std::string name) {
    strip_device_colon(shell, name);
    auto handle = dos::open(shell, name, dos::OPEN_READ_WRITE);
    if (!handle) return std::nullopt;
    return *handle;
}

bool open_redirection(Shell& shell, std::string name, RedirectOpen mode, uint16_t handle) {
    strip_device_colon(shell, name);
    DosResult<uint16_t> opened = DosError::FileNotFound;
    switch (mode) {
        case RedirectOpen::Read: opened = dos::open(shell, name, dos::OPEN_READ); break;
        case RedirectOpen::Write: opened = dos::create(shell, name, NORMAL_FILE); break;
        case RedirectOpen::Append:
            opened = dos::open(shell, name, dos::OPEN_WRITE);
            if (!opened && path_attributes(shell, name) == 0) opened = dos::create(shell, name, NORMAL_FILE);
            break;
    }
    return opened && move_handle(shell, *opened, handle);
}

std::optional<std::string> create_temp_file(Shell& shell, std::string_view directory,
                                            std::string_view suffix) {
    std::optional<std::string> path = full_path(shell, directory);
    if (!path) return std::nullopt;
    if (path->empty() || path->back() != '\\') path->push_back('\\');
    for (uint32_t counter = 0; counter <= 0xFFFF; ++counter) {
        char name[16];
        std::snprintf(name, sizeof name, "CMD%x", unsigned(counter));
        std::string candidate = *path + name + std::string(suffix);
        if (path_attributes(shell, candidate) != 0) continue;
        auto handle = dos::create_new(shell, candidate, NORMAL_FILE, dos::TempLife::GoesUnlessRenamed);
        if (!handle) return std::nullopt;
        dos::close_owned(shell, *handle);
        return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> make_pipe_file(Shell& shell) {
    for (const char* variable : PIPE_VARIABLES) {
        std::string name = variable;
        std::optional<std::string> directory = get_env_var(shell, name);
        if (!directory) continue;
        if (auto file = create_temp_file(shell, *directory, "")) return file;
    }
    for (const char* directory : PIPE_DIRECTORIES)
        if (auto file = create_temp_file(shell, directory, "")) return file;
    std::string root = "C:\\";
    if (auto boot = dos::boot_drive(shell); boot && *boot >= 1 && *boot <= 26)
        root[0] = char('A' + *boot - 1);
    if (auto file = create_temp_file(shell, root, "")) return file;
    error_message(shell, MSG_NO_PIPE_DIRECTORY);
    return std::nullopt;
}

void remove_pipe_file(Shell& shell, std::string& name) {
    if (name.empty()) return;
    // A pipe file that cannot be deleted stays behind; nothing the shell does next
    // depends on it being gone.
    static_cast<void>(dos::delete_file(shell, name));
    name.clear();
}

void restore_standard_handles(Shell& shell) {
    restore_slot(shell, shell.session.saved_stdin, STDIN_HANDLE);
    restore_slot(shell, shell.session.saved_stdout, STDOUT_HANDLE);
}

void run_redirected_line(Shell& shell, std::string_view line) {
    Redirections r = parse_redirections(line);
    const bool piped = r.stages.size() > 1;
    SessionState& session = shell.session;
    std::string current, next;  // the pipe files read and written; empty for none
    bool ran_last = false;
    // Everything below ends at the restore step, whatever stage it reached.
    auto run = [&] {
        if (r.input_name || piped) save_handle(shell, session.saved_stdin, STDIN_HANDLE);
        if (r.input_name && !open_redirection(shell, *r.input_name, RedirectOpen::Read, STDIN_HANDLE)) {
            error_message(shell, MSG_INPUT_REDIRECTION, *r.input_name);
            return;
        }
        if (r.output_name || piped) save_handle(shell, session.saved_stdout, STDOUT_HANDLE);
        for (size_t i = 0; i + 1 < r.stages.size(); ++i) {
            next = make_pipe_file(shell).value_or(std::string());
            if (next.empty() || !open_redirection(shell, next, RedirectOpen::Write, STDOUT_HANDLE)) return;
            dispatch_command(shell, r.stages[i]);
            // The stage's output is complete; the file it read is let go and deleted. A
            // pipe whose standard handles cannot be taken back ends here.
            if (session.saved_stdout && !dos::force_duplicate(shell, *session.saved_stdout, STDOUT_HANDLE))
                return;
            if (session.saved_stdin && !dos::force_duplicate(shell, *session.saved_stdin, STDIN_HANDLE))
                return;
            remove_pipe_file(shell, current);
            current = std::move(next);
            next.clear();
            if (!open_redirection(shell, current, RedirectOpen::Read, STDIN_HANDLE)) return;
        }
        const std::string& last = r.stages.back();
        if (r.output_name) {
            RedirectOpen mode =
                r.output_mode == OutputMode::Append ? RedirectOpen::Append : RedirectOpen::Write;
            // Appended output starts at the file's end; a file that cannot be positioned
            // there is not written at all.
            if (!open_redirection(shell, *r.output_name, mode, STDOUT_HANDLE) ||
                (mode == RedirectOpen::Append && !dos::seek(shell, STDOUT_HANDLE, dos::Seek::FromEnd, 0))) {
                error_message(shell, MSG_OUTPUT_REDIRECTION, *r.output_name);
                return;
            }
        } else if (piped) {
            restore_slot(shell, session.saved_stdout, STDOUT_HANDLE);
        }
        dispatch_command(shell, last);
        ran_last = true;
    };
    run();
    // A line whose redirection or pipe could not be set up has failed, whatever ran of it.
    if (!ran_last) note_command_status(shell, 1);
    restore_standard_handles(shell);
    // The stage that read the last pipe file has run: it is closed, so it can go.
    remove_pipe_file(shell, current);
    remove_pipe_file(shell, next);
}

}  // namespace zorvane::shell
