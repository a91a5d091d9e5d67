// Fuzz target: the terminal key decoder (escape sequences, UTF-8, the Ctrl-\ prefix) and
// the headless key-script parser, on any bytes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bios/keys.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zorvane;
    for (uint16_t code_page : {uint16_t(437), uint16_t(850)}) {
        TerminalKeyDecoder decoder(code_page);
        std::vector<KeyEvent> events;
        std::string error;
        for (size_t i = 0; i < size; ++i) decoder.feed(data[i], events);
        decoder.flush(events);
        parse_key_script(std::string_view(reinterpret_cast<const char*>(data), size), code_page, &error);
    }
    return 0;
}
