// Fatal-signal handling for the whole process: one handler, chained to every part's needs.
#include "platform/machine/fatal_signals.hpp"

#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace zorvane::fatal_signals {

namespace {

constexpr int MAX_CLEANUPS = 4;

std::atomic<AbortInterceptor> g_interceptor{nullptr};
std::atomic<Cleanup> g_cleanups[MAX_CLEANUPS];
std::atomic<int> g_cleanup_count{0};

extern "C" void on_fatal_signal(int sig, siginfo_t* info, void*) {
    // Only an abort the process raised itself can be the engine's; one sent from outside
    // ends the process as any fatal signal does.
    if (sig == SIGABRT && info != nullptr && info->si_pid == getpid()) {
        if (AbortInterceptor take_over = g_interceptor.load()) take_over();
    }
    int n = g_cleanup_count.load();
    for (int i = 0; i < n && i < MAX_CLEANUPS; ++i)
        if (Cleanup c = g_cleanups[i].load()) c();
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(sig, &fallback, nullptr);
    raise(sig);
}

}  // namespace

void set_abort_interceptor(AbortInterceptor interceptor) { g_interceptor.store(interceptor); }

bool add_cleanup(Cleanup cleanup) {
    int n = g_cleanup_count.load();
    for (int i = 0; i < n; ++i)
        if (g_cleanups[i].load() == cleanup) return true;
    if (n >= MAX_CLEANUPS) return false;
    g_cleanups[n].store(cleanup);
    g_cleanup_count.store(n + 1);
    return true;
}

void watch(int signal) {
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    if ((current.sa_flags & SA_SIGINFO) && current.sa_sigaction == on_fatal_signal) return;
    struct sigaction action {};
    action.sa_sigaction = on_fatal_signal;
    sigemptyset(&action.sa_mask);
    // The interceptor leaves with siglongjmp, which restores the signal mask it saved.
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigaction(signal, &action, nullptr);
}

void watch_unless_ignored(int signal) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) != 0) return;
    if (!(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_IGN) return;
    watch(signal);
}

}  // namespace zorvane::fatal_signals
