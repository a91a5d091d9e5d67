// The shared option scanner.
#include "shell/dialogue/option_scanner.hpp"

#include <algorithm>
#include <cstring>
#include <new>

#include "shell/dialogue/catalogue.hpp"
#include "shell/dialogue/option_table.hpp"
#include "shell/messages/message_ids.hpp"
#include "shell/text/ascii.hpp"

namespace zorvane::shell {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

OptionStatus scan_one_option(DialogueContext& shell, const OptionHandler& handler, std::string_view word) {
    if (word.empty() || word[0] != '/') return OptionStatus::NotAnOption;
    if (word.size() == 1) return OptionStatus::Ok;
    int sign = 0;
    std::string_view name = word.substr(1);
    if (name[0] == '+' || name[0] == '-') {
        sign = name[0] == '+' ? 1 : -1;
        name.remove_prefix(1);
    }
    unsigned char first = name.empty() ? 0 : static_cast<unsigned char>(ascii_upper(name[0]));
    if (first < 32 || first > 126 || std::strchr("-+=:", first) != nullptr) {
        error_message(shell, MSG_MALFORMED_OPTION, word);
        return OptionStatus::Failed;
    }
    if (first == '?' && shell.command_help_id != 0) {
        print_message(shell, shell.command_help_id);
        return OptionStatus::HelpShown;
    }
    std::optional<std::string_view> value;
    size_t mark = name.find_first_of("=:");
    if (mark != std::string_view::npos) {
        value = name.substr(mark + 1);
        name = name.substr(0, mark);
    }
    if (!name.empty() && (name.back() == '+' || name.back() == '-')) {
        sign = name.back() == '+' ? 1 : -1;
        name.remove_suffix(1);
    }
    if (!handler) {
        error_message(shell, MSG_UNKNOWN_OPTION, name);
        return OptionStatus::Failed;
    }
    char letter = name.size() == 1 ? ascii_upper(name[0]) : 0;
    return handler(shell, name, letter, sign, value);
}

OptionStatus scan_options(DialogueContext& shell, const OptionHandler& handler, WordVector& words,
                          size_t& option_count) {
    option_count = 0;
    OptionStatus status = OptionStatus::Ok;
    for (size_t i = 0; i < words.size();) {
        if (words[i].empty() || words[i][0] != '/') {
            ++i;
            continue;
        }
        status = scan_one_option(shell, handler, words[i]);
        if (status == OptionStatus::Ok) {
            words.erase(words.begin() + std::ptrdiff_t(i));
            ++option_count;
        } else if (status == OptionStatus::Keep) {
            ++i;
        } else {
            return status;
        }
    }
    return status == OptionStatus::Keep ? OptionStatus::Ok : status;
}

std::optional<ScannedLine> scan_command_line(DialogueContext& shell, const char* text,
                                             const OptionHandler& handler) {
    auto words = split_words(text);
    if (!words) {
        error_message(shell, MSG_OUT_OF_MEMORY);
        return std::nullopt;
    }
    ScannedLine line{std::move(*words), 0};
    if (scan_options(shell, handler, line.arguments, line.option_count) != OptionStatus::Ok)
        return std::nullopt;
    return line;
}

OptionStatus scan_leading_options(DialogueContext& shell, const char*& text, const OptionHandler& handler) {
    static const char EMPTY[] = "";
    if (text == nullptr) text = EMPTY;
    OptionStatus status = OptionStatus::Ok;
    const char* p = text;
    for (;;) {
        p = skip_delimiters(p);
        if (*p == 0) break;
        const char* e = skip_word(p);
        std::string word;
        try {
            word = unquote_copy(p, e);
        } catch (const std::bad_alloc&) {
            error_message(shell, MSG_OUT_OF_MEMORY);
            return OptionStatus::NoMemory;
        }
        if (word.empty() || word[0] != '/') {
            text = p;
            return status;
        }
        OptionStatus s = scan_one_option(shell, handler, word);
        if (s != OptionStatus::Ok && s != OptionStatus::Keep) {
            text = p;
            return s;
        }
        // A kept option is not an error for the caller.
        status = OptionStatus::Ok;
        p = e;
    }
    text = p;
    return status;
}

OptionStatus scan_option_variable(DialogueContext& shell, const char* value, const OptionHandler& handler) {
    auto words = split_words(value);
    if (!words) {
        error_message(shell, MSG_OUT_OF_MEMORY);
        return OptionStatus::NoMemory;
    }
    size_t options = 0;
    return scan_options(shell, handler, *words, options);
}

OptionStatus opt_bool(DialogueContext& shell, std::string_view name, int sign,
                      std::optional<std::string_view> value, bool& flag) {
    if (value) {
        error_message(shell, MSG_OPTION_TAKES_NO_VALUE, name);
        return OptionStatus::Failed;
    }
    flag = sign < 0 ? false : sign > 0 ? true : !flag;
    return OptionStatus::Ok;
}

OptionStatus opt_number(DialogueContext& shell, std::string_view name, int,
                        std::optional<std::string_view> value, uint16_t& number) {
    if (!value || value->empty()) {
        error_message(shell, MSG_OPTION_NEEDS_VALUE, name);
        return OptionStatus::Failed;
    }
    // A number beyond 16 bits is no valid value either, rather than its remainder.
    uint32_t n = 0;
    for (char c : *value) {
        if (!is_digit(c) || (n = n * 10 + uint32_t(c - '0')) > 0xFFFF) {
            error_message(shell, MSG_OPTION_VALUE_NOT_NUMBER, name);
            return OptionStatus::Failed;
        }
    }
    number = uint16_t(n);
    return OptionStatus::Ok;
}

OptionStatus opt_string(DialogueContext& shell, std::string_view name, int,
                        std::optional<std::string_view> value, std::optional<std::string>& setting) {
    if (!value) {
        error_message(shell, MSG_OPTION_NEEDS_VALUE, name);
        return OptionStatus::Failed;
    }
    setting.reset();
    try {
        setting = std::string(*value);
    } catch (const std::bad_alloc&) {
        error_message(shell, MSG_OUT_OF_MEMORY);
        return OptionStatus::NoMemory;
    }
    return OptionStatus::Ok;
}

OptionStatus refuse_unknown_option(DialogueContext& shell, std::string_view name) {
    error_message(shell, MSG_UNKNOWN_OPTION, name);
    return OptionStatus::Failed;
}

}  // namespace zorvane::shell
