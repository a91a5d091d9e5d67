// Choice prompts and the break check.
#include "shell/dialogue/choice.hpp"

#include "shell/dialogue/keyboard.hpp"
#include "shell/dos/bios_calls.hpp"
#include "shell/dos/far_strings.hpp"
#include "shell/dos/handle_io.hpp"
#include "shell/dos/memory_services.hpp"
#include "shell/messages/message_ids.hpp"
#include "shell/text/line_ends.hpp"

namespace zorvane::shell {

namespace {

// Turns single keys into answers through the table that a catalogue message carries, and decides
// what a pending break stops. ask_choice_with repeats read_choice_key and choice_answer until a
// key is accepted; since read_choice_key checks for a break after each key, a prompt within a
// batch file can open the end-batch question on top of its own. That question reads its keys with
// read_key directly, so it does not nest again. The outcome is kept in shell.breaks: while
// abandon_all_batch is set, checks report a stop without asking, until a BatchEmpty check clears
// it.
constexpr uint8_t ANSWER_END_BATCH = 1;
constexpr uint8_t ANSWER_CONTINUE = 2;
constexpr uint8_t ANSWER_END_ALL = 3;

enum class Asker : uint8_t { BatchReader, Command };

// How an accepted key shows after the question: a character as itself, Ctrl-C as ^C.
std::string answer_echo(uint16_t key) {
    uint8_t c = uint8_t(key);
    if (c == KEY_CTRL_C) return "^C";
    if (c >= 0x20 && c <= 0x7E) return std::string(1, char(c));
    return "";
}

// Asks message 111 on the console; the user's answer decides what stops. A Yes asked for
// by a command ends the running batch file too: the batch reader ends it before its next
// line, as it does itself after a Yes it asked for.
bool ask_end_batch(DialogueContext& shell, Asker asker) {
    BreakState& b = shell.breaks;
    auto message = split_choice_message(shell, MSG_CHOICE_END_BATCH);
    if (!message) {
        b.abandon_all_batch = true;
        b.interrupted = true;
        write_pending_break(shell, 0);
        return true;
    }
    std::string job;
    if (!b.batch_path.empty()) {
        job = b.batch_path;
    } else if (auto name = fetch_message(shell, MSG_BATCH_JOB_NAME); name && name->from_catalogue) {
        job = name->text;
    } else {
        job = "<<unknown>>";
    }
    auto args = make_format_args(job);
    write_console_direct(
        shell, text_line_ends(format_message(message->question(), args, guest_far_strings(shell.memory()))));
    uint8_t answer = 0;
    std::optional<uint16_t> key;
    while (answer == 0) {
        key = read_key(shell);
        // With the input at its end, nobody can answer: every batch file ends.
        if (!key) {
            answer = ANSWER_END_ALL;
            break;
        }
        answer = choice_answer(*message, *key);
        if (answer == 0) bios::beep(shell);
    }
    // The answer stays on the line as it was typed, as DOS echoes it.
    write_console_direct(shell, key ? answer_echo(*key) + "\r\n" : "\r\n");
    write_pending_break(shell, 0);
    if (answer == ANSWER_CONTINUE) return false;
    b.interrupted = true;
    if (answer == ANSWER_END_ALL) b.abandon_all_batch = true;
    if (answer == ANSWER_END_BATCH && asker == Asker::Command) b.end_batch_file = true;
    return true;
}

bool check_in_batch(DialogueContext& shell, Asker asker) {
    // Tested before the pending break: once everything is to end, the user is not asked again for
    // each batch file still open.
    if (shell.breaks.abandon_all_batch) return true;
    if (read_pending_break(shell) == 0) return false;
    return ask_end_batch(shell, asker);
}

bool check_without_question(DialogueContext& shell) {
    if (shell.breaks.abandon_all_batch) return true;
    if (read_pending_break(shell) != 0) {
        write_pending_break(shell, 0);
        shell.breaks.interrupted = true;
        return true;
    }
    return false;
}

}  // namespace

std::optional<ChoiceMessage> split_choice_message(DialogueContext& shell, uint16_t number) {
    auto fetched = fetch_message(shell, number);
    if (!fetched || !fetched->from_catalogue || fetched->text.empty()) return std::nullopt;
    ChoiceMessage m;
    m.key_count = uint8_t(fetched->text[0]);
    // With 3 keys at least 1 + 3 + 3 = 7 bytes are needed; the question itself may be empty. This
    // must precede answers(), whose substr throws if it starts beyond the text.
    if (m.key_count == 0 || fetched->text.size() < 1 + 2 * m.key_count) return std::nullopt;
    m.text = std::move(fetched->text);
    // If each answer were 0, the loops that wait for a non-zero answer would end only with the
    // input.
    bool any_answer = false;
    for (char a : m.answers()) any_answer |= a != 0;
    if (!any_answer) return std::nullopt;
    return m;
}

uint8_t choice_answer(const ChoiceMessage& message, uint16_t key) {
    std::string_view keys = message.keys();
    // Case is not folded, so a table has to list both "y" and "Y" to accept both. With keys "YN"
    // and answers 1 and 2, "N" gives 2.
    for (size_t i = 0; i < keys.size(); ++i)
        if (uint8_t(keys[i]) == uint8_t(key)) return uint8_t(message.answers()[i]);
    return 0;
}

std::optional<uint16_t> read_choice_key(DialogueContext& shell) {
    auto key = read_key(shell);
    if (!key) return std::nullopt;
    char echo = (*key >= 0x20 && *key <= 0x7E) ? char(*key) : ' ';
    write_shown(shell, STDOUT_HANDLE, std::string{echo, '\b'});
    if (check_break(shell, BreakCheck::Command)) return KEY_CTRL_C;
    return key;
}

uint8_t ask_choice_with(DialogueContext& shell, uint16_t number, std::span<const FormatArg> args) {
    auto message = split_choice_message(shell, number);
    if (!message) return 0;
    if (!message->question().empty())
        write_text(shell, STDOUT_HANDLE,
                   format_message(message->question(), args, guest_far_strings(shell.memory())));
    uint8_t answer = 0;
    while (answer == 0) {
        auto key = read_choice_key(shell);
        if (!key) break;  // the input ended: no answer, which no command takes as consent
        answer = choice_answer(*message, *key);
        if (answer == 0) bios::beep(shell);
    }
    write_text(shell, STDOUT_HANDLE, "\n");
    return answer;
}

bool check_break(DialogueContext& shell, BreakCheck kind) {
    BreakState& b = shell.breaks;
    switch (kind) {
        case BreakCheck::Command:
            return b.batch_running ? check_in_batch(shell, Asker::Command) : check_without_question(shell);
        case BreakCheck::BatchLine: return check_in_batch(shell, Asker::BatchReader);
        // No batch file is left to end; flags left set would stop the next command that checks for
        // a break.
        case BreakCheck::BatchEmpty:
            b.abandon_all_batch = false;
            b.end_batch_file = false;
            return false;
        case BreakCheck::ForElement: return check_without_question(shell);
    }
    return false;
}

}  // namespace zorvane::shell
