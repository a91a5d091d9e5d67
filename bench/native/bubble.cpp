// The bubble sort of BUBBLE.COM in C, for the native reference of bench/cpu_engines.sh.
#include <cstdint>
#include <cstdlib>

// Each pass refills the array before sorting, so repeated passes do the same work instead of
// re-sorting ordered data.
int main(int argc, char** argv) {
    enum { COUNT = 2000 };
    static uint16_t words[COUNT];
    int passes = argc > 1 ? std::atoi(argv[1]) : 1;
    for (int pass = 0; pass < passes; ++pass) {
        // The 16-bit wrap keeps the sequence repeatable: 12345, then 61726, then 308631 mod 65536
        // = 46487.
        uint16_t x = 12345;
        for (int i = 0; i < COUNT; ++i) {
            words[i] = x;
            x = uint16_t(x * 5 + 1);
        }
        // After each round words[n] holds the largest of words[0..n], so the next round can stop
        // one short.
        for (int n = COUNT - 1; n > 0; --n) {
            for (int i = 0; i < n; ++i) {
                if (words[i] > words[i + 1]) {
                    uint16_t t = words[i];
                    words[i] = words[i + 1];
                    words[i + 1] = t;
                }
            }
        }
    }
    for (int i = 0; i + 1 < COUNT; ++i)
        if (words[i] > words[i + 1]) return 1;
    return 0;
}
