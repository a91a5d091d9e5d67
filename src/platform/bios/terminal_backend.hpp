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

// Where the PC's screen lies in a terminal of another size: its first shown row goes at the
// terminal row `origin`, and when the terminal has fewer rows than the PC, the rows from
// `view_top` on are the ones shown. `start_row` is the PC row of the terminal's cursor.
struct ScreenPlacement {
    int origin = 0;
    int view_top = 0;
    int start_row = 0;
};
// The PC's screen starts where the terminal's cursor is, with its top no lower than needed
// for all of it to fit; a terminal with fewer rows shows the PC's bottom rows.
ScreenPlacement place_screen(int terminal_rows, int pc_rows, int cursor_row);

// Turns changes of the text screen into terminal output: only cells that differ from
// what the terminal shows are written. The PC's screen may be smaller than the terminal
// (the rest of the terminal is left alone) or larger (what fits is shown, the rows around
// the cursor). Pure, so that tests and benchmarks can drive it.
class ScreenRenderer {
public:
    void set_code_page(uint16_t code_page) { code_page_ = code_page; }
    // The terminal and the PC's screen both have this size and the terminal shows blanks
    // where the PC's screen is (after a clear, or at the start).
    void reset(int columns, int rows);
    // A terminal of the given size whose rows from `placement.origin` on show nothing of
    // the PC's yet (the user's own lines may be there, and stay until the PC writes).
    void start(int terminal_columns, int terminal_rows, int pc_columns, int pc_rows,
               ScreenPlacement placement);
    // The terminal has been cleared and has a new size; the PC's screen goes from the
    // terminal row `origin` on.
    void terminal_resized(int columns, int rows, int origin);
    // The PC's screen was cleared: appends what clears it on the terminal.
    void cleared(std::string& out);
    // Appends the output that makes the terminal show `cells` (character, attribute
    // pairs, row by row) with the cursor at (column, row) in the given shape.
    void render(const std::vector<uint8_t>& cells, int columns, int rows, int cursor_column, int cursor_row,
                uint16_t cursor_shape, std::string& out);
    // The PC's whole screen scrolled up by `lines`.
    void scroll_up(int lines, std::string& out);
    // Appends the output that resets colours, shape and visibility of the cursor.
    static void append_restore(std::string& out);

    int origin() const { return origin_; }
    int view_top() const { return view_top_; }

private:
    void move_to(int column, int row, std::string& out);
    void set_attribute(uint8_t attribute, std::string& out);
    int visible_rows() const;
    bool fills_terminal() const;
    void forget_shown();
    void place_new_size(int columns, int rows, std::string& out);

    uint16_t code_page_ = 437;
    int columns_ = 0, rows_ = 0;                    // the PC's screen
    int terminal_columns_ = 0, terminal_rows_ = 0;  // 0: the same as the PC's screen
    int origin_ = 0;                                // terminal row of the first PC row shown
    int view_top_ = 0;                              // first PC row shown
    std::vector<uint32_t> shown_;                   // attribute << 8 | character per PC cell; UNKNOWN_CELL
    int column_ = -1, row_ = -1;                    // the terminal's cursor; -1 when not known
    int attribute_ = -1;                            // the terminal's colours; -1 when not known
    int shape_ = -1;                                // 0 hidden, 1 underline, 2 block
};

class TerminalBackend : public ConsoleBackend {
public:
    // Puts the terminal into raw mode; nothing, with a message, when it cannot. With
    // ScreenSizing::Fixed the PC's screen keeps its size when the terminal is resized.
    static std::unique_ptr<TerminalBackend> open(int input_fd, int output_fd, ScreenSizing sizing,
                                                 std::string* error);
    ~TerminalBackend() override;

    void poll_input(std::vector<KeyEvent>& out, int timeout_ms) override;
    bool input_ended() const override { return ended_; }
    bool live_input() const override { return true; }
    std::pair<int, int> initial_size() override;
    std::optional<std::pair<int, int>> size_change() override;
    int start_row(int columns, int rows) override;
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
    TerminalBackend(int input_fd, int output_fd, ScreenSizing sizing);
    std::pair<int, int> host_size() const;
    // Says once that the terminal cannot show the whole PC screen; true when it did now.
    bool notice_too_small(int columns, int rows);
    void write_out();
    void restore();

    int input_fd_, output_fd_;
    ScreenSizing sizing_;
    bool ended_ = false;
    bool too_small_said_ = false;
    int initial_column_ = 0;
    std::pair<int, int> pc_size_{0, 0};  // the PC's screen at the last refresh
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
