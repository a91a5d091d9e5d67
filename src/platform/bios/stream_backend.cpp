// Stream back end: host stdout and stdin as the console.
#include "platform/bios/stream_backend.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace zorvane {

namespace {
constexpr size_t OUTPUT_FLUSH_BYTES = 1 << 16;
}

void append_host_text(std::string& out, std::span<const uint8_t> bytes, uint16_t code_page, bool* pending_cr) {
    const size_t n = bytes.size();
    for (size_t i = 0; i < n; ++i) {
        uint8_t c = bytes[i];
        if (!*pending_cr && c != '\r' && c != 0x07 && c < 0x80) {
            // A run that needs no change is copied as it stands.
            size_t end = i + 1;
            while (end < n && bytes[end] != '\r' && bytes[end] != 0x07 && bytes[end] < 0x80) ++end;
            out.append(reinterpret_cast<const char*>(bytes.data() + i), end - i);
            i = end - 1;
            continue;
        }
        if (*pending_cr) {
            *pending_cr = false;
            if (c != '\n') out.push_back('\r');
        }
        if (c == '\r') {
            *pending_cr = true;
        } else if (c == 0x07) {
            continue;
        } else if (c < 0x80) {
            out.push_back(char(c));
        } else {
            append_utf8(out, code_page_glyph(code_page, c));
        }
    }
}

StreamBackend::StreamBackend(int input_fd, FILE* output, FILE* error_output, StreamOutput mode)
    : input_fd_(input_fd), output_{output}, error_{error_output}, mode_(mode) {}

StreamBackend::~StreamBackend() { flush_output(); }

void StreamBackend::text_output(std::span<const uint8_t> bytes) { append(output_, bytes); }

void StreamBackend::error_output(std::span<const uint8_t> bytes) {
    append(error_, bytes);
    // Error text goes out at once, so that it stands where it was written among the rest
    // when both streams reach the same place.
    flush_output();
}

void StreamBackend::append(HostStream& stream, std::span<const uint8_t> bytes) {
    switch_to(stream);
    if (mode_ == StreamOutput::Raw)
        buffer_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    else
        append_host_text(buffer_, bytes, code_page_, &stream.pending_cr);
    if (buffer_.size() >= OUTPUT_FLUSH_BYTES) flush_output();
}

void StreamBackend::switch_to(HostStream& stream) {
    if (current_ == &stream) return;
    // A CR held back on the other stream will not meet its LF there.
    if (current_->pending_cr) buffer_.push_back('\r');
    current_->pending_cr = false;
    flush_output();
    current_ = &stream;
}

void StreamBackend::flush_output() {
    if (!buffer_.empty()) {
        std::fwrite(buffer_.data(), 1, buffer_.size(), current_->file);
        buffer_.clear();
    }
    std::fflush(current_->file);
}

void StreamBackend::finish(const TextScreen&) {
    for (HostStream* s : {&error_, &output_}) {
        switch_to(*s);
        if (s->pending_cr) buffer_.push_back('\r');
        s->pending_cr = false;
        flush_output();
    }
}

void StreamBackend::decode_input(std::span<const uint8_t> bytes, std::vector<KeyEvent>& out) {
    auto raw_key = [&](uint8_t b) { out.push_back({KeyEvent::Kind::Key, bios_code_for_byte(b)}); };
    for (uint8_t b : bytes) {
        if (utf8_.pending()) {
            char32_t c = 0;
            switch (utf8_.feed(b, &c)) {
                case Utf8Decoder::Result::Pending: held_.push_back(b); continue;
                case Utf8Decoder::Result::Character:
                    held_.clear();
                    if (auto byte = code_page_byte(code_page_, c)) raw_key(*byte);
                    continue;
                case Utf8Decoder::Result::Invalid:
                    // Not UTF-8 after all: the held bytes are code-page bytes as they stand,
                    // and this byte starts afresh.
                    for (uint8_t h : held_) raw_key(h);
                    held_.clear();
                    break;
            }
        }
        if (b == '\n' && after_input_cr_) {
            after_input_cr_ = false;
            continue;
        }
        after_input_cr_ = b == '\r';
        if (b == '\r' || b == '\n') {
            out.push_back({KeyEvent::Kind::Key, 0x1C0D});
            continue;
        }
        if (mode_ == StreamOutput::Raw || b < 0x80) {
            raw_key(b);
            continue;
        }
        char32_t c = 0;
        if (utf8_.feed(b, &c) == Utf8Decoder::Result::Pending)
            held_.push_back(b);
        else
            raw_key(b);  // a byte that cannot start UTF-8
    }
}

void StreamBackend::poll_input(std::vector<KeyEvent>& out, int timeout_ms) {
    if (ended_) return;
    flush_output();
    pollfd p{input_fd_, POLLIN, 0};
    int n = ::poll(&p, 1, timeout_ms);
    if (n <= 0) return;
    uint8_t bytes[4096];
    ssize_t got = ::read(input_fd_, bytes, sizeof bytes);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (got <= 0) {
        ended_ = true;
        // Input that ends inside a UTF-8 sequence: its bytes are typed as they stand.
        for (uint8_t h : held_) out.push_back({KeyEvent::Kind::Key, bios_code_for_byte(h)});
        held_.clear();
        utf8_.reset();
        return;
    }
    decode_input({bytes, size_t(got)}, out);
}

}  // namespace zorvane
