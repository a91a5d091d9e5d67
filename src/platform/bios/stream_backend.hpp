// The stream back end, for pipes and files: teletype text goes to the host as text (CR LF
// as LF, code-page characters as UTF-8) or as the exact bytes, and host input bytes are
// typed as keys (a line end is Enter) or, from a pipe or file, read as data.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/bios/console_backend.hpp"

namespace zorvane {

enum class StreamOutput { Text, Raw };

class StreamBackend : public ConsoleBackend {
public:
    // Text of the error stream goes to error_output, the rest to output.
    StreamBackend(int input_fd, FILE* output, FILE* error_output, StreamOutput mode);
    ~StreamBackend() override;

    void poll_input(std::vector<KeyEvent>& out, int timeout_ms) override;
    bool input_ended() const override {
        return ended_ && input_at_ == input_.size() && held_.empty() && data_owed_.empty();
    }
    bool input_is_data() const override { return input_is_data_; }
    size_t read_data(std::span<uint8_t> out, int timeout_ms) override;
    std::pair<int, int> initial_size() override { return {80, 25}; }
    void text_output(std::span<const uint8_t> bytes) override;
    void error_output(std::span<const uint8_t> bytes) override;
    void refresh(const TextScreen&) override { flush_output(); }
    void set_code_page(uint16_t code_page) override { code_page_ = code_page; }
    void finish(const TextScreen&) override;

    // Turns host input bytes into keys (exposed for tests).
    void decode_input(std::span<const uint8_t> bytes, std::vector<KeyEvent>& out);

private:
    // Where the buffered text goes and how a CR held back in it ends.
    struct HostStream {
        FILE* file;
        bool pending_cr = false;  // a CR whose LF may still come
    };
    void append(HostStream& stream, std::span<const uint8_t> bytes);
    void switch_to(HostStream& stream);
    void flush_output();
    // Makes sure host input is waiting in input_, reading it when none is; false when
    // none came within timeout_ms or the input has ended.
    bool fill_input(int timeout_ms);

    int input_fd_;
    bool input_is_data_;
    HostStream output_;
    HostStream error_;
    HostStream* current_ = &output_;  // the stream the buffer holds text for
    StreamOutput mode_;
    uint16_t code_page_ = CODE_PAGE_US;
    bool ended_ = false;           // the host input is at its end (input_ may still hold bytes)
    std::vector<uint8_t> input_;   // host input read and not yet typed or taken as data
    size_t input_at_ = 0;          // the next byte of input_
    bool after_input_cr_ = false;  // input: a CR was Enter; an LF right behind it is not
    Utf8Decoder utf8_;
    std::string held_;       // bytes of an unfinished UTF-8 sequence
    std::string data_owed_;  // input decoded as data that a read had no room for
    std::string buffer_;
};

// Converts guest text to host text: CR LF becomes LF, BEL is dropped (it sounds), bytes
// from 80h on become the UTF-8 of their code-page glyph. pending_cr carries a CR across
// calls.
void append_host_text(std::string& out, std::span<const uint8_t> bytes, uint16_t code_page, bool* pending_cr);

}  // namespace zorvane
