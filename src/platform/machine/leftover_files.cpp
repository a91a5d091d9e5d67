// The marked host files, in a fixed table that a signal handler can walk: unlink() is
// async-signal-safe, and a slot's path is complete before the slot counts as used.
#include "platform/machine/leftover_files.hpp"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/machine/fatal_signals.hpp"

namespace zorvane::leftover_files {

namespace {

constexpr int SLOTS = 8;

struct Slot {
    std::atomic<bool> used{false};
    char path[PATH_MAX] = {};
};

Slot g_slots[SLOTS];

void remove_marked() {
    for (Slot& s : g_slots)
        if (s.used.exchange(false)) ::unlink(s.path);
}

// The ways the process ends that it can catch: the signals that end it by default (those
// a parent set to be ignored stay ignored), and its exit.
void watch_endings() {
    static bool watched = false;
    if (watched) return;
    watched = true;
    fatal_signals::add_cleanup(remove_marked);
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGPIPE}) fatal_signals::watch_unless_ignored(sig);
    std::atexit(remove_marked);
}

}  // namespace

std::optional<int> mark(std::string_view host_path) {
    if (host_path.empty() || host_path.front() != '/' || host_path.size() >= PATH_MAX) return std::nullopt;
    watch_endings();
    for (int i = 0; i < SLOTS; ++i) {
        Slot& s = g_slots[i];
        if (s.used.load()) continue;
        std::memcpy(s.path, host_path.data(), host_path.size());
        s.path[host_path.size()] = 0;
        s.used.store(true);
        return i;
    }
    return std::nullopt;
}

void let_go(int mark) {
    if (mark >= 0 && mark < SLOTS) g_slots[mark].used.store(false);
}

void remove_all() { remove_marked(); }

}  // namespace zorvane::leftover_files
