// A console back end: where the PC's screen is shown and where its keys come from (a host
// terminal, host pipes and files, or memory for tests).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/bios/keys.hpp"
#include "platform/bios/text_screen.hpp"

namespace zorvane {

// How the PC's text screen is sized: a fixed text mode (80x25 unless chosen otherwise) or
// the size of the host's terminal, followed as it changes.
enum class ScreenSizing { Fixed, FollowHost };

class ConsoleBackend : public ScreenListener {
public:
    // Collects host input as key events, waiting at most timeout_ms for the first.
    virtual void poll_input(std::vector<KeyEvent>& out, int timeout_ms) = 0;
    // No more input will come.
    virtual bool input_ended() const = 0;
    // Whether input comes live from a user (and so must be read even while no program
    // wants keys) rather than from a script or a pipe.
    virtual bool live_input() const { return false; }
    // Whether input comes from a host pipe or file: a program that reads the console
    // device then gets it as data, as from a redirected file, without echo or editing.
    virtual bool input_is_data() const { return false; }
    // Host input as data, when input_is_data(): the bytes (in the PC's code page) that a
    // raw read of the keys they type would give, as many as have come, up to out.size();
    // never a Ctrl-C (03h), which is left to be typed as a key and so reaches the break
    // checks. Waits at most timeout_ms for the first byte; 0 when none came or a Ctrl-C
    // is next.
    virtual size_t read_data(std::span<uint8_t> /*out*/, int /*timeout_ms*/) { return 0; }
    // The screen size the host offers at start, and later when it changes (a screen that
    // follows the host takes it).
    virtual std::pair<int, int> initial_size() = 0;
    virtual std::optional<std::pair<int, int>> size_change() { return std::nullopt; }
    // The PC's screen has this size at start: the cursor row it starts at (a terminal
    // starts where its cursor is).
    virtual int start_row(int /*columns*/, int /*rows*/) { return 0; }
    // Teletype text as it went to the screen (what a stream shows).
    virtual void text_output(std::span<const uint8_t>) {}
    // Teletype text of the error stream (CON written through handle 2); shown as the rest
    // unless the back end keeps the host's error stream apart.
    virtual void error_output(std::span<const uint8_t> bytes) { text_output(bytes); }
    // Shows what changed on the screen.
    virtual void refresh(const TextScreen&) {}
    // The screen the back end shows, given before any other call.
    virtual void attach(const TextScreen&) {}
    // The speaker starts a tone.
    virtual void tone(unsigned /*hertz*/) {}
    virtual void set_code_page(uint16_t) {}
    // The PC has stopped: last output, the host's terminal given back.
    virtual void finish(const TextScreen&) {}
    // Whether finish() could not write what it had to (the host then ends with an error).
    virtual bool finish_failed() const { return false; }
};

}  // namespace zorvane
