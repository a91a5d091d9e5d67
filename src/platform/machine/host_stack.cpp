#include "platform/machine/host_stack.hpp"

#include <pthread.h>

#include <cstdint>
#include <limits>

namespace zorvane::host_stack {

namespace {

// The lowest address of the calling thread's stack (0 when unknown). For the main thread
// glibc derives it from the stack's mapping and the stack size limit.
std::uintptr_t find_stack_floor() {
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return 0;
    void* low = nullptr;
    std::size_t size = 0;
    int rc = pthread_attr_getstack(&attr, &low, &size);
    pthread_attr_destroy(&attr);
    return rc == 0 ? reinterpret_cast<std::uintptr_t>(low) : 0;
}

// A stack the thread was switched onto, which its attributes do not know of.
thread_local std::uintptr_t switched_floor = 0;

}  // namespace

void set_stack_floor(const void* lowest) { switched_floor = reinterpret_cast<std::uintptr_t>(lowest); }

std::size_t headroom() {
    thread_local const std::uintptr_t own_floor = find_stack_floor();
    const std::uintptr_t floor = switched_floor != 0 ? switched_floor : own_floor;
    // The frame address, not a local's: with detection of stack use after return a
    // sanitizer moves locals to a heap-allocated fake stack.
    auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    if (floor == 0) return std::numeric_limits<std::size_t>::max();
    return here > floor ? here - floor : 0;
}

}  // namespace zorvane::host_stack
