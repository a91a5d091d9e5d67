// What DOS needs from the console: the CON device's bytes out and cooked lines in, key
// input for the DOS console functions, Ctrl-C and Ctrl-Break, tones and waits. Programs and
// the shell's line editor reach keys and the cursor through INT 16h and INT 10h instead,
// so that hooks, CTTY and redirection see them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace zorvane {

enum class KeyWait { Wait, NoWait };
enum class BreakCheck { On, Off };

// One character of console input as the DOS console functions see it: an extended key
// gives 0 first and its scan code on the next read.
struct ConsoleChar {
    enum class Kind : uint8_t { Char, Break, NotReady, EndOfInput };
    Kind kind = Kind::NotReady;
    uint8_t value = 0;
};

// A line read with editing (INT 21h 0Ah and the cooked CON device).
// Part: the line filled its length and goes on (input that nobody types is never cut).
struct ConsoleLine {
    enum class Kind : uint8_t { Line, Break, EndOfInput, Part };
    Kind kind = Kind::Line;
    std::string text;  // without the CR
};

enum class ErrorDialogue : uint8_t { Off, On };

class ConsoleIo {
public:
    virtual ~ConsoleIo() = default;
    // CON output: shown on the screen (and to the host, by the back end).
    virtual void write(std::span<const uint8_t> bytes) = 0;
    // CON output written through the standard error handle: the screen shows it like the
    // rest; a back end that feeds host streams keeps it apart.
    virtual void write_error(std::span<const uint8_t> bytes) { write(bytes); }
    // The next input byte of a cooked line (echoed, ended by CR LF); nothing at the end of
    // input, or when Ctrl-C cut the line off (then take_break_request() is true).
    virtual std::optional<uint8_t> read() = 0;
    // A read of the cooked CON device: bytes up to and with the end of a line, at most
    // out.size(); 0 at the end of input or when Ctrl-C cut the line off. A console whose
    // input is a host pipe or file gives its bytes as data here, without echo or editing.
    virtual size_t read_cooked(std::span<uint8_t> out) {
        flush();
        size_t n = 0;
        while (n < out.size()) {
            auto c = read();
            if (!c) break;
            out[n++] = *c;
            if (*c == '\n') break;
        }
        return n;
    }
    // Raw CON input: bytes without echo, editing or break checks, until `out` is full or
    // the input ends; returns how many.
    virtual size_t read_raw(std::span<uint8_t> /*out*/) { return 0; }
    virtual void flush() {}

    // A character without echo; with BreakCheck::On a Ctrl-C or Ctrl-Break is reported
    // as Kind::Break instead.
    virtual ConsoleChar read_char(KeyWait, BreakCheck) { return {ConsoleChar::Kind::EndOfInput, 0x1A}; }
    virtual bool char_ready() { return false; }
    // A line with echo and DOS editing (Backspace, Esc, and F1, Right, F3, F5 on the
    // template, the line entered before), at most max_length characters.
    virtual ConsoleLine read_line(size_t /*max_length*/) { return {ConsoleLine::Kind::EndOfInput, {}}; }
    // Drops type-ahead (INT 21h 0Ch).
    virtual void discard_input() {}
    // Consumes a Ctrl-C or Ctrl-Break typed ahead; true when there was one.
    virtual bool check_break() { return false; }
    // True once after read() stopped at a Ctrl-C.
    virtual bool take_break_request() { return false; }
    virtual bool input_ended() { return true; }

    // A tone of the PC speaker and waits, both on the virtual clock.
    virtual void beep(unsigned /*hertz*/, unsigned /*milliseconds*/) {}
    virtual void wait_milliseconds(unsigned /*milliseconds*/) {}

    // The code page whose glyphs the screen shows (437 or 850).
    virtual void set_code_page(uint16_t) {}

    // A critical-error handler runs: what it shows through the BIOS is error text, which a
    // back end that feeds host streams sends with the error stream.
    virtual void set_error_dialogue(ErrorDialogue) {}
};

}  // namespace zorvane
