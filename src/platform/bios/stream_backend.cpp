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
constexpr size_t INPUT_READ_BYTES = 1 << 16;
// Keys typed from one poll: the rest of what was read waits, so that input a program
// takes as data does not go through the keyboard first.
constexpr size_t KEYS_PER_POLL = 256;
}  // namespace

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
        if (!cr && c >= 0x20 && c < 0x80) {
            // A run of printable ASCII, which stands for itself, in one copy.
            size_t end = i + 1;
            while (end < n && bytes[end] >= 0x20 && bytes[end] < 0x80) ++end;
            std::memcpy(w, bytes.data() + i, end - i);
            w += end - i;
            i = end - 1;
            continue;
        }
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
    : input_fd_(input_fd),
      input_is_data_(!isatty(input_fd)),
      output_{output},
      error_{error_output},
      mode_(mode) {}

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

bool StreamBackend::fill_input(int timeout_ms) {
    if (input_at_ < input_.size()) return true;
    if (ended_) return false;
    pollfd p{input_fd_, POLLIN, 0};
    if (::poll(&p, 1, timeout_ms) <= 0) return false;
    input_.resize(INPUT_READ_BYTES);
    input_at_ = 0;
    ssize_t got = ::read(input_fd_, input_.data(), input_.size());
    if (got < 0 && (errno == EINTR || errno == EAGAIN))
        got = 0;
    else if (got <= 0)
        ended_ = true;
    input_.resize(size_t(std::max<ssize_t>(got, 0)));
    return !input_.empty();
}

void StreamBackend::poll_input(std::vector<KeyEvent>& out, int timeout_ms) {
    if (input_ended()) return;
    flush_output();
    // Bytes decoded as data that no read took are typed first.
    for (char c : data_owed_) out.push_back({KeyEvent::Kind::Key, bios_code_for_byte(uint8_t(c))});
    data_owed_.clear();
    if (!fill_input(timeout_ms)) {
        if (ended_) {
            // Input that ends inside a UTF-8 sequence: its bytes are typed as they stand.
            for (uint8_t h : held_) out.push_back({KeyEvent::Kind::Key, bios_code_for_byte(h)});
            held_.clear();
            utf8_.reset();
        }
        return;
    }
    size_t n = std::min(input_.size() - input_at_, KEYS_PER_POLL);
    decode_input({input_.data() + input_at_, n}, out);
    input_at_ += n;
}

size_t StreamBackend::read_data(std::span<uint8_t> out, int timeout_ms) {
    size_t n = 0;
    auto give_owed = [&] {
        size_t k = std::min(data_owed_.size(), out.size() - n);
        std::memcpy(out.data() + n, data_owed_.data(), k);
        data_owed_.erase(0, k);
        n += k;
    };
    while (n < out.size()) {
        if (!data_owed_.empty()) {
            give_owed();
            continue;
        }
        if (!fill_input(n == 0 ? timeout_ms : 0)) {
            if (ended_ && !held_.empty()) {
                // Input that ends inside a UTF-8 sequence: its bytes as they stand.
                data_owed_ = held_;
                held_.clear();
                utf8_.reset();
                continue;
            }
            break;
        }
        const uint8_t* in = input_.data() + input_at_;
        const uint8_t b = in[0];
        if (!utf8_.pending() && (b < 0x80 || mode_ == StreamOutput::Raw)) {
            // A run of bytes that stand for themselves, up to a Ctrl-C.
            const size_t room = std::min(input_.size() - input_at_, out.size() - n);
            size_t k = 0;
            if (mode_ == StreamOutput::Raw) {
                const void* ctrl_c = std::memchr(in, 0x03, room);
                k = ctrl_c != nullptr ? size_t(static_cast<const uint8_t*>(ctrl_c) - in) : room;
            } else {
                while (k < room && in[k] != 0x03 && in[k] < 0x80) ++k;
            }
            if (k == 0) break;  // a Ctrl-C: it is typed
            std::memcpy(out.data() + n, in, k);
            n += k;
            input_at_ += k;
            after_input_cr_ = in[k - 1] == '\r';
            continue;
        }
        // UTF-8 becomes the code-page byte of its character, as when it is typed.
        after_input_cr_ = false;
        char32_t c = 0;
        if (utf8_.pending()) {
            switch (utf8_.feed(b, &c)) {
                case Utf8Decoder::Result::Pending:
                    held_.push_back(char(b));
                    ++input_at_;
                    continue;
                case Utf8Decoder::Result::Character:
                    held_.clear();
                    ++input_at_;
                    if (auto byte = code_page_byte(code_page_, c)) data_owed_.push_back(char(*byte));
                    continue;
                case Utf8Decoder::Result::Invalid:
                    // Not UTF-8 after all: the held bytes as they stand, and this byte
                    // starts afresh.
                    data_owed_ = held_;
                    held_.clear();
                    continue;
            }
        }
        ++input_at_;
        if (utf8_.feed(b, &c) == Utf8Decoder::Result::Pending)
            held_.push_back(char(b));
        else
            data_owed_.push_back(char(b));  // a byte that cannot start UTF-8
    }
    return n;
}

}  // namespace zorvane
