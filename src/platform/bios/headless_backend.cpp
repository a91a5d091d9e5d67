// Headless back end: scripted keys in, the screen as text out.
#include "platform/bios/headless_backend.hpp"

#include <cstdio>
#include <cstdlib>

namespace zorvane {

namespace {
// Plays a fixed list of key events into the virtual PC and, at the end, writes the active screen
// page out as UTF-8 text. Each poll hands over the next few events without waiting, so the timeout
// goes unused, and input counts as ended once the last event is given out. The final dump uses the
// last code page set, and an empty path means no dump at all.
constexpr size_t KEYS_PER_POLL = 16;
}

HeadlessBackend::HeadlessBackend(int columns, int rows, std::vector<KeyEvent> keys, std::string dump_path)
    : columns_(columns), rows_(rows), keys_(std::move(keys)), dump_path_(std::move(dump_path)) {}

void HeadlessBackend::poll_input(std::vector<KeyEvent>& out, int) {
    for (size_t n = 0; n < KEYS_PER_POLL && next_ < keys_.size(); ++n) out.push_back(keys_[next_++]);
}

void HeadlessBackend::finish(const TextScreen& screen) {
    if (dump_path_.empty()) return;
    std::string text = screen_text(screen, code_page_);
    FILE* f = dump_path_ == "-" ? stdout : std::fopen(dump_path_.c_str(), "w");
    bool ok = f != nullptr && std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // The flush or close stands before ok, so it runs even after a short write; buffered output
    // may report its error only here. Stdout is flushed but left open.
    if (f == stdout)
        ok = std::fflush(f) == 0 && ok;
    else if (f != nullptr)
        ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        std::fprintf(stderr, "zorvane: cannot write the screen dump %s\n", dump_path_.c_str());
        dump_failed_ = true;
    }
}

std::string screen_text(const TextScreen& screen, uint16_t code_page) {
    std::vector<uint8_t> cells = screen.page_cells(screen.active_page());
    int columns = screen.columns(), rows = screen.rows();
    std::string out;
    size_t keep = 0;  // length of out up to the last row with text
    for (int row = 0; row < rows; ++row) {
        int last = columns - 1;
        auto blank = [&](int col) {
            // Cells are byte pairs with the character first, hence the factor of 2.
            uint8_t c = cells[(size_t(row) * columns + col) * 2];
            return c == ' ' || c == 0 || c == 0xFF;
        };
        while (last >= 0 && blank(last)) --last;
        for (int col = 0; col <= last; ++col)
            append_utf8(out, code_page_glyph(code_page, cells[(size_t(row) * columns + col) * 2]));
        // The extra 1 covers the newline pushed next, so the final resize keeps the last text
        // row's line end.
        if (last >= 0) keep = out.size() + 1;
        out.push_back('\n');
    }
    out.resize(keep);
    return out;
}

bool parse_screen_size(const std::string& text, int* columns, int* rows) {
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (i != x && (text[i] < '0' || text[i] > '9')) return false;
    // Five digits a side keep atoi within int.
    if (x > 5 || text.size() - x - 1 > 5) return false;
    *columns = std::atoi(text.substr(0, x).c_str());
    *rows = std::atoi(text.substr(x + 1).c_str());
    return *columns > 0 && *rows > 0;
}

}  // namespace zorvane
