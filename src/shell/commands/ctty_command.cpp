// CTTY: a character device becomes the console. Standard error changes at once; standard
// input and output change when the current line ends, through the executor's handle slots.
#include <string>

#include "shell/commands/command_table.hpp"
#include "shell/core/redirection.hpp"
#include "shell/dialogue/catalogue.hpp"
#include "shell/dos/handle_io.hpp"
#include "shell/dos/int21.hpp"
#include "shell/messages/message_ids.hpp"
#include "shell/text/words.hpp"

namespace zorvane::shell {

namespace {

// Device information bits a console device carries: it is standard input and output.
constexpr uint16_t DEVICE_IS_STDIN = 0x01;
constexpr uint16_t DEVICE_IS_STDOUT = 0x02;

// Replaces the handle held in a slot.
void hand_over(Shell& shell, std::optional<uint16_t>& slot, std::optional<uint16_t> handle) {
    if (slot) dos::close_owned(shell, *slot);
    slot = handle;
}

}  // namespace

uint16_t ctty_command(Shell& shell, std::string_view arguments) {
    std::string name(arguments);
    trim_trailing_delimiters(name);
    if (name.empty()) {
        print_message(shell, MSG_HELP_CTTY);
        return 1;
    }
    std::optional<uint16_t> handle = open_device(shell, name);
    if (!handle) {
        error_message(shell, MSG_CTTY_BAD_DEVICE, name);
        return 1;
    }
    // Only a character device that takes a line end can be a console.
    if (!is_device_handle(shell, *handle) || !write_handle(shell, *handle, "\r\n")) {
        dos::close_owned(shell, *handle);
        error_message(shell, MSG_CTTY_BAD_DEVICE, name);
        return 1;
    }
    uint16_t info = device_info(shell, *handle) & 0xFF;
    uint16_t status =
        dos::set_device_information(shell, *handle, info | DEVICE_IS_STDIN | DEVICE_IS_STDOUT) ? 0 : 1;
    if (!dos::force_duplicate(shell, *handle, STDERR_HANDLE)) status = 1;
    std::optional<uint16_t> output;
    if (auto copy = dos::duplicate_handle(shell, *handle))
        output = *copy;
    else
        status = 1;
    hand_over(shell, shell.session.saved_stdin, handle);
    hand_over(shell, shell.session.saved_stdout, output);
    if (status != 0) error_message(shell, MSG_CTTY_NOT_SWITCHED, name);
    return status;
}

}  // namespace zorvane::shell
