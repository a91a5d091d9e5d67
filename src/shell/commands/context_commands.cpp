// ALIAS, HISTORY, DOSKEY, DIRS, PUSHD and POPD over the context store.
#include "shell/commands/context_commands.hpp"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "shell/commands/file_commands.hpp"
#include "shell/core/context_store.hpp"
#include "shell/dialogue/catalogue.hpp"
#include "shell/dialogue/current_directory.hpp"
#include "shell/dialogue/option_scanner.hpp"
#include "shell/dos/country_services.hpp"
#include "shell/dos/handle_io.hpp"
#include "shell/dos/int21.hpp"
#include "shell/messages/message_ids.hpp"
#include "shell/text/words.hpp"

namespace zorvane::shell {

namespace {

constexpr long HISTORY_SIZE_LOWEST = 256;
constexpr long HISTORY_SIZE_HIGHEST = 32768;
const char* const HISTORY_SIZE_TEXT = "HISTORY: To change to size of the history is not implemented, yet\n";

void trim_leading_white_space(std::string& text) {
    size_t n = 0;
    while (n < text.size() && is_white_space(text[n])) ++n;
    text.erase(0, n);
}

void trim_trailing_white_space(std::string& text) {
    while (!text.empty() && is_white_space(text.back())) text.pop_back();
}

// The current drive and directory as "X:\PATH", without a message when it cannot be read.
std::optional<std::string> where_now(Shell& shell) {
    auto path = dos::current_directory(shell, 0);
    if (!path) return std::nullopt;
    return std::string(1, char('A' + dos::current_drive(shell))) + ":\\" + *path;
}

// Changes drive and directory as CDD does (the current directory becomes the last one
// first), with the command's own word in a failure's message.
uint16_t change_as_cdd(Shell& shell, const char* command_word, const std::string& path) {
    return change_dir_command(shell, path.c_str(), DriveChange::Yes, command_word);
}

}  // namespace

uint16_t alias_command(Shell& shell, std::string_view arguments) {
    std::string argument_text(arguments);
    const char* text = argument_text.c_str();
    if (scan_leading_options(shell, text, nullptr) != OptionStatus::Ok) return 1;
    text = skip_delimiters(text);
    if (*text == 0) {
        context_list_aliases(shell);
        return 0;
    }
    const char* equals = std::strchr(text, '=');
    if (equals == nullptr || equals == text) {
        error_message(shell, MSG_SYNTAX_ERROR);
        return 1;
    }
    std::string name(text, equals);
    trim_trailing_white_space(name);
    if (name.empty()) {
        error_message(shell, MSG_SYNTAX_ERROR);
        return 1;
    }
    for (char c : name) {
        if (!is_filename_char(shell, uint8_t(c))) {
            error_message(shell, MSG_INVALID_ALIAS, name);
            return 1;
        }
    }
    for (char& c : name) c = char(country_filename_upcase(shell, uint8_t(c)));
    std::string value = equals + 1;
    trim_trailing_white_space(value);
    trim_leading_white_space(value);
    return context_put(shell, CTX_ALIAS, name,
                       value.empty() ? std::nullopt : std::optional<std::string_view>(value));
}

uint16_t history_command(Shell& shell, std::string_view arguments) {
    std::string text(arguments);
    text.erase(0, size_t(skip_delimiters(text.c_str()) - text.c_str()));
    trim_trailing_white_space(text);
    if (text.empty()) {
        context_list_kind(shell, CTX_HISTORY, MSG_HISTORY_EMPTY);
        return 0;
    }
    long number = std::strtol(text.c_str(), nullptr, 10);
    if (number >= HISTORY_SIZE_LOWEST && number <= HISTORY_SIZE_HIGHEST) {
        print_text(shell, HISTORY_SIZE_TEXT);
        return 0;
    }
    error_message(shell, MSG_INVALID_NUMBER, text);
    return 1;
}

uint16_t doskey_command(Shell& shell, std::string_view) {
    print_message(shell, MSG_DOSKEY_INFO);
    return 0;
}

uint16_t dirs_command(Shell& shell, std::string_view) {
    context_list_kind(shell, CTX_DIRSTACK, MSG_DIRECTORY_STACK_EMPTY);
    return 0;
}

uint16_t pushd_command(Shell& shell, std::string_view arguments) {
    auto here = current_directory_text(shell, 0);  // message 17 when it cannot be read
    if (!here) return 1;
    if (context_push(shell, CTX_DIRSTACK, *here) != CTX_OK) return 1;
    std::string target(arguments);
    trim_leading_white_space(target);
    trim_trailing_white_space(target);
    if (target.empty()) return 0;
    uint16_t status = change_as_cdd(shell, "PUSHD", target);
    // A directory that could not be entered leaves the stack as it was, as long as the
    // shell is still where it was (a drive that changed before the directory failed
    // keeps the way back on the stack).
    if (status != 0 && where_now(shell) == *here) context_pop(shell, CTX_DIRSTACK);
    return status;
}

uint16_t popd_command(Shell& shell, std::string_view arguments) {
    std::string text(arguments);
    trim_leading_white_space(text);
    if (!text.empty() && text[0] == '*') {
        context_clear_kind(shell, CTX_DIRSTACK);
        return 0;
    }
    if (auto dir = context_pop(shell, CTX_DIRSTACK)) return change_as_cdd(shell, "POPD", *dir);
    error_message(shell, MSG_DIRECTORY_STACK_EMPTY);
    context_clear_kind(shell, CTX_DIRSTACK);
    return 0;
}

}  // namespace zorvane::shell
