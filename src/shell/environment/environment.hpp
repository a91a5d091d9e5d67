// The environment block and every other block of its format (the context segment): entries
// NAME=value, an empty string, a count word and that many strings, read and changed in
// place in guest memory. A segment of 0 stands for the shell's environment (PSP offset
// 2Ch) unless an operation says otherwise.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "shell/dos/dos_context.hpp"
#include "shell/environment/environment_index.hpp"

namespace zorvane::shell {

// The environment's allocation policy.
struct EnvironmentContext : DosContext {
    using DosContext::DosContext;

    uint16_t env_alloc_flags = 0x0004;
    // Indices of the blocks looked up last, each checked against the block before use.
    EnvironmentIndexCache env_indices;
};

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
uint16_t env_segment(EnvironmentContext& shell, uint16_t seg);

// Size and placement.
uint16_t block_size_bytes(EnvironmentContext& shell, uint16_t seg);
uint16_t env_list_end(EnvironmentContext& shell, uint16_t seg);
uint16_t env_used_size(EnvironmentContext& shell, uint16_t seg);
uint16_t env_free_size(EnvironmentContext& shell, uint16_t seg);

// Lookup. The offset of the entry NAME=... (the name matched exactly), -1 when there is none.
int env_find_entry(EnvironmentContext& shell, uint16_t seg, std::string_view name);
std::optional<std::string> env_get_value(EnvironmentContext& shell, uint16_t seg, std::string_view name);
// How the entries match the name: ENV_MATCH_* bits, 0 for a single exact match, 2 none,
// 3 no environment. A single match without regard to case rewrites name to the stored
// spelling.
int env_match_name(EnvironmentContext& shell, uint16_t seg, std::string& name);
// The value of a variable of the shell's environment, its name matched without regard to
// case (name is rewritten to the stored spelling); nothing when not found or ambiguous.
std::optional<std::string> get_env_var(EnvironmentContext& shell, std::string& name);

// Change; no value deletes. env_set_entry: 1 replaced or deleted, 2 nothing to delete,
// 3 appended, 0 no room, 4 no environment.
int env_set_entry(EnvironmentContext& shell, uint16_t seg, std::string_view name,
                  std::optional<std::string_view> value);
// SET's change of the shell's environment: env_match_name(0, name), the name upper-cased in
// place by the country's table when that finds no single stored spelling, then
// env_set_entry(0, name, value), from one read of the block; env_set_entry's results.
int env_set_entry_matching(EnvironmentContext& shell, std::string& name,
                           std::optional<std::string_view> value);
// 0 done (or no value: nothing to add), 1 no room, 53 no environment.
int env_append_entry(EnvironmentContext& shell, uint16_t seg, std::string_view name,
                     std::optional<std::string_view> value);
int env_insert_entry(EnvironmentContext& shell, uint16_t seg, uint16_t offset, std::string_view name,
                     std::optional<std::string_view> value);
// Replaces the entry at offset; no name keeps the stored one, no value deletes the entry.
// 0 done, 1 no room, 51 no entry there, 53 no environment.
int env_replace_entry(EnvironmentContext& shell, uint16_t seg, uint16_t offset,
                      std::optional<std::string_view> name, std::optional<std::string_view> value);
void env_delete_entry(EnvironmentContext& shell, uint16_t seg, uint16_t offset);

// Calls callback(segment, offset) for each entry; the first nonzero result ends the walk.
int env_for_each(EnvironmentContext& shell, uint16_t seg,
                 const std::function<int(uint16_t, uint16_t)>& callback);

// Blocks.
uint16_t env_alloc_block(EnvironmentContext& shell, uint32_t bytes);
void env_free_block(EnvironmentContext& shell, uint16_t seg);
void env_retarget(EnvironmentContext& shell, uint16_t old_seg, uint16_t new_seg);
uint16_t env_relocate(EnvironmentContext& shell, uint16_t seg, uint16_t flags, uint32_t size_or_target);
uint16_t env_resize(EnvironmentContext& shell, uint16_t seg, uint32_t bytes);
uint32_t env_resize_by(EnvironmentContext& shell, uint16_t seg, int32_t delta);

// The strings after the list.
uint16_t env_extra_string(EnvironmentContext& shell, uint16_t seg, uint16_t n);
uint16_t env_adjust_extra_count(EnvironmentContext& shell, uint16_t seg, int16_t delta);
int env_clear_extra_strings(EnvironmentContext& shell, uint16_t seg);

// A DOS block of `paragraphs`, placed by the env_alloc_flags policy; 0 on failure.
uint16_t alloc_policy_block(EnvironmentContext& shell, uint16_t paragraphs, uint16_t policy);

}  // namespace zorvane::shell
