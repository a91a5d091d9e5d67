// The current drive and directory for commands and the prompt.
#include "shell/dialogue/current_directory.hpp"

#include "shell/dialogue/catalogue.hpp"
#include "shell/dos/int21.hpp"
#include "shell/messages/message_ids.hpp"
#include "shell/text/ascii.hpp"

namespace zorvane::shell {

int change_drive(DialogueContext& shell, uint8_t letter) {
    uint8_t drive;
    if (letter == 0) {
        drive = dos::current_drive(shell);
    } else if (letter > 0x20) {
        drive = uint8_t(ascii_upper(letter) - 'A');
    } else {
        drive = uint8_t(letter - 1);
    }
    dos::select_drive(shell, drive);
    if (dos::current_drive(shell) == drive) return 0;
    error_message(shell, MSG_DRIVE_NOT_CURRENT, char('A' + drive));
    return 1;
}

std::optional<std::string> current_directory_text(DialogueContext& shell, uint8_t drive) {
    uint8_t number = 0;  // 0 the current drive, 1 = A:
    if (drive > 0x20)
        number = uint8_t(ascii_upper(drive) - 'A' + 1);
    else
        number = drive;
    uint8_t letter_index = 0;
    if (number == 0) {
        letter_index = dos::current_drive(shell);
    } else {
        letter_index = uint8_t(number - 1);
    }
    char letter = char('A' + letter_index);
    if (auto path = dos::current_directory(shell, number)) return std::string(1, letter) + ":\\" + *path;
    if (number == 0)
        error_message(shell, MSG_OUT_OF_MEMORY);
    else
        error_message(shell, MSG_CURRENT_DIR_UNREADABLE, letter);
    return std::nullopt;
}

}  // namespace zorvane::shell
