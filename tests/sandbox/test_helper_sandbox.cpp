// The picture helper as a sandbox: what a compromised decoder can no longer do once it is locked
// down, with Landlock and without; that every step of the lock-down is checked; the references of
// a vector picture it does not follow; that it dies with its game; and that a failed allocation
// is a reply, not a crash.
#include "Exception.h"
#include "HelperReply.h"
#include "HelperRequest.h"
#include "LoadFailure.h"
#include "LoadPicture.h"
#include "PictureJob.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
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
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Exit statuses of Probe.h.
constexpr int kRefused = 10;
constexpr int kDone = 20;

const QString kSamples = QStringLiteral(TESSAROLL_SOURCE_DIR "/images/");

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

// How the helper's start is changed, as the kernel or a faulty game would change it.
enum class Kernel {
    AsItIs,
    WithoutLandlock, // the three Landlock calls answer "not implemented", as on an older kernel
    Failing,         // the call named by Spawn's failing answers "not permitted"
};

// One run of a helper as the game starts it, but with the test in the game's place.
struct Spawn {
    QString helper = QStringLiteral(PROBE_HELPER);
    QStringList arguments;
    QString picture;
    QStringList environment; // NAME=VALUE, beside the game's process id
    Kernel kernel = Kernel::AsItIs;
    const char* failing = nullptr; // with Kernel::Failing: a system call's name, or "prctl:N"
    int terminal = -1;             // a terminal given as standard error
    bool extraDescriptor = false;  // a descriptor left open, as a careless game would
    rlim_t addressSpace = 0;       // a limit, or none
};

struct Run {
    int status = -1; // exit status, or -1
    int signal = 0;  // the signal that ended it, or 0
    QByteArray out;
    QByteArray err;
    bool refusedOrKilled() const { return status == kRefused || signal == SIGSYS; }
    QByteArray describe() const {
        return QByteArray("status ") + QByteArray::number(status) + " signal " +
               QByteArray::number(signal) + ": " + err;
    }
};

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

// A filter that answers error to the calls the case names, compiled before the fork so that the
// child only has to install it (a forked child of a threaded test may not allocate). Filters are
// inherited across exec, so the helper meets these answers. Empty for Kernel::AsItIs.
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
        const auto option = static_cast<scmp_datum_t>(std::atoi(failing + 6));
        ok = ok && seccomp_rule_add(ctx, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(prctl), 1,
                                    scmp_arg_cmp{0, SCMP_CMP_EQ, option, 0}) == 0;
    } else {
        ok = ok && seccomp_rule_add(ctx, SCMP_ACT_ERRNO(EPERM),
                                    seccomp_syscall_resolve_name(failing), 0) == 0;
    }
    // libseccomp writes the program to a descriptor; a pipe holds one this small.
    int pipe[2];
    if (!ok || ::pipe2(pipe, O_CLOEXEC) != 0)
        return {};
    ok = seccomp_export_bpf(ctx, pipe[1]) == 0;
    ::close(pipe[1]);
    const QByteArray program = ReadAll(pipe[0]);
    ::close(pipe[0]);
    std::vector<sock_filter> filter(static_cast<std::size_t>(program.size()) / sizeof(sock_filter));
    std::memcpy(filter.data(), program.constData(), filter.size() * sizeof(sock_filter));
    return ok ? filter : std::vector<sock_filter>{};
}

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
    if (std::none_of(env.begin(), env.end(),
                     [&](const QByteArray& e) { return e.startsWith(game); }))
        env.push_back(game + QByteArray::number(::getpid()));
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
        if (extra >= 0)
            ::fcntl(extra, F_SETFD, 0);
        if (spawn.addressSpace != 0) {
            const rlimit as{spawn.addressSpace, spawn.addressSpace};
            ::setrlimit(RLIMIT_AS, &as);
        }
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
    run.out = ReadAll(out[0]);
    errors.join();
    ::close(out[0]);
    ::close(err[0]);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
        return run;
    if (WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        run.signal = WTERMSIG(status);
    return run;
}

// A picture that makes the probe helper's simulated compromised decoder try an attempt.
QString ProbePicture(const QTemporaryDir& dir, const QString& extension, const QByteArray& probe) {
    const QString path = dir.filePath(QStringLiteral("probe.") + extension);
    Write(path, "tessaroll-probe " + probe + "\n");
    return path;
}

quint32 Field(const QByteArray& reply, int index) {
    return qFromLittleEndian<quint32>(reply.constData() + 4 * index);
}

// The colour at x, y of the only rendering of a whole reply.
QColor PixelOf(const QByteArray& reply, int x, int y) {
    const int width = static_cast<int>(Field(reply, picture::protocol::kHeaderFields));
    const int at = 4 * (picture::protocol::kHeaderFields + 2) + 4 * (y * width + x);
    const auto* p = reinterpret_cast<const unsigned char*>(reply.constData() + at);
    return QColor(p[2], p[1], p[0], p[3]);
}

bool ProcessExists(pid_t pid) {
    return ::kill(pid, 0) == 0;
}

// The helper started by the process parent, found through /proc.
pid_t ChildOf(pid_t parent) {
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(parent));
    if (!children.open(QIODevice::ReadOnly))
        return 0;
    return children.readAll().trimmed().split(' ').value(0).toInt();
}

} // namespace

class TestHelperSandbox : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QVERIFY(QFile::exists(QStringLiteral(PROBE_HELPER))); }

    // Every attack a compromised decoder could make, from a helper locked down for a raster kind
    // of each helper program and for a vector kind, on this kernel and as on one without
    // Landlock: each is refused or ends the helper. Each works without the lock-down, which shows
    // that the probe can tell.
    void attempts_data() {
        QTest::addColumn<QString>("probe");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("mode");
        const QStringList probes = {"read-other",     "stat-other",      "read-game-environment",
                                    "create",         "execve",          "fork",
                                    "threads",        "socket-unix",     "socket-inet",
                                    "signal-parent",  "prlimit-parent",  "priority-parent",
                                    "priority-user",  "affinity-parent", "ioprio-parent",
                                    "setown-parent",  "sysv-memory",     "sysv-queue",
                                    "sysv-semaphore", "memfd",           "tiocsti",
                                    "exec-memory",    "mprotect-exec",   "clear-death-signal",
                                    "setsid"};
        // JPEG: the helper without Qt; BMP: the Qt helper's readers; SVG: text, so fonts.
        for (const QString kind : {"jpg", "bmp", "svg"}) {
            for (const QString& probe : probes) {
                for (const QString mode : {"locked", "without-landlock", "open"}) {
                    QTest::addRow("%s %s %s", qPrintable(probe), qPrintable(kind), qPrintable(mode))
                        << probe << kind << mode;
                }
            }
        }
    }

    void attempts() {
        QFETCH(QString, probe);
        QFETCH(QString, kind);
        QFETCH(QString, mode);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString secret = dir.filePath(QStringLiteral("letter.txt"));
        Write(secret, "the player's own file\n");
        QByteArray line = probe.toLatin1();
        if (probe == QLatin1String("read-other") || probe == QLatin1String("stat-other"))
            line += ' ' + QFile::encodeName(secret);
        if (probe == QLatin1String("read-game-environment"))
            line = "read-other /proc/" + QByteArray::number(::getpid()) + "/environ";
        if (probe == QLatin1String("create"))
            line += ' ' + QFile::encodeName(secret) + ".created";

        // The terminal the game may have been started from, as the helper's standard error.
        int master = -1, terminal = -1;
        const auto closeTerminal = qScopeGuard([&] {
            ::close(terminal);
            ::close(master);
        });
        if (probe == QLatin1String("tiocsti")) {
            master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
            QVERIFY(master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0);
            terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
            QVERIFY(terminal >= 0);
        }

        Spawn spawn;
        const auto number = kind == QLatin1String("jpg")   ? QStringLiteral("1")
                            : kind == QLatin1String("bmp") ? QStringLiteral("2")
                                                           : QStringLiteral("6");
        spawn.arguments = {number, kind, "fill", "8", "8"};
        spawn.picture = ProbePicture(dir, kind, line);
        spawn.terminal = terminal;
        if (mode == QLatin1String("open"))
            spawn.environment << QStringLiteral("TESSAROLL_HELPER_NO_LOCKDOWN=1");
        if (mode == QLatin1String("without-landlock"))
            spawn.kernel = Kernel::WithoutLandlock;
        const Run run = SpawnHelper(spawn);
        if (mode == QLatin1String("open")) {
            QVERIFY2(run.status == kDone, run.describe().constData());
        } else {
            QVERIFY2(run.refusedOrKilled(), run.describe().constData());
        }
        if (probe == QLatin1String("create"))
            QCOMPARE(QFile::exists(secret + QStringLiteral(".created")),
                     mode == QLatin1String("open"));
    }

    // A helper that cannot be sure of its start ends before it reads its picture, without a
    // reply: its game has ended (another process in its place), is not named, or left it a
    // descriptor beyond standard input, output and error.
    void startRefused_data() {
        QTest::addColumn<QString>("gamePid");
        QTest::addColumn<bool>("extraDescriptor");
        QTest::addColumn<bool>("answers");
        QTest::newRow("its game") << QString::number(::getpid()) << false << true;
        QTest::newRow("another game") << QString::number(::getpid() + 100000) << false << false;
        QTest::newRow("no game named") << QString() << false << false;
        QTest::newRow("descriptor left open") << QString::number(::getpid()) << true << false;
    }

    void startRefused() {
        QFETCH(QString, gamePid);
        QFETCH(bool, extraDescriptor);
        QFETCH(bool, answers);
        for (const char* helper : {HELPER, QT_HELPER}) {
            Spawn spawn;
            spawn.helper = QString::fromUtf8(helper);
            spawn.arguments = {"1", "jpg", "fill", "8", "8"};
            spawn.picture = kSamples + QStringLiteral("scene.jpg");
            spawn.extraDescriptor = extraDescriptor;
            // Empty, it names no game.
            spawn.environment << QString::fromLatin1(picture::protocol::kGamePidVariable) + '=' +
                                     gamePid;
            const Run run = SpawnHelper(spawn);
            QVERIFY2(run.status == (answers ? 0 : 1), run.describe().constData());
            QCOMPARE(run.out.isEmpty(), !answers);
        }
    }

    // Every step of the lock-down is checked: one that the kernel refuses ends the helper before
    // it reads its picture, for a raster and a vector kind. Landlock missing is the one step
    // allowed to fail, and then the picture still loads.
    void failsClosed_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("failing");
        const QString deathSignal = QStringLiteral("prctl:%1").arg(PR_SET_PDEATHSIG);
        const QString noNewPrivileges = QStringLiteral("prctl:%1").arg(PR_SET_NO_NEW_PRIVS);
        for (const QString kind : {"jpg", "svg"}) {
            for (const QString& failing :
                 {deathSignal, noNewPrivileges, QStringLiteral("landlock_create_ruleset"),
                  QStringLiteral("landlock_restrict_self"), QStringLiteral("seccomp")}) {
                QTest::addRow("%s %s", qPrintable(kind), qPrintable(failing)) << kind << failing;
            }
        }
        // Only vector pictures have files to add to the Landlock ruleset.
        QTest::addRow("svg landlock_add_rule") << "svg"
                                               << "landlock_add_rule";
    }

    void failsClosed() {
        QFETCH(QString, kind);
        QFETCH(QString, failing);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString svg = dir.filePath(QStringLiteral("text.svg"));
        Write(svg, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\">"
                   "<text y=\"9\">a</text></svg>");
        const QByteArray name = failing.toLatin1();
        Spawn spawn;
        spawn.helper = QStringLiteral(HELPER);
        spawn.arguments = {kind == QLatin1String("jpg") ? "1" : "6", kind, "fill", "8", "8"};
        spawn.picture = kind == QLatin1String("jpg") ? kSamples + QStringLiteral("scene.jpg") : svg;
        spawn.kernel = Kernel::Failing;
        spawn.failing = name.constData();
        const Run run = SpawnHelper(spawn);
        QVERIFY2(run.status == 1, run.describe().constData());
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.contains("picture helper: "), run.err.constData());
    }

    // Without Landlock every kind still loads, text included: the vector kinds draw it with the
    // fonts they opened before the lock-down.
    void loadsWithoutLandlock_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("jpeg") << "scene.jpg" << QStringList{"1", "jpg", "fill", "40", "30"};
        QTest::newRow("png") << "scene.png" << QStringList{"7", "png", "fill", "40", "30"};
        QTest::newRow("bmp") << "scene.bmp" << QStringList{"2", "bmp", "fill", "40", "30"};
        QTest::newRow("icon") << "badge.ico" << QStringList{"3", "ico", "fill", "40", "30"};
        QTest::newRow("emf") << "shapes.emf" << QStringList{"4", "emf", "fill", "40", "30"};
        QTest::newRow("wmf") << "shapes.wmf" << QStringList{"5", "wmf", "fill", "40", "30"};
        QTest::newRow("svg text") << "" << QStringList{"6", "svg", "fill", "40", "30"};
    }

    void loadsWithoutLandlock() {
        QFETCH(QString, file);
        QFETCH(QStringList, arguments);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString svg = dir.filePath(QStringLiteral("text.svg"));
        // A black glyph filling most of a white picture.
        Write(svg, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\">"
                   "<rect width=\"40\" height=\"30\" fill=\"white\"/>"
                   "<text x=\"2\" y=\"28\" font-family=\"serif\" font-size=\"40\">M</text></svg>");
        Spawn spawn;
        spawn.helper = QStringLiteral(HELPER);
        spawn.arguments = arguments;
        spawn.picture = file.isEmpty() ? svg : kSamples + file;
        spawn.kernel = Kernel::WithoutLandlock;
        const Run run = SpawnHelper(spawn);
        QVERIFY2(run.status == 0, run.describe().constData());
        QVERIFY(run.out.size() >= 4 * picture::protocol::kHeaderFields);
        QCOMPARE(Field(run.out, 2), picture::protocol::kLoaded);
        if (file.isEmpty()) {
            int dark = 0;
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x)
                    dark += PixelOf(run.out, x, y).lightness() < 128 ? 1 : 0;
            QVERIFY2(dark > 100, qPrintable(QString::number(dark)));
        }
    }

    // What a helper holds as the game starts it, through each of the two launchers (the game's
    // job, and the blocking runner picture-info uses): the game's process id and the runtime
    // folder, no other variable of the game's, and no descriptor but its picture, its reply and
    // standard error, although the game has a secret in its environment and a descriptor of its own
    // left open.
    void startedByTheGame_data() {
        QTest::addColumn<bool>("job");
        QTest::newRow("picture job") << true;
        QTest::newRow("picture-info") << false;
    }

    void startedByTheGame() {
        QFETCH(bool, job);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString stall = ProbePicture(dir, QStringLiteral("jpg"), "stall");
        const int open = ::open("/dev/null", O_RDONLY); // left open to every child, on purpose
        QVERIFY(open >= 3);
        qputenv("TESSAROLL_TEST_SECRET", "token");
        qputenv("TESSAROLL_PICTURE_HELPER", PROBE_HELPER);
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        const bool hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path()));
        const auto restore = qScopeGuard([open, runtime, hadRuntime] {
            ::close(open);
            qunsetenv("TESSAROLL_TEST_SECRET");
            qunsetenv("TESSAROLL_PICTURE_HELPER");
            if (hadRuntime)
                qputenv("XDG_RUNTIME_DIR", runtime);
            else
                qunsetenv("XDG_RUNTIME_DIR");
        });
        picture::client::PictureJob picture;
        QProcess game;
        pid_t parent = ::getpid();
        if (job) {
            picture.Start(stall, {QSize(40, 30)});
        } else {
            game.setProgram(QStringLiteral(PICTURE_INFO));
            game.setArguments({stall});
            game.start();
            QVERIFY(game.waitForStarted());
            parent = static_cast<pid_t>(game.processId());
        }
        pid_t helper = 0;
        QTRY_VERIFY_WITH_TIMEOUT((helper = ChildOf(parent)) > 0, 5000);
        const auto stop = qScopeGuard([&] {
            picture.Cancel();
            game.kill();
            game.waitForFinished();
        });
        // Once the probe stalls, the helper has passed its own checks and locked itself down.
        QTRY_VERIFY_WITH_TIMEOUT(
            QFile(QStringLiteral("/proc/%1/exe").arg(helper)).symLinkTarget() ==
                QFileInfo(QStringLiteral(PROBE_HELPER)).canonicalFilePath(),
            5000);
        QTest::qWait(100);
        QFile environ(QStringLiteral("/proc/%1/environ").arg(helper));
        QVERIFY(environ.open(QIODevice::ReadOnly));
        QByteArrayList variables = environ.readAll().split('\0');
        variables.removeAll(QByteArray());
        QByteArrayList expected = {QByteArray(picture::protocol::kGamePidVariable) + '=' +
                                   QByteArray::number(parent)};
        expected << "XDG_RUNTIME_DIR=" + QFile::encodeName(dir.path());
        QCOMPARE(variables, expected);
        QStringList descriptors = QDir(QStringLiteral("/proc/%1/fd").arg(helper))
                                      .entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
        descriptors.sort();
        QCOMPARE(descriptors, QStringList({"0", "1", "2"}));
        QVERIFY(ProcessExists(helper));
    }

    // A helper that the filter ends, for a call outside its list, fails the load with the
    // kind's own text, as a damaged picture of that kind does. Each picture is valid, and loads
    // with the installed helper; the probe helper finds the attempt in its comment or its tail.
    void endedByTheFilter_data() {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<int>("kind");
        QTest::newRow("jpeg") << "jpg" << int(picture::protocol::PictureKind::Jpeg);
        QTest::newRow("bmp") << "bmp" << int(picture::protocol::PictureKind::Bitmap);
        QTest::newRow("svg") << "svg" << int(picture::protocol::PictureKind::Svg);
    }

    void endedByTheFilter() {
        QFETCH(QString, extension);
        QFETCH(int, kind);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray attempt = "\ntessaroll-probe fork\n";
        const QString path = dir.filePath(QStringLiteral("valid.") + extension);
        if (extension == QLatin1String("svg")) {
            Write(path, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\">"
                        "<rect width=\"40\" height=\"30\" fill=\"red\"/></svg>\n<!--" +
                            attempt + "-->\n");
        } else {
            QImage image(8, 8, QImage::Format_RGB32);
            image.fill(Qt::red);
            image.setText(QStringLiteral("Comment"), QString::fromLatin1(attempt));
            QVERIFY(image.save(path)); // JPEG keeps the text as a comment
            if (extension == QLatin1String("bmp")) {
                QFile file(path);
                QVERIFY(file.open(QIODevice::Append));
                file.write(attempt);
            }
        }
        const auto restore = qScopeGuard([] { qunsetenv("TESSAROLL_PICTURE_HELPER"); });
        qputenv("TESSAROLL_PICTURE_HELPER", HELPER);
        const QSize own = extension == QLatin1String("svg") ? QSize(40, 30) : QSize(8, 8);
        QCOMPARE(picture::blocking::LoadPicture(path, {QSize(40, 30)}).size, own);

        qputenv("TESSAROLL_PICTURE_HELPER", PROBE_HELPER);
        const QString expected = QString::fromLocal8Bit(picture::client::FailureText(
            picture::client::NotLoaded{static_cast<picture::protocol::PictureKind>(kind),
                                       picture::protocol::Failure::NotValid}));
        QString message;
        try {
            picture::blocking::LoadPicture(path, {QSize(40, 30)});
        } catch (const tk::Exception& e) {
            message = e.Message();
        }
        QCOMPARE(message, expected);
    }

    // An SVG that names a FIFO and another file of the player's: neither is opened, the picture
    // loads at once, and what it embeds as data: is still drawn. Both the filter before QtSvg and
    // the lock-down stop it, so each is tried alone.
    void svgReferences_data() {
        QTest::addColumn<QString>("helper");
        QTest::addColumn<bool>("locked");
        QTest::newRow("installed helper") << QStringLiteral(HELPER) << true;
        QTest::newRow("filter alone") << QStringLiteral(PROBE_HELPER) << false;
    }

    void svgReferences() {
        QFETCH(QString, helper);
        QFETCH(bool, locked);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString fifo = dir.filePath(QStringLiteral("fifo"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString red = dir.filePath(QStringLiteral("red.png"));
        Write(red, Png(Qt::red));
        const QByteArray green = Png(Qt::green).toBase64();
        // Left half: the FIFO and the red file, each over the whole half; right half: green data.
        const QByteArray svg =
            "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\""
            " width=\"40\" height=\"20\"><rect width=\"40\" height=\"20\" fill=\"blue\"/>"
            "<image x=\"0\" y=\"0\" width=\"20\" height=\"20\" xlink:href=\"" +
            QFile::encodeName(fifo) +
            "\"/>"
            "<image x=\"0\" y=\"0\" width=\"20\" height=\"20\" xlink:href=\"file://" +
            QFile::encodeName(red) +
            "\"/>"
            "<image x=\"0\" y=\"0\" width=\"20\" height=\"20\" href=\" " +
            QFile::encodeName(red) +
            "\"/>"
            "<image x=\"20\" y=\"0\" width=\"20\" height=\"20\" "
            "xlink:href=\"data:image/png;base64," +
            green + "\"/></svg>";
        const QString path = dir.filePath(QStringLiteral("refs.svg"));
        Write(path, svg);

        Spawn spawn;
        spawn.helper = helper;
        spawn.arguments = {"6", "svg", "fill", "40", "20"};
        spawn.picture = path;
        if (!locked)
            spawn.environment << QStringLiteral("TESSAROLL_HELPER_NO_LOCKDOWN=1");
        QElapsedTimer timer;
        timer.start();
        const Run run = SpawnHelper(spawn);
        QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY2(run.status == 0, run.describe().constData());
        QCOMPARE(Field(run.out, 2), picture::protocol::kLoaded);
        QCOMPARE(PixelOf(run.out, 10, 10), QColor(Qt::blue));
        QCOMPARE(PixelOf(run.out, 30, 10), QColor(Qt::green));
    }

    // The picture's name swapped between a metafile and a FIFO while it is loaded again and
    // again: every load ends at once, loaded or failed, because the file the game opened (without
    // blocking) is the one the helper reads, and a FIFO is refused by its type.
    void swappedFileRace_data() {
        QTest::addColumn<QString>("sample");
        QTest::newRow("emf") << QStringLiteral("shapes.emf");
        QTest::newRow("wmf") << QStringLiteral("shapes.wmf");
    }

    void swappedFileRace() {
        QFETCH(QString, sample);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray good = QFile::encodeName(dir.filePath(QStringLiteral("good")));
        const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("fifo")));
        const QByteArray spare = QFile::encodeName(dir.filePath(QStringLiteral("spare")));
        const QString picture = dir.filePath(QStringLiteral("picture.") + sample.section('.', 1));
        const QByteArray name = QFile::encodeName(picture);
        QVERIFY(QFile::copy(kSamples + sample, QString::fromLocal8Bit(good)));
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        QCOMPARE(::link(good.constData(), name.constData()), 0);

        std::atomic<bool> stop{false};
        std::thread swapper([&] {
            while (!stop) {
                for (const QByteArray& next : {fifo, good}) {
                    ::link(next.constData(), spare.constData());
                    ::rename(spare.constData(), name.constData());
                }
            }
        });
        const auto join = qScopeGuard([&] {
            stop = true;
            swapper.join();
        });
        int loaded = 0;
        for (int i = 0; i < 40; ++i) {
            QElapsedTimer timer;
            timer.start();
            try {
                picture::blocking::LoadPicture(picture, {QSize(40, 30)});
                ++loaded;
            } catch (const tk::Exception&) {
            }
            QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
        }
        qInfo("%d of 40 loads found the metafile", loaded);
    }

    // The game killed outright during a load: its helper is gone within a second. The test
    // adopts orphans, so that it can see the helper end.
    void gameKilledDuringLoad() {
        QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QProcess game;
        game.setProgram(QStringLiteral(PICTURE_INFO));
        game.setArguments({ProbePicture(dir, QStringLiteral("jpg"), "stall")});
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TESSAROLL_PICTURE_HELPER"), QStringLiteral(PROBE_HELPER));
        game.setProcessEnvironment(env);
        // Whatever the test's own runner left open is no part of the case.
        game.setChildProcessModifier([] { ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC); });
        game.start();
        QVERIFY(game.waitForStarted());
        pid_t helper = 0;
        QTRY_VERIFY_WITH_TIMEOUT((helper = ChildOf(static_cast<pid_t>(game.processId()))) > 0,
                                 5000);
        const auto cleanUp = qScopeGuard([helper] {
            ::kill(helper, SIGKILL);
            ::waitpid(helper, nullptr, WNOHANG);
        });
        QTest::qWait(200); // well into the stalled load
        QVERIFY(ProcessExists(helper));

        ::kill(static_cast<pid_t>(game.processId()), SIGKILL);
        QVERIFY(game.waitForFinished(5000));
        QElapsedTimer timer;
        timer.start();
        int status = 0;
        pid_t reaped = 0;
        while (reaped == 0 && timer.elapsed() < 1000) {
            reaped = ::waitpid(helper, &status, WNOHANG);
            if (reaped == 0)
                QTest::qSleep(10);
        }
        QCOMPARE(reaped, helper);
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(WTERMSIG(status), SIGKILL);
    }

    // An image the helper cannot allocate is the format's failure, not a crash; a request larger
    // than any the helper can hold is refused before anything is decoded.
    void allocationFails_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("status");
        QTest::addColumn<quint32>("failure");
        const auto tooLarge = quint32(picture::protocol::Failure::TooLarge);
        QTest::newRow("jpeg reduced to 8192 x 8192")
            << QStringList{"1", "jpg", "fill", "8192", "8192"} << "scene.jpg" << 0 << tooLarge;
        QTest::newRow("jpeg reduced to two of 4096 x 8192")
            << QStringList{"1", "jpg", "fill", "4096", "8192", "4096", "8192"} << "scene.jpg" << 0
            << tooLarge;
        QTest::newRow("png scaled to 8192 x 8192")
            << QStringList{"7", "png", "fill", "8192", "8192"} << "scene.png" << 0 << tooLarge;
        QTest::newRow("wmf drawn at 8192 x 8192")
            << QStringList{"5", "wmf", "fill", "8192", "8192"} << "shapes.wmf" << 0 << tooLarge;
        QTest::newRow("16384 x 16384 refused")
            << QStringList{"1", "jpg", "fill", "16384", "16384"} << "scene.jpg" << 2 << 0u;
    }

    void allocationFails() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, file);
        QFETCH(int, status);
        QFETCH(quint32, failure);
        Spawn spawn;
        spawn.helper = QStringLiteral(HELPER);
        spawn.arguments = arguments;
        spawn.picture = kSamples + file;
        // The helper starts in well under this; one 8192 x 8192 rendering alone needs 256 MiB.
        spawn.addressSpace = 256ULL << 20;
        const Run run = SpawnHelper(spawn);
        QCOMPARE(run.status, status);
        if (status != 0)
            return;
        QVERIFY(run.out.size() >= 4 * picture::protocol::kHeaderFields);
        QCOMPARE(Field(run.out, 0), picture::protocol::kMagic);
        QCOMPARE(Field(run.out, 2), failure);
    }
};

QTEST_GUILESS_MAIN(TestHelperSandbox)
#include "test_helper_sandbox.moc"
