// FC: compares two files, as text lines (finding the places where they agree again after
// a difference) or byte by byte (/B, and by default for program and object files). The
// exit code is 0 when they are the same, 1 when they differ, 2 when a file cannot be read
// and 255 for a bad command line.
#include <algorithm>
#include <array>
#include <cstdio>

#include "shell/dos/country_services.hpp"
#include "shell/dos/handle_io.hpp"
#include "shell/dos/int21.hpp"
#include "shell/text/ascii.hpp"
#include "shell/text/path_names.hpp"
#include "shell/text/words.hpp"
#include "utilities/utility.hpp"

namespace zorvane::utilities {

namespace {

namespace dos = shell::dos;

constexpr uint8_t SAME = 0;
constexpr uint8_t DIFFERENT = 1;
constexpr uint8_t CANNOT_READ = 2;
constexpr uint8_t BAD_COMMAND_LINE = 255;

constexpr size_t DEFAULT_BUFFER_LINES = 100;
constexpr size_t DEFAULT_RESYNC_LINES = 2;
constexpr size_t TAB_STOP = 8;

constexpr std::string_view USAGE =
    "Compares two files or sets of files and shows the differences between them.\n"
    "\n"
    "FC [/A] [/C] [/L] [/LBn] [/N] [/T] [/W] [/nnnn] [drive1:][path1]file1\n"
    "   [drive2:][path2]file2\n"
    "FC /B [drive1:][path1]file1 [drive2:][path2]file2\n"
    "\n"
    "  /A     shows only the first and the last line of each set of differences\n"
    "  /B     compares the files byte by byte\n"
    "  /C     ignores the case of letters\n"
    "  /L     compares the files as text\n"
    "  /LBn   gives up after n lines that differ in a row (100 when not given)\n"
    "  /N     shows the line numbers of a text comparison\n"
    "  /T     does not expand tabs to spaces\n"
    "  /W     compares runs of blanks and tabs as one blank\n"
    "  /nnnn  the number of lines that must match again after a difference (2)\n"
    "\n"
    "Without /B or /L, files named .EXE, .COM, .SYS, .OBJ, .LIB or .BIN are compared byte\n"
    "by byte, others as text. The exit code is 0 when the files are the same, 1 when they\n"
    "differ, 2 when a file cannot be read, 255 for a bad command line.\n";

enum class Mode : uint8_t { ByExtension, Text, Binary };

struct Settings {
    Mode mode = Mode::ByExtension;
    bool abbreviate = false;
    bool ignore_case = false;
    bool numbers = false;
    bool keep_tabs = false;
    bool compress_blanks = false;
    size_t buffer_lines = DEFAULT_BUFFER_LINES;
    size_t resync_lines = DEFAULT_RESYNC_LINES;
    std::array<uint8_t, 256> fold{};  // the case map of /C
};

// A number switch's digits (all of the text), or nothing.
std::optional<size_t> switch_number(std::string_view digits) {
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    size_t n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + size_t(c - '0');
    }
    return n;
}

bool binary_by_name(std::string_view name) {
    std::string_view base = name.substr(shell::file_name_part(name));
    size_t dot = base.rfind('.');
    if (dot == std::string_view::npos) return false;
    std::string_view extension = base.substr(dot + 1);
    for (std::string_view binary : {"EXE", "COM", "SYS", "OBJ", "LIB", "BIN"})
        if (shell::equal_ignoring_case(extension, binary)) return true;
    return false;
}

// A file's bytes, or the message that says why they cannot be had.
DosResult<std::string> read_file(UtilityContext& u, const std::string& name, TextEnd end) {
    auto handle = dos::open(u, name, dos::OPEN_READ);
    if (!handle) return handle.error();
    auto bytes = read_all(u, *handle, end);
    static_cast<void>(dos::close(u, *handle));  // a file only read loses nothing
    return bytes;
}

std::string hex(uint32_t value, int digits) {
    char text[12];
    std::snprintf(text, sizeof text, "%0*X", digits, unsigned(value));
    return text;
}

uint8_t compare_binary(const std::string& a, const std::string& b, const std::string& name_a,
                       const std::string& name_b, Output& out) {
    bool differ = false;
    size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        if (a[i] == b[i]) continue;
        differ = true;
        out.line(hex(uint32_t(i), 8) + ": " + hex(uint8_t(a[i]), 2) + " " + hex(uint8_t(b[i]), 2));
    }
    if (a.size() != b.size()) {
        const std::string& longer = a.size() > b.size() ? name_a : name_b;
        const std::string& shorter = a.size() > b.size() ? name_b : name_a;
        out.line("FC: " + longer + " longer than " + shorter);
    } else if (!differ) {
        out.line("FC: no differences encountered");
    }
    out.line("");
    return differ || a.size() != b.size() ? DIFFERENT : SAME;
}

// The lines of a text file as shown (tabs expanded unless /T) and the keys they are
// compared by (/W and /C applied).
struct TextFile {
    std::string name;
    std::vector<std::string> shown;
    std::vector<std::string> keys;
};

std::string expand_tabs(std::string_view line) {
    std::string out;
    for (char c : line) {
        if (c == '\t') {
            out.append(TAB_STOP - out.size() % TAB_STOP, ' ');
        } else {
            out += c;
        }
    }
    return out;
}

std::string key_of(const Settings& s, std::string_view line) {
    std::string key;
    if (s.compress_blanks) {
        // Blanks at either end go; a run of them inside is one blank.
        bool blank_pending = false;
        for (char c : line) {
            if (c == ' ' || c == '\t') {
                blank_pending = !key.empty();
                continue;
            }
            if (blank_pending) key += ' ';
            blank_pending = false;
            key += c;
        }
    } else {
        key = line;
    }
    if (s.ignore_case)
        for (char& c : key) c = char(s.fold[uint8_t(c)]);
    return key;
}

TextFile split_lines(const Settings& s, std::string name, std::string_view text) {
    TextFile file{std::move(name), {}, {}};
    size_t at = 0;
    while (at < text.size()) {
        size_t lf = text.find('\n', at);
        std::string_view line =
            text.substr(at, lf == std::string_view::npos ? std::string_view::npos : lf - at);
        at = lf == std::string_view::npos ? text.size() : lf + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        file.shown.push_back(s.keep_tabs ? std::string(line) : expand_tabs(line));
        file.keys.push_back(key_of(s, file.shown.back()));
    }
    return file;
}

// Whether n lines from a[p] and b[q] agree, the ends of both files counting as agreeing
// when both are reached together.
bool agree(const TextFile& a, size_t p, const TextFile& b, size_t q, size_t n) {
    for (size_t k = 0; k < n; ++k) {
        bool a_ended = p + k >= a.keys.size(), b_ended = q + k >= b.keys.size();
        if (a_ended || b_ended) return a_ended && b_ended;
        if (a.keys[p + k] != b.keys[q + k]) return false;
    }
    return true;
}

// Shows one file's side of a difference: the line before it, the lines that differ and
// the first line where the files agree again (lines [from, to] that exist).
void show_side(const Settings& s, const TextFile& f, size_t differ_from, size_t agree_at, Output& out) {
    out.line("***** " + f.name);
    if (f.shown.empty()) return;
    size_t first = differ_from > 0 ? differ_from - 1 : 0;
    size_t last = std::min(agree_at, f.shown.size() - 1);  // inclusive
    auto show = [&](size_t i) {
        if (s.numbers) {
            std::string number = std::to_string(i + 1);
            out.write(std::string(number.size() < 5 ? 5 - number.size() : 0, ' ') + number + ":  ");
        }
        out.line(f.shown[i]);
    };
    if (first > last) return;
    if (s.abbreviate && last - first >= 2) {
        show(first);
        out.line("...");
        show(last);
        return;
    }
    for (size_t i = first; i <= last; ++i) show(i);
}

uint8_t compare_text(const Settings& s, const TextFile& a, const TextFile& b, Output& out) {
    size_t i = 0, j = 0;
    bool differ = false;
    while (i < a.keys.size() || j < b.keys.size()) {
        if (i < a.keys.size() && j < b.keys.size() && a.keys[i] == b.keys[j]) {
            ++i;
            ++j;
            continue;
        }
        // The nearest place, within the buffer's lines on each side, where the files agree
        // for the resync lines again: the fewest lines passed over in both together.
        differ = true;
        std::optional<std::pair<size_t, size_t>> resync;
        size_t reach_a = std::min(a.keys.size() - i, s.buffer_lines);
        size_t reach_b = std::min(b.keys.size() - j, s.buffer_lines);
        for (size_t total = 1; total <= reach_a + reach_b && !resync; ++total) {
            for (size_t da = std::min(total, reach_a) + 1; da-- > 0;) {
                size_t db = total - da;
                if (db > reach_b) break;
                if (agree(a, i + da, b, j + db, s.resync_lines)) {
                    resync = {i + da, j + db};
                    break;
                }
            }
        }
        if (!resync) {
            out.line("Resync failed.  Files are too different.");
            out.line("");
            return DIFFERENT;
        }
        show_side(s, a, i, resync->first, out);
        show_side(s, b, j, resync->second, out);
        out.line("*****");
        out.line("");
        i = resync->first;
        j = resync->second;
    }
    if (differ) return DIFFERENT;
    out.line("FC: no differences encountered");
    out.line("");
    return SAME;
}

uint8_t compare_pair(UtilityContext& u, const Settings& s, const std::string& first,
                     const std::string& second, Output& out) {
    std::string name_a = upper_case(first), name_b = upper_case(second);
    bool binary = s.mode == Mode::Binary || (s.mode == Mode::ByExtension && binary_by_name(first));
    TextEnd end = binary ? TextEnd::AtFileEnd : TextEnd::AtCtrlZ;
    auto a = read_file(u, first, end);
    if (!a) {
        static_cast<void>(out.flush());  // its error is kept for the last flush
        complain(u, "FC: cannot open " + name_a + " - " + std::string(dos_error_text(a.error())) + "\n");
        return CANNOT_READ;
    }
    auto b = read_file(u, second, end);
    if (!b) {
        static_cast<void>(out.flush());  // its error is kept for the last flush
        complain(u, "FC: cannot open " + name_b + " - " + std::string(dos_error_text(b.error())) + "\n");
        return CANNOT_READ;
    }
    out.line("Comparing files " + name_a + " and " + name_b);
    uint8_t result = binary ? compare_binary(*a, *b, name_a, name_b, out)
                            : compare_text(s, split_lines(s, name_a, *a), split_lines(s, name_b, *b), out);
    return result;
}

}  // namespace

uint8_t fc_main(UtilityContext& u, std::string_view tail) {
    CommandLine line = parse_command_line(tail);
    if (line.help) {
        say(u, USAGE);
        return SAME;
    }
    Settings s;
    for (const Switch& sw : line.switches) {
        std::string_view text = sw.text;
        if (switch_is(sw, "A")) {
            s.abbreviate = true;
        } else if (switch_is(sw, "B")) {
            s.mode = Mode::Binary;
        } else if (switch_is(sw, "C")) {
            s.ignore_case = true;
        } else if (switch_is(sw, "L")) {
            s.mode = Mode::Text;
        } else if (switch_is(sw, "N")) {
            s.numbers = true;
        } else if (switch_is(sw, "T")) {
            s.keep_tabs = true;
        } else if (switch_is(sw, "W")) {
            s.compress_blanks = true;
        } else if (text.size() > 2 && shell::equal_ignoring_case(text.substr(0, 2), "LB") &&
                   switch_number(text.substr(2)).value_or(0) > 0) {
            s.buffer_lines = *switch_number(text.substr(2));
            s.mode = Mode::Text;
        } else if (switch_number(text).value_or(0) > 0) {
            s.resync_lines = *switch_number(text);
        } else {
            invalid_switch(u, sw);
            return BAD_COMMAND_LINE;
        }
    }
    if (line.words.size() < 2) {
        complain(u, "FC: Insufficient number of file specifications\n");
        return BAD_COMMAND_LINE;
    }
    if (line.words.size() > 2) {
        too_many_parameters(u, line.words[2]);
        return BAD_COMMAND_LINE;
    }
    if (s.ignore_case)
        for (int c = 0; c < 256; ++c) s.fold[size_t(c)] = shell::country_upcase(u, uint8_t(c));

    std::string first = unquote(line.words[0]), second = unquote(line.words[1]);
    Output out(u, shell::STDOUT_HANDLE);
    std::vector<std::string> firsts = named_files(u, first);
    if (firsts.empty()) {
        complain(u, "FC: cannot open " + upper_case(first) + " - File not found\n");
        return CANNOT_READ;
    }
    uint8_t result = SAME;
    for (const std::string& file : firsts) {
        // A second name with wildcards takes its parts from the first file's name, as
        // COPY's target does: FC *.TXT *.BAK compares each text file with its backup.
        std::string other =
            shell::fill_name(second, std::string_view(file).substr(shell::file_name_part(file)));
        result = std::max(result, compare_pair(u, s, file, other, out));
    }
    if (DosError e = out.flush(); e != DosError::None) {
        complain(u, "FC: the differences cannot be written: " + std::string(dos_error_text(e)) + "\n");
        return CANNOT_READ;
    }
    return result;
}

}  // namespace zorvane::utilities
