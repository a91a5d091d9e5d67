// The catalogue's printf formatter.
#include "shell/text/message_format.hpp"

namespace zorvane::shell {

namespace {

// One directive after parsing. has_precision is kept apart from precision because a precision of 0
// means something other than none: %.0s writes no characters, %s the whole text.
struct Directive {
    bool left = false, zero = false, plus = false, blank = false, alternate = false;
    size_t width = 0;
    bool has_precision = false;
    size_t precision = 0;
    bool is_long = false, is_far = false;
    char conversion = 0;
};

// Widths beyond this are not written in full; no catalogue text needs more.
constexpr size_t MAX_FIELD = 512;

// The width is a minimum, so a longer body is written whole. Padding on the right is done with
// blanks, whatever pad is.
void pad_into(std::string& out, const Directive& d, std::string body, char pad = ' ') {
    if (body.size() >= d.width) {
        out += body;
        return;
    }
    size_t fill = d.width - body.size();
    if (d.left)
        out += body + std::string(fill, ' ');
    else
        out += std::string(fill, pad) + body;
}

// Checks the argument's kind before it is used, as the format comes from a text and not from the
// code that passes the arguments. Long values need the l modifier and the 16-bit kinds must be
// without it; signedness is left to the conversion.
bool accepts(char conversion, bool is_long, FormatArg::Kind kind) {
    using K = FormatArg::Kind;
    switch (conversion) {
        case 's': return kind == K::Text || kind == K::FarText;
        case 'c': return !is_long && (kind == K::Char || kind == K::Word || kind == K::SignedWord);
        case 'u':
        case 'd':
        case 'i':
        case 'x':
        case 'X':
            if (is_long) return kind == K::Long || kind == K::SignedLong;
            return kind == K::Char || kind == K::Word || kind == K::SignedWord;
        default: return false;
    }
}

void format_number(std::string& out, const Directive& d, const FormatArg& arg) {
    bool is_signed = d.conversion == 'd' || d.conversion == 'i';
    bool negative = false;
    uint32_t magnitude = arg.value;
    // Without l only the low 16 bits count, as for a 16-bit int: the word 0xFFFF shows as 65535
    // with %u and as -1 with %d.
    if (!d.is_long) magnitude &= 0xFFFF;
    if (is_signed) {
        int32_t v = d.is_long ? int32_t(arg.value) : int32_t(int16_t(uint16_t(arg.value)));
        // A Char argument is taken as unsigned, so 0xFF shows as 255 with %d and not as -1.
        if (arg.kind == FormatArg::Kind::Char) v = int32_t(uint8_t(arg.value));
        negative = v < 0;
        // Negated as unsigned, because the lowest 32-bit value has no positive counterpart in
        // int32_t.
        magnitude = negative ? uint32_t(0) - uint32_t(v) : uint32_t(v);
    }
    unsigned base = (d.conversion == 'x' || d.conversion == 'X') ? 16 : 10;
    const char* digits = d.conversion == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string body;
    // Zero leaves the body empty; the minimum of one digit below turns it into "0", while a
    // precision of 0 leaves it empty, as in C.
    for (uint32_t v = magnitude; v != 0; v /= base) body.insert(body.begin(), digits[v % base]);
    size_t min_digits = d.has_precision ? std::min(d.precision, MAX_FIELD) : 1;
    if (body.size() < min_digits) body.insert(0, min_digits - body.size(), '0');
    std::string prefix;
    if (negative)
        prefix = "-";
    else if (is_signed && d.plus)
        prefix = "+";
    else if (is_signed && d.blank)
        prefix = " ";
    if (d.alternate && base == 16 && magnitude != 0) prefix += d.conversion == 'X' ? "0X" : "0x";
    // The zeros go between the prefix and the digits: -42 with %05d has the prefix "-" and gains 5
    // - 1 - 2 = 2 zeros, giving -0042. A precision or left alignment turns the zero flag off, and
    // the width is then filled with blanks.
    if (d.zero && !d.left && !d.has_precision && prefix.size() + body.size() < d.width)
        body.insert(0, d.width - prefix.size() - body.size(), '0');
    pad_into(out, d, prefix + body);
}

}  // namespace

std::string format_message(std::string_view format, std::span<const FormatArg> args,
                           const FarStringReader& read_far) {
    size_t zero = format.find('\0');
    if (zero != std::string_view::npos) format = format.substr(0, zero);
    std::string out;
    size_t next_arg = 0;
    size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        size_t start = i++;
        Directive d;
        for (; i < format.size(); ++i) {
            char f = format[i];
            if (f == '-')
                d.left = true;
            else if (f == '0')
                d.zero = true;
            else if (f == '+')
                d.plus = true;
            else if (f == ' ')
                d.blank = true;
            else if (f == '#')
                d.alternate = true;
            else
                break;
        }
        for (; i < format.size() && format[i] >= '0' && format[i] <= '9'; ++i)
            d.width = std::min(MAX_FIELD, d.width * 10 + size_t(format[i] - '0'));
        if (i < format.size() && format[i] == '.') {
            d.has_precision = true;
            for (++i; i < format.size() && format[i] >= '0' && format[i] <= '9'; ++i)
                d.precision = std::min(size_t(0x10000), d.precision * 10 + size_t(format[i] - '0'));
        }
        for (; i < format.size(); ++i) {
            char m = format[i];
            if (m == 'l')
                d.is_long = true;
            else if (m == 'F')
                d.is_far = true;
            else if (m == 'N' || m == 'h')
                continue;
            else
                break;
        }
        if (i >= format.size()) {
            out.append(format.substr(start));
            break;
        }
        d.conversion = format[i++];
        std::string_view directive = format.substr(start, i - start);
        if (d.conversion == '%') {
            out += '%';
            continue;
        }
        bool known = std::string_view("scudixX").find(d.conversion) != std::string_view::npos;
        if (!known || next_arg >= args.size()) {
            out.append(directive);  // unknown or without an argument: shown as written
            continue;
        }
        if (!accepts(d.conversion, d.is_long, args[next_arg].kind)) {
            // A mismatched argument is shown as the directive and still used up, so that
            // the arguments after it meet their own directives.
            ++next_arg;
            out.append(directive);
            continue;
        }
        const FormatArg& arg = args[next_arg++];
        switch (d.conversion) {
            case 's': {
                size_t limit = d.has_precision ? d.precision : size_t(0x10000);
                std::string text = arg.kind == FormatArg::Kind::FarText
                                       ? (read_far ? read_far(arg.far, limit) : std::string())
                                       : std::string(arg.text.substr(0, std::min(limit, arg.text.size())));
                size_t nul = text.find('\0');
                if (nul != std::string::npos) text.resize(nul);
                pad_into(out, d, std::move(text));
                break;
            }
            case 'c': pad_into(out, d, std::string(1, char(arg.value))); break;
            default: format_number(out, d, arg); break;
        }
    }
    return out;
}

}  // namespace zorvane::shell
