// The console of the virtual PC: keyboard buffer, CON device, timer, speaker and waits.
#include "platform/bios/pc_console.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include <time.h>

#include "platform/machine/bios_data.hpp"
#include "platform/machine/layout.hpp"

namespace zorvane {

namespace {

GuestAddress bda(uint16_t offset) { return {layout::BIOS_DATA_SEGMENT, offset}; }

constexpr uint16_t KEYBOARD_BUFFER_END = bios_data::KEYBOARD_BUFFER + bios_data::KEYBOARD_BUFFER_BYTES;
constexpr uint16_t BREAK_FLAG_BYTE = 0x71;  // bit 7: Ctrl-Break was pressed
constexpr uint32_t TICKS_PER_DAY = 0x1800B0;
constexpr uint32_t MAX_TICK_BURST = 2000;
constexpr size_t HOST_KEYS_AHEAD = 64;  // keys read ahead from scripts and pipes
constexpr size_t HOST_KEYS_MAX = 4096;  // live keys kept beyond the BIOS buffer (a paste)
constexpr size_t COOKED_LINE_MAX = 127;
constexpr int HALTED_POLL_MS = 20;  // how often a PC halted with interrupts off looks for input
// The way out of a busy program: so many presses within the window, none of them taken.
constexpr size_t CTRL_C_PRESSES_TO_END = 3;
constexpr size_t CTRL_BREAK_PRESSES_TO_END = 2;
constexpr std::chrono::milliseconds PRESS_WINDOW{1000};
// A break no one has taken after this long is shown as ^C, so the user sees it arrived.
constexpr std::chrono::milliseconds UNTAKEN_BREAK_ECHO{300};
const char PROGRAM_ENDED_NOTICE[] = "\r\nProgram ended from the keyboard: it did not take Ctrl-C\r\n";

}  // namespace

PcConsole::PcConsole(GuestMemory& memory, Cpu& cpu, VirtualClock& clock, ConsoleBackend& backend)
    : memory_(memory), cpu_(cpu), board_(memory, cpu), clock_(clock), backend_(backend), screen_(memory) {
    screen_.set_listener(this);
    backend_.attach(screen_);
}

void PcConsole::install(const ConsoleSettings& settings) {
    settings_ = settings;
    text_size_ = settings.sizing == ScreenSizing::FollowHost
                     ? backend_.initial_size()
                     : std::pair<int, int>{settings.columns, settings.rows};
    text_size_ = clamp_screen_size(text_size_.first, text_size_.second);
    if (settings.ansi == Ansi::On) ansi_.emplace(screen_, static_cast<AnsiHost&>(*this));
    screen_.set_size(text_size_.first, text_size_.second);
    screen_.reset(0x03, true);
    int row = backend_.start_row(screen_.columns(), screen_.rows());
    screen_.set_cursor(0, {0, uint8_t(std::clamp(row, 0, int(screen_.rows()) - 1))});
    last_clock_tick_ = clock_.ticks_since_midnight();
    memory_.write32(bda(bios_data::TIMER_TICKS), last_clock_tick_);
    install_video();
    install_keyboard();
    install_timer();
    install_speaker();
    board_.install();
    cpu_.add_slice_handler([this] { on_slice(); });
    installed_ = true;
}

void PcConsole::on_slice() {
    // A guest that halts with interrupts on waits for the next tick: the host sleeps (or,
    // with fast waits, the clock jumps) instead of spinning. It counts as halted when two
    // slices in a row end just behind the same HLT.
    Registers r = cpu_.current_registers();
    uint32_t at = GuestAddress{r.cs, r.ip}.linear();
    bool halted = at == last_slice_address_ && at > 0 && memory_.read8(at - 1) == 0xF4;
    last_slice_address_ = at;
    if (halted && (r.flags & FLAG_IF) == 0) {
        wait_halted_without_interrupts(r);
        return;
    }
    if (halted) {
        constexpr int64_t US_PER_DAY = int64_t(86400) * 1000000;
        constexpr int64_t TICK_SCALE = int64_t(65536) * 1000000;  // microseconds x 1193180 per tick
        int64_t us = clock_.local_microseconds() % US_PER_DAY;
        int64_t tick = us * 1193180 / TICK_SCALE;
        int64_t next = ((tick + 1) * TICK_SCALE + 1193179) / 1193180;
        auto ms = uint32_t(std::max<int64_t>(1, (next - us + 999) / 1000));
        clock_.wait_milliseconds(clock_.fast_waits() ? ms : std::min<uint32_t>(ms, 10));
    }
    if (halted || backend_.live_input()) {
        pump(0);
    } else {
        // Script and pipe input is read when the program asks for keys (or halts to wait
        // for them), never at a slice that happens to come first: so what a program reads
        // does not depend on how fast the host ran it.
        move_host_keys();
        check_size_change();
        backend_.refresh(screen_);
    }
    run_timer_ticks(true);
    abort_program_if_wanted();
}

void PcConsole::wait_halted_without_interrupts(const Registers& r) {
    // No interrupt can wake a PC halted with interrupts off, so the host waits for its own
    // input without using the CPU; timer ticks stay latched. The stop key and signals end
    // the wait as ever; Ctrl-Break, which the halted guest can never take, ends the
    // program as a CPU fault does.
    if (backend_.live_input()) {
        pump(HALTED_POLL_MS);
    } else {
        pump(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(HALTED_POLL_MS));
    }
    run_timer_ticks(true);
    abort_program_if_wanted();
    if (cpu_.unwinding()) return;
    if (break_pending_) {
        discard_input();
        char where[64];
        std::snprintf(where, sizeof where, "Halted with interrupts off at %04X:%04X, ended by Ctrl-Break",
                      r.cs, uint16_t(r.ip - 1));
        cpu_.raise_fault(where);
        return;
    }
    if (!backend_.live_input() && input_ended()) {
        // No key can ever come: no stop key, no Ctrl-Break, no input to read. Waiting
        // would last until the host kills the PC, so the PC stops here.
        char where[32];
        std::snprintf(where, sizeof where, "%04X:%04X", r.cs, uint16_t(r.ip - 1));
        halted_for_ever_ = where;
        cpu_.unwind_to(0);
    }
}

void PcConsole::finish() {
    // A PC that never started has no screen to show; the back end only gives the host back.
    if (installed_) backend_.refresh(screen_);
    backend_.finish(screen_);
}

void PcConsole::request_stop() {
    stop_requested_ = true;
    cpu_.unwind_to(0);
}

// --- keyboard buffer ---------------------------------------------------------------

std::optional<uint16_t> PcConsole::peek_key() {
    uint16_t head = memory_.read16(bda(bios_data::KEYBOARD_HEAD));
    uint16_t tail = memory_.read16(bda(bios_data::KEYBOARD_TAIL));
    if (head == tail) return std::nullopt;
    if (head < bios_data::KEYBOARD_BUFFER || head >= KEYBOARD_BUFFER_END || (head & 1)) {
        // A program left the pointers in a state the BIOS never makes: start afresh.
        memory_.write16(bda(bios_data::KEYBOARD_HEAD), bios_data::KEYBOARD_BUFFER);
        memory_.write16(bda(bios_data::KEYBOARD_TAIL), bios_data::KEYBOARD_BUFFER);
        return std::nullopt;
    }
    return memory_.read16(bda(head));
}

size_t PcConsole::slot_index(uint16_t offset) { return size_t(offset - bios_data::KEYBOARD_BUFFER) / 2; }

std::optional<PcConsole::TakenKey> PcConsole::take_key_with_source() {
    auto k = peek_key();
    if (!k) return std::nullopt;
    if (*k == 0x0000) break_pending_ = false;
    uint16_t at = memory_.read16(bda(bios_data::KEYBOARD_HEAD));
    // The host bytes are the key's only while the slot still holds the key they came with.
    SlotSource& slot = slot_sources_[slot_index(at)];
    TakenKey taken{*k, slot.code == *k ? slot.source : HostBytes{}};
    slot = {};
    uint16_t head = uint16_t(at + 2);
    if (head >= KEYBOARD_BUFFER_END) head = bios_data::KEYBOARD_BUFFER;
    memory_.write16(bda(bios_data::KEYBOARD_HEAD), head);
    return taken;
}

std::optional<uint16_t> PcConsole::take_key() {
    auto k = take_key_with_source();
    if (!k) return std::nullopt;
    // A key read as a key: host bytes owed to a raw read before it are not data any more.
    raw_owed_.clear();
    last_take_raw_ = false;
    return k->code;
}

bool PcConsole::store_key(uint16_t code) { return store_key(code, HostBytes{}); }

bool PcConsole::store_key(uint16_t code, HostBytes source) {
    uint16_t head = memory_.read16(bda(bios_data::KEYBOARD_HEAD));
    uint16_t tail = memory_.read16(bda(bios_data::KEYBOARD_TAIL));
    if (tail < bios_data::KEYBOARD_BUFFER || tail >= KEYBOARD_BUFFER_END || (tail & 1)) {
        head = tail = bios_data::KEYBOARD_BUFFER;
        memory_.write16(bda(bios_data::KEYBOARD_HEAD), head);
    }
    uint16_t next = uint16_t(tail + 2);
    if (next >= KEYBOARD_BUFFER_END) next = bios_data::KEYBOARD_BUFFER;
    if (next == head) return false;  // full
    memory_.write16(bda(tail), code);
    memory_.write16(bda(bios_data::KEYBOARD_TAIL), next);
    slot_sources_[slot_index(tail)] = {code, source};
    return true;
}

void PcConsole::add_host_bytes(HostBytes bytes) {
    // They belong to the key stored last: to it while it waits in the buffer, else to the
    // raw read that took it, which gets them next; a key read as a key has no bytes.
    if (peek_key()) {
        uint16_t tail = memory_.read16(bda(bios_data::KEYBOARD_TAIL));
        uint16_t last =
            tail == bios_data::KEYBOARD_BUFFER ? uint16_t(KEYBOARD_BUFFER_END - 2) : uint16_t(tail - 2);
        SlotSource& slot = slot_sources_[slot_index(last)];
        uint16_t code = memory_.read16(bda(last));
        if (slot.code != code || slot.source.length == 0) slot = {code, HostBytes{{uint8_t(code), 0}, 1}};
        for (uint8_t i = 0; i < bytes.length; ++i) slot.source.push(bytes.bytes[i]);
        return;
    }
    if (last_take_raw_)
        for (uint8_t i = 0; i < bytes.length; ++i) raw_owed_.push_back(bytes.bytes[i]);
}

void PcConsole::move_host_keys() {
    // Keys typed after a Ctrl-Break wait until the break has been taken, which empties
    // the buffer.
    while (!host_keys_.empty() && !break_pending_) {
        KeyEvent e = host_keys_.front();
        if (e.kind == KeyEvent::Kind::Break) {
            // Ctrl-Break empties the buffer and leaves a 0000h key, as the BIOS does.
            memory_.write16(bda(bios_data::KEYBOARD_HEAD), bios_data::KEYBOARD_BUFFER);
            memory_.write16(bda(bios_data::KEYBOARD_TAIL), bios_data::KEYBOARD_BUFFER);
            store_key(0x0000);
            memory_.write8(bda(BREAK_FLAG_BYTE), uint8_t(memory_.read8(bda(BREAK_FLAG_BYTE)) | 0x80));
            break_pending_ = true;
            // The BIOS calls INT 1Bh for Ctrl-Break, which programs may hook.
            if (cpu_.depth() > 0) cpu_.inject_interrupt(0x1B);
            host_keys_.pop_front();
            continue;
        }
        if (e.kind == KeyEvent::Kind::Bytes) {
            add_host_bytes(e.source);
            host_keys_.pop_front();
            continue;
        }
        if (!store_key(e.code, e.source)) break;  // the rest waits until the program reads
        host_keys_.pop_front();
    }
}

void PcConsole::pump(int timeout_ms) {
    // Live input is always read, so that the stop key and Ctrl-Break are seen while a
    // program reads no keys; scripts and pipes are read only as far as keys are wanted.
    if (backend_.live_input() || host_keys_.size() < HOST_KEYS_AHEAD) {
        std::vector<KeyEvent> events;
        backend_.poll_input(events, timeout_ms);
        for (const KeyEvent& e : events) {
            switch (e.kind) {
                case KeyEvent::Kind::Stop: request_stop(); break;
                case KeyEvent::Kind::Break:
                    // Ctrl-Break throws away the type-ahead, here and in the BIOS buffer.
                    host_keys_.clear();
                    host_keys_.push_back(e);
                    note_break_press(true);
                    break;
                case KeyEvent::Kind::Key:
                case KeyEvent::Kind::Bytes:
                    // Keys from a script or a pipe are read only while fewer than
                    // HOST_KEYS_AHEAD wait, so all of one read is kept: none is lost.
                    // Live keys beyond HOST_KEYS_MAX are lost, as on a PC.
                    if (!backend_.live_input() || host_keys_.size() < HOST_KEYS_MAX) host_keys_.push_back(e);
                    if (uint8_t(e.code) == 0x03 && backend_.live_input()) note_break_press(false);
                    break;
            }
        }
    }
    move_host_keys();
    echo_untaken_break();
    check_size_change();
    backend_.refresh(screen_);
}

int PcConsole::breaks_waiting() const {
    // Ctrl-C keys and Ctrl-Breaks that no one has read yet, in the BIOS buffer and behind it.
    int n = break_pending_ ? 1 : 0;
    for (const KeyEvent& e : host_keys_) n += e.kind == KeyEvent::Kind::Break || uint8_t(e.code) == 0x03;
    uint16_t head = memory_.read16(bda(bios_data::KEYBOARD_HEAD));
    uint16_t tail = memory_.read16(bda(bios_data::KEYBOARD_TAIL));
    for (int guard = 0; head != tail && guard < 16; ++guard) {
        if (head < bios_data::KEYBOARD_BUFFER || head >= KEYBOARD_BUFFER_END || (head & 1)) break;
        uint16_t key = memory_.read16(bda(head));
        n += uint8_t(key) == 0x03 && key != 0x0000;
        head = uint16_t(head + 2);
        if (head >= KEYBOARD_BUFFER_END) head = bios_data::KEYBOARD_BUFFER;
    }
    return n;
}

void PcConsole::note_break_press(bool ctrl_break) {
    // DOS looks for Ctrl-C only at its calls, so a program that makes none cannot be
    // stopped by it. Presses that pile up unread mean no one is listening: the third
    // Ctrl-C (or second Ctrl-Break) within a second ends the running program.
    auto now = Clock::now();
    auto& presses = ctrl_break ? ctrl_break_presses_ : ctrl_c_presses_;
    presses.push_back(now);
    while (!presses.empty() && now - presses.front() > PRESS_WINDOW) presses.pop_front();
    if (!unechoed_break_) unechoed_break_ = now;
    size_t needed = ctrl_break ? CTRL_BREAK_PRESSES_TO_END : CTRL_C_PRESSES_TO_END;
    move_host_keys();
    if (presses.size() >= needed && breaks_waiting() >= int(needed) && program_abort_ && cpu_.depth() > 0)
        abort_wanted_ = true;
}

void PcConsole::echo_untaken_break() {
    if (!unechoed_break_) return;
    if (breaks_waiting() == 0) {
        unechoed_break_.reset();  // taken: the one who took it answers it
        return;
    }
    if (Clock::now() - *unechoed_break_ < UNTAKEN_BREAK_ECHO) return;
    unechoed_break_.reset();
    static const uint8_t shown[] = {'^', 'C'};
    screen_.teletype(screen_.active_page(), shown, Tabs::AsIs);
}

void PcConsole::abort_program_if_wanted() {
    if (!abort_wanted_) return;
    abort_wanted_ = false;
    if (!program_abort_ || cpu_.depth() == 0 || cpu_.unwinding()) return;
    // The presses are used up: none of them reaches the shell afterwards.
    host_keys_.clear();
    discard_input();
    ctrl_c_presses_.clear();
    ctrl_break_presses_.clear();
    unechoed_break_.reset();
    program_abort_(PROGRAM_ENDED_NOTICE);
    if (!cpu_.unwinding()) cpu_.unwind_to(cpu_.depth() - 1);
}

void PcConsole::check_size_change() {
    // A fixed screen keeps its size; the back end only shows it anew.
    auto size = backend_.size_change();
    if (!size || settings_.sizing != ScreenSizing::FollowHost) return;
    text_size_ = clamp_screen_size(size->first, size->second);
    screen_.set_size(size->first, size->second);
}

void PcConsole::set_text_mode(uint8_t mode) {
    // The 40-column modes are 40x25; the 80-column ones have the text size (80x25, or
    // what --screen or the terminal gives); graphics modes keep the size they find.
    switch (mode & 0x7F) {
        case 0x00:
        case 0x01: screen_.set_size(40, 25); break;
        case 0x02:
        case 0x03:
        case 0x07: screen_.set_size(text_size_.first, text_size_.second); break;
        default: break;
    }
    memory_.write16(bda(bios_data::CHARACTER_HEIGHT), 16);
    screen_.reset(uint8_t(mode & 0x7F), (mode & 0x80) == 0);
}

void PcConsole::set_character_height(int height) {
    if (height <= 0 || height > 32) return;
    memory_.write16(bda(bios_data::CHARACTER_HEIGHT), uint16_t(height));
    screen_.set_size(screen_.columns(), scan_lines_ / height);
    screen_.set_cursor(0, screen_.cursor(0));
}

void PcConsole::type_reply(std::string_view keys) {
    for (char c : keys) store_key(uint8_t(c));
}

std::optional<uint16_t> PcConsole::wait_key() {
    if (!wait_for_key()) return std::nullopt;
    return take_key();
}

bool PcConsole::wait_for_key() {
    for (;;) {
        if (peek_key()) return true;
        if (stop_requested_ || cpu_.unwinding()) return false;
        move_host_keys();
        if (peek_key()) continue;
        if (host_keys_.empty() && backend_.input_ended()) return false;
        pump(10);
        run_timer_ticks(false);
    }
}

// --- DOS console input -------------------------------------------------------------

bool PcConsole::input_ended() {
    move_host_keys();
    return pending_scan_ < 0 && cooked_.empty() && raw_owed_.empty() && host_keys_.empty() && !peek_key() &&
           backend_.input_ended();
}

ConsoleChar PcConsole::read_char(KeyWait wait, BreakCheck check) {
    if (pending_scan_ >= 0) {
        uint8_t scan = uint8_t(pending_scan_);
        pending_scan_ = -1;
        return {ConsoleChar::Kind::Char, scan};
    }
    if (check == BreakCheck::On && break_pending_) {
        discard_input();
        return {ConsoleChar::Kind::Break, 0x03};
    }
    std::optional<uint16_t> k;
    if (wait == KeyWait::Wait) {
        k = wait_key();
    } else {
        pump(0);
        k = take_key();
    }
    if (!k) {
        if (wait == KeyWait::NoWait && !input_ended()) return {ConsoleChar::Kind::NotReady, 0};
        return {ConsoleChar::Kind::EndOfInput, 0x1A};
    }
    if (*k == 0x0000) {
        // The Ctrl-Break key reads as Ctrl-C.
        break_pending_ = false;
        if (check == BreakCheck::On) return {ConsoleChar::Kind::Break, 0x03};
        return {ConsoleChar::Kind::Char, 0x03};
    }
    uint8_t ascii = uint8_t(*k);
    uint8_t scan = uint8_t(*k >> 8);
    if (check == BreakCheck::On && ascii == 0x03) return {ConsoleChar::Kind::Break, 0x03};
    if ((ascii == 0x00 || ascii == 0xE0) && scan != 0) {
        pending_scan_ = scan;
        return {ConsoleChar::Kind::Char, 0x00};
    }
    return {ConsoleChar::Kind::Char, ascii};
}

bool PcConsole::char_ready() {
    if (pending_scan_ >= 0) return true;
    pump(0);
    return peek_key().has_value() || input_ended();
}

void PcConsole::discard_input() {
    pending_scan_ = -1;
    raw_owed_.clear();
    break_pending_ = false;
    memory_.write16(bda(bios_data::KEYBOARD_HEAD), bios_data::KEYBOARD_BUFFER);
    memory_.write16(bda(bios_data::KEYBOARD_TAIL), bios_data::KEYBOARD_BUFFER);
    memory_.write8(bda(BREAK_FLAG_BYTE), uint8_t(memory_.read8(bda(BREAK_FLAG_BYTE)) & 0x7F));
}

bool PcConsole::check_break() {
    // Called on many DOS calls: the host is asked for input at most once a tick of the
    // host's coarse clock (a few milliseconds), which costs far less to read than a
    // precise one.
    static thread_local int64_t last_poll = -1;
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
    const int64_t now = int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
    if (now != last_poll) {
        last_poll = now;
        pump(0);
    } else {
        move_host_keys();
    }
    if (break_pending_) {
        discard_input();
        return true;
    }
    if (auto k = peek_key(); k && (*k == 0x0000 || uint8_t(*k) == 0x03)) {
        take_key();
        return true;
    }
    return false;
}

bool PcConsole::take_break_request() {
    bool b = break_request_;
    break_request_ = false;
    return b;
}

void PcConsole::echo(std::string_view text) {
    write({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

ConsoleLine PcConsole::read_line(size_t max_length) { return read_line(max_length, LineFull::Refuse); }

ConsoleLine PcConsole::read_line(size_t max_length, LineFull full) {
    ConsoleLine line;
    // Each character's width on the screen, so that Backspace takes back what it showed.
    std::vector<uint8_t> widths;
    for (;;) {
        if (full == LineFull::Split && line.text.size() >= max_length && !backend_.live_input()) {
            // Input that nobody types is not refused: the line goes on in the next part.
            line.kind = ConsoleLine::Kind::Part;
            return line;
        }
        ConsoleChar c = read_char(KeyWait::Wait, BreakCheck::On);
        if (c.kind == ConsoleChar::Kind::Break) {
            echo("^C\r\n");
            line.kind = ConsoleLine::Kind::Break;
            return line;
        }
        if (c.kind == ConsoleChar::Kind::EndOfInput || c.kind == ConsoleChar::Kind::NotReady) {
            line.kind = ConsoleLine::Kind::EndOfInput;
            return line;
        }
        uint8_t v = c.value;
        auto append = [&](uint8_t ch) {
            if (line.text.size() >= max_length) return false;
            line.text.push_back(char(ch));
            if (ch < 0x20) {
                const char shown[2] = {'^', char(ch + 0x40)};
                echo({shown, 2});
                widths.push_back(2);
            } else {
                echo({reinterpret_cast<const char*>(&ch), 1});
                widths.push_back(1);
            }
            return true;
        };
        if (v == 0x00) {
            // The DOS editing keys work on the template, the line entered before.
            ConsoleChar scan = read_char(KeyWait::Wait, BreakCheck::Off);
            switch (scan.value) {
                case 0x3B:  // F1 and Right: one character of the template
                case 0x4D:
                    if (line.text.size() < template_.size()) append(uint8_t(template_[line.text.size()]));
                    break;
                case 0x3D:  // F3: the rest of the template
                    while (line.text.size() < template_.size() &&
                           append(uint8_t(template_[line.text.size()]))) {
                    }
                    break;
                case 0x40:  // F6: Ctrl-Z, the end of a file typed at the console
                    append(0x1A);
                    break;
                case 0x3F:  // F5: the line so far becomes the template; editing starts again
                    template_ = line.text;
                    echo("@\r\n");
                    line.text.clear();
                    widths.clear();
                    break;
                default: break;  // other extended keys are not part of a line
            }
            continue;
        }
        if (v == '\r') {
            echo("\r");
            template_ = line.text;
            return line;
        }
        if (v == '\n') continue;
        if (v == 0x08 || v == 0x7F) {
            if (line.text.empty()) continue;
            for (uint8_t i = 0; i < widths.back(); ++i) echo("\b \b");
            widths.pop_back();
            line.text.pop_back();
            continue;
        }
        if (v == 0x1B) {
            // Esc cancels the line: a backslash, a new line, and the line starts again.
            echo("\\\r\n");
            line.text.clear();
            widths.clear();
            continue;
        }
        if (!append(v)) refuse_key();
    }
}

void PcConsole::refuse_key() {
    // A typist hears the bell and waits for it; a script or a pipe does not wait.
    if (backend_.live_input())
        beep(BELL_HERTZ, BELL_MILLISECONDS);
    else
        backend_.tone(BELL_HERTZ);
}

std::optional<uint8_t> PcConsole::next_raw_byte() {
    if (!raw_owed_.empty()) {
        uint8_t b = raw_owed_.front();
        raw_owed_.pop_front();
        return b;
    }
    if (pending_scan_ >= 0) {
        uint8_t scan = uint8_t(pending_scan_);
        pending_scan_ = -1;
        return scan;
    }
    auto k = take_key_with_source();
    if (!k) return std::nullopt;
    last_take_raw_ = true;
    if (k->source.length > 0) {
        for (uint8_t i = 1; i < k->source.length; ++i) raw_owed_.push_back(k->source.bytes[i]);
        return k->source.bytes[0];
    }
    uint8_t ascii = uint8_t(k->code);
    uint8_t scan = uint8_t(k->code >> 8);
    if (k->code == 0x0000) {
        ascii = 0x03;
    } else if ((ascii == 0x00 || ascii == 0xE0) && scan != 0) {
        ascii = 0x00;
        pending_scan_ = scan;
    }
    return ascii;
}

size_t PcConsole::read_raw(std::span<uint8_t> out) {
    // The bytes as they come, without echo or editing, until the buffer is full or the
    // input ends: an extended key is 0 and its scan code, Ctrl-Break is Ctrl-C, and a key
    // a stream typed gives the host bytes it came from.
    size_t n = 0;
    while (n < out.size()) {
        // Waiting may bring host bytes that belong to the key taken before.
        if (raw_owed_.empty() && pending_scan_ < 0 && !wait_for_key() && raw_owed_.empty()) break;
        auto b = next_raw_byte();
        if (!b) break;
        out[n++] = *b;
    }
    return n;
}

size_t PcConsole::read_cooked(std::span<uint8_t> out) {
    if (backend_.input_is_data()) return read_data(out);
    return ConsoleIo::read_cooked(out);
}

size_t PcConsole::read_data(std::span<uint8_t> out) {
    // Input from a host pipe or file is data, as from a redirected file: its bytes as a
    // raw read gives them, nothing echoed, nothing edited, a read filled up to its count
    // or the end of input. A Ctrl-C stays a break, as on the console; the bytes before it
    // come first, in a read of their own. What waits as keys comes before what the back
    // end still holds.
    size_t n = 0;
    while (n < out.size()) {
        if (raw_owed_.empty() && pending_scan_ < 0) {
            move_host_keys();
            auto k = peek_key();
            if (break_pending_ || (k && (*k == 0x0000 || uint8_t(*k) == 0x03))) {
                if (n > 0) break;
                if (break_pending_)
                    discard_input();
                else
                    take_key();
                echo("^C\r\n");
                break_request_ = true;
                break;
            }
            if (!k) {
                size_t got = backend_.read_data(out.subspan(n), 0);
                n += got;
                if (got > 0) continue;
                // Nothing as data: a Ctrl-C is next, which is typed, or no input has
                // come yet.
                if (stop_requested_ || cpu_.unwinding() || input_ended()) break;
                pump(10);
                run_timer_ticks(false);
                continue;
            }
        }
        auto b = next_raw_byte();
        if (!b) break;
        out[n++] = *b;
    }
    return n;
}

std::optional<uint8_t> PcConsole::read() {
    if (cooked_.empty()) {
        flush();
        ConsoleLine line = read_line(COOKED_LINE_MAX - 2, LineFull::Split);
        switch (line.kind) {
            case ConsoleLine::Kind::Part:
                cooked_.insert(cooked_.end(), line.text.begin(), line.text.end());
                break;
            case ConsoleLine::Kind::Break: break_request_ = true; return std::nullopt;
            case ConsoleLine::Kind::EndOfInput:
                if (line.text.empty()) return std::nullopt;
                cooked_.insert(cooked_.end(), line.text.begin(), line.text.end());
                break;
            case ConsoleLine::Kind::Line:
                echo("\n");
                cooked_.insert(cooked_.end(), line.text.begin(), line.text.end());
                cooked_.push_back('\r');
                cooked_.push_back('\n');
                break;
        }
    }
    uint8_t c = cooked_.front();
    cooked_.pop_front();
    return c;
}

// --- output and screen -------------------------------------------------------------

void PcConsole::teletype(std::span<const uint8_t> bytes, Tabs tabs) {
    const uint8_t page = screen_.active_page();
    const int row = screen_.cursor(page).row;
    screen_.teletype(page, bytes, tabs);
    if (error_dialogue_ == ErrorDialogue::On)
        backend_.error_output(bytes);
    else
        stream_text(bytes, Placed::Teletype, row, screen_.cursor(screen_.active_page()).row);
}

void PcConsole::write(std::span<const uint8_t> bytes) {
    if (!ansi_) {
        teletype(bytes, Tabs::Expand);
        return;
    }
    const int row = screen_.cursor(screen_.active_page()).row;
    ansi_->write(bytes);
    stream_text(bytes, Placed::Teletype, row, screen_.cursor(screen_.active_page()).row);
}

void PcConsole::stream_text(std::span<const uint8_t> bytes, Placed placed, int start_row, int end_row) {
    cursor_write_.reset();
    if (bytes.empty()) return;
    // Text a program placed at the cursor on another row than the one the stream's open
    // line is on starts a line of its own, as it does on the screen; so does teletype
    // text that follows such text on another row.
    if (stream_line_open_ && start_row != stream_row_ && (placed == Placed::AtCursor || stream_at_cursor_)) {
        static const uint8_t line_end[] = {'\r', '\n'};
        backend_.text_output(line_end);
    }
    backend_.text_output(bytes);
    stream_row_ = end_row;
    stream_line_open_ = bytes.back() != '\n';
    stream_at_cursor_ = placed == Placed::AtCursor;
}

void PcConsole::text_at_cursor(uint8_t page, uint8_t character, uint16_t count) {
    if (page != screen_.active_page() || count == 0) return;
    // A run of blanks paints cells (a colour, a cleared line): it is no text.
    if (count > 1 && (character == ' ' || character == 0)) return;
    const TextScreen::Position at = screen_.cursor(page);
    const size_t cells =
        size_t(screen_.columns()) * screen_.rows() - (size_t(at.row) * screen_.columns() + at.column);
    const std::vector<uint8_t> text(std::min<size_t>(count, cells), character);
    stream_text(text, Placed::AtCursor, at.row, at.row);
    if (count == 1) cursor_write_ = CursorWrite{page, at.column, at.row, character};
}

void PcConsole::write_error(std::span<const uint8_t> bytes) {
    if (ansi_)
        ansi_->write(bytes);
    else
        screen_.teletype(screen_.active_page(), bytes, Tabs::Expand);
    backend_.error_output(bytes);
}

void PcConsole::flush() { backend_.refresh(screen_); }

void PcConsole::set_code_page(uint16_t code_page) {
    if (code_page_supported(code_page)) backend_.set_code_page(code_page);
}

// --- time and sound ----------------------------------------------------------------

void PcConsole::beep(unsigned hertz, unsigned milliseconds) {
    backend_.tone(hertz);
    wait_milliseconds(milliseconds);
}

void PcConsole::wait_milliseconds(unsigned milliseconds) {
    while (milliseconds > 0 && !stop_requested_ && !cpu_.unwinding()) {
        unsigned chunk = std::min(milliseconds, 10u);
        clock_.wait_milliseconds(chunk);
        milliseconds -= chunk;
        pump(0);
        run_timer_ticks(false);
    }
}

void PcConsole::run_timer_ticks(bool from_slice) {
    if (in_timer_) return;
    uint32_t now = clock_.ticks_since_midnight();
    uint32_t due = (now + TICKS_PER_DAY - last_clock_tick_) % TICKS_PER_DAY;
    if (due == 0) return;
    last_clock_tick_ = now;
    if (due > MAX_TICK_BURST) {
        // The clock was set: the tick count follows it rather than replaying the gap.
        memory_.write32(bda(bios_data::TIMER_TICKS), (now + TICKS_PER_DAY - 1) % TICKS_PER_DAY);
        due = 1;
    }
    if (from_slice) {
        for (uint32_t i = 0; i < due; ++i) cpu_.inject_interrupt(0x08);
        return;
    }
    in_timer_ = true;
    for (uint32_t i = 0; i < due && !cpu_.unwinding(); ++i) {
        if (cpu_.depth() == 0) {
            memory_.write32(bda(bios_data::TIMER_TICKS),
                            (memory_.read32(bda(bios_data::TIMER_TICKS)) + 1) % TICKS_PER_DAY);
            continue;
        }
        Registers r;
        r.ss = 0;  // the innermost guest stack
        cpu_.interrupt(0x08, r);
    }
    in_timer_ = false;
}

void PcConsole::install_timer() {
    GuestAddress a = cpu_.add_service(ServiceKind::Interrupt, "BIOS timer tick", [this](Registers& r) {
        uint32_t t = memory_.read32(bda(bios_data::TIMER_TICKS)) + 1;
        if (t >= TICKS_PER_DAY) {
            t = 0;
            memory_.write8(bda(bios_data::TIMER_OVERFLOW), 1);
        }
        memory_.write32(bda(bios_data::TIMER_TICKS), t);
        // Programs hook the user timer vector to run on every tick.
        Registers user = r;
        cpu_.interrupt(0x1C, user);
    });
    memory_.write32(layout::ivt_entry(0x08), far_pointer_value(a));

    a = cpu_.add_service(ServiceKind::Interrupt, "BIOS system services", [this](Registers& r) {
        if (board_.int15(r)) return;
        if (r.ah() == 0x86) {  // wait CX:DX microseconds
            uint32_t us = (uint32_t(r.cx) << 16) | r.dx;
            wait_milliseconds((us + 999) / 1000);
            r.set_ah(0);
            r.set_carry(false);
            return;
        }
        r.set_ah(0x86);  // function not supported
        r.set_carry(true);
    });
    memory_.write32(layout::ivt_entry(0x15), far_pointer_value(a));

    a = cpu_.add_service(ServiceKind::Interrupt, "BIOS equipment list",
                         [this](Registers& r) { r.ax = memory_.read16(bda(bios_data::EQUIPMENT)); });
    memory_.write32(layout::ivt_entry(0x11), far_pointer_value(a));
}

void PcConsole::install_speaker() {
    auto in = [this](uint16_t port, int) -> uint32_t {
        if (port == 0x61) {
            // Bit 4 toggles with memory refresh; programs poll it to time short delays.
            refresh_toggle_ ^= 0x10;
            return uint32_t(port61_ | refresh_toggle_);
        }
        // Counter reads: a count that runs down with virtual time.
        int64_t us = clock_.local_microseconds();
        return uint32_t(uint16_t(~(us * 1193182 / 1000000)) & 0xFF);
    };
    auto out = [this](uint16_t port, int, uint32_t value) {
        uint8_t v = uint8_t(value);
        switch (port) {
            case 0x42:
                if (divisor_high_next_)
                    speaker_divisor_ = uint16_t((speaker_divisor_ & 0x00FF) | (v << 8));
                else
                    speaker_divisor_ = uint16_t((speaker_divisor_ & 0xFF00) | v);
                divisor_high_next_ = !divisor_high_next_;
                break;
            case 0x43:
                if ((v & 0xC0) == 0x80) divisor_high_next_ = false;
                break;
            case 0x61: {
                bool was_on = (port61_ & 0x03) == 0x03;
                port61_ = uint8_t(v & 0x0F);
                if (!was_on && (port61_ & 0x03) == 0x03)
                    backend_.tone(speaker_divisor_ != 0 ? 1193182u / speaker_divisor_ : 0u);
                break;
            }
            default: break;
        }
    };
    cpu_.add_port_device(0x40, 0x43, in, out);
    cpu_.add_port_device(0x61, 0x61, in, out);
}

}  // namespace zorvane
