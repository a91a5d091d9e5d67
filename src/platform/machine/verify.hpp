// Checks for states the code holds to be impossible. Unlike assert they stay in every
// build: a broken invariant stops the process with a message on stderr (the fatal-signal
// handlers give the terminal back first) instead of running on with wrong data.
#pragma once

namespace zorvane {

// Reports an internal fault at a place in the sources and aborts.
[[noreturn]] void verify_failed(const char* what, const char* file, int line);

// Reports an internal fault on the host's error stream, for a caller that then ends what
// it was doing in an orderly way.
void report_internal_error(const char* what);

}  // namespace zorvane

// Stops the process when the condition does not hold.
#define VERIFY(condition)               \
    ((condition) ? static_cast<void>(0) \
                 : ::zorvane::verify_failed("check failed: " #condition, __FILE__, __LINE__))

// Marks a branch that cannot be reached; the message says which state it would be.
#define UNREACHABLE(message) ::zorvane::verify_failed("unreachable: " message, __FILE__, __LINE__)
