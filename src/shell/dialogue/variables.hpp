// The shell's environment variables as commands set them: the change in the environment
// block, with the message when the environment is full or missing.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "shell/dialogue/dialogue_context.hpp"

namespace zorvane::shell {

// No value deletes. 0 done, 4 the environment is full (message 24 unless start-up runs),
// 10 there is no environment (message 26).
int set_env_var(DialogueContext& shell, std::string_view name, std::optional<std::string_view> value);
// How SET stores a name: Matched, a name that does not match one stored entry without
// regard to case is upper-cased in place by the country's case table and a matching one
// takes the stored spelling; AsTyped (SET /C), the name is stored as it stands.
enum class VariableCase : uint8_t { Matched, AsTyped };
int set_env_var_cased(DialogueContext& shell, VariableCase name_case, std::string& name,
                      std::optional<std::string_view> value);
// An empty value deletes too.
int set_or_delete_env_var(DialogueContext& shell, std::string_view name,
                          std::optional<std::string_view> value);

// A null pointer is no string: "no value" is std::nullopt.
int set_env_var(DialogueContext&, std::string_view, std::nullptr_t) = delete;
int set_env_var_cased(DialogueContext&, bool, std::string&, std::nullptr_t) = delete;
int set_or_delete_env_var(DialogueContext&, std::string_view, std::nullptr_t) = delete;

}  // namespace zorvane::shell
