// Runs a transcript test: commands with the input, files, output and exit status expected
// of them.
//
// A transcript file holds, after a first comment line that says what it shows, steps:
//
//   $ COMMAND          a command for /bin/sh, run in @TMP@; "zorvane" at the start of a word
//                      is the binary under test, @GUEST@ the folder of the assembled guest
//                      programs, @FIXTURES@ the test fixtures, @TMP@ a fresh scratch folder
//                      (the same for every step of the file)
//   text               a line the command must print (stdout and stderr together)
//   ~ REGEX            a line the command must print that matches REGEX (ECMAScript)
//   ...                any number of lines, none included (a line that is "..." itself is
//                      written "~ \.\.\.")
//   @include NAME      the expected lines of the file NAME, relative to the folder of the
//                      file that includes it (text, "~", "...", "#" and "@include" lines)
//   ? exit N           the exit status the command must end with (default 0)
//   # ...              a comment
// Each command's output must match its expected lines exactly, line by line.
//
// Trailing blanks are never written as blanks. In an expected line (text or ~ REGEX) each
// "␣" (U+2423) at the end stands for one blank: "Continue (Y/N)?␣" expects the blank after
// the question mark. A line of the transcript that ends in a blank or a tab is refused.
//
// Input and files are data blocks of exact bytes:
//
//   < stdin [crlf|lf|raw]        right after a "$" line: the command's standard input
//                                (without it, standard input is empty)
//   < file NAME [crlf|lf|raw]    before a "$" line: the file NAME, relative to @TMP@
//                                (folders are made as needed, "a/B.BAT" for a drive
//                                --drive D=@TMP@/a), written just before that command runs
//   | TEXT                       a line of the block: TEXT, then the block's line end:
//                                CR LF with crlf (the default), LF with lf, nothing with
//                                raw; "|" alone is an empty line
// In TEXT, "\" starts an escape: \r CR, \n LF, \t tab, \e Esc, \xHH the byte HH (for
// Ctrl-Z \x1A, for code-page bytes \x80-\xFF), \\ a backslash, and \c at the very end
// leaves out that line's line end (a last line without one). Other characters stand for
// themselves (UTF-8 text stays UTF-8). A block with no "|" lines is empty; a block ends at
// the first line that does not start with "|". Nothing in a block is substituted.
//
// Example: a file with LF line ends and no final one (which a "--drive D=@TMP@/D" would
// show as D:\NOTE.TXT), then a shell that reads two commands from its standard input.
//   < file D/NOTE.TXT lf
//   | one
//   | two\c
//   $ od -An -tx1 D/NOTE.TXT
//    6f 6e 65 0a 74 77 6f
//   $ zorvane /K rem
//   < stdin
//   | echo hi
//   | exit
//   ...
//   hi
//   ...
//
// The runner exits with 0 when every step matched, 1 when one did not (each such step is
// reported as "FILE:LINE: $ COMMAND" with what was expected and what came), and 2 when the
// transcript itself is malformed.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The visible blank: U+2423 OPEN BOX in UTF-8.
constexpr std::string_view VISIBLE_BLANK = "\xE2\x90\xA3";
constexpr int MAX_INCLUDE_DEPTH = 8;

struct FormatError {
    std::string where;
    std::string message;
};

enum class PatternKind { Text, Regex, AnyLines };

struct Pattern {
    PatternKind kind;
    std::string text;  // as written, for reports
    std::string literal;
    std::regex regex;
};

enum class LineEnd { CrLf, Lf, Raw };

struct FileBlock {
    std::string name;
    std::string where;  // FILE:LINE of its header
    std::string bytes;
};

struct Step {
    std::string command;
    std::string where;  // FILE:LINE of the "$" line
    std::optional<std::string> input;
    std::vector<FileBlock> files;
    std::vector<Pattern> expected;
    int exit_status = 0;
};

bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool ends_with(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Turns the visible blanks at the end of an expected line into blanks.
std::string with_trailing_blanks(std::string_view line) {
    size_t blanks = 0;
    while (ends_with(line, VISIBLE_BLANK)) {
        line.remove_suffix(VISIBLE_BLANK.size());
        ++blanks;
    }
    return std::string(line) + std::string(blanks, ' ');
}

// Shows the blanks at the end of an output line as visible blanks, for reports.
std::string show_trailing_blanks(std::string_view line) {
    size_t end = line.find_last_not_of(' ');
    size_t keep = end == std::string_view::npos ? 0 : end + 1;
    std::string out(line.substr(0, keep));
    for (size_t i = keep; i < line.size(); ++i) out += VISIBLE_BLANK;
    return out;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The bytes of one "| TEXT" line, its line end included unless it ends in \c.
std::string decode_data_line(std::string_view text, LineEnd line_end, const std::string& where) {
    std::string out;
    bool keep_line_end = true;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        if (i + 1 >= text.size())
            throw FormatError{where, "a lone \\ at the end of a data line (\\\\ is a backslash)"};
        char e = text[++i];
        switch (e) {
            case 'r': out += '\r'; break;
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'e': out += '\x1B'; break;
            case '\\': out += '\\'; break;
            case 'x': {
                int hi = i + 1 < text.size() ? hex_digit(text[i + 1]) : -1;
                int lo = i + 2 < text.size() ? hex_digit(text[i + 2]) : -1;
                if (hi < 0 || lo < 0) throw FormatError{where, "\\x wants two hex digits"};
                out += char(hi * 16 + lo);
                i += 2;
                break;
            }
            case 'c':
                if (i + 1 != text.size())
                    throw FormatError{where, "\\c stands only at the end of a data line"};
                keep_line_end = false;
                break;
            default: throw FormatError{where, std::string("unknown escape \\") + e};
        }
    }
    if (keep_line_end) {
        if (line_end == LineEnd::CrLf) out += "\r\n";
        if (line_end == LineEnd::Lf) out += "\n";
    }
    return out;
}

std::vector<std::string> words_of(std::string_view s) {
    std::vector<std::string> words;
    std::istringstream in{std::string(s)};
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

LineEnd parse_line_end(const std::vector<std::string>& words, size_t index, const std::string& where) {
    if (index >= words.size()) return LineEnd::CrLf;
    if (index + 1 < words.size()) throw FormatError{where, "too many words in a data block header"};
    const std::string& w = words[index];
    if (w == "crlf") return LineEnd::CrLf;
    if (w == "lf") return LineEnd::Lf;
    if (w == "raw") return LineEnd::Raw;
    throw FormatError{where, "a data block ends its lines with crlf, lf or raw, not '" + w + "'"};
}

// A file name of a "< file" block: relative, inside @TMP@.
void check_file_name(const std::string& name, const std::string& where) {
    fs::path p(name);
    if (name.empty() || p.is_absolute())
        throw FormatError{where, "a file block names a file relative to @TMP@"};
    for (const auto& part : p) {
        if (part == "..") throw FormatError{where, "a file block's name may not leave @TMP@"};
    }
}

std::vector<std::string> read_lines(const fs::path& path, const std::string& where) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FormatError{where, "cannot read " + path.string()};
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class TranscriptParser {
public:
    std::vector<Step> parse(const fs::path& path) {
        auto lines = read_lines(path, path.string());
        for (size_t i = 0; i < lines.size(); ++i) {
            std::string where = path.string() + ":" + std::to_string(i + 1);
            take_line(lines[i], where, path);
        }
        if (!pending_files_.empty())
            throw FormatError{pending_files_.back().where, "a file block with no command after it"};
        if (steps_.empty()) throw FormatError{path.string(), "no commands"};
        return std::move(steps_);
    }

private:
    void check_no_trailing_blank(std::string_view line, const std::string& where) {
        if (!line.empty() && (line.back() == ' ' || line.back() == '\t')) {
            throw FormatError{where,
                              "the line ends in a blank: write a trailing blank of an expected line as ␣, of "
                              "a data line as \\x20"};
        }
        if (!line.empty() && line.back() == '\r')
            throw FormatError{where, "a transcript's lines end in LF, not CR LF"};
    }

    void take_line(const std::string& line, const std::string& where, const fs::path& path) {
        if (block_ != nullptr) {
            if (line == "|" || starts_with(line, "| ")) {
                check_no_trailing_blank(line, where);
                *block_ += decode_data_line(line.size() > 2 ? std::string_view(line).substr(2) : "",
                                            block_end_, where);
                return;
            }
            if (starts_with(line, "|")) throw FormatError{where, "a data line is '| TEXT' or '|' alone"};
            block_ = nullptr;
        }
        if (starts_with(line, "#")) return;
        check_no_trailing_blank(line, where);
        if (starts_with(line, "$ ")) {
            Step step;
            step.command = line.substr(2);
            step.where = where;
            step.files = std::move(pending_files_);
            pending_files_.clear();
            steps_.push_back(std::move(step));
            step_has_output_ = false;
            return;
        }
        if (starts_with(line, "< ")) {
            take_block_header(line, where);
            return;
        }
        if (!pending_files_.empty()) throw FormatError{where, "a file block must be followed by its command"};
        if (starts_with(line, "? exit ")) {
            if (steps_.empty()) throw FormatError{where, "an exit status before any command"};
            std::string number = line.substr(7);
            if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
                throw FormatError{where, "'? exit' wants a number"};
            }
            steps_.back().exit_status = std::atoi(number.c_str());
            return;
        }
        if (steps_.empty()) throw FormatError{where, "an expected line before any command"};
        step_has_output_ = true;
        take_expected(line, where, path.parent_path(), 0);
    }

    void take_block_header(const std::string& line, const std::string& where) {
        auto words = words_of(std::string_view(line).substr(2));
        if (!words.empty() && words[0] == "stdin") {
            if (steps_.empty() || step_has_output_ || !pending_files_.empty()) {
                throw FormatError{where, "a stdin block stands right after its command"};
            }
            if (steps_.back().input) throw FormatError{where, "a second stdin block for one command"};
            block_end_ = parse_line_end(words, 1, where);
            steps_.back().input.emplace();
            block_ = &*steps_.back().input;
            return;
        }
        if (!words.empty() && words[0] == "file") {
            if (words.size() < 2) throw FormatError{where, "a file block wants a name"};
            check_file_name(words[1], where);
            block_end_ = parse_line_end(words, 2, where);
            pending_files_.push_back(FileBlock{words[1], where, {}});
            block_ = &pending_files_.back().bytes;
            return;
        }
        throw FormatError{where, "a data block starts with '< stdin' or '< file NAME'"};
    }

    void take_expected(const std::string& line, const std::string& where, const fs::path& folder, int depth) {
        auto& expected = steps_.back().expected;
        if (starts_with(line, "@include ")) {
            if (depth >= MAX_INCLUDE_DEPTH) throw FormatError{where, "includes nest too deep"};
            fs::path included = folder / line.substr(9);
            auto lines = read_lines(included, where);
            for (size_t i = 0; i < lines.size(); ++i) {
                std::string inner = included.string() + ":" + std::to_string(i + 1);
                if (starts_with(lines[i], "#")) continue;
                check_no_trailing_blank(lines[i], inner);
                if (starts_with(lines[i], "$ ") || starts_with(lines[i], "< ") ||
                    starts_with(lines[i], "? exit ") || starts_with(lines[i], "|")) {
                    throw FormatError{inner, "an included file holds expected lines only"};
                }
                take_expected(lines[i], inner, included.parent_path(), depth + 1);
            }
            return;
        }
        if (line == "...") {
            expected.push_back(Pattern{PatternKind::AnyLines, line, {}, {}});
            return;
        }
        if (starts_with(line, "~ ")) {
            try {
                expected.push_back(
                    Pattern{PatternKind::Regex, line, {}, std::regex(with_trailing_blanks(line.substr(2)))});
            } catch (const std::regex_error& e) {
                throw FormatError{where, std::string("bad regular expression: ") + e.what()};
            }
            return;
        }
        expected.push_back(Pattern{PatternKind::Text, line, with_trailing_blanks(line), {}});
    }

    std::vector<Step> steps_;
    std::vector<FileBlock> pending_files_;
    std::string* block_ = nullptr;
    LineEnd block_end_ = LineEnd::CrLf;
    bool step_has_output_ = false;
};

std::string replace_all(std::string s, const std::string& from, const std::string& to) {
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
        s.replace(p, from.size(), to);
    return s;
}

std::string substitute(const std::string& command, const std::string& zorvane, const std::string& guest,
                       const std::string& fixtures, const std::string& tmp) {
    std::string out;
    // "zorvane" as a word of its own becomes the binary's path.
    std::regex word(R"((^|[\s|;&(])zorvane(?=\s|$))");
    out = std::regex_replace(command, word, "$1" + zorvane);
    out = replace_all(out, "@GUEST@", guest);
    out = replace_all(out, "@FIXTURES@", fixtures);
    out = replace_all(out, "@TMP@", tmp);
    return out;
}

int run(const std::string& command, std::string* output) {
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) return -1;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) output->append(buf, n);
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::string cur;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    if (!cur.empty()) lines.push_back(cur);
    return lines;
}

bool line_matches(const Pattern& p, const std::string& got) {
    return p.kind == PatternKind::Regex ? std::regex_match(got, p.regex) : got == p.literal;
}

// Whether the output lines match the expected patterns; "..." takes as many lines as it
// needs (any number, none included).
bool output_matches(const std::vector<Pattern>& expected, const std::vector<std::string>& got) {
    // can[p][g]: patterns from p on match the lines from g on.
    std::vector<std::vector<char>> can(expected.size() + 1, std::vector<char>(got.size() + 1, 0));
    can[expected.size()][got.size()] = 1;
    for (size_t p = expected.size(); p-- > 0;) {
        for (size_t g = got.size() + 1; g-- > 0;) {
            if (expected[p].kind == PatternKind::AnyLines) {
                can[p][g] = can[p + 1][g] || (g < got.size() && can[p][g + 1]);
            } else {
                can[p][g] = g < got.size() && line_matches(expected[p], got[g]) && can[p + 1][g + 1];
            }
        }
    }
    return can[0][0] != 0;
}

bool write_file(const fs::path& path, const std::string& bytes) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: transcript_runner FILE ZORVANE GUEST_DIR FIXTURES_DIR\n";
        return 2;
    }
    std::vector<Step> steps;
    try {
        steps = TranscriptParser().parse(argv[1]);
    } catch (const FormatError& e) {
        std::cerr << e.where << ": " << e.message << "\n";
        return 2;
    }
    // The runner's own files (the standard input of a step) lie beside @TMP@, not in it.
    char tmpl[] = "/tmp/zorvane-transcript-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) return 2;
    const fs::path root = tmpl;
    const std::string tmp = (root / "tmp").string();
    const std::string input_file = (root / "stdin").string();
    fs::create_directory(tmp);
    int failures = 0;
    for (const auto& step : steps) {
        bool written = true;
        for (const auto& f : step.files) written = write_file(fs::path(tmp) / f.name, f.bytes) && written;
        written = write_file(input_file, step.input.value_or("")) && written;
        if (!written) {
            std::cerr << step.where << ": cannot write the step's files\n";
            ++failures;
            continue;
        }
        std::string cmd = substitute(step.command, argv[2], argv[3], argv[4], tmp);
        std::string output;
        int status = run("(cd " + tmp + " && " + cmd + ") <" + input_file + " 2>&1", &output);
        auto got = lines_of(output);
        if (status == step.exit_status && output_matches(step.expected, got)) continue;
        ++failures;
        std::cerr << step.where << ": $ " << step.command << "\n";
        std::cerr << "  expected exit " << step.exit_status << ", got " << status << "\n";
        std::cerr << "  --- expected\n";
        for (auto& e : step.expected) std::cerr << "  |" << e.text << "\n";
        std::cerr << "  --- got\n";
        for (auto& g : got) std::cerr << "  |" << show_trailing_blanks(g) << "\n";
    }
    fs::remove_all(root);
    return failures == 0 ? 0 : 1;
}
