// The byte sieve of SIEVE.COM in C, for the native reference of bench/cpu.sh.
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    enum { SIZE = 8190 };
    static char flags[SIZE + 1];
    int passes = argc > 1 ? std::atoi(argv[1]) : 1, count = 0;
    for (int pass = 0; pass < passes; ++pass) {
        count = 0;
        for (int i = 0; i <= SIZE; ++i) flags[i] = 1;
        for (int i = 0; i <= SIZE; ++i) {
            if (!flags[i]) continue;
            int prime = i + i + 3;
            for (int k = i + prime; k <= SIZE; k += prime) flags[k] = 0;
            ++count;
        }
    }
    return count == 1899 ? 0 : 1;
}
