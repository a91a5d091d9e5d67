// Resource trailers, the catalogue builder and the message source parser.
#include "shell/messages/resource_format.hpp"

#include <cstring>

namespace zorvane::shell {

namespace {

// Writes the low byte first, whatever the byte order of the host; decode_trailer reads the fields
// back in the same order. 0x1234 is stored as 34 12.
void put16(std::vector<uint8_t>& v, uint16_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
void put32(std::vector<uint8_t>& v, uint32_t x) {
    put16(v, uint16_t(x));
    put16(v, uint16_t(x >> 16));
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
// Gives -1 for a character that is no hex digit, which read_quoted uses to find where the digits
// of a \x escape end.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads one double-quoted string with C escapes at p; advances p past it.
std::optional<std::string> read_quoted(std::string_view line, size_t& p, std::string* what) {
    // On success p stands just past the closing quote, so the caller can look for another string
    // on the same line. On failure p stays somewhere inside the text and *what holds the reason,
    // so what must not be null.
    if (p >= line.size() || line[p] != '"') {
        *what = "a double-quoted string expected";
        return std::nullopt;
    }
    std::string s;
    for (++p; p < line.size(); ++p) {
        char c = line[p];
        if (c == '"') {
            ++p;
            return s;
        }
        if (c != '\\') {
            s += c;
            continue;
        }
        // A backslash as the last character of the line leaves the loop and is reported as a
        // string not closed.
        if (++p >= line.size()) break;
        char e = line[p];
        switch (e) {
            case 'n': s += '\n'; break;
            case 'r': s += '\r'; break;
            case 't': s += '\t'; break;
            case 'a': s += '\a'; break;
            case 'b': s += '\b'; break;
            case '\\': s += '\\'; break;
            case '"': s += '"'; break;
            case 'x': {
                int v = 0, n = 0;
                // Takes two hex digits at most, so \x41B is the byte 0x41 followed by the letter
                // B. p is left on the last digit used, because the outer loop steps past it.
                while (n < 2 && p + 1 < line.size() && hex_value(line[p + 1]) >= 0)
                    v = v * 16 + hex_value(line[++p]), ++n;
                if (n == 0) {
                    *what = "\\x without hex digits";
                    return std::nullopt;
                }
                s += char(v);
                break;
            }
            default:
                // One to three octal digits, the first already in e: \101 goes 1, 8, 65 and gives
                // the letter A.
                if (e >= '0' && e <= '7') {
                    int v = e - '0', n = 1;
                    while (n < 3 && p + 1 < line.size() && line[p + 1] >= '0' && line[p + 1] <= '7')
                        v = v * 8 + (line[++p] - '0'), ++n;
                    s += char(v);
                    break;
                }
                *what = std::string("unknown escape \\") + e;
                return std::nullopt;
        }
    }
    *what = "string not closed";
    return std::nullopt;
}

void skip_blanks(std::string_view line, size_t& p) {
    while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) ++p;
}

}  // namespace

// The fields take 4 + 2 + 2 bytes and the cookie 8, which makes RESOURCE_TRAILER_SIZE. The cookie
// is copied by count so that its terminating zero stays out.
std::vector<uint8_t> encode_trailer(const ResourceTrailer& t) {
    std::vector<uint8_t> v;
    put32(v, t.size);
    put16(v, t.id);
    put16(v, t.version);
    v.insert(v.end(), RESOURCE_COOKIE, RESOURCE_COOKIE + 8);
    return v;
}

// Reads 16 bytes without a length check, so the caller must have that many at b. The cookie at
// offset 8 is tested before the numbers in front of it are believed; the size itself is not
// compared with anything here.
std::optional<ResourceTrailer> decode_trailer(const uint8_t* b) {
    if (std::memcmp(b + 8, RESOURCE_COOKIE, 8) != 0) return std::nullopt;
    ResourceTrailer t;
    t.size = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    t.id = uint16_t(b[4] | b[5] << 8);
    t.version = uint16_t(b[6] | b[7] << 8);
    return t;
}

void append_resource(std::vector<uint8_t>& image, uint16_t id, uint16_t version,
                     const std::vector<uint8_t>& data) {
    // The data goes in before its trailer, so an image that ends with a resource ends with its
    // trailer, and the size there leads back to the start of the data.
    image.insert(image.end(), data.begin(), data.end());
    auto t = encode_trailer({uint32_t(data.size()), id, version});
    image.insert(image.end(), t.begin(), t.end());
}

// Collects the index and the text area side by side, then joins them behind the header. With texts
// 1 = "Hi" and 3 = "" and count 0, n is 4, the index holds (0,0) (0,3) (0,0) (3,1), the area has 4
// bytes and the result 26 + 16 + 4 = 46. Texts numbered count or higher are left out when a count
// is given.
std::optional<std::vector<uint8_t>> build_catalogue(const MessageTexts& texts, uint16_t count) {
    // Kept in 32 bits because one past the highest possible number, 65535, does not fit in 16.
    uint32_t n = count;
    if (n == 0 && !texts.empty()) n = uint32_t(texts.rbegin()->first) + 1;
    std::vector<uint8_t> area;
    std::vector<uint8_t> index;
    for (uint32_t number = 0; number < n; ++number) {
        auto it = texts.find(uint16_t(number));
        if (it == texts.end()) {
            // A number without a text keeps its place in the index, since entries are found by
            // position. Its length 0 tells it from an empty text, whose length is 1 for the
            // terminating zero.
            put16(index, 0);
            put16(index, 0);
            continue;
        }
        // Tested before the casts below, so that neither the offset nor the length is cut to 16
        // bits.
        if (area.size() + it->second.size() + 1 > 0xFFFF) return std::nullopt;
        put16(index, uint16_t(area.size()));
        put16(index, uint16_t(it->second.size() + 1));
        area.insert(area.end(), it->second.begin(), it->second.end());
        area.push_back(0);
    }
    std::vector<uint8_t> out(CATALOGUE_SIGNATURE, CATALOGUE_SIGNATURE + CATALOGUE_SIGNATURE_SIZE);
    // The four bytes that readers skip; with the signature and the two counts they bring the
    // header to CATALOGUE_HEADER_SIZE.
    put32(out, 0);
    put16(out, uint16_t(n));
    put16(out, uint16_t(area.size()));
    out.insert(out.end(), index.begin(), index.end());
    out.insert(out.end(), area.begin(), area.end());
    // The whole resource must also stay within 65535 bytes. This catches n = 65536 too, which
    // put16 would have stored as 0: its index alone takes 262144 bytes.
    if (out.size() > 0xFFFF) return std::nullopt;
    return out;
}

// Works line by line and stops at the first error, giving nothing rather than the texts read so
// far. error may be null; otherwise it receives the line, counted from 1, and the reason.
std::optional<MessageTexts> parse_message_source(std::string_view source, MessageSourceError* error) {
    MessageTexts texts;
    std::optional<uint16_t> last;
    int line_number = 0;
    auto fail = [&](std::string what) -> std::optional<MessageTexts> {
        if (error) *error = {line_number, std::move(what)};
        return std::nullopt;
    };
    while (!source.empty()) {
        ++line_number;
        size_t eol = source.find('\n');
        std::string_view line = source.substr(0, eol);
        // The last line may lack its line feed; the source then becomes empty, which ends the
        // loop.
        source = eol == std::string_view::npos ? std::string_view() : source.substr(eol + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        size_t p = 0;
        skip_blanks(line, p);
        if (p >= line.size() || line[p] == '#') continue;
        std::string what;
        if (line[p] == '"') {
            // A continuation must be indented: a quote in the first column is refused even when a
            // message precedes it.
            if (p == 0 || !last) return fail("a continuation line without a message before it");
            while (p < line.size()) {
                auto s = read_quoted(line, p, &what);
                if (!s) return fail(what);
                texts[*last] += *s;
                skip_blanks(line, p);
            }
            continue;
        }
        if (!is_digit(line[p])) return fail("a message number expected");
        uint32_t number = 0;
        while (p < line.size() && is_digit(line[p])) {
            number = number * 10 + uint32_t(line[p++] - '0');
            // Tested after every digit, so number cannot overflow however long the digits run.
            // 65534 is the highest number accepted, which keeps one past it within 16 bits.
            if (number > 0xFFFE) return fail("message number too large");
        }
        if (texts.count(uint16_t(number))) return fail("message " + std::to_string(number) + " given twice");
        skip_blanks(line, p);
        std::string text;
        if (line.substr(p, 6) == "choice") {
            p += 6;
            skip_blanks(line, p);
            auto keys = read_quoted(line, p, &what);
            if (!keys) return fail(what);
            skip_blanks(line, p);
            auto answers = read_quoted(line, p, &what);
            if (!answers) return fail(what);
            // The key count is stored in a single byte, hence the limit of 255.
            if (keys->empty() || keys->size() > 255) return fail("a choice needs 1 to 255 keys");
            if (answers->size() != keys->size()) return fail("one answer digit per key expected");
            // The key table comes before the question: the count, the keys, then the answers as
            // values rather than digits. The keys "yn" with the answers "12" give the bytes 2,
            // 'y', 'n', 1, 2.
            text += char(keys->size());
            text += *keys;
            for (char a : *answers) {
                if (!is_digit(a)) return fail("answers are digits");
                text += char(a - '0');
            }
            skip_blanks(line, p);
        }
        // Strings on one line are joined with nothing between them. A number with no string after
        // it gives an empty text, which still counts as a message.
        while (p < line.size()) {
            auto s = read_quoted(line, p, &what);
            if (!s) return fail(what);
            text += *s;
            skip_blanks(line, p);
        }
        texts[uint16_t(number)] = std::move(text);
        // Remembered only once the message is complete, so continuation lines add to the text just
        // stored.
        last = uint16_t(number);
    }
    return texts;
}

}  // namespace zorvane::shell
