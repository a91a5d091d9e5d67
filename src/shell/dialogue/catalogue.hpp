// The message catalogue: loaded on first use from the shell's appended resources into a DOS
// memory block of its own, and the display of numbered messages as printf formats on the
// standard handles, with the "String #" fallback when there is no catalogue.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "shell/dialogue/dialogue_context.hpp"
#include "shell/dos/far_strings.hpp"
#include "shell/dos/handle_io.hpp"
#include "shell/text/message_format.hpp"

namespace zorvane::shell {

// Status of a load, between the loader and its resource reader.
enum class CatalogueLoad : uint8_t {
    Loaded = 0,
    SignatureDiffers = 1,
    SizeOutOfRange = 2,
    NotFound = 3,
    ReadError = 4,
    NoMemory = 5,
};

// Strategy of the catalogue block: upper memory first, last fit.
inline constexpr uint16_t CATALOGUE_ALLOC_MODE = 0x82;

uint16_t load_catalogue(DialogueContext& shell);
void release_catalogue(DialogueContext& shell);

struct FetchedMessage {
    std::string text;     // the message's bytes up to (not including) its terminating zero
    bool from_catalogue;  // false: the numbered fallback text
};
// Nothing only when memory is exhausted ("Out of memory!" has then been shown).
std::optional<FetchedMessage> fetch_message(DialogueContext& shell, uint16_t number);

void show_message(DialogueContext& shell, uint16_t handle, uint16_t number, std::span<const FormatArg> args);

template <typename... Args>
void print_message(DialogueContext& shell, uint16_t number, const Args&... args) {
    auto packed = make_format_args(args...);
    show_message(shell, STDOUT_HANDLE, number, packed);
}

template <typename... Args>
void error_message(DialogueContext& shell, uint16_t number, const Args&... args) {
    auto packed = make_format_args(args...);
    ++shell.errors_reported;
    show_message(shell, STDERR_HANDLE, number, packed);
}

// A printf format of the shell's own, formatted and written to standard output.
template <typename... Args>
void print_format(DialogueContext& shell, std::string_view format, const Args&... args) {
    auto packed = make_format_args(args...);
    write_text(shell, STDOUT_HANDLE, format_message(format, packed, guest_far_strings(shell.memory())));
}

}  // namespace zorvane::shell
