// MORE: shows text a screen at a time. It reads its standard input (MORE < FILE, or the
// end of a pipe) or the files named, and after each screenful waits with "-- More --" for
// a key. The screen's size is the BIOS data area's; paging happens when the output is the
// console, so that MORE into a file copies the text whole.
#include "shell/dos/bios_calls.hpp"
#include "shell/dos/handle_io.hpp"
#include "shell/dos/int21.hpp"
#include "utilities/utility.hpp"

namespace zorvane::utilities {

namespace {

constexpr uint8_t OK = 0;
constexpr uint8_t FAILED = 1;
constexpr uint8_t CTRL_C = 0x03;
constexpr uint16_t TAB_WIDTH = 8;

constexpr std::string_view USAGE =
    "Shows text one screen at a time.\n"
    "\n"
    "MORE [drive:][path]filename...\n"
    "MORE < [drive:][path]filename\n"
    "command | MORE\n"
    "\n"
    "After each screen, \"-- More --\" waits for a key; Ctrl-C stops.\n";

constexpr std::string_view PROMPT = "-- More --";

class Pager {
public:
    explicit Pager(UtilityContext& u) : u_(u), out_(u, shell::STDOUT_HANDLE) {
        paging_ = is_device(u, shell::STDOUT_HANDLE);
        shell::bios::ScreenShape shape = shell::bios::screen_shape(u);
        columns_ = std::max<uint16_t>(shape.columns, 1);
        page_rows_ = std::max<uint16_t>(uint16_t(shape.rows), 2) - 1;
    }

    // One line of text; false when the output failed.
    bool show(std::string_view line) {
        uint16_t rows = rows_of(line);
        if (paging_ && rows_used_ > 0 && rows_used_ + rows > page_rows_) {
            wait_for_key();
            rows_used_ = 0;
        }
        out_.line(line);
        rows_used_ = uint16_t(rows_used_ + rows);
        return out_.error() == DosError::None;
    }

    DosError finish() { return out_.flush(); }

private:
    // The screen rows a line takes: it wraps at the screen's width, tabs to multiples of 8.
    uint16_t rows_of(std::string_view line) const {
        uint32_t column = 0;
        for (char c : line) column = c == '\t' ? (column / TAB_WIDTH + 1) * TAB_WIDTH : column + 1;
        if (column == 0) return 1;
        return uint16_t(std::min<uint32_t>((column + columns_ - 1) / columns_, page_rows_));
    }

    void wait_for_key() {
        out_.write(PROMPT);
        static_cast<void>(out_.flush());  // its error is kept for the last flush
        shell::bios::Key key = shell::bios::read_key(u_);
        if (key.character == CTRL_C || (key.character == 0 && key.scan == 0)) {
            // Ctrl-C or Ctrl-Break: the key goes back to the keyboard for DOS's break check,
            // which asks the parent's Ctrl-C handler whether to stop.
            shell::bios::store_key(u_, key);
            shell::dos::input_waiting(u_);
        }
        out_.write("\r\n");
    }

    UtilityContext& u_;
    Output out_;
    bool paging_ = false;
    uint16_t columns_ = 80;
    uint16_t page_rows_ = 24;
    uint16_t rows_used_ = 0;
};

bool page_handle(UtilityContext& u, Pager& pager, uint16_t handle) {
    LineReader reader(u, handle);
    while (auto line = reader.next())
        if (!pager.show(*line)) return false;
    return reader.error() == DosError::None;
}

}  // namespace

uint8_t more_main(UtilityContext& u, std::string_view tail) {
    CommandLine line = parse_command_line(tail);
    if (line.help) {
        say(u, USAGE);
        return OK;
    }
    if (!line.switches.empty()) {
        invalid_switch(u, line.switches.front());
        return FAILED;
    }
    Pager pager(u);
    uint8_t status = OK;
    if (line.words.empty()) {
        if (!page_handle(u, pager, shell::STDIN_HANDLE)) status = FAILED;
    }
    for (const std::string& word : line.words) {
        std::string name = unquote(word);
        auto handle = shell::dos::open(u, name, shell::dos::OPEN_READ);
        if (!handle) {
            static_cast<void>(pager.finish());  // its error is kept for the last flush
            complain(u, std::string(dos_error_text(handle.error())) + " - " + name + "\n");
            status = FAILED;
            continue;
        }
        bool shown = page_handle(u, pager, *handle);
        (void)shell::dos::close(u, *handle);
        if (!shown) {
            status = FAILED;
            break;
        }
    }
    if (DosError e = pager.finish(); e != DosError::None) {
        complain(u, "MORE: the text cannot be written: " + std::string(dos_error_text(e)) + "\n");
        return FAILED;
    }
    return status;
}

}  // namespace zorvane::utilities
