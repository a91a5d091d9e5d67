// The recursive fib of CALLS.COM in C, for the native reference of bench/cpu.sh.
#include <cstdlib>

static unsigned fib(unsigned n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); }

int main(int argc, char** argv) { return int(fib(unsigned(argc > 1 ? std::atoi(argv[1]) : 1)) & 0xFF); }
