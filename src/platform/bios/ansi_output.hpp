// ANSI escape sequences in the console device's output: cursor moves, erasing, colours and
// attributes, saving the cursor, mode set and the cursor report, drawn into the PC's text
// screen as the ANSI console driver of a DOS PC draws them. Keyboard reassignment is
// refused: the sequence is taken out of the text and does nothing.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/bios/text_screen.hpp"

namespace zorvane {

// What a sequence asks of the PC beyond the screen's cells.
class AnsiHost {
public:
    virtual ~AnsiHost() = default;
    // ESC [ = n h: a text mode (0-3); graphics modes are refused by not calling this.
    virtual void set_text_mode(uint8_t mode) = 0;
    // ESC [ 6 n: the reply is typed, as if from the keyboard.
    virtual void type_reply(std::string_view keys) = 0;
};

class AnsiOutput {
public:
    AnsiOutput(TextScreen& screen, AnsiHost& host) : screen_(screen), host_(host) {}

    // Writes text to the active page, taking out and carrying out the sequences in it; a
    // sequence cut between two writes goes on in the next.
    void write(std::span<const uint8_t> bytes);

    // The attribute that text is written in; nothing until a colour was chosen, so that
    // text keeps the colours of the cells it lands on, as without the driver.
    int attribute() const { return attribute_; }

private:
    enum class State : uint8_t { Text, Escape, Sequence };
    void text(std::span<const uint8_t> bytes);
    void perform(uint8_t final_byte);
    int parameter(size_t index, int fallback) const;
    void select_graphic_rendition();
    void erase_in_line(int how);
    void erase_in_display(int how);

    TextScreen& screen_;
    AnsiHost& host_;
    State state_ = State::Text;
    std::string sequence_;  // parameter bytes after ESC [
    int attribute_ = -1;
    // The rendition the attribute is made of.
    uint8_t foreground_ = 7, background_ = 0;
    bool bold_ = false, blink_ = false, reverse_ = false, concealed_ = false;
    bool wrap_ = true;
    TextScreen::Position saved_{};
};

}  // namespace zorvane
