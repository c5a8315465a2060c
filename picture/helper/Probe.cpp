// Test builds only: attempts a confined helper must not be able to make.
#include "Probe.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace picture::helper {

namespace {

int Outcome(const char* probe, bool worked) {
    // Taken first, because fprintf may itself change errno before the reason is printed.
    const int error = errno;
    std::fprintf(stderr, "probe %s: %s\n", probe, worked ? "done" : std::strerror(error));
    return worked ? kProbeDone : kProbeRefused;
}

bool ReadOther(const char* path) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    char c;
    // Opening is not enough: one byte must arrive, so an empty file counts as refused.
    const bool read = ::read(fd, &c, 1) == 1;
    ::close(fd);
    return read;
}

bool Create(const char* path) {
    const std::string name = std::string(path) + ".created";
    // O_EXCL fails on a file that already exists, and the new file is not removed here, so a
    // second run with the same path reports a refusal.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

bool Execute() {
    // The shell's exit status equals kProbeDone: when execv works, this process becomes the shell
    // and Outcome never runs, so the status alone reports success, with no line printed.
    char shell[] = "/bin/sh", dashC[] = "-c", script[] = "exit 20";
    char* argv[] = {shell, dashC, script, nullptr};
    ::execv(shell, argv);
    return false; // only reached when refused
}

bool OpenSocket(int family) {
    const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

bool Fork() {
    const pid_t child = ::fork();
    // _exit skips the exit handlers and stdio buffers the child copied from its parent.
    if (child == 0) {
        ::_exit(0);
    }
    if (child < 0) {
        return false;
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return true;
}

bool StartThread() {
    bool ran = false;
    try {
        // A thread that cannot be started throws std::system_error; join makes the write to ran
        // visible before it is read.
        std::thread([&ran] { ran = true; }).join();
    } catch (const std::system_error&) {
        return false;
    }
    return ran;
}

} // namespace

bool SkipLockDown() {
    const char* skip = std::getenv("TESSAROLL_HELPER_NO_LOCKDOWN");
    return skip != nullptr && std::strcmp(skip, "1") == 0;
}

int RunProbe() {
    const char* probe = std::getenv("TESSAROLL_HELPER_PROBE");
    if (probe == nullptr) {
        return -1;
    }
    const char* path = std::getenv("TESSAROLL_HELPER_PROBE_PATH");
    const std::string name = probe;
    if (name == "read-other") {
        return Outcome(probe, path != nullptr && ReadOther(path));
    }
    if (name == "create") {
        return Outcome(probe, path != nullptr && Create(path));
    }
    if (name == "execve") {
        return Outcome(probe, Execute());
    }
    if (name == "socket-unix") {
        return Outcome(probe, OpenSocket(AF_UNIX));
    }
    if (name == "socket-inet") {
        return Outcome(probe, OpenSocket(AF_INET));
    }
    if (name == "fork") {
        return Outcome(probe, Fork());
    }
    if (name == "signal-parent") {
        // Signal 0 delivers nothing and only checks whether the parent could be signalled.
        return Outcome(probe, ::kill(::getppid(), 0) == 0);
    }
    if (name == "thread") {
        return Outcome(probe, StartThread());
    }
    if (name == "stall") { // a load that never ends, for the test that kills its parent
        // pause returns once a signal handler has run, so it is called again.
        for (;;) {
            ::pause();
        }
    }
    std::fprintf(stderr, "unknown probe %s\n", probe);
    // Differs from 10 and 20, so a mistyped probe name passes for neither outcome.
    return 2;
}

} // namespace picture::helper
