// The PC's console: the text screen, the keyboard buffer in the BIOS data area, the timer
// and the speaker, the BIOS services over them (INT 08h, 10h, 15h 86h, 16h, ports 40h-43h
// and 61h), and the CON device that DOS reads and writes.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/bios/ansi_output.hpp"
#include "platform/bios/console_backend.hpp"
#include "platform/bios/system_board.hpp"
#include "platform/bios/text_screen.hpp"
#include "platform/cpu/cpu.hpp"
#include "platform/machine/console_io.hpp"
#include "platform/machine/guest_memory.hpp"
#include "platform/machine/virtual_clock.hpp"

namespace zorvane {

// The BEL character's tone.
inline constexpr unsigned BELL_HERTZ = 896;
inline constexpr unsigned BELL_MILLISECONDS = 250;

// Whether the console device interprets ANSI escape sequences in its output.
enum class Ansi { On, Off };

struct ConsoleSettings {
    ScreenSizing sizing = ScreenSizing::Fixed;
    int columns = 80, rows = 25;  // the size of the 80-column text modes when fixed
    Ansi ansi = Ansi::On;
};

class PcConsole : public ConsoleIo, private ScreenListener, private AnsiHost {
public:
    PcConsole(GuestMemory& memory, Cpu& cpu, VirtualClock& clock, ConsoleBackend& backend);

    // Sizes the screen (from the settings, or from the back end when it follows the
    // host), then installs the BIOS vectors (after the kernel's, which fill the whole
    // table), the timer slice and the port devices.
    void install(const ConsoleSettings& settings = {});
    // The PC has stopped: the back end shows the last screen and gives the host back.
    void finish();
    // The user asked the host to stop the PC (the back end's escape key).
    bool stop_requested() const { return stop_requested_; }
    // The guest halted with interrupts off while no input could ever come (its stream
    // input at its end, or no live input): nothing could wake it, so the PC was stopped.
    // The text says where it halted.
    const std::string& halted_for_ever() const { return halted_for_ever_; }

    TextScreen& screen() { return screen_; }
    // The A20 gate's ports and the INT 15h memory answers, installed with the console.
    SystemBoard& board() { return board_; }

    // Given by the host: ends the running program as a Ctrl-C abort does, after showing
    // the notice (the way out of a busy program).
    void set_program_abort(std::function<void(std::string_view notice)> abort) {
        program_abort_ = std::move(abort);
    }

    // ConsoleIo
    void write(std::span<const uint8_t> bytes) override;
    void write_error(std::span<const uint8_t> bytes) override;
    std::optional<uint8_t> read() override;
    size_t read_cooked(std::span<uint8_t> out) override;
    size_t read_raw(std::span<uint8_t> out) override;
    void flush() override;
    ConsoleChar read_char(KeyWait wait, BreakCheck check) override;
    bool char_ready() override;
    ConsoleLine read_line(size_t max_length) override;
    void discard_input() override;
    bool check_break() override;
    bool take_break_request() override;
    bool input_ended() override;
    void beep(unsigned hertz, unsigned milliseconds) override;
    void wait_milliseconds(unsigned milliseconds) override;
    void set_code_page(uint16_t code_page) override;
    void set_error_dialogue(ErrorDialogue state) override { error_dialogue_ = state; }

    // Keyboard buffer (0040:001E, 16 words): the BIOS code of the next key, without or
    // with taking it; nothing when the buffer is empty.
    std::optional<uint16_t> peek_key();
    std::optional<uint16_t> take_key();
    bool store_key(uint16_t code);
    // Waits for a key; nothing at the end of input or when the PC stops.
    std::optional<uint16_t> wait_key();
    // Waits until a key is in the buffer; false at the end of input or when the PC stops.
    bool wait_for_key();

    // Host input, timer ticks and screen refresh: what runs while the PC waits and
    // between time slices.
    void pump(int timeout_ms);
    void run_timer_ticks(bool from_slice);

private:
    // A key taken from the buffer with the host bytes it stands for (none: its character).
    struct TakenKey {
        uint16_t code = 0;
        HostBytes source;
    };
    // What a buffer slot was filled with, so that a raw read finds the host bytes of the
    // key it takes; it counts only while the slot still holds that code.
    struct SlotSource {
        uint16_t code = 0;
        HostBytes source;
    };
    // What a cooked line does with a character past its length: refuse it with the bell
    // (DOS buffered input), or, when nobody types the input, end this part of the line and
    // go on in the next one (the CON device, which must lose nothing a stream brings).
    enum class LineFull { Refuse, Split };

    // ScreenListener: what the screen does goes to the back end; BEL sounds a tone that
    // takes its time.
    void bell() override { beep(BELL_HERTZ, BELL_MILLISECONDS); }
    bool wants_content_before_scroll() const override { return backend_.wants_content_before_scroll(); }
    void before_scroll() override { backend_.before_scroll(); }
    void scrolled_up(int lines) override { backend_.scrolled_up(lines); }
    void cleared() override { backend_.cleared(); }
    // AnsiHost: a mode set and the cursor report of the console device's sequences.
    void set_text_mode(uint8_t mode) override;
    void type_reply(std::string_view keys) override;
    // INT 10h 11h: a font of `height` scan lines per character sets the rows that fit.
    void set_character_height(int height);

    void on_slice();
    void wait_halted_without_interrupts(const Registers& r);
    void install_video();
    void install_keyboard();
    void install_timer();
    void install_speaker();
    void video_service(Registers& r);
    void keyboard_service(Registers& r);
    void teletype(std::span<const uint8_t> bytes, Tabs tabs);
    // Text for the host's output stream: teletype text, or text written at the cursor
    // (INT 10h 09h, 0Ah and 13h), which a stream can only show in the order it comes. It
    // starts on the screen's row start_row and ends on end_row.
    enum class Placed { Teletype, AtCursor };
    void stream_text(std::span<const uint8_t> bytes, Placed placed, int start_row, int end_row);
    // INT 10h 09h and 0Ah: `count` copies of a character at the cursor of a page.
    void text_at_cursor(uint8_t page, uint8_t character, uint16_t count);
    void echo(std::string_view text);
    ConsoleLine read_line(size_t max_length, LineFull full);
    size_t read_data(std::span<uint8_t> out);
    // The next byte of a raw read: one owed from the key before, the scan code of an
    // extended key, or the first byte of the next key in the buffer (the others are then
    // owed); nothing when the buffer is empty.
    std::optional<uint8_t> next_raw_byte();
    void refuse_key();
    std::optional<TakenKey> take_key_with_source();
    bool store_key(uint16_t code, HostBytes source);
    void add_host_bytes(HostBytes bytes);
    static size_t slot_index(uint16_t offset);
    void move_host_keys();
    void check_size_change();
    void request_stop();
    // The way out of a busy program: Ctrl-C pressed three times within a second, or
    // Ctrl-Break twice, none of them taken, ends the running program.
    void note_break_press(bool ctrl_break);
    int breaks_waiting() const;
    void echo_untaken_break();
    void abort_program_if_wanted();

    GuestMemory& memory_;
    Cpu& cpu_;
    SystemBoard board_;
    VirtualClock& clock_;
    ConsoleBackend& backend_;
    TextScreen screen_;
    ConsoleSettings settings_;
    std::pair<int, int> text_size_{80, 25};  // the 80-column text modes' size
    int scan_lines_ = 400;                   // INT 10h 12h BL=30h: for the next font load
    std::optional<AnsiOutput> ansi_;
    std::deque<KeyEvent> host_keys_;  // typed but not yet in the BIOS buffer
    std::deque<uint8_t> cooked_;      // the rest of a cooked CON line
    std::deque<uint8_t> raw_owed_;    // host bytes of a key a raw read took, still to give
    bool last_take_raw_ = false;      // the last key taken was taken by a raw read
    std::array<SlotSource, 16> slot_sources_{};
    std::string template_;   // the last line entered, for F1, F3 and F5
    int pending_scan_ = -1;  // second byte of an extended key for read_char
    bool break_request_ = false;
    bool break_pending_ = false;  // Ctrl-Break seen, not yet taken by DOS
    bool stop_requested_ = false;
    std::function<void(std::string_view)> program_abort_;
    using Clock = std::chrono::steady_clock;
    std::deque<Clock::time_point> ctrl_c_presses_, ctrl_break_presses_;  // within the last second
    std::optional<Clock::time_point> unechoed_break_;                    // a press not yet shown as ^C
    bool abort_wanted_ = false;
    std::string halted_for_ever_;
    bool installed_ = false;
    ErrorDialogue error_dialogue_ = ErrorDialogue::Off;  // teletype text is error text
    // What the output stream was given last: the row it ended on, whether its last line
    // is still open (no line end yet), and whether it was written at the cursor.
    int stream_row_ = -1;
    bool stream_line_open_ = false;
    bool stream_at_cursor_ = false;
    // The last character written at the cursor alone: a teletype write of the same
    // character at the same place then only moves past it, as programs that colour their
    // text write each character twice (INT 10h 09h, then 0Eh).
    struct CursorWrite {
        uint8_t page, column, row, character;
    };
    std::optional<CursorWrite> cursor_write_;
    uint32_t last_clock_tick_ = 0;
    uint32_t last_slice_address_ = 0;  // where the guest stood at the end of the last slice
    bool in_timer_ = false;
    // Speaker: counter 2 divisor (port 42h, low then high byte) and port 61h.
    uint16_t speaker_divisor_ = 0;
    bool divisor_high_next_ = false;
    uint8_t port61_ = 0;
    uint8_t refresh_toggle_ = 0;
};

}  // namespace zorvane
