// Runs a transcript test: commands with the output and exit status expected of them.
//
// A transcript file holds, after a first comment line that says what it shows:
//   $ COMMAND          a command for /bin/sh; "zorvane" at the start of a word is the binary
//                      under test, @GUEST@ the folder of the assembled guest programs,
//                      @FIXTURES@ the test fixtures, @TMP@ a fresh scratch folder
//   text               a line the command must print (stdout and stderr together)
//   ~ REGEX            a line the command must print that matches REGEX (ECMAScript)
//   ? exit N           the exit status the command must end with (default 0)
//   # ...              a comment
// Each command's output must match its expected lines exactly, line by line.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Step {
    std::string command;
    std::vector<std::string> expected;
    int exit_status = 0;
    int line = 0;
};

std::string replace_all(std::string s, const std::string& from, const std::string& to) {
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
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
    std::string full = "(" + command + ") 2>&1";
    FILE* p = popen(full.c_str(), "r");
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: transcript_runner FILE ZORVANE GUEST_DIR FIXTURES_DIR\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 2;
    }
    std::vector<Step> steps;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.rfind("$ ", 0) == 0) {
            steps.push_back(Step{line.substr(2), {}, 0, number});
        } else if (line.rfind("? exit ", 0) == 0 && !steps.empty()) {
            steps.back().exit_status = std::atoi(line.c_str() + 7);
        } else if (line.rfind("#", 0) == 0) {
            continue;
        } else if (!steps.empty()) {
            steps.back().expected.push_back(line);
        }
    }
    if (steps.empty()) {
        std::cerr << argv[1] << ": no commands\n";
        return 2;
    }
    char tmpl[] = "/tmp/zorvane-transcript-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) return 2;
    std::string tmp = tmpl;
    int failures = 0;
    for (const auto& step : steps) {
        std::string cmd = substitute(step.command, argv[2], argv[3], argv[4], tmp);
        std::string output;
        int status = run("cd " + tmp + " && " + cmd, &output);
        auto got = lines_of(output);
        bool ok = status == step.exit_status && got.size() == step.expected.size();
        for (size_t i = 0; ok && i < got.size(); ++i) {
            const std::string& want = step.expected[i];
            if (want.rfind("~ ", 0) == 0) {
                ok = std::regex_match(got[i], std::regex(want.substr(2)));
            } else {
                ok = got[i] == want;
            }
        }
        if (!ok) {
            ++failures;
            std::cerr << argv[1] << ":" << step.line << ": $ " << step.command << "\n";
            std::cerr << "  expected exit " << step.exit_status << ", got " << status << "\n";
            std::cerr << "  --- expected\n";
            for (auto& e : step.expected) std::cerr << "  |" << e << "\n";
            std::cerr << "  --- got\n";
            for (auto& g : got) std::cerr << "  |" << g << "\n";
        }
    }
    std::filesystem::remove_all(tmp);
    return failures == 0 ? 0 : 1;
}
