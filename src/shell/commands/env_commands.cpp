// SET, PATH and PROMPT on the shell's environment segment.
#include <string>

#include "platform/dos/layout/psp.hpp"
#include "shell/commands/env_commands.hpp"
#include "shell/core/command_line.hpp"
#include "shell/dialogue/catalogue.hpp"
#include "shell/dialogue/choice.hpp"
#include "shell/dialogue/option_table.hpp"
#include "shell/dialogue/variables.hpp"
#include "shell/dos/handle_io.hpp"
#include "shell/environment/environment.hpp"
#include "shell/messages/message_ids.hpp"
#include "shell/text/words.hpp"

namespace zorvane::shell {

namespace {

// The room passed to read_input_line for the answer at the SET /P prompt.
constexpr size_t SET_ANSWER_ROOM = 255;

// Empty text counts as white space only, which is how "SET NAME=" comes to delete the variable.
bool only_white_space(std::string_view text) {
    for (char c : text)
        if (!is_white_space(c)) return false;
    return true;
}

// The environment's entries whose first byte is above a blank, one a line.
void list_environment(DialogueContext& shell) {
    // The whole list is gathered first and printed with one call after the walk.
    std::string out;
    env_for_each(shell, 0, [&](uint16_t seg, uint16_t offset) {
        // The length limit keeps the read from running past the end of the 64K segment.
        auto entry = shell.memory().read_asciiz(GuestAddress{seg, offset}, 0xFFFF - offset);
        // The cast matters where char is signed: a first byte of 0x80 or more would otherwise be
        // negative and the entry would be left out.
        if (entry && !entry->empty() && uint8_t((*entry)[0]) > 0x20) out += *entry + "\n";
        return 0;
    });
    print_text(shell, out);
}

void environment_report(DialogueContext& shell) {
    uint16_t env = shell.memory().read16(GuestAddress{shell.psp, psp::ENVIRONMENT});
    // A resize by nothing serves as a query; its result is printed as the size.
    uint32_t size = env_resize_by(shell, 0, 0);
    // Segment 0 means the shell has no environment, so there is no block to measure and 0 is
    // reported.
    uint16_t unused = env == 0 ? 0 : env_free_size(shell, env);
    print_text(shell, "Size of environment segment: " + std::to_string(size) +
                          " bytes; unused: " + std::to_string(unused) + "\n");
}

}  // namespace

namespace {

struct SetOptions {
    bool keep_case = false;
    bool prompt = false;
};

constexpr OptionRow<SetOptions> SET_OPTIONS[] = {
    {"C", &SetOptions::keep_case},
    {"P", &SetOptions::prompt},
};

}  // namespace

uint16_t set_command(Shell& shell, std::string_view arguments) {
    SetOptions options;
    // A string_view need not end in a zero byte, so the scanner gets a copy that does. text points
    // into this copy, which must outlive it.
    std::string argument_text(arguments);
    const char* text = argument_text.c_str();
    // /I reports the environment block and ends the command.
    OptionStatus status =
        scan_leading_options(shell, text,
                             option_table_handler(SET_OPTIONS, options,
                                                  [](DialogueContext& sh, std::string_view name, char letter,
                                                     int, std::optional<std::string_view>) {
                                                      // The table takes C and P; other letters come to
                                                      // this handler, which knows only I.
                                                      if (letter != 'I')
                                                          return refuse_unknown_option(sh, name);
                                                      environment_report(sh);
                                                      // Any status but Ok makes set_command return 1, so
                                                      // /I also ends with 1 and nothing after it is read.
                                                      return OptionStatus::HelpShown;
                                                  }));
    if (status != OptionStatus::Ok) return 1;
    std::string rest = text;
    if (rest.empty()) {
        list_environment(shell);
        return 0;
    }
    // Only the first "=" splits, so "A=B=C" gives the name A and the value "B=C".
    size_t eq = rest.find('=');
    if (eq == std::string::npos || eq == 0) {
        error_message(shell, MSG_SYNTAX_ERROR);
        return 1;
    }
    std::string name = rest.substr(0, eq);
    std::string value = rest.substr(eq + 1);
    if (options.prompt) {
        // With /P the text after "=" is the prompt; the answer is then read into the same string
        // and becomes the value.
        write_shown(shell, STDOUT_HANDLE, value);
        read_input_line(shell, value, SET_ANSWER_ROOM);
        // Tested before the variable is set, so a break at the prompt leaves the environment as it
        // was.
        if (check_break(shell, BreakCheck::Command)) return 3;
    }
    // Comes after the prompt, so a blank answer deletes the variable just as a blank value on the
    // command line does.
    bool erase = only_white_space(value);
    return uint16_t(set_env_var_cased(shell,
                                      options.keep_case ? VariableCase::AsTyped : VariableCase::Matched, name,
                                      erase ? std::nullopt : std::optional<std::string_view>(value)));
}

uint16_t path_command(Shell& shell, std::string_view arguments) {
    std::string argument_text(arguments);
    std::string rest = skip_delimiters(argument_text.c_str());
    // "PATH ;" leaves rest empty once delimiters are skipped, so the semicolon is looked for in
    // the raw arguments; without that test the command would show the path instead of clearing it.
    if (!rest.empty() || arguments.find(';') != std::string_view::npos) {
        trim_trailing_delimiters(rest);
        return uint16_t(set_or_delete_env_var(shell, "PATH", rest));
    }
    std::string name = "PATH";
    if (auto value = get_env_var(shell, name))
        print_message(shell, MSG_PATH_SHOW, *value);
    else
        print_message(shell, MSG_PATH_NONE);
    return 0;
}

uint16_t prompt_command(Shell& shell, std::string_view arguments) {
    std::string argument_text(arguments);
    const char* text = argument_text.c_str();
    // One "=" and the delimiters after it are dropped. Trailing blanks stay, unlike in PATH, so a
    // prompt can end in a blank.
    if (*text == '=') text = skip_delimiters(text + 1);
    std::string rest = text;
    return uint16_t(set_or_delete_env_var(shell, "PROMPT", rest));
}

}  // namespace zorvane::shell
