// Numbered messages of the shell core, shown with the catalogue's fallback text while the
// shell has no catalogue to read them from.
#include "core/shell_messages.hpp"

#include "core/shell_io.hpp"

namespace zorvane::shell {

void show_message(Shell& shell, uint16_t handle, uint16_t number, std::initializer_list<MessageArgument>) {
    // Without a catalogue the arguments have no format to go into; the text names the
    // message by number.
    write_text(shell, handle, "String #" + std::to_string(number) + "\n");
}

uint16_t shell_ask_choice(Shell&, uint16_t) { return 0; }

}  // namespace zorvane::shell
