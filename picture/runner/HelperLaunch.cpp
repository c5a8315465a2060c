// The limits a picture helper runs under, set in the child between fork and exec.
#include "picture/runner/HelperLaunch.h"

#include "picture/protocol/HelperRequest.h"

#include <algorithm>
#include <cstdlib>

#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace picture::runner {

namespace {

// Marks every descriptor from 3 on to be closed at exec. Marked rather than closed, so that what
// the starter itself keeps open until exec (the pipe that reports a failed exec) works.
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

} // namespace

std::vector<std::string> HelperEnvironment(pid_t game) {
    std::vector<std::string> environment = {std::string(protocol::kGamePidVariable) + '=' +
                                            std::to_string(game)};
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr) {
        environment.push_back(std::string("XDG_RUNTIME_DIR=") + runtime);
    }
    return environment;
}

HelperLimits LimitsFor(rlim_t cpuSeconds, rlim_t addressSpace) {
    // The child inherits our hard limits and cannot go above them.
    rlimit space{RLIM_INFINITY, RLIM_INFINITY};
    rlimit cpu{RLIM_INFINITY, RLIM_INFINITY};
    ::getrlimit(RLIMIT_AS, &space);
    ::getrlimit(RLIMIT_CPU, &cpu);
    HelperLimits limits{};
    limits.addressSpace.rlim_max = std::min(addressSpace, space.rlim_max);
    limits.addressSpace.rlim_cur = limits.addressSpace.rlim_max;
    limits.cpu.rlim_max = std::min(cpuSeconds + 1, cpu.rlim_max);
    limits.cpu.rlim_cur = std::min(cpuSeconds, limits.cpu.rlim_max);
    return limits;
}

bool SetUpHelperChild(int picture, const HelperLimits& limits) {
    const rlimit noCore{0, 0};
    return ::dup2(picture, STDIN_FILENO) == STDIN_FILENO && CloseAtExecFromThree() &&
           ::setrlimit(RLIMIT_AS, &limits.addressSpace) == 0 &&
           ::setrlimit(RLIMIT_CPU, &limits.cpu) == 0 && ::setrlimit(RLIMIT_CORE, &noCore) == 0;
}

} // namespace picture::runner
