// The environment block and every other block of its format (the context segment): entries
// NAME=value, an empty string, a count word and that many strings, read and changed in
// place in guest memory. A segment of 0 stands for the shell's environment (PSP offset
// 2Ch) unless an operation says otherwise.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/shell.hpp"

namespace zorvane::shell {

// env_alloc_flags bits.
inline constexpr uint16_t ENV_SHRINK_BELOW_USED = 0x01;
inline constexpr uint16_t ENV_RELOCATE_ON_GROW = 0x02;
inline constexpr uint16_t ENV_UPPER_MEMORY_FIRST = 0x04;
inline constexpr uint16_t ENV_STRATEGY_MASK = 0x18;
inline constexpr uint16_t ENV_STRATEGY_FIRST_FIT = 0x08;
inline constexpr uint16_t ENV_STRATEGY_LAST_FIT = 0x10;
inline constexpr uint16_t ENV_STARTUP_FLAGS = 0x0016;

// env_relocate flags.
inline constexpr uint16_t RELOC_FREE_OLD = 0x01;
inline constexpr uint16_t RELOC_COPY = 0x02;
inline constexpr uint16_t RELOC_CLEAR = 0x04;
inline constexpr uint16_t RELOC_NEW_BLOCK = 0x08;
inline constexpr uint16_t RELOC_SIZE_PLUS_USED = 0x10;
inline constexpr uint16_t RELOC_SIZE_USED = 0x20;

// env_match_name results.
inline constexpr int ENV_MATCH_EXACT = 0x10;
inline constexpr int ENV_MATCH_EXACT_MORE = 0x04;
inline constexpr int ENV_MATCH_CASED = 0x20;
inline constexpr int ENV_MATCH_CASED_MORE = 0x08;

// The shell's environment segment (PSP offset 2Ch) for 0, else seg itself.
uint16_t env_segment(Shell& shell, uint16_t seg);

// Size and placement.
uint16_t block_size_bytes(Shell& shell, uint16_t seg);
uint16_t env_list_end(Shell& shell, uint16_t seg);
uint16_t env_used_size(Shell& shell, uint16_t seg);
uint16_t env_free_size(Shell& shell, uint16_t seg);

// Lookup.
int env_find_entry(Shell& shell, uint16_t seg, const std::string* name);
std::optional<std::string> env_get_value(Shell& shell, uint16_t seg, const std::string& name);
int env_match_name(Shell& shell, uint16_t seg, std::string* name);
// The value of a variable of the shell's environment, its name matched without regard to
// case (name is rewritten to the stored spelling). The result stays valid for the next two
// lookups; null when not found or ambiguous.
const std::string* get_env_var(Shell& shell, std::string& name);

// Change. A null value deletes.
int env_set_entry(Shell& shell, uint16_t seg, const std::string* name, const std::string* value);
int set_env_var(Shell& shell, const std::string& name, const std::string* value);
// SET's setter: unless keep_case, a name that does not match one stored entry without
// regard to case is upper-cased in place (ASCII letters; the country mapping replaces this
// when country information is available); a matching one takes the stored spelling.
int set_env_var_cased(Shell& shell, bool keep_case, std::string& name, const std::string* value);
int set_or_delete_env_var(Shell& shell, const std::string& name, const std::string* value);
int env_append_entry(Shell& shell, uint16_t seg, const std::string* name, const std::string* value);
int env_insert_entry(Shell& shell, uint16_t seg, uint16_t offset, const std::string* name,
                     const std::string* value);
int env_replace_entry(Shell& shell, uint16_t seg, uint16_t offset, const std::string* name,
                      const std::string* value);
void env_delete_entry(Shell& shell, uint16_t seg, uint16_t offset);

// Calls callback(segment, offset) for each entry; the first nonzero result ends the walk.
int env_for_each(Shell& shell, uint16_t seg, const std::function<int(uint16_t, uint16_t)>& callback);

// Blocks.
uint16_t env_alloc_block(Shell& shell, uint32_t bytes);
void env_free_block(Shell& shell, uint16_t seg);
void env_retarget(Shell& shell, uint16_t old_seg, uint16_t new_seg);
uint16_t env_relocate(Shell& shell, uint16_t seg, uint16_t flags, uint32_t size_or_target);
uint16_t env_resize(Shell& shell, uint16_t seg, uint32_t bytes);
uint32_t env_resize_by(Shell& shell, uint16_t seg, int32_t delta);

// The strings after the list.
uint16_t env_extra_string(Shell& shell, uint16_t seg, uint16_t n);
uint16_t env_adjust_extra_count(Shell& shell, uint16_t seg, int16_t delta);
int env_clear_extra_strings(Shell& shell, uint16_t seg);

// The DOS memory chain.
uint16_t first_memory_block(Shell& shell);
int walk_memory_chain(Shell& shell, uint16_t start, const std::function<int(uint16_t)>& callback);
int is_memory_block(Shell& shell, uint16_t mcb);

// A DOS block of `paragraphs`, placed by the env_alloc_flags policy; 0 on failure.
uint16_t alloc_policy_block(Shell& shell, uint16_t paragraphs, uint16_t policy);

}  // namespace zorvane::shell
