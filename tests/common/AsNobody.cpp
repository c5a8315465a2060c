// A check made as the unprivileged user nobody.
#include "tests/common/AsNobody.h"

#include <cerrno>
#include <chrono>
#include <cstring>

#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testenv {

namespace {

// The child's exit statuses.
constexpr int kPassed = 0;
constexpr int kFailed = 1;
// Kept apart from kFailed, so that a child that could not become nobody is never taken for a check
// that ran and failed.
constexpr int kNotDropped = 2;

// Reads errno as the failed call left it, so it has to come before any other call that may set it.
std::string Errno(const char* call) {
    return std::string(call) + ": " + std::strerror(errno);
}

// Empty when the process is nobody for good, else what is still privileged.
std::string Dropped(uid_t uid, gid_t gid) {
    // The saved ids count as much as the others: a process may switch its effective id back to a
    // saved one.
    uid_t ruid = 0, euid = 0, suid = 0;
    gid_t rgid = 0, egid = 0, sgid = 0;
    if (::getresuid(&ruid, &euid, &suid) != 0 || ::getresgid(&rgid, &egid, &sgid) != 0) {
        return Errno("getresuid/getresgid");
    }
    if (ruid != uid || euid != uid || suid != uid || rgid != gid || egid != gid || sgid != gid) {
        return "some user or group id is not nobody's";
    }
    // With size 0 getgroups writes nothing and returns the number of groups. An error, -1, is
    // refused here too.
    if (::getgroups(0, nullptr) != 0) {
        return "supplementary groups are left";
    }
    // Version 3 splits the 64 capability bits over two 32-bit structs, hence the array. Pid 0 asks
    // about the caller itself.
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct caps[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, caps) != 0) {
        return Errno("capget");
    }
    for (const __user_cap_data_struct& c : caps) {
        if (c.effective != 0 || c.permitted != 0) {
            return "capabilities are left";
        }
    }
    // Here every call has to fail. One that succeeds proves the drop was not final, and the caller
    // then ends the child without running the check.
    if (::setuid(0) == 0 || ::setgid(0) == 0 || ::seteuid(0) == 0) {
        return "root could be regained";
    }
    return {};
}

// A pipe may take only part of the text, so the rest is sent in further rounds. On an error the
// report is cut short, but the exit status still tells the outcome.
void WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        done += std::size_t(n);
    }
}

[[noreturn]] void End(int out, int status, const std::string& report) {
    WriteAll(out, report);
    ::_exit(status); // nothing of the parent's to tear down: not its exit handlers, not QTest's
}

[[noreturn]] void Child(int out, uid_t uid, gid_t gid, const std::function<std::string()>& check) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Groups and group id go first, since changing them needs the privilege that setuid gives up.
    if (::setgroups(0, nullptr) != 0) {
        End(out, kNotDropped, Errno("setgroups"));
    }
    if (::setgid(gid) != 0) {
        End(out, kNotDropped, Errno("setgid"));
    }
    if (::setuid(uid) != 0) {
        End(out, kNotDropped, Errno("setuid"));
    }
    const std::string left = Dropped(uid, gid);
    if (!left.empty()) {
        End(out, kNotDropped, "as nobody: " + left);
    }
    std::string report;
    // An exception must not leave the child, which runs on a copy of the parent's stack. It
    // becomes a report, and so a failed check.
    try {
        report = check();
    } catch (const std::exception& e) {
        report = std::string("the check threw: ") + e.what();
    } catch (...) {
        report = "the check threw";
    }
    End(out, report.empty() ? kPassed : kFailed, report);
}

} // namespace

UnprivilegedRun RunUnprivileged(const std::function<std::string()>& check, int timeoutMs) {
    // Without root there is nothing to drop: the check runs in this very process, and timeoutMs
    // does not apply.
    if (::geteuid() != 0) {
        return {UnprivilegedRun::Outcome::Checked, check()};
    }
    // Looked up before the fork: the child calls nothing that may take a lock another thread of
    // the parent held.
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr) {
        return {UnprivilegedRun::Outcome::NoSuchUser,
                "there is no user nobody to run the check as"};
    }
    if (nobody->pw_uid == 0 || nobody->pw_gid == 0) {
        return {UnprivilegedRun::Outcome::Broken, "nobody has root's user or group id"};
    }
    // Copied out because a later getpwnam may overwrite the entry it returned.
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    int pipe[2] = {-1, -1};
    // Close-on-exec keeps a program started by the check from holding the write end open, which
    // would delay the end of file awaited below.
    if (::pipe2(pipe, O_CLOEXEC) != 0) {
        return {UnprivilegedRun::Outcome::Broken, Errno("pipe2")};
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(pipe[0]);
        ::close(pipe[1]);
        return {UnprivilegedRun::Outcome::Broken, Errno("fork")};
    }
    if (pid == 0) {
        ::close(pipe[0]);
        Child(pipe[1], uid, gid, check);
    }
    ::close(pipe[1]);

    std::string report;
    bool timedOut = false;
    // Set once, so that neither signals nor arriving output extend it: of 5000 ms, 2000 are left
    // for a poll that starts after 3000.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready = {pipe[0], POLLIN, 0};
        // Clamped at 0, since a negative timeout would make poll wait for ever.
        const int polled = ::poll(&ready, 1, int(std::max<long long>(left.count(), 0)));
        if (polled < 0 && errno == EINTR) {
            continue;
        }
        if (polled == 0) {
            timedOut = true;
            break;
        }
        char buffer[4096];
        const ssize_t n = ::read(pipe[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break; // the child's end closed: it has ended
        }
        report.append(buffer, std::size_t(n));
    }
    ::close(pipe[0]);
    // Killed before the wait below, which would otherwise last as long as the check does.
    if (timedOut) {
        ::kill(pid, SIGKILL);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut) {
        return {UnprivilegedRun::Outcome::Broken,
                "the check as nobody did not end within " + std::to_string(timeoutMs) + " ms"};
    }
    // Asked first, because WEXITSTATUS means something only for a child that exited by itself.
    if (WIFSIGNALED(status)) {
        return {UnprivilegedRun::Outcome::Broken,
                "the check as nobody was killed by signal " + std::to_string(WTERMSIG(status))};
    }
    switch (WEXITSTATUS(status)) {
    case kPassed:
        return {UnprivilegedRun::Outcome::Checked, {}};
    case kFailed:
        return {UnprivilegedRun::Outcome::Checked, report};
    case kNotDropped:
        return {UnprivilegedRun::Outcome::Broken, "root was not dropped: " + report};
    default:
        return {UnprivilegedRun::Outcome::Broken,
                "the check as nobody ended with status " + std::to_string(WEXITSTATUS(status))};
    }
}

} // namespace testenv
