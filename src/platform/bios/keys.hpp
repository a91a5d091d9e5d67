// Keys as the PC keyboard BIOS reports them (scan code in the high byte, character in the
// low byte), the host-side keys they come from, the decoder for terminal input and the
// parser of headless key scripts.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/code_page.hpp"

namespace zorvane {

enum class NamedKey : uint8_t {
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PageUp,
    PageDown,
    Insert,
    Delete,
    Tab,
    Escape,
    Backspace,
    Enter,
    Space,
};

inline constexpr int MOD_SHIFT = 1;
inline constexpr int MOD_ALT = 2;
inline constexpr int MOD_CTRL = 4;

// A key as the host saw it: a character of the code page or a named key, with modifiers.
struct HostKey {
    bool named = false;
    NamedKey key = NamedKey::Enter;
    uint8_t character = 0;  // a byte of the active code page
    int modifiers = 0;
};

// Up to two host bytes (CR LF at most); empty when a key stands for its character only.
struct HostBytes {
    std::array<uint8_t, 2> bytes{};
    uint8_t length = 0;
    bool push(uint8_t b) {
        if (length == bytes.size()) return false;
        bytes[length++] = b;
        return true;
    }
    bool operator==(const HostBytes&) const = default;
};

// What the keyboard delivers: a BIOS key code, Ctrl-Break, or the host's request to stop
// the virtual PC at once.
struct KeyEvent {
    // Bytes: host bytes that type no key of their own (the LF of a CR LF that came in two
    // reads); only a raw read of CON sees them, after the key before them.
    enum class Kind : uint8_t { Key, Break, Stop, Bytes };
    Kind kind = Kind::Key;
    uint16_t code = 0;
    // The host bytes a key stands for when they are not its character alone: the LF or
    // CR LF that a stream types as Enter. A raw read of CON gives these bytes.
    HostBytes source{};
    bool operator==(const KeyEvent&) const = default;
};

// The BIOS code of a plain typed byte (control bytes as their Ctrl combinations).
uint16_t bios_code_for_byte(uint8_t byte);

// The BIOS code of a host key; nothing when the PC keyboard has no such combination.
std::optional<uint16_t> bios_code(const HostKey& key);

// Decodes the bytes a terminal sends for keys (xterm, VT and Linux console sequences,
// UTF-8 text) into key events. Two host keys are taken for the virtual PC itself:
// Ctrl-] stops the PC, and Ctrl-\ is a prefix for keys a terminal cannot send:
//   Ctrl-\ b  Ctrl-Break          Ctrl-\ a KEY  Alt+KEY (e.g. Alt-F10)
//   Ctrl-\ c KEY  Ctrl+KEY        Ctrl-\ s KEY  Shift+KEY
//   Ctrl-\ Ctrl-\  a Ctrl-\ key   Ctrl-\ ]      a Ctrl-] key
// Unknown or malformed sequences are dropped.
class TerminalKeyDecoder {
public:
    explicit TerminalKeyDecoder(uint16_t code_page = CODE_PAGE_US) : code_page_(code_page) {}
    void set_code_page(uint16_t code_page) { code_page_ = code_page; }

    void feed(uint8_t byte, std::vector<KeyEvent>& out);
    // Whether bytes are held back waiting for the rest of a sequence.
    bool pending() const { return state_ != State::Ground || utf8_.pending(); }
    // No more bytes came in time: a lone ESC is the Esc key, a partial sequence is dropped.
    void flush(std::vector<KeyEvent>& out);

private:
    enum class State : uint8_t { Ground, Escape, Csi, Ss3, LinuxFunction };
    enum class Prefix : uint8_t { None, Prefix, Alt, Ctrl, Shift };

    void emit(HostKey key, std::vector<KeyEvent>& out);
    void emit_byte(uint8_t byte, int modifiers, std::vector<KeyEvent>& out);
    void finish_csi(uint8_t final_byte, std::vector<KeyEvent>& out);

    uint16_t code_page_;
    State state_ = State::Ground;
    Prefix prefix_ = Prefix::None;
    std::string params_;
    bool params_bad_ = false;
    Utf8Decoder utf8_;
};

// Parses a key script: text typed as it stands (a line end is Enter), "{NAME}" for a named
// key or a combination ("{Up}", "{F3}", "{Ctrl-C}", "{Alt-F10}", "{Shift-Tab}",
// "{Ctrl-Break}"), "{{" for a brace. Nothing, with a message, when the script is malformed.
std::optional<std::vector<KeyEvent>> parse_key_script(std::string_view script, uint16_t code_page,
                                                      std::string* error);

}  // namespace zorvane
