// File-name parsing into an FCB (INT 21h 29h): drive byte and the blank-padded 8+3 name.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zorvane {

// INT 21h 29h control bits in AL.
inline constexpr uint8_t FCB_PARSE_SKIP_SEPARATOR = 0x01;
inline constexpr uint8_t FCB_PARSE_KEEP_DRIVE = 0x02;
inline constexpr uint8_t FCB_PARSE_KEEP_NAME = 0x04;
inline constexpr uint8_t FCB_PARSE_KEEP_EXTENSION = 0x08;

struct FcbParse {
    size_t consumed = 0;  // bytes of input taken (SI moves by this much)
    uint8_t result = 0;   // AL: 0 plain, 1 wildcards, FFh invalid drive
    // What was found; the caller writes only what the control bits allow.
    bool has_drive = false;
    uint8_t drive = 0;  // 1 = A:
    bool has_name = false;
    bool has_extension = false;
    std::array<uint8_t, 8> name{};
    std::array<uint8_t, 3> extension{};
};

// drive_valid(n) tells whether drive n (1 = A:) exists.
FcbParse parse_fcb_name(std::string_view input, uint8_t control, bool (*drive_valid)(uint8_t, void*),
                        void* context);

}  // namespace zorvane
