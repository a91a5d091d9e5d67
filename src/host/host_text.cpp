// Host command-line text to code-page bytes.
#include "host/host_text.hpp"

#include <vector>

#include "platform/machine/code_page.hpp"

namespace zorvane {

HostTextResult host_text_to_code_page(std::string_view text, uint16_t code_page) {
    std::string out;
    std::vector<uint8_t> held;
    Utf8Decoder utf8;
    for (uint8_t b : text) {
        if (!utf8.pending() && b < 0x80) {
            out.push_back(char(b));
            continue;
        }
        char32_t c = 0;
        switch (utf8.feed(b, &c)) {
            case Utf8Decoder::Result::Pending: held.push_back(b); break;
            case Utf8Decoder::Result::Character:
                held.clear();
                if (auto byte = code_page_byte(code_page, c)) {
                    out.push_back(char(*byte));
                } else {
                    // Dropping or replacing it would run another command than the one given.
                    return {std::nullopt, c};
                }
                break;
            case Utf8Decoder::Result::Invalid:
                // Not UTF-8 after all: the held bytes are code-page bytes as they stand, and
                // this byte starts afresh.
                for (uint8_t h : held) out.push_back(char(h));
                held.clear();
                if (b < 0x80) {
                    out.push_back(char(b));
                } else if (utf8.feed(b, &c) == Utf8Decoder::Result::Pending) {
                    held.push_back(b);
                } else {
                    out.push_back(char(b));
                }
                break;
        }
    }
    for (uint8_t h : held) out.push_back(char(h));
    return {out, 0};
}

}  // namespace zorvane
