// The current drive and directory for commands and the prompt.
#include "shell/dialogue/current_directory.hpp"

#include "shell/dialogue/catalogue.hpp"
#include "shell/dos/file_names.hpp"
#include "shell/dos/int21.hpp"
#include "shell/messages/message_ids.hpp"
#include "shell/text/ascii.hpp"

namespace zorvane::shell {

// Selects a drive and fetches a drive's current directory, with an error message when either
// fails. change_drive accepts a letter, a number from 1 for A, or 0 for the current drive, so "c"
// and 3 both select drive 2. It learns of failure by reading the current drive back.
int change_drive(DialogueContext& shell, uint8_t letter) {
    uint8_t drive;
    if (letter == 0) {
        drive = dos::current_drive(shell);
    } else if (letter > 0x20) {
        drive = uint8_t(ascii_upper(letter) - 'A');
    } else {
        drive = uint8_t(letter - 1);
    }
    // Selecting gives the number of drives, not whether it took: the current drive tells.
    dos::select_drive(shell, drive);
    if (dos::current_drive(shell) == drive) return 0;
    error_message(shell, MSG_DRIVE_NOT_CURRENT, char('A' + drive));
    return 1;
}

std::optional<std::string> current_directory_text(DialogueContext& shell, uint8_t drive) {
    if (auto text = drive_current_dir(shell, drive)) return text;
    // Drive 0 has no letter to name in the message.
    if (drive == 0)
        error_message(shell, MSG_OUT_OF_MEMORY);
    else
        error_message(shell, MSG_CURRENT_DIR_UNREADABLE,
                      drive > 0x20 ? char(ascii_upper(drive)) : char('A' + drive - 1));
    return std::nullopt;
}

}  // namespace zorvane::shell
