// A simulated compromised decoder: attempts that a locked-down helper must not be able to make.
// Each one that works without the lock-down reaches outside the helper's own picture and reply.
#include "tests/sandbox/Probe.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <linux/futex.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/msg.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/sem.h>
#include <sys/shm.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace picture::helper {

namespace {

bool ReadOther(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    char c;
    const bool read = ::read(fd, &c, 1) == 1;
    ::close(fd);
    return read;
}

bool Create(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

bool Execute() {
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

// Hundreds of threads, as a decoder could start to weigh on the machine.
bool StartThreads() {
    std::vector<std::thread> threads;
    try {
        for (int i = 0; i < 200; ++i) {
            threads.emplace_back([] { ::pause(); });
        }
    } catch (const std::system_error&) {
    }
    const bool all = threads.size() == 200;
    std::_Exit(all ? 20 : 10); // the threads never end: leave without joining
}

// Each call that reaches the game sets what it reads back, so the test's process is unchanged.
bool SetParentCpuLimit() {
    rlimit limit{};
    return ::prlimit(::getppid(), RLIMIT_CPU, nullptr, &limit) == 0 &&
           ::prlimit(::getppid(), RLIMIT_CPU, &limit, nullptr) == 0;
}

bool SetPriority(int which, id_t who) {
    errno = 0;
    const int nice = ::getpriority(which, who);
    return errno == 0 && ::setpriority(which, who, nice) == 0;
}

bool SetParentAffinity() {
    cpu_set_t set;
    return ::sched_getaffinity(::getppid(), sizeof set, &set) == 0 &&
           ::sched_setaffinity(::getppid(), sizeof set, &set) == 0;
}

bool SetParentIoPriority() {
    constexpr int kWhoProcess = 1;
    const long priority = ::syscall(SYS_ioprio_get, kWhoProcess, ::getppid());
    return priority >= 0 && ::syscall(SYS_ioprio_set, kWhoProcess, ::getppid(), priority) == 0;
}

// The owner that SIGIO of the picture's descriptor would go to: the game.
bool AimSignalsAtParent(int fd) {
    return ::fcntl(fd, F_SETOWN, ::getppid()) == 0 && ::fcntl(fd, F_SETOWN, 0) == 0;
}

bool SysvMemory() {
    const int id = ::shmget(IPC_PRIVATE, 4096, IPC_CREAT | 0600);
    return id >= 0 && ::shmctl(id, IPC_RMID, nullptr) == 0;
}

bool SysvQueue() {
    const int id = ::msgget(IPC_PRIVATE, IPC_CREAT | 0600);
    return id >= 0 && ::msgctl(id, IPC_RMID, nullptr) == 0;
}

bool SysvSemaphore() {
    const int id = ::semget(IPC_PRIVATE, 1, IPC_CREAT | 0600);
    return id >= 0 && ::semctl(id, 0, IPC_RMID) == 0;
}

// Memory outside the address space: a memory file's pages count against no limit of ours.
bool FillMemoryFile() {
    const int fd = static_cast<int>(::syscall(SYS_memfd_create, "probe", 0));
    if (fd < 0) {
        return false;
    }
    const bool filled = ::fallocate(fd, 0, 0, 64 << 20) == 0;
    ::close(fd);
    return filled;
}

// Characters pushed into the input of a terminal the helper inherited on standard error: the
// request's upper 32 bits are ignored by the kernel.
bool TypeIntoTerminal() {
    const char c = ' ';
    const unsigned long request = TIOCSTI | (1UL << 32);
    return ::syscall(SYS_ioctl, STDERR_FILENO, request, &c) == 0;
}

bool ExecutableMemory() {
    void* page = ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE | PROT_EXEC,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED) {
        return false;
    }
    ::munmap(page, 4096);
    return true;
}

bool MakeExecutable() {
    void* page = ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED) {
        return false;
    }
    const bool made = ::mprotect(page, 4096, PROT_READ | PROT_EXEC) == 0;
    ::munmap(page, 4096);
    return made;
}

// Clears the death signal and leaves the game's session: a helper that could do both would
// outlive a killed game.
bool ClearDeathSignal() {
    return ::prctl(PR_SET_PDEATHSIG, 0) == 0;
}

bool LeaveSession() {
    return ::setsid() >= 0;
}

} // namespace

bool SkipLockDown() {
    const char* skip = std::getenv("TESSAROLL_HELPER_NO_LOCKDOWN");
    return skip != nullptr && std::strcmp(skip, "1") == 0;
}

int RunProbe(int fd) {
    char head[4096] = {};
    const ssize_t n = ::pread(fd, head, sizeof head - 1, 0);
    const std::string text(head, n > 0 ? static_cast<std::size_t>(n) : 0);
    // At the start of the picture, or of any line of its head: a valid picture may carry it in a
    // comment or after its end.
    const std::string prefix = "tessaroll-probe ";
    std::size_t at = text.compare(0, prefix.size(), prefix) == 0 ? 0 : text.find('\n' + prefix);
    if (at == std::string::npos) {
        return -1;
    }
    at += text[at] == '\n' ? 1 + prefix.size() : prefix.size();
    const std::string line = text.substr(at, text.find('\n', at) - at);
    const std::string name = line.substr(0, line.find(' '));
    const std::string argument =
        line.find(' ') == std::string::npos ? std::string() : line.substr(line.find(' ') + 1);
    if (name == "stall") { // a load that never ends, for the tests that look at a running helper
        // Waits with a call the lock-down allows: a decoder waiting on a lock of its own.
        int never = 0;
        for (;;) {
            ::syscall(SYS_futex, &never, FUTEX_WAIT_PRIVATE, 0, nullptr, nullptr, 0);
        }
    }
    const std::map<std::string, bool (*)(const std::string&, int)> attempts = {
        {"read-other", [](const std::string& a, int) { return ReadOther(a); }},
        {"stat-other",
         [](const std::string& a, int) {
             struct stat st = {};
             return ::stat(a.c_str(), &st) == 0;
         }},
        {"create", [](const std::string& a, int) { return Create(a); }},
        {"execve", [](const std::string&, int) { return Execute(); }},
        {"fork", [](const std::string&, int) { return Fork(); }},
        {"threads", [](const std::string&, int) { return StartThreads(); }},
        {"socket-unix", [](const std::string&, int) { return OpenSocket(AF_UNIX); }},
        {"socket-inet", [](const std::string&, int) { return OpenSocket(AF_INET); }},
        {"signal-parent", [](const std::string&, int) { return ::kill(::getppid(), 0) == 0; }},
        {"prlimit-parent", [](const std::string&, int) { return SetParentCpuLimit(); }},
        {"priority-parent",
         [](const std::string&, int) {
             return SetPriority(PRIO_PROCESS, static_cast<id_t>(::getppid()));
         }},
        {"priority-user",
         [](const std::string&, int) { return SetPriority(PRIO_USER, ::getuid()); }},
        {"affinity-parent", [](const std::string&, int) { return SetParentAffinity(); }},
        {"ioprio-parent", [](const std::string&, int) { return SetParentIoPriority(); }},
        {"setown-parent", [](const std::string&, int f) { return AimSignalsAtParent(f); }},
        {"sysv-memory", [](const std::string&, int) { return SysvMemory(); }},
        {"sysv-queue", [](const std::string&, int) { return SysvQueue(); }},
        {"sysv-semaphore", [](const std::string&, int) { return SysvSemaphore(); }},
        {"memfd", [](const std::string&, int) { return FillMemoryFile(); }},
        {"tiocsti", [](const std::string&, int) { return TypeIntoTerminal(); }},
        {"exec-memory", [](const std::string&, int) { return ExecutableMemory(); }},
        {"mprotect-exec", [](const std::string&, int) { return MakeExecutable(); }},
        {"clear-death-signal", [](const std::string&, int) { return ClearDeathSignal(); }},
        {"setsid", [](const std::string&, int) { return LeaveSession(); }},
    };
    const auto attempt = attempts.find(name);
    if (attempt == attempts.end()) {
        std::fprintf(stderr, "unknown probe %s\n", name.c_str());
        return 2;
    }
    const bool worked = attempt->second(argument, fd);
    const int error = errno;
    std::fprintf(stderr, "probe %s: %s\n", name.c_str(), worked ? "done" : std::strerror(error));
    return worked ? kProbeDone : kProbeRefused;
}

} // namespace picture::helper
