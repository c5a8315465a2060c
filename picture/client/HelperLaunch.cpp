// The limits a picture helper runs under, set in the child between fork and exec.
#include "HelperLaunch.h"

#include "HelperRequest.h"

#include <cstdlib>

#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace picture::client {

namespace {

// Marks every descriptor from 3 on to be closed at exec. Marked rather than closed, so that what
// the process starter itself keeps open until exec (QProcess's report of a failed exec) works.
bool CloseAtExecFromThree() {
    if (::syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC) == 0) {
        return true;
    }
    // A kernel before 5.11: one descriptor at a time, up to the highest one the process may have.
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0) {
        return false;
    }
    const rlim_t last = files.rlim_cur == RLIM_INFINITY ? 1U << 20 : files.rlim_cur;
    for (rlim_t fd = 3; fd < last; ++fd) {
        const int flags = ::fcntl(static_cast<int>(fd), F_GETFD);
        if (flags >= 0 && ::fcntl(static_cast<int>(fd), F_SETFD, flags | FD_CLOEXEC) != 0) {
            return false;
        }
    }
    return true;
}

bool Limit(int resource, rlim_t soft, rlim_t hard) {
    const rlimit limit{soft, hard};
    return ::setrlimit(resource, &limit) == 0;
}

} // namespace

std::vector<std::string> HelperEnvironment(pid_t game) {
    std::vector<std::string> environment = {std::string(protocol::kGamePidVariable) + '=' +
                                            std::to_string(game)};
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr) {
        environment.push_back(std::string("XDG_RUNTIME_DIR=") + runtime);
    }
    return environment;
}

void SetUpHelperChild(int picture, rlim_t cpuSeconds) {
    const bool ready = ::dup2(picture, STDIN_FILENO) == STDIN_FILENO && CloseAtExecFromThree() &&
                       Limit(RLIMIT_AS, kAddressSpace, kAddressSpace) &&
                       Limit(RLIMIT_CPU, cpuSeconds, cpuSeconds + 1) && Limit(RLIMIT_CORE, 0, 0);
    if (!ready) {
        ::_exit(kSetUpFailed);
    }
}

} // namespace picture::client
