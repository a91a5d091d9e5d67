// Questions answered with one key (choice messages of the catalogue, which carry their own
// table of keys and answers) and the break check, the one place where a pending Ctrl-C or
// Ctrl-Break is noticed and, inside a batch file, the user is asked what to stop.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shell/dialogue/catalogue.hpp"
#include "shell/dialogue/dialogue_context.hpp"

namespace zorvane::shell {

// A choice message: byte 0 the key count n, then n keys, n answers, then the question.
struct ChoiceMessage {
    std::string text;
    size_t key_count = 0;
    std::string_view keys() const { return std::string_view(text).substr(1, key_count); }
    std::string_view answers() const { return std::string_view(text).substr(1 + key_count, key_count); }
    std::string_view question() const { return std::string_view(text).substr(1 + 2 * key_count); }
};

// Nothing when the message cannot be fetched: missing from the catalogue (only its numbered
// fallback exists), shorter than its key table, or with no key that gives an answer.
std::optional<ChoiceMessage> split_choice_message(DialogueContext& shell, uint16_t number);
// The answer for the key (compared by its low 8 bits), 0 when it is not accepted.
uint8_t choice_answer(const ChoiceMessage& message, uint16_t key);

// Reads a key for a choice prompt, echoes it and steps back over the echo; 3 (Ctrl-C) when
// the break check reports a break. Nothing at the end of input.
std::optional<uint16_t> read_choice_key(DialogueContext& shell);

uint8_t ask_choice_with(DialogueContext& shell, uint16_t number, std::span<const FormatArg> args);

// Asks a choice message; the answer, or 0 when the message cannot be fetched or the input
// ends before an accepted key.
template <typename... Args>
uint8_t ask_choice(DialogueContext& shell, uint16_t number, const Args&... args) {
    auto packed = make_format_args(args...);
    return ask_choice_with(shell, number, packed);
}

enum class BreakCheck : uint8_t {
    Command = 0,     // inside commands that loop, and after each key of a choice prompt
    BatchLine = 1,   // before each line of a batch file: asks the user
    BatchEmpty = 2,  // the batch-context stack has become empty
    ForElement = 5,  // before each element of a FOR loop: no question
};

// True when the caller is to stop because of a break.
bool check_break(DialogueContext& shell, BreakCheck kind);

}  // namespace zorvane::shell
