// The 64 KiB block copies of MOVSW.COM in C (a word loop), for the native reference of
// bench/cpu.sh.
#include <cstdint>
#include <cstdlib>

int main(int argc, char** argv) {
    static uint16_t from[32768], to[32768];
    int n = argc > 1 ? std::atoi(argv[1]) : 1;
    for (int i = 0; i < 32768; ++i) from[i] = uint16_t(i);
    for (int k = 0; k < n; ++k) {
        for (int i = 0; i < 32768; ++i) to[i] = from[i];
        from[k & 0x7FFF] = uint16_t(k);
    }
    return to[12345] & 1;
}
