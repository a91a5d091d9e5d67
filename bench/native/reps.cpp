// The byte-string rounds of REPS.COM in C (byte loops), for the native reference of
// bench/cpu_engines.sh.
#include <cstdint>
#include <cstdlib>

int main(int argc, char** argv) {
    enum { LENGTH = 60000 };
    static volatile uint8_t from[LENGTH], to[LENGTH];
    int rounds = argc > 1 ? std::atoi(argv[1]) : 1;
    for (int i = 0; i < LENGTH; ++i) from[i] = uint8_t(i % 255);
    for (int r = 0; r < rounds; ++r) {
        for (int i = 0; i < LENGTH; ++i) to[i] = from[i];
        int i = 0;
        while (i < LENGTH && from[i] == to[i]) ++i;
        if (i != LENGTH) return 1;
        i = 0;
        while (i < LENGTH && to[i] != 0xFF) ++i;
        if (i != LENGTH) return 1;
    }
    return 0;
}
