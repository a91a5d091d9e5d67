// The space a drive's directory tree takes up.
#include "platform/dos/drive_space.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace zorvane {

namespace {

// Deeper trees than this are not walked further; a DOS path reaches far less deep.
constexpr int MAX_DEPTH = 64;

uint64_t walk(int dir_fd, int depth) {
    int fd = openat(dir_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;
    DIR* dir = fdopendir(fd);
    if (dir == nullptr) {
        close(fd);
        return 0;
    }
    uint64_t total = 0;
    while (dirent* e = readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        struct stat st {};
        if (fstatat(dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(st.st_mode)) {
            total += allocated(uint64_t(st.st_size));
        } else if (S_ISDIR(st.st_mode)) {
            total += ALLOCATION_UNIT;
            if (depth >= MAX_DEPTH) continue;
            int sub = openat(dirfd(dir), e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub < 0) continue;
            total += walk(sub, depth + 1);
            close(sub);
        }
    }
    closedir(dir);
    return total;
}

}  // namespace

uint64_t bytes_in_use(int root_fd) { return walk(root_fd, 0); }

}  // namespace zorvane
