// The one fatal-signal handler: an abort the process raises itself goes to the interceptor,
// which may take it over; any other fatal signal (an abort sent from outside among them)
// runs the cleanups and ends the process with that signal. Each case runs in a child.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csetjmp>
#include <csignal>
#include <cstdlib>
#include <string>

#include "platform/machine/fatal_signals.hpp"

namespace zorvane {
namespace {

int g_pipe = -1;
sigjmp_buf g_back;
bool g_take_over = false;

void cleanup_writes() {
    char c = 'c';
    ssize_t ignored = write(g_pipe, &c, 1);
    (void)ignored;
}

void interceptor() {
    if (g_take_over) siglongjmp(g_back, 1);
}

struct Outcome {
    int status = 0;
    std::string written;
};

// Runs `body` in a child whose handlers are set up as the PC sets them; the child writes
// "c" for each cleanup run and "j" when the interceptor took an abort over.
template <typename Body>
Outcome in_child(Body body) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    if (pid == 0) {
        rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);  // the aborts leave no core files behind
        close(fds[0]);
        g_pipe = fds[1];
        fatal_signals::set_abort_interceptor(interceptor);
        fatal_signals::add_cleanup(cleanup_writes);
        fatal_signals::watch(SIGABRT);
        fatal_signals::watch(SIGTERM);
        if (sigsetjmp(g_back, 1) != 0) {
            char j = 'j';
            ssize_t ignored = write(g_pipe, &j, 1);
            (void)ignored;
            _exit(0);
        }
        body();
        _exit(3);
    }
    close(fds[1]);
    Outcome out;
    waitpid(pid, &out.status, 0);
    char buf[16];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) out.written.append(buf, size_t(n));
    close(fds[0]);
    return out;
}

TEST(FatalSignals, OwnAbortIsTakenOverWhenTheInterceptorWants) {
    Outcome o = in_child([] {
        g_take_over = true;
        std::abort();
    });
    ASSERT_TRUE(WIFEXITED(o.status));
    EXPECT_EQ(WEXITSTATUS(o.status), 0);
    EXPECT_EQ(o.written, "j");
}

TEST(FatalSignals, OwnAbortNotTakenOverRunsTheCleanupsAndAborts) {
    Outcome o = in_child([] {
        g_take_over = false;
        std::abort();
    });
    ASSERT_TRUE(WIFSIGNALED(o.status));
    EXPECT_EQ(WTERMSIG(o.status), SIGABRT);
    EXPECT_EQ(o.written, "c");
}

TEST(FatalSignals, AbortFromOutsideIsNeverTakenOver) {
    Outcome o = in_child([] {
        g_take_over = true;
        // Sent by another process: the parent of this child.
        pid_t self = getpid();
        if (fork() == 0) {
            kill(self, SIGABRT);
            _exit(0);
        }
        for (;;) pause();
    });
    ASSERT_TRUE(WIFSIGNALED(o.status));
    EXPECT_EQ(WTERMSIG(o.status), SIGABRT);
    EXPECT_EQ(o.written, "c");
}

TEST(FatalSignals, OtherWatchedSignalsRunTheCleanups) {
    Outcome o = in_child([] { raise(SIGTERM); });
    ASSERT_TRUE(WIFSIGNALED(o.status));
    EXPECT_EQ(WTERMSIG(o.status), SIGTERM);
    EXPECT_EQ(o.written, "c");
}

}  // namespace
}  // namespace zorvane
