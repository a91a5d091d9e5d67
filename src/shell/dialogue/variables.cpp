// Setting the shell's environment variables, with their messages.
#include "shell/dialogue/variables.hpp"

#include "shell/dialogue/catalogue.hpp"
#include "shell/environment/environment.hpp"
#include "shell/messages/message_ids.hpp"

namespace zorvane::shell {

namespace {

// The messages for a result of env_set_entry.
int report_set(DialogueContext& shell, std::string_view name, int r) {
    // Results 1 to 3 all count as done and become 0, so callers need only test for non-zero.
    if (r >= 1 && r <= 3) return 0;
    if (r == 0) {
        // Start-up gets no message, but the 4 is still returned so the failure can be noticed.
        if (!shell.shell_initialising) error_message(shell, MSG_ENVIRONMENT_FULL, name);
        return 4;
    }
    error_message(shell, MSG_NO_ENVIRONMENT);
    return 10;
}

}  // namespace

int set_env_var(DialogueContext& shell, std::string_view name, std::optional<std::string_view> value) {
    return report_set(shell, name, env_set_entry(shell, 0, name, value));
}

int set_env_var_cased(DialogueContext& shell, VariableCase name_case, std::string& name,
                      std::optional<std::string_view> value) {
    if (name_case == VariableCase::AsTyped) return set_env_var(shell, name, value);
    return report_set(shell, name, env_set_entry_matching(shell, name, value));
}

int set_or_delete_env_var(DialogueContext& shell, std::string_view name,
                          std::optional<std::string_view> value) {
    // Turns the empty string into no value, which deletes; set_env_var by itself would pass it on
    // as a value.
    if (value && value->empty()) value.reset();
    return set_env_var(shell, name, value);
}

}  // namespace zorvane::shell
