// The DEC/JNZ loop of SPIN.COM in C, for the native reference of bench/cpu.sh.
#include <cstdint>
#include <cstdlib>

int main(int argc, char** argv) {
    int n = argc > 1 ? std::atoi(argv[1]) : 1;
    volatile uint16_t cx = 0;
    for (int k = 0; k < n; ++k) {
        cx = 0;
        do cx = uint16_t(cx - 1);
        while (cx != 0);
    }
    return cx;
}
