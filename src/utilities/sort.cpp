// SORT: a filter that writes the lines of its input in order: by the country's collating
// order (INT 21h 6506h), as DOS sorts, from column n with /+n, backwards with /R. Lines
// that weigh the same keep their order. The input may be of any size: it is held in the
// host's memory, not in the program's 64 KiB.
#include <algorithm>
#include <array>
#include <cstring>

#include "shell/dos/country_services.hpp"
#include "shell/dos/handle_io.hpp"
#include "utilities/utility.hpp"

namespace zorvane::utilities {

namespace {

constexpr uint8_t OK = 0;
constexpr uint8_t FAILED = 1;

constexpr std::string_view USAGE =
    "Sorts its input and writes the lines in order.\n"
    "\n"
    "SORT [/R] [/+n] [< [drive:][path]filename] [> [drive:][path]filename]\n"
    "command | SORT\n"
    "\n"
    "  /R   sorts backwards\n"
    "  /+n  compares the lines from their column n on (the first is 1)\n";

struct Line {
    uint32_t start;   // in the text
    uint32_t length;  // without the line end
};

}  // namespace

uint8_t sort_main(UtilityContext& u, std::string_view tail) {
    CommandLine line = parse_command_line(tail);
    if (line.help) {
        say(u, USAGE);
        return OK;
    }
    bool reverse = false;
    uint32_t column = 1;
    for (const Switch& sw : line.switches) {
        if (switch_is(sw, "R")) {
            reverse = true;
        } else if (!sw.text.empty() && sw.text[0] == '+' && sw.text.size() > 1 && sw.text.size() <= 6 &&
                   std::all_of(sw.text.begin() + 1, sw.text.end(),
                               [](char c) { return c >= '0' && c <= '9'; })) {
            column = uint32_t(std::stoul(sw.text.substr(1)));
            if (column == 0) column = 1;
        } else {
            invalid_switch(u, sw);
            return FAILED;
        }
    }
    if (!line.words.empty()) {
        too_many_parameters(u, line.words.front());
        return FAILED;
    }

    auto text = read_all(u, shell::STDIN_HANDLE, TextEnd::AtCtrlZ);
    if (!text) {
        complain(u, "SORT: the input cannot be read: " + std::string(dos_error_text(text.error())) + "\n");
        return FAILED;
    }
    if (text->size() > UINT32_MAX) {
        complain(u, "SORT: the input is too large\n");
        return FAILED;
    }
    std::vector<Line> lines;
    for (size_t at = 0; at < text->size();) {
        size_t lf = text->find('\n', at);
        size_t end = lf == std::string::npos ? text->size() : lf;
        size_t length = end - at;
        if (length > 0 && (*text)[end - 1] == '\r') --length;
        lines.push_back(Line{uint32_t(at), uint32_t(length)});
        at = lf == std::string::npos ? text->size() : lf + 1;
    }

    // The weights of the whole text, once: comparing two lines is comparing their weights.
    std::array<uint8_t, 256> weight{};
    for (int c = 0; c < 256; ++c) weight[size_t(c)] = shell::country_collate(u, uint8_t(c));
    std::string weighed(text->size(), '\0');
    for (size_t i = 0; i < text->size(); ++i) weighed[i] = char(weight[uint8_t((*text)[i])]);

    uint32_t skip = column - 1;
    auto key = [&](const Line& l) {
        uint32_t from = std::min(skip, l.length);
        return std::string_view(weighed.data() + l.start + from, l.length - from);
    };
    auto before = [&](const Line& a, const Line& b) {
        std::string_view ka = key(a), kb = key(b);
        size_t n = std::min(ka.size(), kb.size());
        int c = std::memcmp(ka.data(), kb.data(), n);
        if (c == 0) c = ka.size() < kb.size() ? -1 : (ka.size() > kb.size() ? 1 : 0);
        return reverse ? c > 0 : c < 0;
    };
    std::stable_sort(lines.begin(), lines.end(), before);

    Output out(u, shell::STDOUT_HANDLE);
    for (const Line& l : lines) out.line(std::string_view(text->data() + l.start, l.length));
    if (DosError e = out.flush(); e != DosError::None) {
        complain(u, "SORT: the lines cannot be written: " + std::string(dos_error_text(e)) + "\n");
        return FAILED;
    }
    return OK;
}

}  // namespace zorvane::utilities
