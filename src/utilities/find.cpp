// FIND: the lines of its input or of the files named that hold a string (/V: that do not).
// /C counts them, /N numbers them, /I ignores case (the country's case table). The exit
// code is 0 when a line was found, 1 when none was, 2 on an error.
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "shell/dos/country_services.hpp"
#include "shell/dos/handle_io.hpp"
#include "shell/dos/int21.hpp"
#include "shell/text/ascii.hpp"
#include "utilities/utility.hpp"

namespace zorvane::utilities {

namespace {

constexpr uint8_t FOUND = 0;
constexpr uint8_t NOT_FOUND = 1;
constexpr uint8_t FAILED = 2;

constexpr std::string_view USAGE =
    "Searches for a text string in files or in its input.\n"
    "\n"
    "FIND [/V] [/C] [/N] [/I] \"string\" [[drive:][path]filename...]\n"
    "\n"
    "  /V        shows the lines that do not hold the string\n"
    "  /C        shows only the number of lines that hold it\n"
    "  /N        shows each line's number\n"
    "  /I        ignores the case of letters\n"
    "  \"string\"  the text to look for (\"\" in it stands for one \")\n"
    "\n"
    "The exit code is 0 when a line was found, 1 when none was, 2 on an error.\n";

struct Settings {
    bool invert = false;
    bool count_only = false;
    bool numbers = false;
    bool ignore_case = false;
    std::string needle;
    std::array<uint8_t, 256> fold{};  // the case map of /I
};

bool holds(const Settings& s, std::string_view line, std::string& folded) {
    if (!s.ignore_case) return line.find(s.needle) != std::string_view::npos;
    folded.resize(line.size());
    for (size_t i = 0; i < line.size(); ++i) folded[i] = char(s.fold[uint8_t(line[i])]);
    return folded.find(s.needle) != std::string::npos;
}

std::string_view without_line_end(std::string_view line) {
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// The lines of `b` (whole lines, the last one perhaps without its line end) that hold the
// byte c, each given to found(start, end) with its line end: one pass over the bytes, 16
// at a time where the processor compares that many at once.
template <typename Found>
void lines_holding_byte(std::string_view b, char c, Found found) {
    const char* p = b.data();
    const size_t n = b.size();
    size_t line_start = 0;
    bool seen = false;
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i line_feeds = _mm_set1_epi8('\n');
    const __m128i wanted = _mm_set1_epi8(c);
    for (; i + 16 <= n; i += 16) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        unsigned ends = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, line_feeds)));
        unsigned hits = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted)));
        while (ends != 0) {
            unsigned bit = unsigned(__builtin_ctz(ends));
            unsigned up_to = (2u << bit) - 1;  // the bits up to and with this line end
            if (seen || (hits & up_to) != 0) found(line_start, i + bit + 1);
            seen = false;
            hits &= ~up_to;
            ends &= ends - 1;
            line_start = i + bit + 1;
        }
        seen = seen || hits != 0;
    }
#endif
    for (; i < n; ++i) {
        if (p[i] == c) seen = true;
        if (p[i] == '\n') {
            if (seen) found(line_start, i + 1);
            seen = false;
            line_start = i + 1;
        }
    }
    if (seen && line_start < n) found(line_start, n);
}

// The count of lines a window of bytes ends that held the byte, from the masks of its line
// ends and of the bytes wanted (bit k for the window's byte k, `width` bits) and whether
// the line running into it held the byte already (`seen`, updated for the line running
// on). No branch per line: the non-end positions, plus the hits, carry each hit up to the
// first line end after it, and no further (a hit is never a line end); a carry past the
// window's top is the line running on.
inline uint32_t count_window(uint64_t ends, uint64_t hits, unsigned width, bool& seen) {
    const uint64_t all = (uint64_t(1) << width) - 1;
    uint64_t sum = (~ends & all) + (hits | uint64_t(seen));
    seen = (sum >> width) != 0;
    return uint32_t(std::popcount(sum & ends));
}

#if defined(__x86_64__) && defined(__GNUC__)
// 32 bytes a window, on a processor with AVX2; the position reached.
[[gnu::target("avx2")]] size_t count_avx2(const char* p, size_t n, char c, uint32_t& count, bool& seen) {
    const __m256i line_feeds = _mm256_set1_epi8('\n');
    const __m256i wanted = _mm256_set1_epi8(c);
    size_t i = 0;
    uint32_t total = 0;
    bool carry = seen;
    for (; i + 32 <= n; i += 32) {
        __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
        uint64_t ends = uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, line_feeds)));
        uint64_t hits = uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, wanted)));
        total += count_window(ends, hits, 32, carry);
    }
    count += total;
    seen = carry;
    return i;
}

bool has_avx2() {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}
#endif

// How many lines of `b` (whole lines, the last one perhaps without its line end) hold the
// byte c (not a line feed): what lines_holding_byte would find, counted a window of bytes
// at a time.
uint32_t count_lines_holding_byte(std::string_view b, char c) {
    const char* p = b.data();
    const size_t n = b.size();
    uint32_t count = 0;
    bool seen = false;
    size_t i = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    if (has_avx2()) i = count_avx2(p, n, c, count, seen);
#endif
#if defined(__SSE2__)
    const __m128i line_feeds = _mm_set1_epi8('\n');
    const __m128i wanted = _mm_set1_epi8(c);
    for (; i + 16 <= n; i += 16) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        uint64_t ends = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, line_feeds)));
        uint64_t hits = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted)));
        count += count_window(ends, hits, 16, seen);
    }
#endif
    for (; i < n; ++i) {
        if (p[i] == c) seen = true;
        if (p[i] == '\n') {
            count += seen ? 1 : 0;
            seen = false;
        }
    }
    // The last line, without a line end, held the byte.
    if (seen) ++count;
    return count;
}

// The search for the lines that hold the string, as it is, without their numbers: it
// runs over many lines at once, from one place the string stands to the next, and passes
// over the lines between without looking at each.
DosResult<uint32_t> search_lines_holding(UtilityContext& u, const Settings& s, uint16_t handle, Output& out) {
    LineReader reader(u, handle);
    uint32_t matched = 0;
    while (auto block = reader.next_lines()) {
        std::string_view b = *block;
        if (s.needle.size() == 1 && s.count_only && s.needle[0] != '\n') {
            matched += count_lines_holding_byte(b, s.needle[0]);
            continue;
        }
        if (s.needle.size() == 1) {
            lines_holding_byte(b, s.needle[0], [&](size_t start, size_t end) {
                ++matched;
                if (!s.count_only) out.line(without_line_end(b.substr(start, end - start)));
            });
            continue;
        }
        size_t at = 0;
        while (at < b.size()) {
            size_t hit = b.find(s.needle, at);
            if (hit == std::string_view::npos) break;
            size_t end = b.find('\n', hit);
            end = end == std::string_view::npos ? b.size() : end + 1;
            ++matched;
            if (!s.count_only) {
                size_t start = b.substr(at, hit - at).rfind('\n');
                start = start == std::string_view::npos ? at : at + start + 1;
                out.line(without_line_end(b.substr(start, end - start)));
            }
            at = end;
        }
    }
    if (reader.error() != DosError::None) return reader.error();
    return matched;
}

// Searches one input; the number of lines that matched, or the read error.
DosResult<uint32_t> search(UtilityContext& u, const Settings& s, uint16_t handle, Output& out) {
    if (!s.invert && !s.ignore_case && !s.numbers) return search_lines_holding(u, s, handle, out);
    LineReader reader(u, handle);
    uint32_t matched = 0;
    uint32_t number = 0;
    std::string folded;
    while (auto line = reader.next()) {
        ++number;
        if (holds(s, *line, folded) == s.invert) continue;
        ++matched;
        if (s.count_only) continue;
        if (s.numbers) out.write("[" + std::to_string(number) + "]");
        out.line(*line);
    }
    if (reader.error() != DosError::None) return reader.error();
    return matched;
}

// The string argument: "text", with "" standing for one quote inside.
std::optional<std::string> parse_needle(std::string_view word) {
    if (word.size() < 2 || word.front() != '"' || word.back() != '"') return std::nullopt;
    std::string out;
    for (size_t i = 1; i + 1 < word.size(); ++i) {
        if (word[i] == '"') {
            if (i + 2 < word.size() && word[i + 1] == '"') {
                out += '"';
                ++i;
                continue;
            }
            return std::nullopt;
        }
        out += word[i];
    }
    return out;
}

}  // namespace

uint8_t find_main(UtilityContext& u, std::string_view tail) {
    CommandLine line = parse_command_line(tail);
    if (line.help) {
        say(u, USAGE);
        return FOUND;
    }
    Settings s;
    for (const Switch& sw : line.switches) {
        if (switch_is(sw, "V"))
            s.invert = true;
        else if (switch_is(sw, "C"))
            s.count_only = true;
        else if (switch_is(sw, "N"))
            s.numbers = true;
        else if (switch_is(sw, "I"))
            s.ignore_case = true;
        else {
            invalid_switch(u, sw);
            return FAILED;
        }
    }
    if (line.words.empty()) {
        required_parameter_missing(u);
        return FAILED;
    }
    auto needle = parse_needle(line.words.front());
    if (!needle) {
        complain(u, "FIND: Parameter format not correct\n");
        return FAILED;
    }
    s.needle = *needle;
    if (s.ignore_case) {
        for (int c = 0; c < 256; ++c) s.fold[size_t(c)] = shell::country_upcase(u, uint8_t(c));
        for (char& c : s.needle) c = char(s.fold[uint8_t(c)]);
    }

    Output out(u, shell::STDOUT_HANDLE);
    bool any_found = false;
    bool failed = false;
    if (line.words.size() == 1) {
        auto matched = search(u, s, shell::STDIN_HANDLE, out);
        if (!matched) {
            static_cast<void>(out.flush());  // its error is kept for the last flush
            complain(
                u, "FIND: the input cannot be read: " + std::string(dos_error_text(matched.error())) + "\n");
            return FAILED;
        }
        if (s.count_only) out.line(std::to_string(*matched));
        any_found = *matched > 0;
    }
    for (size_t i = 1; i < line.words.size(); ++i) {
        std::string pattern = unquote(line.words[i]);
        std::vector<std::string> files = named_files(u, pattern);
        if (files.empty()) {
            static_cast<void>(out.flush());  // its error is kept for the last flush
            complain(u, "File not found - " + upper_case(pattern) + "\n");
            failed = true;
            continue;
        }
        for (const std::string& file : files) {
            auto handle = shell::dos::open(u, file, shell::dos::OPEN_READ);
            if (!handle) {
                static_cast<void>(out.flush());  // its error is kept for the last flush
                complain(u, std::string(dos_error_text(handle.error())) + " - " + upper_case(file) + "\n");
                failed = true;
                continue;
            }
            out.write("\r\n---------- " + upper_case(file));
            if (!s.count_only) out.write("\r\n");
            auto matched = search(u, s, *handle, out);
            (void)shell::dos::close(u, *handle);
            if (!matched) {
                static_cast<void>(out.flush());  // its error is kept for the last flush
                complain(u, "\nFIND: " + upper_case(file) +
                                " cannot be read: " + std::string(dos_error_text(matched.error())) + "\n");
                failed = true;
                continue;
            }
            if (s.count_only) out.line(": " + std::to_string(*matched));
            any_found |= *matched > 0;
        }
    }
    if (DosError e = out.flush(); e != DosError::None) {
        complain(u, "FIND: the lines cannot be written: " + std::string(dos_error_text(e)) + "\n");
        return FAILED;
    }
    if (failed) return FAILED;
    return any_found ? FOUND : NOT_FOUND;
}

}  // namespace zorvane::utilities
