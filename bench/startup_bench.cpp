// Start-up time of the shell: `zorvane /C rem` from process start to exit, next to /bin/true
// and `bash -c :` measured in the same run, as medians over repeated runs.
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int RUNS = 50;

// Median wall time in milliseconds of running argv to its end, output discarded.
double median_ms(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 1, 0);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", 0, 0);
    std::vector<double> times;
    for (int i = 0; i < RUNS; ++i) {
        auto start = std::chrono::steady_clock::now();
        pid_t pid;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    posix_spawn_file_actions_destroy(&actions);
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: startup_bench PATH_TO_ZORVANE\n");
        return 2;
    }
    double shell = median_ms({argv[1], "/C", "rem"});
    double true_ms = median_ms({"/bin/true"});
    double bash_ms = median_ms({"/bin/bash", "-c", ":"});
    std::printf("zorvane /C rem  %8.2f ms\n", shell);
    std::printf("/bin/true       %8.2f ms  (zorvane is %.1fx)\n", true_ms, shell / true_ms);
    std::printf("bash -c :       %8.2f ms  (zorvane is %.1fx)\n", bash_ms, shell / bash_ms);
    return 0;
}
