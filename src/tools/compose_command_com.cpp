// Writes COMMAND.COM: the assembled image followed by its resources, each resource's data
// behind the one before and closed by the 16-byte trailer (size, id, version, cookie).
//
// Usage: compose_command_com OUTPUT IMAGE RESOURCE...
//   RESOURCE is ID:VERSION:FILE (the file's bytes) or ID:VERSION:zero:N (N zero bytes),
//   appended in the order given, so the last one named is the last in the file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr char COOKIE[8] = {'Z', 'O', 'R', 'V', 'A', 'N', 'E', ' '};

bool read_file(const std::string& path, std::vector<uint8_t>* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool parse_number(const std::string& text, unsigned long max, unsigned long* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    unsigned long v = std::strtoul(text.c_str(), &end, 0);
    if (*end != '\0' || v > max) return false;
    *value = v;
    return true;
}

void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, uint16_t(v));
    put16(out, uint16_t(v >> 16));
}

// Appends one resource described by ID:VERSION:SOURCE; false with a message on bad input.
bool append_resource(const std::string& description, std::vector<uint8_t>& out) {
    size_t a = description.find(':');
    size_t b = a == std::string::npos ? a : description.find(':', a + 1);
    if (b == std::string::npos) {
        std::fprintf(stderr, "compose_command_com: bad resource '%s'\n", description.c_str());
        return false;
    }
    unsigned long id = 0, version = 0;
    if (!parse_number(description.substr(0, a), 0xFFFF, &id) ||
        !parse_number(description.substr(a + 1, b - a - 1), 0xFFFF, &version)) {
        std::fprintf(stderr, "compose_command_com: bad id or version in '%s'\n", description.c_str());
        return false;
    }
    std::string source = description.substr(b + 1);
    std::vector<uint8_t> data;
    if (source.rfind("zero:", 0) == 0) {
        unsigned long n = 0;
        if (!parse_number(source.substr(5), 0xFFFF, &n)) {
            std::fprintf(stderr, "compose_command_com: bad size in '%s'\n", description.c_str());
            return false;
        }
        data.assign(n, 0);
    } else if (!read_file(source, &data)) {
        std::fprintf(stderr, "compose_command_com: cannot read %s\n", source.c_str());
        return false;
    }
    out.insert(out.end(), data.begin(), data.end());
    put32(out, uint32_t(data.size()));
    put16(out, uint16_t(id));
    put16(out, uint16_t(version));
    out.insert(out.end(), COOKIE, COOKIE + sizeof COOKIE);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: compose_command_com OUTPUT IMAGE [ID:VERSION:FILE|ID:VERSION:zero:N]...\n");
        return 2;
    }
    std::vector<uint8_t> out;
    if (!read_file(argv[2], &out)) {
        std::fprintf(stderr, "compose_command_com: cannot read %s\n", argv[2]);
        return 1;
    }
    for (int i = 3; i < argc; ++i)
        if (!append_resource(argv[i], out)) return 1;
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    if (!file) {
        std::fprintf(stderr, "compose_command_com: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
