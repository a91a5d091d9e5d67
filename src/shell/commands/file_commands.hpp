// What the file and directory commands share: the DOS error report that DEL and REN give,
// the count message of DEL, the directory operations of MD, RD, CD and CDD, and the small
// pieces DIR, COPY and TYPE use alike (options from an environment variable, wildcards).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/dos_error.hpp"
#include "platform/dos/layout/device_info.hpp"
#include "platform/dos/layout/find_record.hpp"
#include "shell/core/shell.hpp"
#include "shell/dialogue/option_scanner.hpp"
#include "shell/dos/file_names.hpp"

namespace zorvane::shell {

// The text of a DOS error, as a C library's error report words it.
std::string_view dos_error_text(DosError error);
// "SUBJECT: TEXT" and a line break on the error stream.
void report_dos_error(Shell& shell, std::string_view subject, DosError error);

// A find record (43 bytes) in whole paragraphs, for the DOS block that holds one.
inline constexpr uint16_t FIND_RECORD_PARAGRAPHS = (find_record::SIZE + 15) / 16;

inline bool has_wildcards(std::string_view name) {
    return name.find_first_of("*?") != std::string_view::npos;
}

// An option handler that hands each option to a member function of a command's state.
template <typename T>
OptionHandler option_handler_of(T& state, OptionStatus (T::*member)(DialogueContext&, std::string_view, char,
                                                                    int, std::optional<std::string_view>)) {
    return [&state, member](DialogueContext& sh, std::string_view name, char letter, int sign,
                            std::optional<std::string_view> value) {
        return (state.*member)(sh, name, letter, sign, value);
    };
}

// The options of an environment variable (DIRCMD, COPYCMD; its other words are ignored),
// then the command line, both with the command's handler, so that an option in both places
// toggles back. Nothing after a refused option (its message has been shown).
std::optional<ScannedLine> scan_with_option_variable(Shell& shell, std::string variable,
                                                     const char* arguments, const OptionHandler& handler);

// Message base for no item, base + 1 for one, base + 2 with the count for more.
void print_count_message(Shell& shell, uint16_t count, uint16_t base);

enum class DirectoryOperation : uint8_t { Make, Remove };
uint16_t make_or_remove_dir(Shell& shell, const char* arguments, DirectoryOperation operation);

enum class DriveChange : uint8_t { No, Yes };
// CD and CDD; PUSHD and POPD change as CDD does. A failure is reported with command_word.
uint16_t change_dir_command(Shell& shell, const char* arguments, DriveChange drive_change,
                            std::string_view command_word);

}  // namespace zorvane::shell
