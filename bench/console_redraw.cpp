// Benchmark driver: renders FRAMES full-screen changes of an 80x25 screen with the
// terminal back end's renderer and writes the output to stdout, so that hyperfine can
// time one full redraw (every cell with a new character and colour).
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/bios/terminal_backend.hpp"

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int columns = 80, rows = 25;
    zorvane::ScreenRenderer renderer;
    renderer.reset(columns, rows);
    std::vector<uint8_t> cells(size_t(columns) * rows * 2);
    std::string out;
    for (int f = 0; f < frames; ++f) {
        for (size_t i = 0; i < cells.size(); i += 2) {
            cells[i] = uint8_t(0x21 + (i / 2 + size_t(f)) % 0xDE);
            cells[i + 1] = uint8_t(1 + (i / 2 + size_t(f)) % 0x7E);
        }
        out.clear();
        renderer.render(cells, columns, rows, 0, 24, 0x0607, out);
        size_t done = 0;
        while (done < out.size()) {
            ssize_t n = write(STDOUT_FILENO, out.data() + done, out.size() - done);
            if (n <= 0) return 1;
            done += size_t(n);
        }
    }
    return 0;
}
