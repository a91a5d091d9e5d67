// Build tool: writes the message catalogue resource from the message source file, and
// refuses a source that lacks a text for any message the shell shows.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "shell/messages/message_ids.hpp"
#include "shell/messages/resource_format.hpp"

using namespace zorvane::shell;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_catalogue MESSAGES.TXT CATALOGUE.BIN\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "make_catalogue: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::stringstream source;
    source << in.rdbuf();
    MessageSourceError error;
    auto texts = parse_message_source(source.str(), &error);
    if (!texts) {
        std::cerr << argv[1] << ":" << error.line << ": " << error.what << "\n";
        return 1;
    }
    bool complete = true;
    for (const MessageEntry& message : MESSAGES) {
        if (!texts->count(message.number)) {
            std::cerr << argv[1] << ": no text for message " << message.number << "\n";
            complete = false;
        }
    }
    for (uint16_t number : CHOICE_MESSAGES) {
        auto it = texts->find(number);
        if (it != texts->end() &&
            (it->second.empty() || it->second.size() < 1 + 2 * size_t(uint8_t(it->second[0])))) {
            std::cerr << argv[1] << ": message " << number << " is not a choice message\n";
            complete = false;
        }
    }
    for (const auto& [number, text] : *texts) {
        if (number >= MESSAGE_COUNT) {
            std::cerr << argv[1] << ": message " << number << " is beyond the last number, "
                      << MESSAGE_COUNT - 1 << "\n";
            complete = false;
        }
    }
    if (!complete) return 1;
    auto catalogue = build_catalogue(*texts, MESSAGE_COUNT);
    if (!catalogue) {
        std::cerr << "make_catalogue: the texts do not fit a catalogue of 64 KB\n";
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(catalogue->data()), std::streamsize(catalogue->size()));
    if (!out) {
        std::cerr << "make_catalogue: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
