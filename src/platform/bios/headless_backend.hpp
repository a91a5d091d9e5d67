// The headless back end, for tests: an in-memory screen of a given size, keys from a key
// script, and the final screen written out as text.
#pragma once

#include <string>
#include <vector>

#include "platform/bios/console_backend.hpp"

namespace zorvane {

class HeadlessBackend : public ConsoleBackend {
public:
    HeadlessBackend(int columns, int rows, std::vector<KeyEvent> keys, std::string dump_path);

    void poll_input(std::vector<KeyEvent>& out, int timeout_ms) override;
    bool input_ended() const override { return next_ >= keys_.size(); }
    std::pair<int, int> initial_size() override { return {columns_, rows_}; }
    void set_code_page(uint16_t code_page) override { code_page_ = code_page; }
    void finish(const TextScreen& screen) override;
    bool finish_failed() const override { return dump_failed_; }

private:
    int columns_, rows_;
    std::vector<KeyEvent> keys_;
    size_t next_ = 0;
    std::string dump_path_;
    bool dump_failed_ = false;
    uint16_t code_page_ = CODE_PAGE_US;
};

// The active page as UTF-8 text: one line per row, trailing blanks and blank rows at the
// end left out.
std::string screen_text(const TextScreen& screen, uint16_t code_page);

// Parses "COLSxROWS".
bool parse_screen_size(const std::string& text, int* columns, int* rows);

}  // namespace zorvane
