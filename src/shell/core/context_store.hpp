// The context store: aliases, the command history, the directory stack and the last
// directory, kept as entries of one environment-format block of the shell's own, the
// context segment. Each kind is told apart by the first byte of its entry names; the
// bookkeeping per kind (budget, bytes used, item numbers) lives in the shell's record, so
// the block can be lifted out byte for byte while a program runs and put back afterwards.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shell/core/shell.hpp"

namespace zorvane::shell {

// Kind codes: the first byte of an entry name (aliases carry their own name instead).
inline constexpr uint8_t CTX_HISTORY = 0x02;
inline constexpr uint8_t CTX_DIRSTACK = 0x03;
inline constexpr uint8_t CTX_RESERVED = 0x04;
inline constexpr uint8_t CTX_LASTDIR = 0x05;
inline constexpr uint8_t CTX_ALIAS = 0x07;

// Results of the store operations.
inline constexpr uint16_t CTX_OK = 0;
inline constexpr uint16_t CTX_NO_ROOM = 4;           // a message has been shown
inline constexpr uint16_t CTX_FAILED = 10;           // no message
inline constexpr uint16_t CTX_NUMBERS_USED_UP = 12;  // a push found no free item number

// The number that means "no such item" and "numbers used up".
inline constexpr uint16_t CTX_NO_ITEM = 0xFFFF;

// The largest block the store makes.
inline constexpr uint16_t CTX_MAX_BLOCK = 0xFFF3;

// The record of a kind (02h to 07h).
ContextKindState& context_kind(Shell& shell, uint8_t kind);

// The size of the block for the budgets in the shell's record, before the FFF3h cap.
uint32_t context_block_size(const Shell& shell);
// The size of the block that a shell with the standard budgets makes, in bytes rounded up
// to whole paragraphs: what the shell keeps room for to lift the block out.
uint16_t context_block_bytes_reserved();

// Creates the block with the four status entries (04h, 07h, 02h, 03h). A block that cannot
// be made or set up ends the shell (FatalUnwind) after its message.
void context_store_init(Shell& shell);
// Allocates an empty block of `bytes` as the context segment; ends the shell after message
// 18 when there is no memory for it.
void context_alloc_segment(Shell& shell, uint16_t bytes);

// Stores NAME=value for the kind (a null value deletes), making room by evicting the oldest
// history and directory-stack items when the block is full. CTX_OK, CTX_NO_ROOM (message 83
// or 88 shown) or CTX_FAILED.
uint16_t context_put(Shell& shell, uint8_t kind, std::string_view name,
                     std::optional<std::string_view> value);
// The entry name of an item: the kind code, then the number in four lower-case hexadecimal
// digits (number 0: the kind code alone, the status entry).
std::string context_item_name(uint8_t kind, uint16_t number);
uint16_t context_put_item(Shell& shell, uint8_t kind, uint16_t number, std::optional<std::string_view> value);

enum class ItemRemoval : uint8_t { Keep, Remove };
// The text of an item, removed from the block (and its bytes from the kind's count) when
// asked; nothing when there is no such item.
std::optional<std::string> context_take_item(Shell& shell, ItemRemoval removal, uint8_t kind,
                                             uint16_t number);
// Deletes every item of the kind (its status entry stays) and resets its counts.
void context_clear_kind(Shell& shell, uint8_t kind);
// Numbers the items of the kind 1, 2, 3 ... in the order of the block.
void context_renumber(Shell& shell, uint8_t kind);
// The newest item, removed; nothing when there is none (the kind is then cleared).
std::optional<std::string> context_pop(Shell& shell, uint8_t kind);
// Stores the text as the newest item: CTX_OK, CTX_NO_ROOM, or CTX_NUMBERS_USED_UP.
uint16_t context_push(Shell& shell, uint8_t kind, const std::string& text);
// Prints every item of the kind as NNNN=text, then message 74 with the count, or the
// message empty_message when there was none.
void context_list_kind(Shell& shell, uint8_t kind, uint16_t empty_message);

// Prints every alias as NAME=text (the entries whose first byte is above 20h).
void context_list_aliases(Shell& shell);

// History. A relative position of 0 is the next new entry, -1 the newest, -2 the one
// before; a positive one is an item number.
uint16_t history_position(Shell& shell, uint8_t kind, int relative);
std::optional<std::string> history_get(Shell& shell, int relative);
uint16_t history_add(Shell& shell, int relative, const std::string& line);

// The directory that was current before the last CD or CDD; nothing when there is none.
std::optional<std::string> get_last_dir(Shell& shell);
// Stores the current directory of the current drive as the last directory; message 17 and
// nothing stored when it cannot be read.
void save_last_dir(Shell& shell);

// An alias of the context segment: where its entry lies (an alias expansion remembers
// which entries it has used) and its replacement text.
struct AliasEntry {
    uint16_t offset;
    std::string text;
};
// The alias of a command word, matched by its name upper-cased with the country's file-name
// mapping; nothing when there is none.
std::optional<AliasEntry> find_alias(Shell& shell, std::string_view word);

// Around a program run: the block is copied into the shell's own memory block and freed,
// so that the program gets one piece of free memory; afterwards a new block of the same
// size takes the bytes back. Without room for the copy the block simply stays.
void save_context_segment(Shell& shell);
void restore_context_segment(Shell& shell);

}  // namespace zorvane::shell
