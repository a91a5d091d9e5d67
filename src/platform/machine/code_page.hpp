// Code pages 437 and 850: the Unicode glyph of each byte on the text screen, the way back
// from Unicode to a byte for typed text, and a small UTF-8 encoder and decoder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorvane {

inline constexpr uint16_t CODE_PAGE_US = 437;
inline constexpr uint16_t CODE_PAGE_MULTILINGUAL = 850;

// Whether the console has glyph tables for this code page.
bool code_page_supported(uint16_t code_page);

// The glyph a byte shows as on the text screen (control bytes show as their PC symbols,
// 00h as a blank). Unknown code pages use 437.
char32_t code_page_glyph(uint16_t code_page, uint8_t byte);

// The byte that stands for a typed character: ASCII as itself, others by the code page's
// table; nothing when the code page has no such character.
std::optional<uint8_t> code_page_byte(uint16_t code_page, char32_t c);

void append_utf8(std::string& out, char32_t c);

// Code-page bytes as host text (file names): bytes 80h-FFh as the UTF-8 of their glyphs,
// the others as they are.
std::string code_page_to_utf8(uint16_t code_page, std::string_view bytes);

// Host text back as code-page bytes: ASCII as it is, each other character as the byte
// whose glyph it is in the code page; nothing when the text is not valid UTF-8 or holds a
// character the code page's bytes 80h-FFh do not have.
std::optional<std::string> utf8_to_code_page(uint16_t code_page, std::string_view text);

// Decodes UTF-8 a byte at a time. feed() gives a character when one is complete; a byte
// that cannot start a sequence, or that breaks off one, is reported as invalid, and the
// unfinished sequence is dropped with it.
class Utf8Decoder {
public:
    enum class Result { Pending, Character, Invalid };
    Result feed(uint8_t byte, char32_t* out);
    bool pending() const { return need_ != 0; }
    void reset() { need_ = 0; }

private:
    char32_t value_ = 0;
    int need_ = 0;
    char32_t minimum_ = 0;
};

}  // namespace zorvane
