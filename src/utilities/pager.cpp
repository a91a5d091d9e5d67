// The screen-at-a-time output of MORE and MEM /P.
#include "utilities/pager.hpp"

#include <algorithm>

#include "shell/dos/bios_calls.hpp"
#include "shell/dos/handle_io.hpp"
#include "shell/dos/int21.hpp"

namespace zorvane::utilities {

namespace {

constexpr uint8_t CTRL_C = 0x03;
constexpr uint16_t TAB_WIDTH = 8;

}  // namespace

Pager::Pager(UtilityContext& u, std::string_view prompt, Paging paging)
    : u_(u), out_(u, shell::STDOUT_HANDLE), prompt_(prompt) {
    paging_ = paging == Paging::OnConsole && is_device(u, shell::STDOUT_HANDLE);
    shell::bios::ScreenShape shape = shell::bios::screen_shape(u);
    columns_ = std::max<uint16_t>(shape.columns, 1);
    page_rows_ = std::max<uint16_t>(uint16_t(shape.rows), 2) - 1;
}

bool Pager::show(std::string_view line) {
    uint16_t rows = rows_of(line);
    if (paging_ && rows_used_ > 0 && rows_used_ + rows > page_rows_) {
        wait_for_key();
        rows_used_ = 0;
    }
    out_.line(line);
    rows_used_ = uint16_t(rows_used_ + rows);
    return out_.error() == DosError::None;
}

// The screen rows a line takes: it wraps at the screen's width, tabs to multiples of 8.
uint16_t Pager::rows_of(std::string_view line) const {
    uint32_t column = 0;
    for (char c : line) column = c == '\t' ? (column / TAB_WIDTH + 1) * TAB_WIDTH : column + 1;
    if (column == 0) return 1;
    return uint16_t(std::min<uint32_t>((column + columns_ - 1) / columns_, page_rows_));
}

void Pager::wait_for_key() {
    out_.write(prompt_);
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

}  // namespace zorvane::utilities
