// DOS 8.3 names, FCB templates and host-name aliases.
#include "platform/dos/dos_names.hpp"

#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace zorvane::dos_names {

namespace {

// Upper case is required here: is_device_name() folds only the name it is given, not these
// entries.
constexpr const char* DEVICE_NAMES[] = {"CON", "NUL", "PRN", "AUX", "LPT1", "COM1", "CLOCK$"};

// Only ASCII letters change, whatever the locale; bytes from 80h on pass through as they are.
char up(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
char down(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// A host character as it may stand in an alias: upper case, or "_" for what DOS cannot show.
char alias_char(char c) {
    uint8_t u = uint8_t(up(c));
    // valid_char() accepts every byte from 80h on, so an alias has to refuse them separately. Each
    // host byte gives one alias byte, so a two-byte UTF-8 letter becomes "__".
    if (u >= 0x80 || !valid_char(u)) return '_';
    return char(u);
}

}  // namespace

namespace {

// valid_char for every byte, built once: a name's characters are checked for every entry
// of every directory read.
constexpr std::array<bool, 256> VALID_CHARS = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[size_t(c)] =
            c >= 0x80 || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    // The dot, the blank and the wildcards are absent, so callers must deal with those before they
    // ask valid_char().
    for (char c : std::string_view("!#$%&'()-@^_`{}~")) table[uint8_t(c)] = true;
    return table;
}();

}  // namespace

bool valid_char(uint8_t c) { return VALID_CHARS[c]; }

std::string upper(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = up(c);
    return out;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = down(c);
    return out;
}

bool has_wildcards(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

// Folds one path component to upper case and cuts it to 8.3: "longfilename.text" becomes
// "LONGFILE.TEX". On an error *out is left untouched. A bad character or a second dot is reported
// in preference to a wildcard, since the scan finishes before wildcards are judged.
ComponentError normalise_component(std::string_view in, bool allow_wildcards, std::string* out) {
    if (in == "." || in == "..") {
        *out = std::string(in);
        return ComponentError::None;
    }
    std::string name, ext;
    bool dot = false;
    bool wild = false;
    for (char ch : in) {
        uint8_t c = uint8_t(ch);
        if (c == '.') {
            if (dot) return ComponentError::Invalid;
            dot = true;
            continue;
        }
        if (c == '*' || c == '?') {
            wild = true;
        } else if (!valid_char(c)) {
            return ComponentError::Invalid;
        }
        std::string& field = dot ? ext : name;
        field.push_back(up(ch));
    }
    // Catches the empty string and names such as ".TXT". A trailing dot is accepted and dropped:
    // "NAME." gives "NAME".
    if (name.empty()) return ComponentError::Invalid;
    if (wild && !allow_wildcards) return ComponentError::Wildcard;
    if (name.size() > 8) name.resize(8);
    if (ext.size() > 3) ext.resize(3);
    *out = ext.empty() ? name : name + "." + ext;
    return ComponentError::None;
}

// Nothing is validated here; characters beyond a field's width are dropped. "*.C" becomes eight
// "?", then "C" and two blanks.
Fcb to_fcb(std::string_view s) {
    Fcb f;
    f.fill(' ');
    // Handled first because the split at the first dot would leave the name field of these two
    // entries blank.
    if (s == "." || s == "..") {
        for (size_t i = 0; i < s.size(); ++i) f[i] = '.';
        return f;
    }
    size_t dot = s.find('.');
    std::string_view name = s.substr(0, dot);
    std::string_view ext = dot == std::string_view::npos ? std::string_view() : s.substr(dot + 1);
    auto fill = [&](std::string_view src, size_t start, size_t width) {
        size_t n = 0;
        for (char c : src) {
            if (n >= width) break;
            // A star fills the rest of its own field and ends it, so "A*B" gives "A" and seven
            // "?".
            if (c == '*') {
                while (n < width) f[start + n++] = '?';
                break;
            }
            f[start + n++] = up(c);
        }
    };
    fill(name, 0, 8);
    fill(ext, 8, 3);
    return f;
}

// Strips only the trailing blanks of each field, so "." and ".." come back from to_fcb()
// unchanged.
std::string from_fcb(const Fcb& f) {
    std::string name(f.begin(), f.begin() + 8);
    std::string ext(f.begin() + 8, f.end());
    while (!name.empty() && name.back() == ' ') name.pop_back();
    while (!ext.empty() && ext.back() == ' ') ext.pop_back();
    return ext.empty() ? name : name + "." + ext;
}

bool fcb_match(const Fcb& pattern, const Fcb& name) {
    for (size_t i = 0; i < pattern.size(); ++i)
        if (pattern[i] != '?' && up(pattern[i]) != up(name[i])) return false;
    return true;
}

bool is_device_name(std::string_view dos_name) {
    std::string_view base = dos_name.substr(0, dos_name.find('.'));
    for (std::string_view d : DEVICE_NAMES) {
        // Equal lengths keep base[i] in range below and stop "CONS" from matching "CON".
        if (base.size() != d.size()) continue;
        size_t i = 0;
        while (i < d.size() && up(base[i]) == d[i]) ++i;
        if (i == d.size()) return true;
    }
    return false;
}

// True if the host name can serve as its own DOS name, in either case. "a.b.c" fails because the
// second dot lands in the extension, where it is not valid.
bool is_plain_83(std::string_view host, HighBytes high) {
    if (host.empty() || host == "." || host == "..") return false;
    size_t dot = host.find('.');
    std::string_view name = host.substr(0, dot);
    std::string_view ext = dot == std::string_view::npos ? std::string_view() : host.substr(dot + 1);
    if (dot != std::string_view::npos && ext.empty()) return false;  // "NAME." is not shown so
    if (name.empty() || name.size() > 8 || ext.size() > 3) return false;
    for (std::string_view part : {name, ext})
        for (char c : part)
            if ((uint8_t(c) >= 0x80 && high == HighBytes::Refused) || !valid_char(uint8_t(c))) return false;
    // A host file called "con.txt" would be taken for the device, so it is refused here and gets
    // the alias "CON~1.TXT".
    return !is_device_name(host);
}

// Builds the alias with number n, without checking whether it is free. "My long file.html" gives
// "MYLONG~1.HTM" for 1 and "MYLON~10.HTM" for 10.
std::string alias_candidate(std::string_view host, int n) {
    // Leading dots (dot-files) and blanks carry no name.
    size_t start = host.find_first_not_of(". ");
    std::string_view rest = start == std::string_view::npos ? std::string_view() : host.substr(start);
    size_t last_dot = rest.rfind('.');
    std::string_view base_src = rest.substr(0, last_dot);
    std::string_view ext_src =
        last_dot == std::string_view::npos ? std::string_view() : rest.substr(last_dot + 1);
    std::string base, ext;
    for (char c : base_src)
        if (c != '.' && c != ' ') base.push_back(alias_char(c));
    for (char c : ext_src) {
        if (ext.size() == 3) break;
        if (c != ' ') ext.push_back(alias_char(c));
    }
    // A name made only of dots and blanks, such as "...", ends up here and becomes "_~1".
    if (base.empty()) base = "_";
    std::string suffix = "~" + std::to_string(n);
    size_t keep = suffix.size() >= 8 ? 1 : 8 - suffix.size();
    if (base.size() > keep) base.resize(keep);
    std::string out = base + suffix;
    if (!ext.empty()) out += "." + ext;
    return out;
}

std::vector<std::string> map_directory(const std::vector<std::string>& host_names) {
    return map_directory(host_names, {});
}

// The result runs parallel to host_names; an empty entry means no name assigned yet. Aliases
// depend on the order of the input. spellings may be shorter than host_names, and a spelling that
// is not plain 8.3 is ignored in favour of an alias of the host name.
std::vector<std::string> map_directory(const std::vector<std::string>& host_names,
                                       const std::vector<std::optional<std::string>>& spellings) {
    std::vector<std::string> out(host_names.size());
    std::unordered_set<std::string> taken;
    taken.reserve(host_names.size() * 2);
    // Plain names first: they keep their own name, the first of several that fold to one
    // DOS name wins.
    for (size_t i = 0; i < host_names.size(); ++i) {
        bool spelled = i < spellings.size() && spellings[i].has_value();
        const std::string& name = spelled ? *spellings[i] : host_names[i];
        if (!is_plain_83(name, spelled ? HighBytes::Allowed : HighBytes::Refused)) continue;
        std::string dos = upper(name);
        // With "readme" before "README", the first becomes "README" and the second is left for the
        // alias pass, which gives it "README~1". Finishing this pass first keeps an alias from
        // taking a name that a later plain file owns.
        if (taken.insert(dos).second) out[i] = std::move(dos);
    }
    // Aliases: the smallest free N for each base, remembered per base so that many long
    // names with one prefix stay linear.
    std::unordered_map<std::string, int> next_n;
    for (size_t i = 0; i < host_names.size(); ++i) {
        if (!out[i].empty()) continue;
        // Names with the same first candidate also share all later ones, so one counter serves
        // them all.
        std::string key = alias_candidate(host_names[i], 1);
        int& n = next_n[key];
        if (n == 0) n = 1;
        for (;; ++n) {
            std::string candidate = alias_candidate(host_names[i], n);
            // The check is still needed: a plain file may already be called "MYLONG~1.HTM", and
            // different keys can meet once the number grows, as ABCDEF and ABCDEG do at
            // "ABCDE~10".
            if (taken.insert(candidate).second) {
                out[i] = std::move(candidate);
                // n refers to the map's entry, so the next name with this key starts behind the
                // number just used.
                ++n;
                break;
            }
        }
    }
    return out;
}

}  // namespace zorvane::dos_names
