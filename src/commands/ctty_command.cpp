// CTTY: a character device becomes the console. Standard error changes at once; standard
// input and output change when the current line ends, through the executor's handle slots.
#include <string>

#include "commands/file_names.hpp"
#include "commands/option_scanner.hpp"
#include "core/command_table.hpp"
#include "core/redirection.hpp"
#include "core/shell_io.hpp"
#include "dosmem/dos_calls.hpp"
#include "messages/catalogue.hpp"
#include "messages/message_ids.hpp"

namespace zorvane::shell {

namespace {

constexpr uint8_t OPEN_READ_WRITE = 0x02;
// Device information bits a console device carries: it is standard input and output.
constexpr uint16_t DEVICE_IS_STDIN = 0x01;
constexpr uint16_t DEVICE_IS_STDOUT = 0x02;

// Replaces the handle held in a slot.
void hand_over(Shell& shell, std::optional<uint16_t>& slot, std::optional<uint16_t> handle) {
    if (slot) dos_close(shell, *slot);
    slot = handle;
}

}  // namespace

uint16_t ctty_command(Shell& shell, const char* arguments) {
    std::string name = arguments == nullptr ? std::string() : std::string(arguments);
    trim_trailing_delimiters(name);
    if (name.empty()) {
        print_message(shell, MSG_HELP_CTTY);
        return 1;
    }
    std::string device = name;
    strip_device_colon(shell, device);
    std::optional<uint16_t> handle = dos_open(shell, device, OPEN_READ_WRITE);
    if (!handle) {
        error_message(shell, MSG_CTTY_BAD_DEVICE, name);
        return 1;
    }
    // Only a character device that takes a line end can be a console.
    if (!is_device_handle(shell, *handle) || write_handle(shell, *handle, "\r\n") != DosError::None) {
        dos_close(shell, *handle);
        error_message(shell, MSG_CTTY_BAD_DEVICE, name);
        return 1;
    }
    uint16_t info = device_info(shell, *handle) & 0xFF;
    dos_set_device_info(shell, *handle, info | DEVICE_IS_STDIN | DEVICE_IS_STDOUT);
    uint16_t status = dos_force_duplicate(shell, *handle, STDERR_HANDLE) ? 0 : 1;
    std::optional<uint16_t> output = dos_duplicate(shell, *handle);
    if (!output) status = 1;
    hand_over(shell, shell.saved_stdin, handle);
    hand_over(shell, shell.saved_stdout, output);
    if (status != 0) error_message(shell, MSG_CTTY_NOT_SWITCHED, name);
    return status;
}

}  // namespace zorvane::shell
