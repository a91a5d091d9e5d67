// Fuzz target: a batch file read line by line as the batch reader reads it (line ends,
// carriage returns, Ctrl-Z, NULs, over-long lines) over random bytes, fed in random-sized
// pieces, and each line's label and FOR syntax. No line holds a line feed or more than
// the limit, every read makes progress; offsets that FOR's parser returns must lie within
// the text, in order.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

#include "shell/batch/batch_line.hpp"
#include "shell/batch/for_parse.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zorvane::shell;
    if (size == 0) return 0;
    // The first byte sets the size of the pieces the file is read in.
    size_t piece = size_t(data[0] % 64) + 1;
    std::span<const uint8_t> file(data + 1, size - 1);
    size_t position = 0;
    for (int lines = 0; lines < 10000; ++lines) {
        size_t at = position;
        ReadBytes read_more = [&](std::span<uint8_t> out) {
            size_t n = std::min({out.size(), piece, file.size() - at});
            std::memcpy(out.data(), file.data() + at, n);
            at += n;
            return n;
        };
        TextLine line = read_text_line(read_more);
        if (line.text.size() > MAX_BATCH_LINE || line.text.find('\n') != std::string::npos) std::abort();
        if (line.kind == TextLine::Kind::EndOfFile) break;
        if (line.consumed == 0 && line.kind == TextLine::Kind::Line) std::abort();  // no progress
        position += line.consumed;
        if (position > file.size()) std::abort();
        if (!line.text.empty() && line.text[0] == ':') label_of(std::string_view(line.text).substr(1));
        if (auto after = after_for_keyword(line.text)) {
            if (*after > line.text.size()) std::abort();
            std::string rest = line.text.substr(*after);
            ForParse f = parse_for(rest);
            if (f.error == ForSyntax::Ok) {
                if (!(f.variable <= f.variable_end && f.variable_end <= f.set && f.set <= f.set_end &&
                      f.set_end <= f.command && f.command <= rest.size()))
                    std::abort();
            }
        }
        if (line.kind == TextLine::Kind::TooLong && line.consumed == 0) break;
    }
    return 0;
}
