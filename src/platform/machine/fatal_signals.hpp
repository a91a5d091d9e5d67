// The one owner of the host process's handlers for fatal signals. Parts of the virtual PC
// that must act on such a signal register here instead of installing handlers of their
// own, which would replace each other: the CPU may take over an abort that its engine
// raised, and the terminal is given back before the process ends.
#pragma once

namespace zorvane::fatal_signals {

// Takes over a SIGABRT that the process raised itself; returns only when it does not
// (a take-over leaves the handler with siglongjmp). Runs on the thread that aborted.
using AbortInterceptor = void (*)();
void set_abort_interceptor(AbortInterceptor interceptor);

// Runs, in the order added, before the process ends on a fatal signal it watches; must be
// async-signal-safe. At most a few are kept (false when there is no room).
using Cleanup = void (*)();
bool add_cleanup(Cleanup cleanup);

// Watches a signal: on it, the cleanups run and the process ends with the signal's default
// action (SIGABRT goes to the abort interceptor first). Watching twice is harmless.
void watch(int signal);

// Watches a signal unless the process was started with it ignored (as nohup starts it):
// a signal that would not have ended the process must not end it now.
void watch_unless_ignored(int signal);

}  // namespace zorvane::fatal_signals
