// The way COPY and XCOPY replace a file, done natively, for the reference rows of
// bench/file_commands.sh: each file is copied in 32 KiB reads and writes into a new file
// beside its destination, given the source's modification time, and moved over the
// destination in one step. It shows what the method itself costs the host against cp,
// which truncates the destination and writes it in place.
//
//   replace_copy SOURCE DESTINATION         one file
//   replace_copy SOURCE_DIR DESTINATION_DIR  every file of the directory
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

bool copy_file(const std::string& from, const std::string& to, int serial) {
    int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    std::string dir = to.substr(0, to.find_last_of('/') + 1);
    std::string temp = dir + "replace_copy." + std::to_string(getpid()) + "." + std::to_string(serial);
    int out = open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (out < 0) {
        close(in);
        return false;
    }
    static char buffer[32768];
    off_t at = 0;
    bool ok = true;
    for (;;) {
        ssize_t n = pread(in, buffer, sizeof buffer, at);
        if (n < 0) ok = false;
        if (n <= 0) break;
        if (pwrite(out, buffer, size_t(n), at) != n) {
            ok = false;
            break;
        }
        at += n;
    }
    struct stat st {};
    if (ok && fstat(in, &st) == 0) {
        timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
        futimens(out, times);
    }
    close(in);
    ok = close(out) == 0 && ok && rename(temp.c_str(), to.c_str()) == 0;
    if (!ok) unlink(temp.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: replace_copy SOURCE DESTINATION\n");
        return 2;
    }
    std::string from = argv[1], to = argv[2];
    struct stat st {};
    if (stat(from.c_str(), &st) != 0) return 1;
    if (!S_ISDIR(st.st_mode)) return copy_file(from, to, 0) ? 0 : 1;
    DIR* dir = opendir(from.c_str());
    if (dir == nullptr) return 1;
    int serial = 0;
    bool ok = true;
    while (dirent* e = readdir(dir)) {
        if (e->d_type != DT_REG) continue;
        ok = copy_file(from + "/" + e->d_name, to + "/" + e->d_name, serial++) && ok;
    }
    closedir(dir);
    return ok ? 0 : 1;
}
