// The shell's environment variables as commands set them: the change in the environment
// block, with the message when the environment is full or missing.
#pragma once

#include <string>

#include "shell/dialogue/dialogue_context.hpp"

namespace zorvane::shell {

// A null value deletes. 0 done, 4 the environment is full (message 24 unless start-up
// runs), 10 there is no environment (message 26).
int set_env_var(DialogueContext& shell, const std::string& name, const std::string* value);
// SET's setter: unless keep_case, a name that does not match one stored entry without
// regard to case is upper-cased in place by the country's case table; a matching one takes
// the stored spelling.
int set_env_var_cased(DialogueContext& shell, bool keep_case, std::string& name, const std::string* value);
// An empty value deletes too.
int set_or_delete_env_var(DialogueContext& shell, const std::string& name, const std::string* value);

}  // namespace zorvane::shell
