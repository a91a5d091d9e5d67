// BIOS key codes of the PC keyboard, terminal key decoding and key scripts.
#include "platform/bios/keys.hpp"

#include <array>
#include <cctype>
#include <cstdlib>

namespace zorvane {

namespace {

// Scan codes of the printable ASCII characters (US layout), 0 where there is none.
constexpr std::array<uint8_t, 128> make_scan_table() {
    std::array<uint8_t, 128> t{};
    // Each string lists neighbouring keys with rising scan codes, and the last four strings are
    // the shifted characters of the first four. With first[1] = 0x10, 'e' at index 2 gets 0x12,
    // and so does 'E'.
    const char* rows[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'`",  "\\zxcvbnm,./",
                          "!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"~", "|ZXCVBNM<>?"};
    const uint8_t first[] = {0x02, 0x10, 0x1E, 0x2B, 0x02, 0x10, 0x1E, 0x2B};
    for (int r = 0; r < 8; ++r)
        for (int i = 0; rows[r][i] != 0; ++i) t[size_t(rows[r][i])] = uint8_t(first[r] + i);
    t[' '] = 0x39;
    return t;
}
constexpr std::array<uint8_t, 128> SCAN = make_scan_table();

// base, shift, ctrl, alt
constexpr uint16_t NAMED_CODES[][4] = {
    {0x3B00, 0x5400, 0x5E00, 0x6800}, {0x3C00, 0x5500, 0x5F00, 0x6900}, {0x3D00, 0x5600, 0x6000, 0x6A00},
    {0x3E00, 0x5700, 0x6100, 0x6B00}, {0x3F00, 0x5800, 0x6200, 0x6C00}, {0x4000, 0x5900, 0x6300, 0x6D00},
    {0x4100, 0x5A00, 0x6400, 0x6E00}, {0x4200, 0x5B00, 0x6500, 0x6F00}, {0x4300, 0x5C00, 0x6600, 0x7000},
    {0x4400, 0x5D00, 0x6700, 0x7100}, {0x8500, 0x8700, 0x8900, 0x8B00}, {0x8600, 0x8800, 0x8A00, 0x8C00},
    {0x4800, 0x4800, 0x8D00, 0x9800},  // Up
    {0x5000, 0x5000, 0x9100, 0xA000},  // Down
    {0x4B00, 0x4B00, 0x7300, 0x9B00},  // Left
    {0x4D00, 0x4D00, 0x7400, 0x9D00},  // Right
    {0x4700, 0x4700, 0x7700, 0x9700},  // Home
    {0x4F00, 0x4F00, 0x7500, 0x9F00},  // End
    {0x4900, 0x4900, 0x8400, 0x9900},  // PgUp
    {0x5100, 0x5100, 0x7600, 0xA100},  // PgDn
    {0x5200, 0x5200, 0x9200, 0xA200},  // Ins
    {0x5300, 0x5300, 0x9300, 0xA300},  // Del
    {0x0F09, 0x0F00, 0x9400, 0xA500},  // Tab
    {0x011B, 0x011B, 0x011B, 0x0100},  // Esc
    {0x0E08, 0x0E08, 0x0E7F, 0x0E00},  // Backspace
    {0x1C0D, 0x1C0D, 0x1C0A, 0x1C00},  // Enter
    {0x3920, 0x3920, 0x3920, 0x3920},  // Space
};

// Script names map to keys here. A key may have more than one name, such as Del and Delete, and a
// lookup ignores case.
struct KeyName {
    const char* name;
    NamedKey key;
};
constexpr KeyName KEY_NAMES[] = {
    {"F1", NamedKey::F1},         {"F2", NamedKey::F2},         {"F3", NamedKey::F3},
    {"F4", NamedKey::F4},         {"F5", NamedKey::F5},         {"F6", NamedKey::F6},
    {"F7", NamedKey::F7},         {"F8", NamedKey::F8},         {"F9", NamedKey::F9},
    {"F10", NamedKey::F10},       {"F11", NamedKey::F11},       {"F12", NamedKey::F12},
    {"Up", NamedKey::Up},         {"Down", NamedKey::Down},     {"Left", NamedKey::Left},
    {"Right", NamedKey::Right},   {"Home", NamedKey::Home},     {"End", NamedKey::End},
    {"PgUp", NamedKey::PageUp},   {"PgDn", NamedKey::PageDown}, {"Ins", NamedKey::Insert},
    {"Insert", NamedKey::Insert}, {"Del", NamedKey::Delete},    {"Delete", NamedKey::Delete},
    {"Tab", NamedKey::Tab},       {"Esc", NamedKey::Escape},    {"Backspace", NamedKey::Backspace},
    {"BS", NamedKey::Backspace},  {"Enter", NamedKey::Enter},   {"Space", NamedKey::Space},
};

// Compares whole names without regard to case. The casts matter because tolower is undefined for
// negative char values.
bool same_name(std::string_view a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i] != 0; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    // Both strings must end together, or "F1" would match "F10".
    return i == a.size() && b[i] == 0;
}

HostKey named(NamedKey k, int modifiers = 0) {
    HostKey h;
    h.named = true;
    h.key = k;
    h.modifiers = modifiers;
    return h;
}

HostKey character(uint8_t c, int modifiers = 0) {
    HostKey h;
    h.character = c;
    h.modifiers = modifiers;
    return h;
}

// xterm's modifier parameter: 1 + (shift 1, alt 2, ctrl 4, meta 8).
int modifiers_from_parameter(int p) {
    // 0 (parameter missing) and 1 both mean no modifiers.
    if (p < 2) return 0;
    // For example 6 gives bits 5, which is Shift with Ctrl. Meta is folded into Alt below.
    int bits = p - 1;
    int m = 0;
    if (bits & 1) m |= MOD_SHIFT;
    if (bits & (2 | 8)) m |= MOD_ALT;
    if (bits & 4) m |= MOD_CTRL;
    return m;
}

}  // namespace

uint16_t bios_code_for_byte(uint8_t c) {
    // These cases must come before the letter range below: 0x08 would otherwise become Ctrl-H with
    // the scan code of 'h' (0x2308) instead of Backspace (0x0E08).
    switch (c) {
        case 0x00: return 0x0300;
        case 0x08: return 0x0E08;
        case 0x09: return 0x0F09;
        case 0x0A: return 0x1C0A;
        case 0x0D: return 0x1C0D;
        case 0x1B: return 0x011B;
        case 0x1C: return 0x2B1C;
        case 0x1D: return 0x1B1D;
        case 0x1E: return 0x071E;
        case 0x1F: return 0x0C1F;
        case 0x7F: return 0x0E7F;
        default: break;
    }
    // Control bytes 1 to 26 take the scan code of their letter: 0x03 maps to 'c', scan code 0x2E,
    // so the result is 0x2E03.
    if (c >= 0x01 && c <= 0x1A) return uint16_t((SCAN[size_t('a' + c - 1)] << 8) | c);
    if (c < 0x80) return uint16_t((SCAN[c] << 8) | c);
    return c;  // characters beyond ASCII come with scan code 0, as typed on the keypad
}

// Named keys are looked up in a table, while characters are worked out by rule. Alt is tested
// before Ctrl and Ctrl before Shift, so a named key held with several modifiers takes the column
// of the first one found.
std::optional<uint16_t> bios_code(const HostKey& k) {
    int m = k.modifiers;
    if (k.named) {
        // The row index is the enum value, so the table rows must stay in the order of NamedKey.
        const uint16_t* row = NAMED_CODES[size_t(k.key)];
        if (m & MOD_ALT) return row[3];
        if (m & MOD_CTRL) return row[2];
        if (m & MOD_SHIFT) return row[1];
        return row[0];
    }
    uint8_t c = k.character;
    if ((m & MOD_ALT) && (m & MOD_CTRL)) return std::nullopt;
    if (m & MOD_ALT) {
        // Alt with the digit row has its own codes, not the scan codes of the digits: Alt-1 is
        // 0x7800, Alt-9 is 0x8000, and 0, - and = carry on from there.
        if (c >= '1' && c <= '9') return uint16_t((0x78 + (c - '1')) << 8);
        if (c == '0') return 0x8100;
        if (c == '-') return 0x8200;
        if (c == '=') return 0x8300;
        // Alt combinations carry no character, so the low byte is 0: Alt-A is 0x1E00 in either
        // case of the letter.
        if (c < 0x80 && std::isalpha(c)) return uint16_t(SCAN[size_t(std::tolower(c))] << 8);
        if (c < 0x80 && SCAN[c] != 0 && c != ' ') return uint16_t(SCAN[c] << 8);
        if (c < 0x20) return bios_code_for_byte(c);  // already a control byte
        return std::nullopt;
    }
    if (m & MOD_CTRL) {
        // The letter becomes its control byte first: 'c' gives 3, then 0x2E03. Ctrl-H and Ctrl-M
        // thus give the same codes as Backspace and Enter.
        if (c < 0x80 && std::isalpha(c)) return bios_code_for_byte(uint8_t(std::tolower(c) - 'a' + 1));
        switch (c) {
            case '@':
            case '2':
            case ' ': return 0x0300;
            case '[': return 0x1A1B;
            case '\\': return 0x2B1C;
            case ']': return 0x1B1D;
            case '^':
            case '6': return 0x071E;
            case '_':
            case '-': return 0x0C1F;
            default: break;
        }
        // A byte that is already a control byte keeps its plain code; Ctrl adds nothing to it.
        if (c < 0x20) return bios_code_for_byte(c);
        return std::nullopt;
    }
    if ((m & MOD_SHIFT) && c < 0x80 && std::islower(c)) c = uint8_t(std::toupper(c));
    return bios_code_for_byte(c);
}

void TerminalKeyDecoder::emit(HostKey key, std::vector<KeyEvent>& out) {
    switch (prefix_) {
        case Prefix::None: break;
        case Prefix::Prefix:
            prefix_ = Prefix::None;
            // A named or modified key after the prefix cancels it and is itself dropped.
            if (!key.named && key.modifiers == 0) {
                switch (key.character) {
                    case 'b':
                    case 'B': out.push_back({KeyEvent::Kind::Break, 0}); return;
                    case 'a':
                    // The letter yields no event; it only arms the modifier for the next key.
                    case 'A': prefix_ = Prefix::Alt; return;
                    case 'c':
                    case 'C': prefix_ = Prefix::Ctrl; return;
                    case 's':
                    case 'S': prefix_ = Prefix::Shift; return;
                    case 0x1C: out.push_back({KeyEvent::Kind::Key, 0x2B1C}); return;
                    case ']':
                    case 0x1D: out.push_back({KeyEvent::Kind::Key, 0x1B1D}); return;
                    default: break;
                }
            }
            return;  // an unknown prefix key is dropped
        case Prefix::Alt:
            key.modifiers |= MOD_ALT;
            prefix_ = Prefix::None;
            break;
        case Prefix::Ctrl:
            key.modifiers |= MOD_CTRL;
            prefix_ = Prefix::None;
            break;
        case Prefix::Shift:
            key.modifiers |= MOD_SHIFT;
            prefix_ = Prefix::None;
            break;
    }
    if (auto code = bios_code(key)) out.push_back({KeyEvent::Kind::Key, *code});
}

// Sorts a single byte into a named key or a character. The modifiers are MOD_ALT when the byte
// followed an ESC, else 0.
void TerminalKeyDecoder::emit_byte(uint8_t c, int modifiers, std::vector<KeyEvent>& out) {
    // Keys a terminal sends as plain control bytes.
    if (modifiers == 0 && prefix_ == Prefix::None) {
        if (c == 0x1D) {
            out.push_back({KeyEvent::Kind::Stop, 0});
            return;
        }
        if (c == 0x1C) {
            prefix_ = Prefix::Prefix;
            return;
        }
    }
    // Backspace, Enter, Tab and Esc go out as named keys so that modifiers select their own codes,
    // such as 0x0E00 for Alt-Backspace.
    if (c == 0x7F || c == 0x08) return emit(named(NamedKey::Backspace, modifiers), out);
    if (c == 0x0D) return emit(named(NamedKey::Enter, modifiers), out);
    if (c == 0x09) return emit(named(NamedKey::Tab, modifiers), out);
    if (c == 0x1B) return emit(named(NamedKey::Escape, modifiers), out);
    if (c < 0x20 && (modifiers & MOD_ALT)) {
        // ESC + control byte: Alt with the letter the control byte comes from.
        if (c >= 0x01 && c <= 0x1A) return emit(character(uint8_t('a' + c - 1), MOD_ALT), out);
        // With Alt, 0x00 and 0x1C to 0x1F have no letter to go back to, so they give no key.
        return;
    }
    emit(character(c, modifiers), out);
}

// Takes one byte at a time through the sequence states. A return means the byte was used up; a
// break out of the switch hands it to the ground handling at the bottom, with the state already
// back at Ground.
void TerminalKeyDecoder::feed(uint8_t b, std::vector<KeyEvent>& out) {
    switch (state_) {
        case State::Ground: break;
        case State::Escape:
            state_ = State::Ground;
            if (b == '[') {
                state_ = State::Csi;
                params_.clear();
                params_bad_ = false;
                return;
            }
            if (b == 'O') {
                state_ = State::Ss3;
                return;
            }
            // The first ESC is a key press of its own, while the second may begin a sequence, so
            // the state goes back to Escape after the emit.
            if (b == 0x1B) {
                emit(named(NamedKey::Escape), out);
                state_ = State::Escape;
                return;
            }
            // ESC and an ASCII byte is how terminals send Alt with a key, so ESC x becomes Alt-X.
            // A real Esc press is told apart only when flush is called before the next byte.
            if (b < 0x80) {
                emit_byte(b, MOD_ALT, out);
                return;
            }
            emit(named(NamedKey::Escape), out);
            break;  // the byte starts something new
        case State::Csi:
            // The Linux console sends F1 to F5 as ESC [ [ A to ESC [ [ E, so a second bracket
            // counts only directly after the first.
            if (params_.empty() && b == '[' && !params_bad_) {
                state_ = State::LinuxFunction;
                return;
            }
            if (b >= 0x20 && b <= 0x3F) {
                // An overlong sequence is still read up to its final byte, so that its tail is not
                // taken for typed text; finish_csi then drops it.
                if (params_.size() < 16)
                    params_.push_back(char(b));
                else
                    params_bad_ = true;
                return;
            }
            state_ = State::Ground;
            if (b >= 0x40 && b <= 0x7E) {
                finish_csi(b, out);
                return;
            }
            break;  // not part of a sequence: the sequence is dropped, the byte is handled
        case State::Ss3:
            state_ = State::Ground;
            switch (b) {
                case 'A': return emit(named(NamedKey::Up), out);
                case 'B': return emit(named(NamedKey::Down), out);
                case 'C': return emit(named(NamedKey::Right), out);
                case 'D': return emit(named(NamedKey::Left), out);
                case 'H': return emit(named(NamedKey::Home), out);
                case 'F': return emit(named(NamedKey::End), out);
                case 'P': return emit(named(NamedKey::F1), out);
                case 'Q': return emit(named(NamedKey::F2), out);
                case 'R': return emit(named(NamedKey::F3), out);
                case 'S': return emit(named(NamedKey::F4), out);
                case 'M': return emit(named(NamedKey::Enter), out);
                default: return;
            }
        case State::LinuxFunction:
            state_ = State::Ground;
            // Counts up from F1, so the function keys must stay consecutive in NamedKey.
            if (b >= 'A' && b <= 'E') emit(named(NamedKey(int(NamedKey::F1) + (b - 'A'))), out);
            return;
    }
    // Ground.
    if (b == 0x1B) {
        state_ = State::Escape;
        return;
    }
    // While a UTF-8 character is incomplete, even an ASCII byte goes to the decoder, which has to
    // judge whether the sequence holds together.
    if (b >= 0x80 || utf8_.pending()) {
        char32_t c = 0;
        switch (utf8_.feed(b, &c)) {
            case Utf8Decoder::Result::Pending: return;
            case Utf8Decoder::Result::Invalid: return;
            case Utf8Decoder::Result::Character:
                // A character that the code page lacks gives no key event.
                if (auto byte = code_page_byte(code_page_, c)) emit(character(*byte), out);
                return;
        }
    }
    emit_byte(b, 0, out);
}

// Turns a complete CSI sequence into a key. For ESC [ 1 ; 5 C the parameters are 1 and 5, the
// modifier is Ctrl and the final C is Right, which gives 0x7400.
void TerminalKeyDecoder::finish_csi(uint8_t final_byte, std::vector<KeyEvent>& out) {
    if (params_bad_) return;
    // Private forms (mouse reports, replies) start with < = > ?; they are not keys.
    if (!params_.empty() && params_[0] >= '<' && params_[0] <= '?') return;
    int p[4] = {0, 0, 0, 0};
    int count = 0;
    {
        size_t i = 0;
        // The <= lets an empty string or a trailing semicolon count as an empty parameter, read as
        // 0. Parameters after the fourth are ignored.
        while (i <= params_.size() && count < 4) {
            size_t semi = params_.find(';', i);
            std::string part = params_.substr(i, semi == std::string::npos ? std::string::npos : semi - i);
            for (char ch : part)
                if (ch < '0' || ch > '9') return;
            p[count++] = part.empty() ? 0 : std::atoi(part.c_str());
            if (semi == std::string::npos) break;
            i = semi + 1;
        }
    }
    int m = modifiers_from_parameter(p[1]);
    auto key = [&](NamedKey k) { emit(named(k, m), out); };
    // Keys with a letter final carry 1 (or nothing) first; anything else, such as a late
    // cursor position report "CSI row;col R", is not a key.
    if (final_byte != '~' && p[0] > 1) return;
    switch (final_byte) {
        case 'A': return key(NamedKey::Up);
        case 'B': return key(NamedKey::Down);
        case 'C': return key(NamedKey::Right);
        case 'D': return key(NamedKey::Left);
        case 'H': return key(NamedKey::Home);
        case 'F': return key(NamedKey::End);
        case 'P': return key(NamedKey::F1);
        case 'Q': return key(NamedKey::F2);
        case 'R': return key(NamedKey::F3);
        case 'S': return key(NamedKey::F4);
        // Back-tab is Shift-Tab by itself, so the modifier parameter is not used.
        case 'Z': return emit(named(NamedKey::Tab, MOD_SHIFT), out);
        case '~': break;
        default: return;
    }
    // In the ~ form the first parameter names the key and the second still holds the modifiers:
    // ESC [ 3 ; 5 ~ is Ctrl-Del, 0x9300.
    switch (p[0]) {
        case 1:
        case 7: return key(NamedKey::Home);
        case 2: return key(NamedKey::Insert);
        case 3: return key(NamedKey::Delete);
        case 4:
        case 8: return key(NamedKey::End);
        case 5: return key(NamedKey::PageUp);
        case 6: return key(NamedKey::PageDown);
        case 11:
        case 12:
        case 13:
        case 14:
        // The numbers skip 16 and 22, so each run has its own base: 15 is F1 + 4 = F5, and 20 is
        // F6 + 3 = F9.
        case 15: return key(NamedKey(int(NamedKey::F1) + p[0] - 11));
        case 17:
        case 18:
        case 19:
        case 20:
        case 21: return key(NamedKey(int(NamedKey::F6) + p[0] - 17));
        case 23: return key(NamedKey::F11);
        case 24: return key(NamedKey::F12);
        default: return;
    }
}

void TerminalKeyDecoder::flush(std::vector<KeyEvent>& out) {
    if (state_ == State::Escape) emit(named(NamedKey::Escape), out);
    state_ = State::Ground;
    utf8_.reset();
}

// Builds the events in script order and stops at the first error, so a caller gets the whole
// script or nothing. The error pointer is written without a check and must not be null. Scripts
// yield Key and Break events, never Stop.
std::optional<std::vector<KeyEvent>> parse_key_script(std::string_view s, uint16_t code_page,
                                                      std::string* error) {
    std::vector<KeyEvent> keys;
    auto push = [&](const HostKey& k) {
        if (auto code = bios_code(k)) {
            keys.push_back({KeyEvent::Kind::Key, *code});
            return true;
        }
        return false;
    };
    Utf8Decoder utf8;
    for (size_t i = 0; i < s.size(); ++i) {
        uint8_t b = uint8_t(s[i]);
        if (b == '{') {
            if (i + 1 < s.size() && s[i + 1] == '{') {
                push(character('{'));
                ++i;
                continue;
            }
            // The name ends at the first closing brace, so a brace cannot be a key name; outside a
            // name it is plain text.
            size_t close = s.find('}', i + 1);
            if (close == std::string_view::npos) {
                *error = "key script: '{' without '}' at offset " + std::to_string(i);
                return std::nullopt;
            }
            std::string_view name = s.substr(i + 1, close - i - 1);
            std::string_view whole = name;
            i = close;
            int m = 0;
            for (;;) {
                size_t dash = name.find('-');
                // A dash at the very end is the key itself: {Ctrl--} strips "Ctrl-" and leaves
                // "-", which gives 0x0C1F.
                if (dash == std::string_view::npos || dash + 1 >= name.size()) break;
                std::string_view mod = name.substr(0, dash);
                if (same_name(mod, "Ctrl"))
                    m |= MOD_CTRL;
                else if (same_name(mod, "Alt"))
                    m |= MOD_ALT;
                else if (same_name(mod, "Shift"))
                    m |= MOD_SHIFT;
                else
                    break;
                name = name.substr(dash + 1);
            }
            // Break needs Ctrl and no other modifier, and becomes its own kind of event rather
            // than a key code.
            if (same_name(name, "Break") && m == MOD_CTRL) {
                keys.push_back({KeyEvent::Kind::Break, 0});
                continue;
            }
            bool found = false;
            for (const auto& kn : KEY_NAMES) {
                if (same_name(name, kn.name)) {
                    found = push(named(kn.key, m));
                    break;
                }
            }
            // A single character in braces needs a modifier, so {a} is an error. The push can fail
            // too: {Ctrl-1} has no BIOS code and is reported as unknown.
            if (!found && name.size() == 1 && m != 0) found = push(character(uint8_t(name[0]), m));
            if (!found) {
                *error = "key script: unknown key {" + std::string(whole) + "}";
                return std::nullopt;
            }
            continue;
        }
        char32_t c = 0;
        switch (utf8.feed(b, &c)) {
            case Utf8Decoder::Result::Pending: continue;
            case Utf8Decoder::Result::Invalid:
                *error = "key script: bytes that are not UTF-8 at offset " + std::to_string(i);
                return std::nullopt;
            case Utf8Decoder::Result::Character: break;
        }
        // A line end must become the Enter key, 0x1C0D; as a plain byte 0x0A it would read as
        // Ctrl-Enter, 0x1C0A.
        if (c == '\n') {
            push(named(NamedKey::Enter));
            continue;
        }
        auto byte = code_page_byte(code_page, c);
        if (!byte) {
            *error = "key script: a character the code page does not have at offset " + std::to_string(i);
            return std::nullopt;
        }
        // Without modifiers each byte has a code, so the result needs no check.
        push(character(*byte));
    }
    // The loop can run out of bytes in the middle of a character, which no earlier check reports.
    if (utf8.pending()) {
        *error = "key script: ends inside a UTF-8 sequence";
        return std::nullopt;
    }
    return keys;
}

}  // namespace zorvane
