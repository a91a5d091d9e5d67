// Build tool: composes a file from a base image and resources appended behind it, each
// followed by its 16-byte "ZORVANE " trailer. The resources are appended in the order
// given, so the last one given ends the file. DATA is a file, or "zero:N" for N zero bytes.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "shell/messages/resource_format.hpp"

using namespace zorvane::shell;

namespace {

bool read_file(const char* path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool parse_word(const char* text, uint16_t& out) {
    char* end = nullptr;
    unsigned long v = std::strtoul(text, &end, 0);
    if (end == text || *end != 0 || v > 0xFFFF) return false;
    out = uint16_t(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || (argc - 3) % 3 != 0) {
        std::cerr << "usage: append_resource OUTPUT BASE [ID VERSION DATA]...\n";
        return 2;
    }
    std::vector<uint8_t> image;
    if (!read_file(argv[2], image)) {
        std::cerr << "append_resource: cannot read " << argv[2] << "\n";
        return 1;
    }
    for (int i = 3; i < argc; i += 3) {
        uint16_t id = 0, version = 0;
        if (!parse_word(argv[i], id) || !parse_word(argv[i + 1], version)) {
            std::cerr << "append_resource: bad id or version: " << argv[i] << " " << argv[i + 1] << "\n";
            return 2;
        }
        std::vector<uint8_t> data;
        std::string source = argv[i + 2];
        if (source.rfind("zero:", 0) == 0) {
            uint16_t count = 0;
            if (!parse_word(source.c_str() + 5, count)) {
                std::cerr << "append_resource: bad zero count: " << source << "\n";
                return 2;
            }
            data.assign(count, 0);
        } else if (!read_file(argv[i + 2], data)) {
            std::cerr << "append_resource: cannot read " << argv[i + 2] << "\n";
            return 1;
        }
        append_resource(image, id, version, data);
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
    if (!out) {
        std::cerr << "append_resource: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
