// Starting the picture helper as the game does, with the test in the game's place, and reading
// what it answered: shared by the sandbox tests.
#include "tests/sandbox/SpawnHelper.h"

#include "picture/protocol/HelperReply.h"
#include "picture/protocol/HelperRequest.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QScopeGuard>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <linux/close_range.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <seccomp.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Reads until end of file, which on a pipe comes once no process holds a write end any more, so
// the caller must close its own copy first. A read error also ends the loop, and the bytes
// gathered so far are returned.
QByteArray ReadAll(int fd) {
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return bytes;
        bytes.append(buffer, n);
    }
}

} // namespace

std::vector<sock_filter> KernelFilter(Kernel kernel, const char* failing) {
    if (kernel == Kernel::AsItIs) {
        return {};
    }
    scmp_filter_ctx ctx = seccomp_init(SCMP_ACT_ALLOW);
    const auto release = qScopeGuard([ctx] { seccomp_release(ctx); });
    bool ok = ctx != nullptr;
    if (kernel == Kernel::WithoutLandlock) {
        for (const int call : {SCMP_SYS(landlock_create_ruleset), SCMP_SYS(landlock_add_rule),
                               SCMP_SYS(landlock_restrict_self)}) {
            ok = ok && seccomp_rule_add(ctx, SCMP_ACT_ERRNO(ENOSYS), call, 0) == 0;
        }
    } else if (std::strncmp(failing, "prctl:", 6) == 0) {
        // With "prctl:1" the option is 1, and only prctl calls whose first argument equals 1 are
        // refused; other prctl calls still pass.
        const auto option = static_cast<scmp_datum_t>(std::atoi(failing + 6));
        ok = ok && seccomp_rule_add(ctx, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(prctl), 1,
                                    scmp_arg_cmp{0, SCMP_CMP_EQ, option, 0}) == 0;
    } else {
        // A name that libseccomp does not know resolves to an error value, which the rule call
        // rejects, so the result is an empty filter.
        ok = ok && seccomp_rule_add(ctx, SCMP_ACT_ERRNO(EPERM),
                                    seccomp_syscall_resolve_name(failing), 0) == 0;
    }
    // libseccomp writes the program to a descriptor; a pipe holds one this small.
    int pipe[2];
    if (!ok || ::pipe2(pipe, O_CLOEXEC) != 0)
        return {};
    ok = seccomp_export_bpf(ctx, pipe[1]) == 0;
    ::close(pipe[1]);
    // The write end had to be closed first, or this read would never see the end of the pipe.
    const QByteArray program = ReadAll(pipe[0]);
    ::close(pipe[0]);
    // The exported program is an array of 8-byte instructions: 80 bytes make 10 entries.
    std::vector<sock_filter> filter(static_cast<std::size_t>(program.size()) / sizeof(sock_filter));
    std::memcpy(filter.data(), program.constData(), filter.size() * sizeof(sock_filter));
    return ok ? filter : std::vector<sock_filter>{};
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray Png(QColor colour) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A run that could not be set up returns with status -1 and signal 0. Status 99 means the child
// could not install the filter, 127 that exec failed.
Run SpawnHelper(const Spawn& spawn) {
    Run run;
    const QByteArray program = QFile::encodeName(spawn.helper);
    std::vector<QByteArray> strings = {program};
    for (const QString& a : spawn.arguments)
        strings.push_back(a.toLocal8Bit());
    // The game's process id, unless the case names the game itself.
    const QByteArray game = QByteArray(picture::protocol::kGamePidVariable) + '=';
    std::vector<QByteArray> env;
    for (const QString& e : spawn.environment)
        env.push_back(e.toLocal8Bit());
    // An entry with an empty value still counts as naming the game, so a case can pass "NAME=" to
    // start the helper with no usable process id.
    if (std::none_of(env.begin(), env.end(),
                     [&](const QByteArray& e) { return e.startsWith(game); }))
        env.push_back(game + QByteArray::number(::getpid()));
    // These hold pointers into strings and env, so neither may change from here until exec.
    std::vector<char*> argv, envp;
    for (QByteArray& a : strings)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (QByteArray& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    const int picture = ::open(QFile::encodeName(spawn.picture).constData(), O_RDONLY | O_CLOEXEC);
    int out[2], err[2];
    if (picture < 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
        return run;
    const int extra = spawn.extraDescriptor ? ::open("/dev/null", O_RDONLY) : -1;
    std::vector<sock_filter> filter = KernelFilter(spawn.kernel, spawn.failing);
    // An empty filter is normal only for AsItIs; otherwise it means the build failed, and running
    // on would test an unchanged kernel.
    if (spawn.kernel != Kernel::AsItIs && filter.empty())
        return run;
    const sock_fprog bpf{static_cast<unsigned short>(filter.size()), filter.data()};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(picture, STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(spawn.terminal >= 0 ? spawn.terminal : err[1], STDERR_FILENO);
        // Whatever the test's own runner left open is no part of the case.
        ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
        // The close_range above marked this descriptor too, so its flag is cleared again to let it
        // survive exec.
        if (extra >= 0)
            ::fcntl(extra, F_SETFD, 0);
        if (spawn.addressSpace != 0) {
            const rlimit as{spawn.addressSpace, spawn.addressSpace};
            ::setrlimit(RLIMIT_AS, &as);
        }
        // Without privileges the kernel takes a filter only after no_new_privs is set. The filter
        // goes in last, so a case that refuses that same prctl hits the helper and not this call.
        if (!filter.empty() && (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
                                ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &bpf) != 0))
            ::_exit(99);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(picture);
    ::close(out[1]);
    ::close(err[1]);
    if (extra >= 0)
        ::close(extra);
    // The reply fits in neither pipe for large renderings: read standard error on a thread.
    std::thread errors([&] { run.err = ReadAll(err[0]); });
    // Both pipes are drained before waitpid, since a helper blocked on a full pipe would never
    // exit.
    run.out = ReadAll(out[0]);
    errors.join();
    ::close(out[0]);
    ::close(err[0]);
    int status = 0;
    // After a failed fork the reads above end at once, as no write end is left open.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
        return run;
    // Only one of the two applies: a helper ended by a signal keeps status -1, one that exited
    // keeps signal 0.
    if (WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        run.signal = WTERMSIG(status);
    return run;
}

QString ProbePicture(const QTemporaryDir& dir, const QString& extension, const QByteArray& probe) {
    const QString path = dir.filePath(QStringLiteral("probe.") + extension);
    Write(path, "tessaroll-probe " + probe + "\n");
    return path;
}

// Fields are 32-bit little-endian, so index 2 is bytes 8 to 11. The reply must be at least 4 *
// (index + 1) bytes long; nothing here checks it.
quint32 Field(const QByteArray& reply, int index) {
    return qFromLittleEndian<quint32>(reply.constData() + 4 * index);
}

// Two fields follow the header, the first being the width, then the pixels in rows without
// padding, as blue, green, red, alpha. At width 40, the pixel at 30, 10 is number 430, which
// starts 1720 bytes into the pixels.
QColor PixelOf(const QByteArray& reply, int x, int y) {
    const int width = static_cast<int>(Field(reply, picture::protocol::kHeaderFields));
    const int at = 4 * (picture::protocol::kHeaderFields + 2) + 4 * (y * width + x);
    const auto* p = reinterpret_cast<const unsigned char*>(reply.constData() + at);
    return QColor(p[2], p[1], p[0], p[3]);
}

// Signal 0 delivers nothing and only checks the process. One that has ended but was not yet waited
// for still exists here.
bool ProcessExists(pid_t pid) {
    return ::kill(pid, 0) == 0;
}

// Lists only children started by the parent's main thread, and takes the first: "812 815" gives
// 812. No child, or an unreadable list, gives 0, so callers can poll until it is positive.
pid_t ChildOf(pid_t parent) {
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(parent));
    if (!children.open(QIODevice::ReadOnly))
        return 0;
    return children.readAll().trimmed().split(' ').value(0).toInt();
}
