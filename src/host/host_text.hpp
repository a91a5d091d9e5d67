// Text from the host's command line for the PC: UTF-8 decoded to the bytes of the active
// code page, as typed input is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorvane {

struct HostTextResult {
    std::optional<std::string> text;  // nothing when a character has no byte in the code page
    char32_t missing = 0;             // that character
};

// UTF-8 sequences become their code-page bytes; bytes that are not UTF-8 stay as they are.
HostTextResult host_text_to_code_page(std::string_view text, uint16_t code_page);

}  // namespace zorvane
