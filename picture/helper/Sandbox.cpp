// Confines the helper once its decoders are ready: a decoder that runs hostile code can read
// nothing of the player's, write nothing, start nothing, reach no one, and dies with the game.
//
// Two mechanisms, because neither covers everything alone. Landlock decides by path, so it can
// say which files may still be opened (font folders, nothing of the player's) and that nothing
// may be opened for writing, but it knows nothing of sockets (before its network rights),
// processes or file modes. A seccomp filter decides by system call and its plain arguments, so
// it stops program starts, new processes, sockets, tracing and every call that changes a file,
// even on a kernel without Landlock, but it cannot see a path. Both are open to an unprivileged
// process once no-new-privileges is set, and both are inherited by the threads Qt may start.
#include "Sandbox.h"

#include "HelperRequest.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <linux/landlock.h>
#include <seccomp.h>

namespace picture::helper {

namespace {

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

bool ApplyLandlock(const std::vector<std::string>& readable) {
    const long abi =
        ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    if (abi < 1) {
        return false; // not built into this kernel, or turned off at boot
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
        return false;
    }
    for (const std::string& path : readable) {
        const Descriptor where(::open(path.c_str(), O_PATH | O_CLOEXEC));
        struct stat st = {};
        if (where.get() < 0 || ::fstat(where.get(), &st) != 0) {
            continue; // a font folder that does not exist on this machine
        }
        landlock_path_beneath_attr rule{};
        rule.allowed_access =
            LANDLOCK_ACCESS_FS_READ_FILE | (S_ISDIR(st.st_mode) ? LANDLOCK_ACCESS_FS_READ_DIR : 0);
        rule.parent_fd = where.get();
        ::syscall(SYS_landlock_add_rule, ruleset.get(), LANDLOCK_RULE_PATH_BENEATH, &rule, 0);
    }
    return ::syscall(SYS_landlock_restrict_self, ruleset.get(), 0) == 0;
}

// Denies one system call with errno, under optional argument conditions; a call this libseccomp
// or architecture does not know is skipped.
template <typename... Conditions>
void Deny(scmp_filter_ctx ctx, const char* name, int error, Conditions... conditions) {
    const int call = seccomp_syscall_resolve_name(name);
    if (call == __NR_SCMP_ERROR) {
        return;
    }
    seccomp_rule_add(ctx, SCMP_ACT_ERRNO(static_cast<std::uint32_t>(error)), call,
                     sizeof...(conditions), conditions...);
}

bool ApplySeccomp() {
    scmp_filter_ctx ctx = seccomp_init(SCMP_ACT_ALLOW);
    if (ctx == nullptr) {
        return false;
    }
    // Every thread, also one a library may have started before this point.
    seccomp_attr_set(ctx, SCMP_FLTATR_CTL_TSYNC, 1);

    // Starting programs and processes; threads (clone with CLONE_THREAD) stay allowed, since Qt
    // converts and scales large images on a thread pool. clone3 passes its flags in memory the
    // filter cannot read: "not implemented" makes the C library fall back to clone.
    for (const char* name : {"execve", "execveat", "fork", "vfork"}) {
        Deny(ctx, name, EPERM);
    }
    Deny(ctx, "clone", EPERM, scmp_arg_cmp{0, SCMP_CMP_MASKED_EQ, CLONE_THREAD, 0});
    Deny(ctx, "clone3", ENOSYS);

    // Reaching anyone: sockets of every family, tracing, other processes' memory and signals.
    for (const char* name :
         {"socket", "socketpair", "ptrace", "process_vm_readv", "process_vm_writev", "pidfd_open",
          "pidfd_getfd", "pidfd_send_signal", "tkill"}) {
        Deny(ctx, name, EPERM);
    }
    const auto self = static_cast<scmp_datum_t>(::getpid());
    for (const char* name : {"kill", "tgkill", "rt_sigqueueinfo", "rt_tgsigqueueinfo"}) {
        Deny(ctx, name, EPERM, scmp_arg_cmp{0, SCMP_CMP_NE, self, 0});
    }
    // Typing into the terminal the game was started from.
    Deny(ctx, "ioctl", EPERM, scmp_arg_cmp{1, SCMP_CMP_EQ, static_cast<scmp_datum_t>(TIOCSTI), 0});

    // Writing or changing files. Opening for reading stays; Landlock decides what.
    struct Open {
        const char* name;
        unsigned int flagsArgument;
    };
    for (const Open open : {Open{"open", 1}, Open{"openat", 2}}) {
        const unsigned int arg = open.flagsArgument;
        for (const scmp_datum_t mode : {O_WRONLY, O_RDWR, O_ACCMODE}) {
            Deny(ctx, open.name, EPERM, scmp_arg_cmp{arg, SCMP_CMP_MASKED_EQ, O_ACCMODE, mode});
        }
        for (const scmp_datum_t flag : {O_CREAT, O_TRUNC}) {
            Deny(ctx, open.name, EPERM, scmp_arg_cmp{arg, SCMP_CMP_MASKED_EQ, flag, flag});
        }
    }
    Deny(ctx, "openat2", ENOSYS); // its flags are in memory; the C library falls back to openat
    for (const char* name : {"creat",
                             "truncate",
                             "ftruncate",
                             "chmod",
                             "fchmod",
                             "fchmodat",
                             "chown",
                             "fchown",
                             "lchown",
                             "fchownat",
                             "setxattr",
                             "lsetxattr",
                             "fsetxattr",
                             "removexattr",
                             "lremovexattr",
                             "fremovexattr",
                             "utime",
                             "utimes",
                             "utimensat",
                             "futimesat",
                             "mkdir",
                             "mkdirat",
                             "mknod",
                             "mknodat",
                             "symlink",
                             "symlinkat",
                             "link",
                             "linkat",
                             "rename",
                             "renameat",
                             "renameat2",
                             "unlink",
                             "unlinkat",
                             "rmdir",
                             "name_to_handle_at",
                             "open_by_handle_at"}) {
        Deny(ctx, name, EPERM);
    }

    // The kernel's less travelled doors, none of which a decoder needs.
    for (const char* name : {"mount",
                             "umount2",
                             "pivot_root",
                             "chroot",
                             "unshare",
                             "setns",
                             "bpf",
                             "perf_event_open",
                             "userfaultfd",
                             "keyctl",
                             "add_key",
                             "request_key",
                             "init_module",
                             "finit_module",
                             "delete_module",
                             "kexec_load",
                             "kexec_file_load",
                             "reboot",
                             "swapon",
                             "swapoff",
                             "io_uring_setup",
                             "io_uring_enter",
                             "io_uring_register"}) {
        Deny(ctx, name, EPERM);
    }

    const bool loaded = seccomp_load(ctx) == 0;
    seccomp_release(ctx);
    return loaded;
}

} // namespace

void DieWithParent() {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have ended between our start and the line above: then no signal comes, and
    // we have been handed to another process (init, or a session's subreaper).
    const char* expected = std::getenv(protocol::kGamePidVariable);
    const pid_t parent = ::getppid();
    const bool gone = expected != nullptr && *expected != '\0'
                          ? std::strtol(expected, nullptr, 10) != parent
                          : parent == 1;
    if (gone) {
        ::_exit(1);
    }
}

Confinement LockDown(const std::vector<std::string>& readable) {
    Confinement applied;
    // Neither an unprivileged Landlock domain nor a seccomp filter is allowed without it.
    applied.noNewPrivileges = ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0;
    applied.landlock = ApplyLandlock(readable);
    applied.seccomp = ApplySeccomp();
    return applied;
}

} // namespace picture::helper
