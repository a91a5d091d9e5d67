// The printf formatter for catalogue messages. It knows the DOS C forms the catalogue uses
// (%s, %Fs, %c, %u, %d, %x, %X, %lu, %ld, %lx, widths, precision, the - 0 + blank # flags)
// and takes its arguments typed from C++: a directive whose argument is missing or of the
// wrong kind is written out as it stands, and nothing is read beyond the arguments given.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace zorvane::shell {

// A 0-terminated string in guest memory, for %Fs (or %s): where it starts.
struct FarString {
    uint16_t segment = 0;
    uint16_t offset = 0;
};

// Reads a far string: its text up to the zero byte, at most limit bytes, never beyond its
// segment. The formatter knows no memory; the caller that formats far strings passes the
// reader of the memory they are in (shell/dos/far_strings.hpp).
using FarStringReader = std::function<std::string(FarString text, size_t limit)>;

struct FormatArg {
    enum class Kind : uint8_t {
        Text,        // %s, %Fs
        FarText,     // %s, %Fs
        Char,        // %c (and, promoted, the 16-bit integer forms)
        Word,        // 16-bit unsigned: %u %x %X %d %c
        SignedWord,  // 16-bit signed
        Long,        // 32-bit unsigned: %lu %lx %lX %ld
        SignedLong,  // 32-bit signed
    };
    Kind kind = Kind::Text;
    std::string_view text;
    FarString far{};
    uint32_t value = 0;
};

// The C++ types a message argument may have. In the DOS C model, int is 16 bits and long
// 32 bits: so int, short and unsigned short pass 16-bit words, while unsigned int, long and
// their unsigned forms pass 32-bit values (uint32_t is the usual 32-bit argument).
inline FormatArg to_format_arg(const char* s) {
    return {FormatArg::Kind::Text, s ? std::string_view(s) : "(null)"};
}
inline FormatArg to_format_arg(std::string_view s) { return {FormatArg::Kind::Text, s}; }
inline FormatArg to_format_arg(const std::string& s) { return {FormatArg::Kind::Text, s}; }
inline FormatArg to_format_arg(FarString s) { return {FormatArg::Kind::FarText, {}, s}; }
inline FormatArg to_format_arg(char c) { return {FormatArg::Kind::Char, {}, {}, uint8_t(c)}; }
inline FormatArg to_format_arg(unsigned char v) { return {FormatArg::Kind::Word, {}, {}, v}; }
inline FormatArg to_format_arg(unsigned short v) { return {FormatArg::Kind::Word, {}, {}, v}; }
inline FormatArg to_format_arg(short v) { return {FormatArg::Kind::SignedWord, {}, {}, uint16_t(v)}; }
inline FormatArg to_format_arg(int v) { return {FormatArg::Kind::SignedWord, {}, {}, uint16_t(v)}; }
inline FormatArg to_format_arg(unsigned int v) { return {FormatArg::Kind::Long, {}, {}, v}; }
inline FormatArg to_format_arg(unsigned long v) { return {FormatArg::Kind::Long, {}, {}, uint32_t(v)}; }
inline FormatArg to_format_arg(long v) { return {FormatArg::Kind::SignedLong, {}, {}, uint32_t(v)}; }
FormatArg to_format_arg(bool) = delete;
FormatArg to_format_arg(std::nullptr_t) = delete;

template <typename... Args>
std::array<FormatArg, sizeof...(Args)> make_format_args(const Args&... args) {
    return {to_format_arg(args)...};
}

// Formats the text up to its first zero byte. Far strings are read with the reader given
// (none: they print as empty).
std::string format_message(std::string_view format, std::span<const FormatArg> args,
                           const FarStringReader& read_far);

}  // namespace zorvane::shell
