// Byte layouts of the resources appended to the shell's executable and of the message
// catalogue resource, with the builders the catalogue tool and the tests use. Pure data
// code: no DOS, no guest memory.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvane::shell {

// The 16-byte trailer after each resource's data: size (32 bits), id, version, cookie.
inline constexpr size_t RESOURCE_TRAILER_SIZE = 16;
inline constexpr char RESOURCE_COOKIE[] = "ZORVANE ";  // 8 bytes, no terminator stored
inline constexpr uint16_t RESOURCE_ANY_ID = 0x8001;

inline constexpr uint16_t RESOURCE_ID_CATALOGUE = 0;
inline constexpr uint16_t RESOURCE_ID_CRITICAL_HANDLER = 1;
inline constexpr uint16_t RESOURCE_ID_RESERVED = 2;

struct ResourceTrailer {
    uint32_t size = 0;
    uint16_t id = 0;
    uint16_t version = 0;
};

std::vector<uint8_t> encode_trailer(const ResourceTrailer& trailer);
// Nothing when the cookie differs.
std::optional<ResourceTrailer> decode_trailer(const uint8_t* bytes);

// Appends one resource (its data, then its trailer) to a byte image.
void append_resource(std::vector<uint8_t>& image, uint16_t id, uint16_t version,
                     const std::vector<uint8_t>& data);

// Catalogue resource: signature, 4 skipped bytes, N, T, the index of N (offset, length)
// pairs, the text area.
inline constexpr char CATALOGUE_SIGNATURE[] = "Quorbix STRINGS v3";  // 18 bytes stored
inline constexpr size_t CATALOGUE_SIGNATURE_SIZE = 18;
inline constexpr size_t CATALOGUE_HEADER_SIZE = 26;

// The texts by message number, each as raw bytes without its terminating zero.
using MessageTexts = std::map<uint16_t, std::string>;

// Builds the catalogue resource for numbers 0 .. count-1 (count 0: one past the highest
// number given). Nothing when the result would not fit its 16-bit sizes.
std::optional<std::vector<uint8_t>> build_catalogue(const MessageTexts& texts, uint16_t count = 0);

// The message source format:
//   # comment                          (also blank lines)
//   NUMBER "text"                      an ordinary message
//   NUMBER choice "KEYS" "ANSWERS" "question"
//                                      a choice message: one key byte per character of
//                                      KEYS, and one answer digit (0-9) per key in ANSWERS
//   "more text"                        an indented line of strings continues the last text
// Strings use the C escapes \n \r \t \a \b \\ \" \xHH and \ooo.
struct MessageSourceError {
    int line = 0;
    std::string what;
};
std::optional<MessageTexts> parse_message_source(std::string_view source, MessageSourceError* error);

}  // namespace zorvane::shell
