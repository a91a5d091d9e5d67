// Terminal back end: raw keys in, the text screen rendered inline with ECMA-48 sequences.
#include "platform/bios/terminal_backend.hpp"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/machine/fatal_signals.hpp"

namespace zorvane {

namespace {

// CGA colour order (blue, green, cyan, red, ...) to ANSI order (red, green, yellow, ...).
constexpr int ANSI_COLOUR[8] = {0, 4, 2, 6, 1, 5, 3, 7};
// A space in light grey on black, packed as in shown_. After a reset, a cell that holds it counts
// as already on the terminal and costs no output.
constexpr uint16_t BLANK_CELL = 0x0720;
constexpr int SEQUENCE_WAIT_MS = 30;

// What the signal handlers need to give the terminal back; set while a terminal is open.
std::atomic<bool> g_active{false};
int g_fd = -1;
int g_out_fd = -1;
termios g_saved{};
std::atomic<bool> g_resized{false};
// The terminal's cursor stands after text on its row: a signal that ends the PC ends the
// line first, so that the host shell's next words do not run on from the PC's.
std::atomic<bool> g_mid_line{false};
const char RESTORE_SEQUENCE[] = "\x1b[0m\x1b[0 q\x1b[?25h";

void restore_from_signal() {
    if (!g_active.exchange(false)) return;
    if (g_mid_line) {
        ssize_t ignored = ::write(g_out_fd, "\r\n", 2);
        (void)ignored;
    }
    ssize_t ignored = ::write(g_out_fd, RESTORE_SEQUENCE, sizeof RESTORE_SEQUENCE - 1);
    (void)ignored;
    tcsetattr(g_fd, TCSAFLUSH, &g_saved);
}

extern "C" void on_resize(int) { g_resized = true; }

void restore_at_exit() { restore_from_signal(); }

long long now_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void append_number(std::string& out, int n) { out += std::to_string(n); }

}  // namespace

// --- renderer ----------------------------------------------------------------------

namespace {
constexpr uint32_t UNKNOWN_CELL = 0x10000;  // what the terminal shows there is not known
}

ScreenPlacement place_screen(int terminal_rows, int pc_rows, int cursor_row) {
    ScreenPlacement p;
    cursor_row = std::clamp(cursor_row, 0, std::max(0, terminal_rows - 1));
    if (pc_rows <= terminal_rows) {
        p.origin = std::max(0, std::min(cursor_row, terminal_rows - pc_rows));
        p.start_row = cursor_row - p.origin;
    } else {
        p.view_top = pc_rows - terminal_rows;
        p.start_row = p.view_top + cursor_row;
    }
    return p;
}

void ScreenRenderer::reset(int columns, int rows) {
    columns_ = terminal_columns_ = columns;
    rows_ = terminal_rows_ = rows;
    origin_ = view_top_ = 0;
    shown_.assign(size_t(columns) * rows, BLANK_CELL);
    column_ = row_ = -1;
    attribute_ = -1;
}

void ScreenRenderer::start(int terminal_columns, int terminal_rows, int pc_columns, int pc_rows,
                           ScreenPlacement placement) {
    reset(pc_columns, pc_rows);
    terminal_columns_ = terminal_columns;
    terminal_rows_ = terminal_rows;
    origin_ = placement.origin;
    view_top_ = placement.view_top;
}

void ScreenRenderer::terminal_resized(int columns, int rows, int origin) {
    terminal_columns_ = columns;
    terminal_rows_ = rows;
    origin_ = std::clamp(origin, 0, std::max(0, rows - 1));
    if (rows_ <= rows - origin_) view_top_ = 0;
    shown_.assign(size_t(columns_) * rows_, BLANK_CELL);
    column_ = row_ = -1;
    attribute_ = -1;
}

int ScreenRenderer::visible_rows() const {
    if (terminal_rows_ <= 0) return rows_;
    return std::max(0, std::min(rows_, terminal_rows_ - origin_));
}

bool ScreenRenderer::fills_terminal() const {
    return terminal_rows_ <= 0 || (origin_ == 0 && rows_ == terminal_rows_ && columns_ == terminal_columns_);
}

void ScreenRenderer::forget_shown() { std::fill(shown_.begin(), shown_.end(), UNKNOWN_CELL); }

void ScreenRenderer::cleared(std::string& out) {
    if (fills_terminal()) {
        out += "\x1b[0m\x1b[H\x1b[2J";
        std::fill(shown_.begin(), shown_.end(), BLANK_CELL);
        column_ = row_ = 0;
        attribute_ = 0x07;
        return;
    }
    // The rest of the terminal is left alone: the PC's cells are written again, blanks
    // included.
    forget_shown();
}

void ScreenRenderer::place_new_size(int columns, int rows, std::string& out) {
    // A mode set changed the PC's screen: its old cells are erased (up to its own width,
    // so that the rest of the terminal stays) and the new screen is written whole.
    if (terminal_rows_ <= 0 || (columns == terminal_columns_ && rows == terminal_rows_)) {
        reset(columns, rows);
        out += "\x1b[0m\x1b[H\x1b[2J";
        column_ = row_ = 0;
        attribute_ = 0x07;
        return;
    }
    int shown_rows = visible_rows(), shown_columns = std::min(columns_, terminal_columns_);
    if (shown_columns > 0) {
        set_attribute(0x07, out);
        for (int row = 0; row < shown_rows; ++row) {
            move_to(0, origin_ + row, out);
            out += "\x1b[";
            append_number(out, shown_columns);
            out += 'X';
        }
    }
    columns_ = columns;
    rows_ = rows;
    // It stays where it was when it fits there, moves up as far as it must to fit, and
    // shows what fits from where it was when it cannot fit at all.
    if (rows > terminal_rows_ - origin_ && rows <= terminal_rows_) origin_ = terminal_rows_ - rows;
    if (rows_ <= terminal_rows_ - origin_) view_top_ = 0;
    view_top_ = std::min(view_top_, std::max(0, rows_ - visible_rows()));
    shown_.assign(size_t(columns) * rows, UNKNOWN_CELL);
}

void ScreenRenderer::append_restore(std::string& out) { out += RESTORE_SEQUENCE; }

void ScreenRenderer::move_to(int column, int row, std::string& out) {
    if (column == column_ && row == row_) return;
    out += "\x1b[";
    append_number(out, row + 1);
    out += ';';
    append_number(out, column + 1);
    out += 'H';
    column_ = column;
    row_ = row;
}

void ScreenRenderer::set_attribute(uint8_t a, std::string& out) {
    if (a == attribute_) return;
    attribute_ = a;
    // Light grey on black is the terminal's own colours, as a shell's plain output is.
    int fg = a & 0x0F, bg = (a >> 4) & 0x07;
    // Parameter 0 resets everything first, so a default foreground or background needs no code of
    // its own. Attribute 1Eh has fg 14 and bg 1: 90 + ANSI_COLOUR[6] = 93 and 40 + ANSI_COLOUR[1]
    // = 44, which gives ESC [0;93;44m. Bit 7 is masked out of bg and has no effect here.
    out += "\x1b[0";
    if (fg != 7) {
        out += ';';
        append_number(out, fg < 8 ? 30 + ANSI_COLOUR[fg] : 90 + ANSI_COLOUR[fg - 8]);
    }
    if (bg != 0) {
        out += ';';
        append_number(out, 40 + ANSI_COLOUR[bg]);
    }
    out += 'm';
}

void ScreenRenderer::scroll_up(int lines, std::string& out) {
    if (rows_ <= 0 || lines <= 0) return;
    lines = std::min(lines, rows_);
    int visible = visible_rows();
    int last_terminal_row = (terminal_rows_ > 0 ? terminal_rows_ : rows_) - 1;
    int newlines = lines;
    uint32_t fill = BLANK_CELL;
    auto row_of = [&](int row) { return shown_.begin() + std::ptrdiff_t(row) * columns_; };
    if (visible < rows_) {
        // Only some rows are shown, down to the terminal's bottom: the terminal scrolls
        // with the PC, and the rows shown move up within the view.
        for (int k = 0; k < visible; ++k) {
            if (k + lines < visible)
                std::copy(row_of(view_top_ + k + lines), row_of(view_top_ + k + lines + 1),
                          row_of(view_top_ + k));
            else
                std::fill(row_of(view_top_ + k), row_of(view_top_ + k + 1), BLANK_CELL);
        }
    } else {
        // While there is room below, the PC's screen moves down the terminal instead
        // (the rows it leaves above are what scrolled off); at the bottom the terminal
        // scrolls, so that its scrollback keeps the lines.
        int slide = terminal_rows_ > 0 ? std::clamp(terminal_rows_ - origin_ - rows_, 0, lines) : 0;
        origin_ += slide;
        newlines = lines - slide;
        if (slide > 0) fill = UNKNOWN_CELL;
        std::copy(row_of(lines), shown_.end(), shown_.begin());
        std::fill(shown_.end() - std::ptrdiff_t(lines) * columns_, shown_.end(), fill);
    }
    if (newlines <= 0) return;
    set_attribute(0x07, out);
    move_to(0, last_terminal_row, out);
    for (int i = 0; i < newlines; ++i) out += '\n';
    column_ = 0;
}

void ScreenRenderer::render(const std::vector<uint8_t>& cells, int columns, int rows, int cursor_column,
                            int cursor_row, uint16_t cursor_shape, std::string& out) {
    if (columns != columns_ || rows != rows_) place_new_size(columns, rows, out);
    int visible = visible_rows();
    if (visible < rows_) {
        // The view follows the cursor.
        int top = view_top_;
        if (cursor_row < top) top = cursor_row;
        if (cursor_row >= top + visible) top = cursor_row - visible + 1;
        top = std::clamp(top, 0, rows_ - visible);
        if (top != view_top_) {
            view_top_ = top;
            forget_shown();
        }
    }
    const int term_columns = terminal_columns_ > 0 ? terminal_columns_ : columns;
    const int shown_columns = std::min(columns, term_columns);
    for (int k = 0; k < visible; ++k) {
        int row = view_top_ + k;
        for (int col = 0; col < shown_columns; ++col) {
            size_t i = size_t(row) * columns + col;
            uint8_t ch = cells[i * 2], attr = cells[i * 2 + 1];
            uint32_t cell = uint32_t(ch | (attr << 8));
            if (shown_[i] == cell) continue;
            shown_[i] = cell;
            move_to(col, origin_ + k, out);
            set_attribute(attr, out);
            append_utf8(out, code_page_glyph(code_page_, ch));
            // Past the last column the terminal's cursor waits to wrap: its place is not known.
            if (++column_ >= term_columns) column_ = row_ = -1;
        }
    }
    int shape = 0;
    if ((cursor_shape & CURSOR_HIDDEN_BIT) == 0) {
        int start = (cursor_shape >> 8) & 0x1F, end = cursor_shape & 0x1F;
        shape = start <= end && end - start >= 3 ? 2 : 1;
    }
    if (shape != shape_) {
        if (shape == 0) {
            out += "\x1b[?25l";
        } else {
            if (shape_ <= 0) out += "\x1b[?25h";
            out += shape == 2 ? "\x1b[2 q" : "\x1b[4 q";
        }
        shape_ = shape;
    }
    if (visible <= 0 || shown_columns <= 0) return;
    int row_in_view = std::clamp(cursor_row - view_top_, 0, visible - 1);
    move_to(std::min(cursor_column, shown_columns - 1), origin_ + row_in_view, out);
}

// --- terminal ----------------------------------------------------------------------

TerminalBackend::TerminalBackend(int input_fd, int output_fd, ScreenSizing sizing)
    : input_fd_(input_fd), output_fd_(output_fd), sizing_(sizing) {}

std::unique_ptr<TerminalBackend> TerminalBackend::open(int input_fd, int output_fd, ScreenSizing sizing,
                                                       std::string* error) {
    termios saved{};
    if (!isatty(input_fd) || !isatty(output_fd) || tcgetattr(input_fd, &saved) != 0) {
        *error = "the terminal console needs a terminal on stdin and stdout";
        return nullptr;
    }
    std::unique_ptr<TerminalBackend> t(new TerminalBackend(input_fd, output_fd, sizing));
    g_fd = input_fd;
    g_out_fd = output_fd;
    g_saved = saved;
    termios raw = saved;
    raw.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    raw.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(input_fd, TCSAFLUSH, &raw) != 0) {
        *error = std::string("cannot set up the terminal: ") + std::strerror(errno);
        return nullptr;
    }
    g_active = true;
    static bool handlers_installed = false;
    if (!handlers_installed) {
        handlers_installed = true;
        std::atexit(restore_at_exit);
        fatal_signals::add_cleanup(restore_from_signal);
        for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
            fatal_signals::watch(sig);
        struct sigaction sa {};
        sa.sa_handler = on_resize;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        sigaction(SIGWINCH, &sa, nullptr);
    }
    t->size_ = t->host_size();

    // Ask where the cursor is, so the PC's output starts there, as a shell's would.
    t->initial_row_ = t->size_.second - 1;
    static const char query[] = "\x1b[6n";
    if (::write(output_fd, query, sizeof query - 1) == ssize_t(sizeof query - 1)) {
        std::string reply;
        long long deadline = now_ms() + 300;
        while (reply.size() < 32) {
            pollfd p{input_fd, POLLIN, 0};
            int left = int(deadline - now_ms());
            if (left <= 0 || ::poll(&p, 1, left) <= 0) break;
            char c;
            if (::read(input_fd, &c, 1) != 1) break;
            reply.push_back(c);
            if (c == 'R') break;
        }
        size_t esc = reply.rfind("\x1b[");
        int row = 0, col = 0;
        if (esc != std::string::npos && std::sscanf(reply.c_str() + esc, "\x1b[%d;%dR", &row, &col) == 2 &&
            row >= 1) {
            t->initial_row_ = std::min(row - 1, t->size_.second - 1);
            t->initial_column_ = std::max(0, col - 1);
        }
        // Keys typed before the reply are kept.
        for (size_t i = 0; i < (esc == std::string::npos ? reply.size() : esc); ++i)
            t->decoder_.feed(uint8_t(reply[i]), t->early_keys_);
    }
    return t;
}

TerminalBackend::~TerminalBackend() { restore(); }

// Both finish() and the destructor come here, and restored_ turns the second call into nothing.
// The modes are reset either here or on the signal path, whichever takes g_active down first.
void TerminalBackend::restore() {
    if (restored_) return;
    restored_ = true;
    ScreenRenderer::append_restore(out_);
    write_out();
    if (g_active.exchange(false)) tcsetattr(g_fd, TCSAFLUSH, &g_saved);
}

std::pair<int, int> TerminalBackend::host_size() const {
    winsize ws{};
    if (ioctl(output_fd_, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return {80, 25};
    return clamp_screen_size(ws.ws_col, ws.ws_row);
}

std::pair<int, int> TerminalBackend::initial_size() { return size_; }

bool TerminalBackend::notice_too_small(int columns, int rows) {
    if (too_small_said_ || (columns <= size_.first && rows <= size_.second)) return false;
    too_small_said_ = true;
    // One line, cut to the terminal's width, so that the rows below it are where they
    // are counted.
    std::string notice = "zorvane: the terminal (" + std::to_string(size_.first) + "x" +
                         std::to_string(size_.second) + ") is smaller than the PC's screen (" +
                         std::to_string(columns) + "x" + std::to_string(rows) + ")";
    notice.resize(std::min(notice.size(), size_t(std::max(1, size_.first - 1))));
    out_ += "\x1b[0m" + notice + "\r\n";
    return true;
}

int TerminalBackend::start_row(int columns, int rows) {
    // The PC's screen starts at the terminal's cursor, on a line of its own after the
    // notice when the terminal is too small for it.
    int row = initial_row_;
    if (columns > size_.first || rows > size_.second) {
        if (initial_column_ > 0) out_ += "\r\n";
        notice_too_small(columns, rows);
        row = std::min(row + 1 + (initial_column_ > 0 ? 1 : 0), size_.second - 1);
    }
    ScreenPlacement placement = place_screen(size_.second, rows, row);
    renderer_.start(size_.first, size_.second, columns, rows, placement);
    started_ = true;
    pc_size_ = {columns, rows};
    write_out();
    return placement.start_row;
}

std::optional<std::pair<int, int>> TerminalBackend::size_change() {
    if (!g_resized.exchange(false)) return std::nullopt;
    auto s = host_size();
    if (s == size_) return std::nullopt;
    size_ = s;
    if (sizing_ == ScreenSizing::FollowHost) return s;
    // The PC keeps its screen: the terminal is cleared and shows it again from its top
    // (after the notice when it has become too small), at once.
    out_ += "\x1b[0m\x1b[H\x1b[2J";
    bool said = started_ && notice_too_small(pc_size_.first, pc_size_.second);
    renderer_.terminal_resized(s.first, s.second, said ? 1 : 0);
    if (screen_ != nullptr) refresh(*screen_);
    return std::nullopt;
}

void TerminalBackend::write_out() {
    size_t done = 0;
    while (done < out_.size()) {
        ssize_t n = ::write(output_fd_, out_.data() + done, out_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    out_.clear();
}

void TerminalBackend::poll_input(std::vector<KeyEvent>& out, int timeout_ms) {
    if (!early_keys_.empty()) {
        out.insert(out.end(), early_keys_.begin(), early_keys_.end());
        early_keys_.clear();
        return;
    }
    if (ended_) return;
    for (;;) {
        pollfd p{input_fd_, POLLIN, 0};
        // While a sequence is half read, the short wait replaces the caller's timeout, because an
        // ESC may be the Esc key or the first byte of an arrow key.
        int n = ::poll(&p, 1, decoder_.pending() ? SEQUENCE_WAIT_MS : timeout_ms);
        if (n <= 0) {
            // Nothing more came: a lone ESC is the Esc key, a cut-off sequence is dropped.
            if (decoder_.pending()) decoder_.flush(out);
            return;
        }
        uint8_t bytes[256];
        ssize_t got = ::read(input_fd_, bytes, sizeof bytes);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) return;
        // End of input or a lasting error: the decoder gives out what it holds, and ended_ makes
        // later calls return without polling.
        if (got <= 0) {
            decoder_.flush(out);
            ended_ = true;
            return;
        }
        for (ssize_t i = 0; i < got; ++i) decoder_.feed(bytes[i], out);
        if (!decoder_.pending()) return;
        timeout_ms = 0;
    }
}

void TerminalBackend::refresh(const TextScreen& screen) {
    if (!started_) {
        started_ = true;
        renderer_.reset(screen.columns(), screen.rows());
    }
    std::pair<int, int> pc_size{screen.columns(), screen.rows()};
    if (pc_size != pc_size_) {
        // A mode set made the PC's screen larger than the terminal: the terminal is
        // cleared for it, below the notice.
        pc_size_ = pc_size;
        if (!too_small_said_ && (pc_size.first > size_.first || pc_size.second > size_.second)) {
            out_ += "\x1b[0m\x1b[H\x1b[2J";
            notice_too_small(pc_size.first, pc_size.second);
            renderer_.terminal_resized(size_.first, size_.second, 1);
        }
    }
    uint8_t page = screen.active_page();
    auto cursor = screen.cursor(page);
    renderer_.render(screen.page_cells(page), screen.columns(), screen.rows(), cursor.column, cursor.row,
                     screen.cursor_shape(), out_);
    write_out();
    g_mid_line = cursor.column != 0;
}

void TerminalBackend::before_scroll() {
    // Lines that scroll away are shown first, so that the terminal's scrollback keeps them.
    if (screen_ != nullptr) {
        if (!started_) {
            started_ = true;
            renderer_.reset(screen_->columns(), screen_->rows());
        }
        uint8_t page = screen_->active_page();
        auto cursor = screen_->cursor(page);
        // This output is just collected in out_. scrolled_up() appends its newlines behind it, so
        // the terminal gets the text before the scroll.
        renderer_.render(screen_->page_cells(page), screen_->columns(), screen_->rows(), cursor.column,
                         cursor.row, screen_->cursor_shape(), out_);
    }
}

void TerminalBackend::scrolled_up(int lines) {
    renderer_.scroll_up(lines, out_);
    if (out_.size() > (1 << 16)) write_out();
}

void TerminalBackend::cleared() {
    if (!started_ || screen_ == nullptr) return;  // the user's own lines stay until the PC writes
    renderer_.cleared(out_);
}

// The pitch is ignored, as a terminal has a single bell, and a tone within 100 ms of the last bell
// is dropped.
void TerminalBackend::tone(unsigned) {
    long long now = now_ms();
    if (now - last_bell_ms_ < 100) return;
    last_bell_ms_ = now;
    out_ += '\a';
    write_out();
}

void TerminalBackend::set_code_page(uint16_t code_page) {
    renderer_.set_code_page(code_page);
    decoder_.set_code_page(code_page);
    // The same byte may now be another glyph, which render() cannot notice because it compares
    // bytes and attributes. Wiping makes it draw the cells again.
    if (screen_ != nullptr && started_) cleared();
}

void TerminalBackend::finish(const TextScreen& screen) {
    if (started_) {
        refresh(screen);
        // Leave the terminal's cursor on a fresh line below the PC's output.
        auto cursor = screen.cursor(screen.active_page());
        if (cursor.column != 0) out_ += "\r\n";
    }
    restore();
}

}  // namespace zorvane
