// stall-fs MOUNTPOINT [fuse options]: a file system whose files stand for a mount that stopped
// answering (a network file system whose server went away), for the tests of loads that must not
// wait for it. Its read of /stalled-read.png and its open of /stalled-open.png answer only once
// /release has been looked up; then the read fails and the open succeeds, late. /reading and
// /opening exist while a read or an open waits.
#define FUSE_USE_VERSION 31
#include <fuse.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include <sys/stat.h>

namespace {

constexpr const char* kStalledRead = "/stalled-read.png";
constexpr const char* kStalledOpen = "/stalled-open.png";
constexpr off_t kSize = 4096;

std::mutex mutex;
std::condition_variable changed;
bool released = false;
int reading = 0;
int opening = 0;

void WaitForRelease(int& waiting) {
    std::unique_lock lock(mutex);
    ++waiting;
    changed.wait(lock, [] { return released; });
    --waiting;
}

// Whether a request of this kind is waiting.
bool Waiting(const int& waiting) {
    const std::lock_guard lock(mutex);
    return waiting > 0;
}

int GetAttr(const char* path, struct stat* st, fuse_file_info*) {
    std::memset(st, 0, sizeof *st);
    if (std::strcmp(path, "/") == 0) {
        st->st_mode = S_IFDIR | 0755;
        st->st_nlink = 2;
        return 0;
    }
    if (std::strcmp(path, "/release") == 0) {
        const std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
        return -ENOENT;
    }
    if ((std::strcmp(path, "/reading") == 0 && Waiting(reading)) ||
        (std::strcmp(path, "/opening") == 0 && Waiting(opening))) {
        st->st_mode = S_IFREG | 0444;
        st->st_nlink = 1;
        return 0;
    }
    if (std::strcmp(path, kStalledRead) == 0 || std::strcmp(path, kStalledOpen) == 0) {
        st->st_mode = S_IFREG | 0444;
        st->st_nlink = 1;
        st->st_size = kSize;
        return 0;
    }
    return -ENOENT;
}

int Open(const char* path, fuse_file_info* fi) {
    if (std::strcmp(path, kStalledOpen) == 0) {
        WaitForRelease(opening);
    }
    // Every read a request of the reader's own, which waits in the kernel for its answer.
    fi->direct_io = 1;
    return 0;
}

int Read(const char*, char*, size_t, off_t, fuse_file_info*) {
    WaitForRelease(reading);
    return -EIO;
}

} // namespace

int main(int argc, char** argv) {
    fuse_operations operations = {};
    operations.getattr = GetAttr;
    operations.open = Open;
    operations.read = Read;
    return fuse_main(argc, argv, &operations, nullptr);
}
