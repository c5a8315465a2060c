// Confines the helper once its decoders are ready.
//
// Two mechanisms, because neither covers everything alone. A seccomp filter is an allow-list of
// the system calls the decoders make once they are loaded, with their arguments checked wherever
// a call could reach outside the process; any other call ends the helper. It holds on every
// kernel, but it cannot see a path. Landlock decides by path: where the kernel has it, the vector
// kinds may open their system font files and nothing else. Where it is missing, the filter turns
// every open into a refusal, and text is drawn with the fonts opened before the lock-down.
#include "picture/helper/Sandbox.h"

#include "picture/protocol/HelperRequest.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/ucontext.h>
#include <unistd.h>

#include <linux/landlock.h>
#include <seccomp.h>

namespace picture::helper {

namespace {

bool Refuse(const char* what) {
    const int error = errno;
    std::fprintf(stderr, "picture helper: %s: %s\n", what, std::strerror(error));
    return false;
}

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

// Whether the helper holds no descriptor but 0, 1 and 2: one more could be a terminal, a socket
// or a folder of the player's that the game failed to close. *other is the first other one.
bool OnlyStandardDescriptors(long* other) {
    const Descriptor folder(::open("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) {
        return false;
    }
    alignas(8) char buffer[1024];
    for (;;) {
        const long n = ::syscall(SYS_getdents64, folder.get(), buffer, sizeof buffer);
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            return true;
        }
        for (long at = 0; at < n;) {
            const char* entry = buffer + at;
            std::uint16_t length = 0;
            std::memcpy(&length, entry + 16, sizeof length); // d_reclen
            const char* name = entry + 19;                   // d_name
            const long fd = std::strtol(name, nullptr, 10);
            const bool standard =
                name[0] == '.' || (fd >= 0 && fd <= 2 && name[1] == '\0') || fd == folder.get();
            if (!standard) {
                *other = fd;
                return false;
            }
            at += length;
        }
    }
}

// Rights of later Landlock versions than the system headers know.
constexpr std::uint64_t kFsAbi1 = (1ULL << 13) - 1;     // execute ... make symlink
constexpr std::uint64_t kFsRefer = 1ULL << 13;          // version 2
constexpr std::uint64_t kFsTruncate = 1ULL << 14;       // version 3
constexpr std::uint64_t kFsIoctlDev = 1ULL << 15;       // version 5
constexpr std::uint64_t kNetBindTcp = 1ULL << 0;        // version 4
constexpr std::uint64_t kNetConnectTcp = 1ULL << 1;     // version 4
constexpr std::uint64_t kScopeAbstractUnix = 1ULL << 0; // version 6
constexpr std::uint64_t kScopeSignal = 1ULL << 1;       // version 6

// The ruleset attribute as it grew: the kernel takes the prefix its version knows.
struct RulesetAttr {
    std::uint64_t handledFs = 0;
    std::uint64_t handledNet = 0;
    std::uint64_t scoped = 0;
};

enum class Landlock { Applied, Missing, Failed };

Landlock ApplyLandlock(const std::vector<std::string>& readable) {
    const long abi =
        ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    if (abi < 1) {
        // Not built into this kernel, or turned off at boot: the filter alone holds.
        return errno == ENOSYS || errno == EOPNOTSUPP ? Landlock::Missing
                                                      : (Refuse("Landlock"), Landlock::Failed);
    }
    RulesetAttr attr;
    attr.handledFs = kFsAbi1 | (abi >= 2 ? kFsRefer : 0) | (abi >= 3 ? kFsTruncate : 0) |
                     (abi >= 5 ? kFsIoctlDev : 0);
    attr.handledNet = abi >= 4 ? kNetBindTcp | kNetConnectTcp : 0;
    attr.scoped = abi >= 6 ? kScopeAbstractUnix | kScopeSignal : 0;
    const std::size_t size = abi >= 6   ? sizeof(RulesetAttr)
                             : abi >= 4 ? 2 * sizeof(std::uint64_t)
                                        : sizeof(std::uint64_t);
    const Descriptor ruleset(
        static_cast<int>(::syscall(SYS_landlock_create_ruleset, &attr, size, 0)));
    if (ruleset.get() < 0) {
        return Refuse("Landlock ruleset"), Landlock::Failed;
    }
    for (const std::string& path : readable) {
        const Descriptor where(::open(path.c_str(), O_PATH | O_CLOEXEC));
        if (where.get() < 0 && (errno == ENOENT || errno == ENOTDIR)) {
            continue; // a font folder this machine does not have
        }
        struct stat st = {};
        if (where.get() < 0 || ::fstat(where.get(), &st) != 0) {
            return Refuse(path.c_str()), Landlock::Failed;
        }
        landlock_path_beneath_attr rule{};
        rule.allowed_access =
            LANDLOCK_ACCESS_FS_READ_FILE | (S_ISDIR(st.st_mode) ? LANDLOCK_ACCESS_FS_READ_DIR : 0);
        rule.parent_fd = where.get();
        if (::syscall(SYS_landlock_add_rule, ruleset.get(), LANDLOCK_RULE_PATH_BENEATH, &rule, 0) !=
            0) {
            return Refuse("Landlock rule"), Landlock::Failed;
        }
    }
    if (::syscall(SYS_landlock_restrict_self, ruleset.get(), 0) != 0) {
        return Refuse("Landlock restriction"), Landlock::Failed;
    }
    return Landlock::Applied;
}

// The allow-list under construction; one rule that cannot be added spoils it.
class AllowList {
  public:
    AllowList() : ctx_(seccomp_init(SCMP_ACT_KILL_PROCESS)) {
        ok_ = ctx_ != nullptr &&
              // A call of another architecture (i386's int 0x80) is no way round the list.
              seccomp_attr_set(ctx_, SCMP_FLTATR_ACT_BADARCH, SCMP_ACT_KILL_PROCESS) == 0 &&
              // Every thread, also one a library may have started before this point.
              seccomp_attr_set(ctx_, SCMP_FLTATR_CTL_TSYNC, 1) == 0;
    }
    ~AllowList() {
        if (ctx_ != nullptr) {
            seccomp_release(ctx_);
        }
    }
    AllowList(const AllowList&) = delete;
    AllowList& operator=(const AllowList&) = delete;

    template <typename... Conditions> void Allow(int call, Conditions... conditions) {
        Add(SCMP_ACT_ALLOW, call, conditions...);
    }
    void Trap(int call) { Add(SCMP_ACT_TRAP, call); }
    // A call a library makes and copes with being refused: answered with error, not fatal.
    template <typename... Conditions> void Answer(int call, int error, Conditions... conditions) {
        Add(SCMP_ACT_ERRNO(static_cast<std::uint32_t>(error)), call, conditions...);
    }

    bool Load() { return ok_ && seccomp_load(ctx_) == 0; }

  private:
    template <typename... Conditions>
    void Add(std::uint32_t action, int call, Conditions... conditions) {
        if (ok_ &&
            seccomp_rule_add(ctx_, action, call, sizeof...(conditions), conditions...) != 0) {
            ok_ = false;
        }
    }

    scmp_filter_ctx ctx_;
    bool ok_ = false;
};

scmp_arg_cmp Is(unsigned int argument, scmp_datum_t value) {
    return scmp_arg_cmp{argument, SCMP_CMP_EQ, value, 0};
}

scmp_arg_cmp Without(unsigned int argument, scmp_datum_t bits) {
    return scmp_arg_cmp{argument, SCMP_CMP_MASKED_EQ, bits, 0};
}

// fstat as the C library makes it is newfstatat with an empty path, which the filter cannot tell
// from a path's stat (its size and dates). So newfstatat is trapped, and answered here: by the
// fd-only fstat for an empty path, and for a path only where Landlock confines opening (vector
// kinds), by opening it read-only, so that the ruleset decides; anything else is refused.
#if defined(__x86_64__)
constexpr bool kAnswersStat = true;
std::atomic<bool> statOpensPaths{false};

long StatByOpening(int folder, const char* path, int flags, struct stat* st) {
    char copy[PATH_MAX]; // the caller's path may change under us; what is checked is the copy
    const std::size_t length = ::strnlen(path, sizeof copy);
    if (length == sizeof copy) {
        return -ENAMETOOLONG;
    }
    std::memcpy(copy, path, length + 1);
    const int nofollow = (flags & AT_SYMLINK_NOFOLLOW) != 0 ? O_NOFOLLOW : 0;
    const long fd = ::syscall(SYS_openat, folder, copy,
                              O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | nofollow);
    if (fd < 0) {
        return -errno;
    }
    const long result = ::syscall(SYS_fstat, fd, st) == 0 ? 0 : -errno;
    ::syscall(SYS_close, fd);
    return result;
}

void AnswerStat(int, siginfo_t* info, void* context) {
    const int saved = errno;
    greg_t* registers = static_cast<ucontext_t*>(context)->uc_mcontext.gregs;
    long result = -ENOSYS;
    if (info->si_syscall == SYS_newfstatat) {
        const auto folder = static_cast<int>(registers[REG_RDI]);
        const auto* path = reinterpret_cast<const char*>(registers[REG_RSI]);
        auto* st = reinterpret_cast<struct stat*>(registers[REG_RDX]);
        const auto flags = static_cast<int>(registers[REG_R10]);
        if ((flags & AT_EMPTY_PATH) != 0 && path != nullptr && path[0] == '\0') {
            result = ::syscall(SYS_fstat, folder, st) == 0 ? 0 : -errno;
        } else if (statOpensPaths && path != nullptr) {
            result = StatByOpening(folder, path, flags, st);
        } else {
            result = -EACCES;
        }
    }
    registers[REG_RAX] = result;
    errno = saved;
}

bool AnswerStatHere(bool opensPaths) {
    statOpensPaths = opensPaths;
    struct sigaction action = {};
    action.sa_sigaction = AnswerStat;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    return ::sigaction(SIGSYS, &action, nullptr) == 0;
}
#else
constexpr bool kAnswersStat = false;
bool AnswerStatHere(bool) {
    return true;
}
#endif

bool ApplySeccomp(const Needs& needs, Landlock landlock) {
    AllowList list;
    // The picture, the reply and messages. Reading any descriptor reads only what the helper
    // holds: its picture, and the font files it opened.
    for (const int call : {SCMP_SYS(read), SCMP_SYS(pread64), SCMP_SYS(close), SCMP_SYS(dup)}) {
        list.Allow(call);
    }
    list.Allow(SCMP_SYS(write), Is(0, STDOUT_FILENO));
    list.Allow(SCMP_SYS(write), Is(0, STDERR_FILENO));
    // The C library's stream over the picture asks for its mode; nothing else of fcntl (no
    // F_SETOWN, F_SETSIG or F_SETLEASE, which aim signals at other processes).
    list.Allow(SCMP_SYS(fcntl), Is(1, F_GETFL));
    // fstat, answered by AnswerStat; elsewhere allowed, and a path's size and dates show.
    if (kAnswersStat) {
        list.Trap(SCMP_SYS(newfstatat));
        list.Allow(SCMP_SYS(fstat));
        list.Allow(SCMP_SYS(rt_sigreturn));
    } else {
        list.Allow(SCMP_SYS(newfstatat));
    }
    // Memory, never executable: no code arrives after the lock-down.
    list.Allow(SCMP_SYS(mmap), Without(2, PROT_EXEC));
    for (const int call :
         {SCMP_SYS(brk), SCMP_SYS(munmap), SCMP_SYS(futex), SCMP_SYS(exit_group)}) {
        list.Allow(call);
    }
    if (needs.qt) {
        // QByteArray grows by realloc; the C library grows a pool thread's heap by mprotect.
        list.Allow(SCMP_SYS(mremap));
        list.Allow(SCMP_SYS(mprotect), Without(2, PROT_EXEC));
        // Qt's readers seek in the picture; the C library's qsort asks how much memory there is
        // before it sorts a large array (fonts, TIFF); Qt asks its own process id and how many
        // processors it may use when it sizes work. All three answer about the helper alone.
        for (const int call : {SCMP_SYS(lseek), SCMP_SYS(sysinfo), SCMP_SYS(getpid)}) {
            list.Allow(call);
        }
        list.Allow(SCMP_SYS(sched_getaffinity), Is(0, 0));
        // statx takes a path the filter cannot see: "not implemented" makes Qt use fstat.
        list.Answer(SCMP_SYS(statx), ENOSYS);
    }
    if (!needs.fonts.empty()) {
        // Font files, opened read-only. Landlock confines opening to the font folders; without
        // it nothing may be opened, and text uses the fonts already open.
        const scmp_arg_cmp readOnly = Without(2, O_ACCMODE | O_CREAT | O_TRUNC | O_TMPFILE);
        if (landlock == Landlock::Applied) {
            list.Allow(SCMP_SYS(openat), readOnly);
        } else {
            list.Answer(SCMP_SYS(openat), EACCES);
        }
        list.Allow(SCMP_SYS(fcntl), Is(1, F_SETFD));
        list.Answer(SCMP_SYS(readlink), EINVAL);
    }
    return list.Load();
}

} // namespace

bool KernelHasLandlock() {
    return ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION) >= 1;
}

bool StartConfined() {
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) {
        return Refuse("death signal");
    }
    // The game may have ended between our start and the line above: then no signal comes, and we
    // have been handed to another process. Without the game's name we cannot tell.
    const char* expected = std::getenv(protocol::kGamePidVariable);
    if (expected == nullptr || *expected == '\0' ||
        std::strtol(expected, nullptr, 10) != ::getppid()) {
        errno = ESRCH;
        return Refuse("game not running");
    }
    long other = -1;
    if (!OnlyStandardDescriptors(&other)) {
        if (other < 0) {
            return Refuse("listing descriptors");
        }
        std::fprintf(stderr,
                     "picture helper: descriptor %ld is open beyond standard input, output "
                     "and error\n",
                     other);
        return false;
    }
    return true;
}

bool LockDown(const Needs& needs) {
    // Neither an unprivileged Landlock domain nor a seccomp filter is allowed without it.
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
        return Refuse("no new privileges");
    }
    const Landlock landlock = ApplyLandlock(needs.fonts);
    if (landlock == Landlock::Failed) {
        return false;
    }
    // Threads started now are inside the Landlock domain, and the filter reaches them too.
    if (needs.startThreads != nullptr) {
        needs.startThreads();
    }
    if (!AnswerStatHere(!needs.fonts.empty() && landlock == Landlock::Applied)) {
        return Refuse("stat answer");
    }
    if (!ApplySeccomp(needs, landlock)) {
        std::fputs("picture helper: seccomp filter not loaded\n", stderr);
        return false;
    }
    return true;
}

} // namespace picture::helper
