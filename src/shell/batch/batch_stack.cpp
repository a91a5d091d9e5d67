// The batch-context stack and the batch-line reader. A batch file is opened at the start
// of each read and closed at its end, its position carried in the context (the lines one
// read passes over, as a label search does, come from one read of the file); a FOR loop
// yields one command per element, wildcard elements through a directory search.
#include "shell/batch/batch_stack.hpp"

#include <algorithm>
#include <cstddef>
#include <new>

#include "shell/batch/batch_line.hpp"
#include "shell/batch/file_search.hpp"
#include "shell/dialogue/catalogue.hpp"
#include "shell/dialogue/choice.hpp"
#include "shell/dos/file_names.hpp"
#include "shell/dos/int21.hpp"
#include "shell/messages/message_ids.hpp"
#include "shell/text/ascii.hpp"
#include "shell/text/words.hpp"

namespace zorvane::shell {

namespace {

// The longest command line a FOR loop may build: what the dispatcher accepts.
constexpr size_t MAX_FOR_LINE = BATCH_LINE_BUFFER - 1;

size_t stack_depth(const BatchRunContext& shell) {
    size_t n = 0;
    for (const BatchContext* c = shell.current_batch.get(); c != nullptr; c = c->next.get()) ++n;
    return n;
}

// The break check asks about the top context: tell it whether one runs and its path.
void tell_break_check(BatchRunContext& shell) {
    const BatchContext* top = shell.current_batch.get();
    shell.breaks.batch_running = top != nullptr;
    shell.breaks.batch_path = top != nullptr && top->path ? *top->path : std::string();
}

bool read_bytes_hold(const BatchContext& c, uint32_t position) {
    return position >= c.read_bytes_at && position - c.read_bytes_at < c.read_bytes.size();
}

// Reads the context's file from its position on, through the bytes this open has read
// already: the DOS file pointer stands where they end, and more are read from there as a
// scratch buffer's worth at a time.
ReadBytes file_reader(BatchRunContext& shell, BatchContext& c) {
    return [&shell, &c, at = c.position](std::span<uint8_t> out) mutable -> size_t {
        if (!read_bytes_hold(c, at)) {
            uint16_t count = uint16_t(std::min<size_t>(shell.scratch_size, 0xFFFF));
            if (count == 0 || !c.file) return 0;
            const uint32_t end = uint32_t(c.read_bytes_at + c.read_bytes.size());
            if (at != end) {
                if (!dos::seek(shell, *c.file, dos::Seek::FromStart, int32_t(at))) return 0;
                c.read_bytes.clear();
                c.read_bytes_at = at;
            }
            auto got = dos::read(shell, *c.file, shell.scratch, count);
            if (!got || *got == 0) return 0;
            c.read_bytes_at = uint32_t(c.read_bytes_at + c.read_bytes.size());
            c.read_bytes.resize(std::min<size_t>(*got, count));
            shell.memory().copy_from_guest(shell.scratch, c.read_bytes);
        }
        size_t from = at - c.read_bytes_at;
        size_t n = std::min(out.size(), c.read_bytes.size() - from);
        std::copy_n(c.read_bytes.begin() + ptrdiff_t(from), n, out.begin());
        at += uint32_t(n);
        return n;
    };
}

void close_file(BatchRunContext& shell, BatchContext& c) {
    if (c.file) dos::close_owned(shell, *c.file);
    c.file.reset();
    c.read_bytes.clear();
    c.read_bytes_at = 0;
}

void close_if_opened_now(BatchRunContext& shell) {
    BatchContext* top = shell.current_batch.get();
    if (top == nullptr || !top->opened_now) return;
    close_file(shell, *top);
    top->opened_now = false;
}

enum class Turn : uint8_t { Line, Next };

// One turn on the top batch context: a line to run, or on to the next turn (a skipped
// line, or the context was popped).
Turn batch_file_turn(BatchRunContext& shell, BatchLine& out) {
    BatchContext& c = *shell.current_batch;
    if (!c.file) {
        auto handle =
            c.path ? dos::open(shell, *c.path, dos::OPEN_READ) : DosResult<uint16_t>(DosError::FileNotFound);
        if (!handle) {
            error_message(shell, MSG_BATCH_NOT_OPENED, c.path.value_or(""));
            batch_pop(shell);
            return Turn::Next;
        }
        c.file = *handle;
        c.opened_now = true;
    }
    if (c.restart) {
        c.restart = false;
        c.line_number = 0;
        c.position = 0;
    }
    // A line that starts within the bytes this open has read is taken from them; any other
    // is read from its place.
    if (!read_bytes_hold(c, c.position)) {
        if (!dos::seek(shell, *c.file, dos::Seek::FromStart, int32_t(c.position))) {
            batch_pop(shell);
            return Turn::Next;
        }
        c.read_bytes.clear();
        c.read_bytes_at = c.position;
    }
    ++c.line_number;
    // A Ctrl-C typed while the batch file runs without console I/O must still be seen.
    dos::input_waiting(shell);
    if (check_break(shell, BreakCheck::BatchLine)) {
        batch_pop(shell);
        return Turn::Next;
    }
    TextLine line = read_text_line(file_reader(shell, c));
    if (line.kind == TextLine::Kind::EndOfFile) {
        // Only a search that read the whole file has missed its label; a batch file ended
        // by a break or a failed open during the search has not.
        if (c.goto_label) {
            error_message(shell, MSG_LABEL_NOT_FOUND, c.path.value_or(""), *c.goto_label);
            c.goto_label.reset();
        }
        batch_pop(shell);
        return Turn::Next;
    }
    if (line.kind == TextLine::Kind::TooLong) {
        error_message(shell, MSG_BATCH_LINE_TOO_LONG, c.line_number, c.path.value_or(""));
        batch_pop(shell);
        return Turn::Next;
    }
    c.position += line.consumed;
    // Trailing blanks and tabs stay: "set v=1 " stores the blank, as typed at the prompt.
    const char* p = skip_delimiters(line.text.c_str());
    if (*p == 0) return Turn::Next;
    if (*p == ':') {
        if (c.goto_label && equal_ignoring_case(label_of(p + 1), *c.goto_label)) c.goto_label.reset();
        return Turn::Next;
    }
    if (c.goto_label) return Turn::Next;
    out.echo = shell.echo_on;
    if (*p == '@') {
        p = skip_delimiters(p + 1);
        out.echo = false;
    }
    out.text = p;
    return Turn::Line;
}

// Replaces every occurrence of the variable, byte for byte, by the value; substituted text
// is never searched again.
std::string substitute(const std::string& command, const std::string& variable, const std::string& value) {
    std::string line;
    size_t from = 0;
    for (size_t at = command.find(variable); at != std::string::npos; at = command.find(variable, from)) {
        line.append(command, from, at - from);
        line += value;
        from = at + variable.size();
    }
    line.append(command, from, std::string::npos);
    return line;
}

bool has_wildcard(const std::string& element) { return element.find_first_of("?*") != std::string::npos; }

// One turn on the top FOR context.
Turn for_loop_turn(BatchRunContext& shell, BatchLine& out) {
    BatchContext& c = *shell.current_batch;
    dos::input_waiting(shell);
    if (check_break(shell, BreakCheck::ForElement)) {
        batch_pop(shell);
        return Turn::Next;
    }
    if (c.shift < 1 || size_t(c.shift) > c.arg_count()) {
        batch_pop(shell);
        return Turn::Next;
    }
    std::string& element = c.args[size_t(c.shift) - 1];
    std::string prefix, value;
    if (c.find_record) {
        auto next = find_next_file(shell, *c.find_record);
        if (!next) {
            c.find_record.reset();
            ++c.shift;
            return Turn::Next;
        }
        c.find_record = next->record;
        prefix = element;
        value = std::move(next->name);
    } else if (!has_wildcard(element)) {
        ++c.shift;
        value = element;
    } else {
        auto first = find_first_file(shell, element);
        if (!first) {
            ++c.shift;
            return Turn::Next;
        }
        c.find_record = first->record;
        // The element keeps only its directory part, the prefix of every match.
        element.resize(file_name_part(element));
        prefix = element;
        value = std::move(first->name);
    }
    std::string line = substitute(*c.for_command, *c.for_variable, prefix + value);
    if (line.size() > MAX_FOR_LINE) {
        error_message(shell, MSG_LINE_TOO_LONG);
        return Turn::Next;
    }
    out.text = std::move(line);
    out.echo = shell.echo_on;
    return Turn::Line;
}

}  // namespace

std::optional<std::string> batch_param(const BatchContext* context, int n) {
    if (context == nullptr) return std::nullopt;
    int k = n + context->shift;
    if (k == 0) return context->name.value_or("");
    if (k >= 1 && size_t(k) <= context->arg_count()) return context->args[size_t(k) - 1];
    return std::string();
}

BatchContext* innermost_batch(BatchRunContext& shell) {
    BatchContext* c = shell.current_batch.get();
    while (c != nullptr && c->is_for()) c = c->next.get();
    return c;
}

bool batch_set_args(BatchRunContext& shell, const char* text) {
    BatchContext* top = shell.current_batch.get();
    auto words = top ? split_words(text) : std::nullopt;
    if (!words) {
        error_message(shell, MSG_OUT_OF_MEMORY);
        return false;
    }
    top->args = std::move(*words);
    return true;
}

void batch_release(BatchRunContext& shell, BatchContext& context) {
    close_file(shell, context);
    context.path.reset();
    context.name.reset();
    context.goto_label.reset();
    context.find_record.reset();
    context.for_command.reset();
    context.for_variable.reset();
    context.args.clear();
}

void batch_reset(BatchRunContext& shell, BatchContext& context) {
    batch_release(shell, context);
    context.position = 0;
    context.line_number = 0;
    context.shift = 0;
    context.saved_echo = false;
    context.opened_now = false;
    context.restart = true;
}

BatchContext* batch_push(BatchRunContext& shell) {
    std::unique_ptr<BatchContext> context;
    if (stack_depth(shell) < MAX_BATCH_CONTEXTS) context.reset(new (std::nothrow) BatchContext);
    if (!context) {
        error_message(shell, MSG_OUT_OF_MEMORY);
        return nullptr;
    }
    context->saved_echo = shell.echo_on;
    context->next = std::move(shell.current_batch);
    shell.current_batch = std::move(context);
    tell_break_check(shell);
    return shell.current_batch.get();
}

void batch_pop(BatchRunContext& shell) {
    if (BatchContext* top = shell.current_batch.get()) {
        batch_release(shell, *top);
        shell.echo_on = top->saved_echo;
        shell.current_batch = std::move(top->next);
    }
    tell_break_check(shell);
    if (!shell.current_batch) check_break(shell, BreakCheck::BatchEmpty);
}

void batch_pop_for_loops(BatchRunContext& shell) {
    while (shell.current_batch && shell.current_batch->is_for()) batch_pop(shell);
}

void batch_unlink(BatchRunContext& shell, BatchContext* context) {
    for (std::unique_ptr<BatchContext>* link = &shell.current_batch; *link; link = &(*link)->next) {
        if (link->get() != context) continue;
        batch_release(shell, *context);
        *link = std::move(context->next);
        break;
    }
    tell_break_check(shell);
    if (!shell.current_batch) check_break(shell, BreakCheck::BatchEmpty);
}

int batch_start(BatchRunContext& shell, const std::string& found_path, const std::string& typed_name,
                std::string_view arguments) {
    auto path = full_path(shell, found_path);
    if (!path) {
        error_message(shell, MSG_OUT_OF_MEMORY);
        return 1;
    }
    batch_pop_for_loops(shell);
    if (BatchContext* top = shell.current_batch.get()) {
        bool saved_echo = top->saved_echo;
        batch_reset(shell, *top);
        top->saved_echo = saved_echo;
    } else if (batch_push(shell) == nullptr) {
        return 1;
    }
    BatchContext& c = *shell.current_batch;
    c.path = std::move(*path);
    c.name = typed_name;
    tell_break_check(shell);
    if (!batch_set_args(shell, std::string(arguments).c_str())) {
        batch_pop(shell);
        return 1;
    }
    return 0;
}

int start_for(BatchRunContext& shell, std::string_view variable, std::string_view command,
              const std::string& expanded_set) {
    BatchContext* context = batch_push(shell);
    if (context == nullptr) return 1;
    context->for_command = std::string(command);
    context->for_variable = std::string(variable);
    auto elements = split_for_set(expanded_set.c_str());
    if (!elements) {
        error_message(shell, MSG_OUT_OF_MEMORY);
        batch_pop(shell);
        return 1;
    }
    context->args = std::move(*elements);
    context->shift = 1;
    return 0;
}

std::optional<BatchLine> read_batch_line(BatchRunContext& shell) {
    std::optional<BatchLine> result;
    while (shell.current_batch && !result) {
        // A Yes to a command's break question ends the running batch file and its loops.
        if (shell.breaks.end_batch_file) {
            shell.breaks.end_batch_file = false;
            batch_pop_for_loops(shell);
            if (shell.current_batch) batch_pop(shell);
            continue;
        }
        BatchLine line;
        Turn turn = shell.current_batch->is_for() ? for_loop_turn(shell, line) : batch_file_turn(shell, line);
        if (turn == Turn::Line) result = std::move(line);
    }
    close_if_opened_now(shell);
    return result;
}

}  // namespace zorvane::shell
