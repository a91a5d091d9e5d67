// Console keys and the resident pending-break word.
#include "shell/dialogue/keyboard.hpp"

#include "shell/dos/int21.hpp"

namespace zorvane::shell {

namespace {

constexpr uint8_t CTRL_Z = 0x1A;

// One byte of keyboard input without echo (INT 21h 07h). DOS gives Ctrl-Z there for ever
// once redirected input has ended, so Ctrl-Z ends the input here: a prompt must not wait
// on a pipe that has run dry.
std::optional<uint8_t> read_console_byte(DialogueContext& shell) {
    if (auto c = dos::read_char_no_echo(shell)) {
        if (*c == CTRL_Z) return std::nullopt;
        return *c;
    }
    if (shell.scratch_size == 0) return std::nullopt;
    auto n = dos::read(shell, dos::STDIN, shell.scratch, 1);
    if (!n || *n != 1) return std::nullopt;
    return shell.memory().read8(shell.scratch);
}

}  // namespace

uint16_t read_pending_break(const DialogueContext& shell) {
    GuestAddress a = shell.breaks.pending_break;
    if (a.segment == 0 && a.offset == 0) return 0;
    return shell.memory().read16(a);
}

void write_pending_break(DialogueContext& shell, uint16_t value) {
    GuestAddress a = shell.breaks.pending_break;
    if (a.segment == 0 && a.offset == 0) return;
    shell.memory().write16(a, value);
}

std::optional<uint16_t> read_key(DialogueContext& shell) {
    auto c = read_console_byte(shell);
    if (!c) return std::nullopt;
    uint16_t key = *c;
    if (key == 0) {
        auto second = read_console_byte(shell);
        if (!second) return std::nullopt;
        key = uint16_t(KEY_EXTENDED + *second);
    }
    if (key == KEY_CTRL_C) write_pending_break(shell, 1);
    return key;
}

}  // namespace zorvane::shell
