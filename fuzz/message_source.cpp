// Fuzz target: the message catalogue source parser and the catalogue it builds, and the
// resource trailer decoder that finds resources in COMMAND.COM.
#include <cstdint>
#include <string_view>

#include "shell/messages/resource_format.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zorvane::shell;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    MessageSourceError error;
    if (auto texts = parse_message_source(text, &error)) build_catalogue(*texts);
    if (size >= RESOURCE_TRAILER_SIZE) decode_trailer(data + size - RESOURCE_TRAILER_SIZE);
    return 0;
}
