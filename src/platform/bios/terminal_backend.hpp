// The terminal back end: the PC's screen shown inline in the user's terminal as a normal
// shell shows its output (it scrolls, the cursor follows the BIOS cursor, colours follow
// the attributes, code-page characters appear as UTF-8), keys decoded from the terminal's
// input, and the terminal given back as it was on every way out.
#pragma once

#include <termios.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/bios/console_backend.hpp"

namespace zorvane {

// Turns changes of the text screen into terminal output: only cells that differ from
// what the terminal shows are written. Pure, so that tests and benchmarks can drive it.
class ScreenRenderer {
public:
    void set_code_page(uint16_t code_page) { code_page_ = code_page; }
    // What the terminal shows becomes unknown-but-blank: after a clear, or at the start.
    void reset(int columns, int rows);
    // Appends the output that makes the terminal show `cells` (character, attribute
    // pairs, row by row) with the cursor at (column, row) in the given shape.
    void render(const std::vector<uint8_t>& cells, int columns, int rows, int cursor_column, int cursor_row,
                uint16_t cursor_shape, std::string& out);
    // The terminal scrolled up by `lines` (its bottom row was written past).
    void scroll_up(int lines, std::string& out);
    // Appends the output that resets colours, shape and visibility of the cursor.
    static void append_restore(std::string& out);

private:
    void move_to(int column, int row, std::string& out);
    void set_attribute(uint8_t attribute, std::string& out);

    uint16_t code_page_ = 437;
    int columns_ = 0, rows_ = 0;
    std::vector<uint16_t> shown_;  // attribute << 8 | character per cell
    int column_ = -1, row_ = -1;   // the terminal's cursor; -1 when not known
    int attribute_ = -1;           // the terminal's colours; -1 when not known
    int shape_ = -1;               // 0 hidden, 1 underline, 2 block
};

class TerminalBackend : public ConsoleBackend {
public:
    // Puts the terminal into raw mode; nothing, with a message, when it cannot.
    static std::unique_ptr<TerminalBackend> open(int input_fd, int output_fd, std::string* error);
    ~TerminalBackend() override;

    void poll_input(std::vector<KeyEvent>& out, int timeout_ms) override;
    bool input_ended() const override { return ended_; }
    bool live_input() const override { return true; }
    std::pair<int, int> initial_size() override;
    std::optional<std::pair<int, int>> size_change() override;
    int initial_row() override { return initial_row_; }
    void refresh(const TextScreen& screen) override;
    void tone(unsigned hertz) override;
    void set_code_page(uint16_t code_page) override;
    void finish(const TextScreen& screen) override;

    bool wants_content_before_scroll() const override { return true; }
    void before_scroll() override;
    void scrolled_up(int lines) override;
    void cleared() override;
    void attach(const TextScreen& screen) override { screen_ = &screen; }

private:
    TerminalBackend(int input_fd, int output_fd);
    std::pair<int, int> host_size() const;
    void write_out();
    void restore();

    int input_fd_, output_fd_;
    bool ended_ = false;
    bool restored_ = false;
    bool started_ = false;
    int initial_row_ = 0;
    std::pair<int, int> size_{80, 25};
    const TextScreen* screen_ = nullptr;
    ScreenRenderer renderer_;
    TerminalKeyDecoder decoder_;
    std::vector<KeyEvent> early_keys_;  // typed while the start-up query was answered
    std::string out_;
    long long last_bell_ms_ = -1000;
};

}  // namespace zorvane
