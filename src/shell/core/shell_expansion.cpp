// The shell's answers to the expansion engine's lookups.
#include "shell/core/shell_expansion.hpp"

#include "shell/batch/batch_stack.hpp"
#include "shell/core/context_store.hpp"
#include "shell/dialogue/catalogue.hpp"
#include "shell/dialogue/current_directory.hpp"
#include "shell/dos/country_services.hpp"
#include "shell/environment/environment.hpp"
#include "shell/messages/message_ids.hpp"

namespace zorvane::shell {

namespace {

// Binds the expansion engine's lookups to one running shell. It keeps just a reference, so it must
// not outlive the Shell; expand_variables builds one for a single call, and each answer is read
// when the engine asks for it.
class ShellVariables : public VariableSource {
public:
    explicit ShellVariables(Shell& shell) : shell_(shell) {}

    // %0-%9 of the innermost batch file, FOR loops passed over, so that parameters keep
    // their meaning inside a loop; nothing while no batch file runs.
    std::optional<std::string> batch_param(int digit) override {
        // The qualification is needed: a plain batch_param here would name this member, not the
        // function of the namespace.
        return shell::batch_param(innermost_batch(shell_), digit);
    }

    // Searches with a local copy, so the caller's name stays as it was.
    std::optional<std::string> environment(const std::string& name) override {
        std::string lookup = name;
        return get_env_var(shell_, lookup);
    }

    uint16_t error_level() override { return shell_.session.error_level; }

    std::optional<std::string> current_directory() override { return current_directory_text(shell_, 0); }

private:
    Shell& shell_;
};

// The same arrangement for aliases; both lookups again need the shell:: prefix, because the
// members hide the namespace's functions.
class ShellAliases : public AliasSource {
public:
    explicit ShellAliases(Shell& shell) : shell_(shell) {}

    bool is_filename_char(uint8_t c) override { return shell::is_filename_char(shell_, c); }
    std::optional<AliasEntry> find_alias(std::string_view word) override {
        return shell::find_alias(shell_, word);
    }

private:
    Shell& shell_;
};

}  // namespace

ExpandedLine expand_variables(Shell& shell, std::string_view source) {
    ShellVariables values(shell);
    return expand_variables(source, values);
}

void expand_aliases(Shell& shell, std::string& line, size_t size) {
    ShellAliases aliases(shell);
    // The engine only returns a status, so TooLong is turned into a message here.
    if (expand_aliases(line, size, aliases) == AliasStatus::TooLong)
        error_message(shell, MSG_ALIAS_LINE_TOO_LONG);
}

}  // namespace zorvane::shell
