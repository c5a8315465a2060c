// One run of the picture helper, started as every caller starts it and never waited for without a
// bound.
#include "picture/runner/HelperProcess.h"

#include <cerrno>
#include <csignal>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace picture::runner {

namespace {

void CloseIfOpen(int& fd) {
    if (fd >= 0) {
        ::close(fd);
    }
    fd = -1;
}

// A descriptor that turns readable when pid ends, or -1 on a kernel before 5.3.
int ProcessDescriptor(pid_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

// Runs in the vfork child, on the parent's stack, until exec: only system calls. Reports errno
// on failed before it ends.
[[noreturn]] void BecomeHelper(const char* helper, char* const* argv, char* const* envp, int reply,
                               int errors, int picture, const HelperLimits& limits,
                               const sigset_t& mask, int failed) {
    // A handler of the game's must not run here, in the game's memory: every signal is blocked
    // until exec, and takes its default action in the helper.
    struct sigaction deflt = {};
    deflt.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal) {
        ::sigaction(signal, &deflt, nullptr);
    }
    if (::dup2(reply, STDOUT_FILENO) == STDOUT_FILENO &&
        ::dup2(errors, STDERR_FILENO) == STDERR_FILENO && SetUpHelperChild(picture, limits)) {
        ::pthread_sigmask(SIG_SETMASK, &mask, nullptr);
        ::execve(helper, argv, envp);
    }
    const int error = errno;
    // Should the report fail, the parent takes it for started and this exit for a lost reply.
    [[maybe_unused]] const ssize_t reported = ::write(failed, &error, sizeof error);
    ::_exit(127);
}

// vfork in a frame of its own, holding nothing of the caller's: no variable of the caller's can
// then sit where the child, running on the same stack until exec, would overwrite it.
[[gnu::noinline]] pid_t StartChild(const char* helper, char* const* argv, char* const* envp,
                                   int reply, int errors, int picture, const HelperLimits& limits,
                                   const sigset_t& mask, int failed) {
    const pid_t pid = ::vfork();
    if (pid == 0) {
        BecomeHelper(helper, argv, envp, reply, errors, picture, limits, mask, failed);
    }
    return pid;
}

} // namespace

bool HelperProcess::Start(const std::string& helper, const std::vector<std::string>& arguments,
                          int picture, rlim_t cpuSeconds, rlim_t addressSpace) {
    Abandon();
    stderrTail_.Clear();
    startError_ = 0;
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        startError_ = errno;
        return false;
    }
    int failure[2];
    if (::pipe2(failure, O_CLOEXEC) != 0) {
        startError_ = errno;
        ::close(out[0]);
        ::close(out[1]);
        return false;
    }
    // Its messages come to us, to be shown should the load fail; only their tail is kept.
    int errors[2];
    if (::pipe2(errors, O_CLOEXEC) != 0) {
        startError_ = errno;
        for (const int fd : {out[0], out[1], failure[0], failure[1]}) {
            ::close(fd);
        }
        return false;
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(helper.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    // Nothing of our environment but what the helper needs (HelperLaunch.h).
    std::vector<std::string> environment = HelperEnvironment(::getpid());
    std::vector<char*> envp;
    for (std::string& variable : environment) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    // The whole reply of a board fits in the pipe, so the helper is not woken once per 64 KiB.
    ::fcntl(out[0], F_SETPIPE_SZ, 1 << 20);
    const HelperLimits limits = LimitsFor(cpuSeconds, addressSpace);

    sigset_t all;
    sigset_t mask;
    ::sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &mask);
    // vfork spares copying the game's pages; the child only makes system calls before exec, and
    // this thread resumes once it has exec'd or ended.
    const pid_t pid = StartChild(helper.c_str(), argv.data(), envp.data(), out[1], errors[1],
                                 picture, limits, mask, failure[1]);
    const int forkError = errno;
    ::pthread_sigmask(SIG_SETMASK, &mask, nullptr);
    ::close(out[1]);
    ::close(failure[1]);
    ::close(errors[1]);
    int error = 0;
    const bool failed =
        pid < 0 || ::read(failure[0], &error, sizeof error) == static_cast<ssize_t>(sizeof error);
    ::close(failure[0]);
    if (failed) {
        startError_ = pid < 0 ? forkError : error;
        ::close(out[0]);
        ::close(errors[0]);
        if (pid > 0) {
            // It has ended already, after its report.
            while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
        return false;
    }
    pid_ = pid;
    pidfd_ = ProcessDescriptor(pid);
    reply_ = out[0];
    ::fcntl(reply_, F_SETFL, ::fcntl(reply_, F_GETFL) | O_NONBLOCK);
    stderr_ = errors[0];
    ::fcntl(stderr_, F_SETFL, ::fcntl(stderr_, F_GETFL) | O_NONBLOCK);
    cpuLimit_ = static_cast<double>(limits.cpu.rlim_cur);
    return true;
}

HelperProcess::Reply HelperProcess::Read(ReplyReader& reader) {
    // Read in pieces straight into the renderings: the reply is never held twice.
    char buffer[65536];
    while (reply_ >= 0) {
        const ssize_t n = ::read(reply_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return Reply::Open;
        }
        if (n <= 0) {
            CloseIfOpen(reply_);
            break;
        }
        if (reader.Feed(buffer, static_cast<std::size_t>(n)) == ReplyReader::State::Invalid) {
            return Reply::Invalid;
        }
    }
    return Reply::Closed;
}

void HelperProcess::DrainStderr() {
    // A few pipefuls a call: a helper writing as fast as we read still lets its reader go back
    // to its other work, and its CPU limit ends it.
    constexpr std::size_t kMostPerCall = std::size_t{1} << 20;
    char buffer[16384];
    std::size_t drained = 0;
    while (stderr_ >= 0 && drained < kMostPerCall) {
        const ssize_t n = ::read(stderr_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        }
        if (n <= 0) {
            CloseIfOpen(stderr_);
            return;
        }
        stderrTail_.Feed(buffer, static_cast<std::size_t>(n));
        drained += static_cast<std::size_t>(n);
    }
}

std::optional<HelperEnd> HelperProcess::TryReap() {
    if (pid_ <= 0) {
        return std::nullopt;
    }
    int status = 0;
    rusage usage = {};
    pid_t reaped = 0;
    do {
        reaped = ::wait4(pid_, &status, WNOHANG, &usage);
    } while (reaped < 0 && errno == EINTR);
    if (reaped == 0) {
        return std::nullopt;
    }
    Forget();
    if (reaped < 0) {
        return HelperEnd{HelperEnd::Way::Signalled, 0}; // reaped by someone else: nothing is known
    }
    if (WIFSIGNALED(status)) {
        const double cpu =
            static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
            static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        return HelperEnd{HelperEnd::Way::Signalled, WTERMSIG(status), cpu >= cpuLimit_};
    }
    return HelperEnd{HelperEnd::Way::Exited, WEXITSTATUS(status)};
}

void HelperProcess::Kill() {
    // Not yet reaped, so the process id is still its own.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
    }
}

void HelperProcess::Abandon() {
    CloseIfOpen(reply_);
    CloseIfOpen(stderr_);
    if (pid_ <= 0) {
        return;
    }
    Kill();
    if (TryReap()) {
        return;
    }
    try {
        std::thread([pid = pid_] {
            while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: it stays a zombie until the game ends.
    }
    Forget();
}

void HelperProcess::Forget() {
    pid_ = -1;
    CloseIfOpen(pidfd_);
}

} // namespace picture::runner
