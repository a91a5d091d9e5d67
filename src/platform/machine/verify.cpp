// The report of a failed always-on check.
#include "platform/machine/verify.hpp"

#include <cstdio>
#include <cstdlib>

namespace zorvane {

void report_internal_error(const char* what) {
    std::fprintf(stderr, "zorvane: internal error: %s\n", what);
    std::fflush(stderr);
}

void verify_failed(const char* what, const char* file, int line) {
    std::fprintf(stderr, "zorvane: internal error: %s (%s:%d)\n", what, file, line);
    std::fflush(stderr);
    std::abort();
}

}  // namespace zorvane
