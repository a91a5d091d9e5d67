// Stream back end: host stdout and stdin as the console.
#include "platform/bios/stream_backend.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace zorvane {

namespace {
constexpr size_t OUTPUT_FLUSH_BYTES = 1 << 16;
}

namespace {

// The UTF-8 of the glyphs of bytes 80h-FFh of a code page, worked out once.
struct Utf8Glyphs {
    struct Glyph {
        char bytes[4];
        uint8_t length;
    };
    Glyph glyph[128];
    size_t longest = 1;
};

const Utf8Glyphs& utf8_glyphs(uint16_t code_page) {
    static std::mutex lock;
    static std::map<uint16_t, std::unique_ptr<Utf8Glyphs>> tables;
    std::lock_guard<std::mutex> hold(lock);
    auto& table = tables[code_page];
    if (!table) {
        table = std::make_unique<Utf8Glyphs>();
        for (int c = 0x80; c <= 0xFF; ++c) {
            std::string text;
            append_utf8(text, code_page_glyph(code_page, uint8_t(c)));
            auto& g = table->glyph[c - 0x80];
            g = {};
            g.length = uint8_t(std::min<size_t>(text.size(), sizeof g.bytes));
            std::memcpy(g.bytes, text.data(), g.length);
            table->longest = std::max<size_t>(table->longest, g.length);
        }
    }
    return *table;
}

}  // namespace

void append_host_text(std::string& out, std::span<const uint8_t> bytes, uint16_t code_page,
                      bool* pending_cr) {
    const Utf8Glyphs& glyphs = utf8_glyphs(code_page);
    const size_t n = bytes.size();
    // Room for the longest result (a held-back CR, then every byte as its longest glyph,
    // and the whole 4 bytes of the last glyph copied), written through a pointer and cut
    // to what was written.
    const size_t start = out.size();
    out.resize(start + 1 + n * glyphs.longest + sizeof(Utf8Glyphs::Glyph::bytes));
    char* w = out.data() + start;
    bool cr = *pending_cr;
    for (size_t i = 0; i < n; ++i) {
        uint8_t c = bytes[i];
        if (cr) {
            cr = false;
            if (c != '\n') *w++ = '\r';
        }
        if (c < 0x80) {
            if (c == '\r')
                cr = true;
            else if (c != 0x07)
                *w++ = char(c);
        } else {
            const Utf8Glyphs::Glyph& g = glyphs.glyph[c - 0x80];
            std::memcpy(w, g.bytes, sizeof g.bytes);
            w += g.length;
        }
    }
    *pending_cr = cr;
    out.resize(size_t(w - out.data()));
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
    // A NUL types the key that reads as 0 and 3 (Ctrl-2); a raw read sees the NUL alone.
    auto raw_key = [&](uint8_t b) {
        out.push_back(
            {KeyEvent::Kind::Key, bios_code_for_byte(b), b == 0 ? HostBytes{{0, 0}, 1} : HostBytes{}});
    };
    size_t cr_enter = SIZE_MAX;  // the Enter of a CR in this read, which a LF may join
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
            // The LF of a CR LF types nothing more; a raw read of CON still sees it, with
            // the Enter of its CR or, when the CR came in the read before, on its own.
            after_input_cr_ = false;
            if (cr_enter != SIZE_MAX)
                out[cr_enter].source = {{'\r', '\n'}, 2};
            else
                out.push_back({KeyEvent::Kind::Bytes, 0, {{'\n', 0}, 1}});
            continue;
        }
        after_input_cr_ = b == '\r';
        if (b == '\r' || b == '\n') {
            if (b == '\r') cr_enter = out.size();
            out.push_back({KeyEvent::Kind::Key, 0x1C0D, b == '\n' ? HostBytes{{'\n', 0}, 1} : HostBytes{}});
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
