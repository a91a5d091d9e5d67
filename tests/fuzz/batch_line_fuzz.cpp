// libFuzzer entry: read_text_line over any file, read line by line as the batch reader
// does, in pieces of varying size. Besides not crashing: every line holds no line feed and
// no more than the limit, each read takes bytes or ends, and the reads end.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "shell/batch/batch_line.hpp"

using zorvane::shell::MAX_BATCH_LINE;
using zorvane::shell::read_text_line;
using zorvane::shell::ReadBytes;
using zorvane::shell::TextLine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte chooses the size of the reads, the rest is the file.
    size_t piece = size_t(data[0] % 64) + 1;
    std::span<const uint8_t> file(data + 1, size - 1);
    size_t position = 0;
    for (size_t lines = 0;; ++lines) {
        if (lines > file.size()) std::abort();
        size_t at = position;
        ReadBytes reader = [&](std::span<uint8_t> out) {
            size_t n = std::min({out.size(), piece, file.size() - at});
            std::copy_n(file.begin() + std::ptrdiff_t(at), n, out.begin());
            at += n;
            return n;
        };
        TextLine line = read_text_line(reader);
        if (line.kind != TextLine::Kind::Line) break;
        if (line.text.size() > MAX_BATCH_LINE || line.text.find('\n') != std::string::npos) std::abort();
        if (line.consumed == 0 || position + line.consumed > file.size()) std::abort();
        position += line.consumed;
    }
    return 0;
}
