// The picture helper as a sandbox: what it can no longer do once locked down, the references of a
// vector picture it does not follow, that it dies with its game, and that a failed allocation is
// a reply, not a crash.
#include "Exception.h"
#include "HelperReply.h"
#include "HelperRequest.h"
#include "PictureLoader.h"

#include <QBuffer>
#include <QColor>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <atomic>
#include <csignal>
#include <functional>
#include <thread>

#include <linux/landlock.h>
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

QProcessEnvironment GameEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(picture::protocol::kGamePidVariable),
               QString::number(::getpid()));
    return env;
}

// Runs a helper on file as the game does; the exit status, or -1 when it did not end normally.
struct Run {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

Run RunHelper(const QString& helper, const QStringList& arguments, const QString& file,
              const QProcessEnvironment& env, std::function<void()> modifier = {}) {
    QProcess process;
    process.setProgram(helper);
    process.setArguments(arguments);
    process.setProcessEnvironment(env);
    process.setStandardInputFile(file);
    if (modifier)
        process.setChildProcessModifier(modifier);
    process.start();
    Run run;
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    if (process.exitStatus() == QProcess::NormalExit)
        run.status = process.exitCode();
    return run;
}

quint32 Field(const QByteArray& reply, int index) {
    return qFromLittleEndian<quint32>(reply.constData() + 4 * index);
}

bool KernelHasLandlock() {
    return ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION) >= 1;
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

    // Each attempt from inside a helper that has locked itself down fails; the same attempt
    // without the lock-down works, which shows that the probe can tell.
    void attempts_data() {
        QTest::addColumn<QString>("probe");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<int>("expected");
        const QStringList probes = {"read-other",  "create", "execve",       "socket-unix",
                                    "socket-inet", "fork",   "signal-parent"};
        // The raster kinds keep nothing readable; vector pictures keep their font folders.
        for (const QString& kind : {QStringLiteral("1"), QStringLiteral("6")}) {
            for (const QString& probe : probes) {
                QTest::addRow("%s kind %s locked", qPrintable(probe), qPrintable(kind))
                    << probe << kind << true << kRefused;
                QTest::addRow("%s kind %s open", qPrintable(probe), qPrintable(kind))
                    << probe << kind << false << kDone;
            }
            // Qt scales large pictures on a thread pool: threads must still start.
            QTest::addRow("thread kind %s locked", qPrintable(kind))
                << "thread" << kind << true << kDone;
        }
    }

    void attempts() {
        QFETCH(QString, probe);
        QFETCH(QString, kind);
        QFETCH(bool, locked);
        QFETCH(int, expected);
        if (probe == QLatin1String("read-other") && locked && !KernelHasLandlock())
            QSKIP("this kernel has no Landlock: reading cannot be confined");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString secret = dir.filePath(QStringLiteral("letter.txt"));
        Write(secret, "the player's own file\n");

        QProcessEnvironment env = GameEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TESSAROLL_HELPER_PROBE"), probe);
        env.insert(QStringLiteral("TESSAROLL_HELPER_PROBE_PATH"), secret);
        if (!locked)
            env.insert(QStringLiteral("TESSAROLL_HELPER_NO_LOCKDOWN"), QStringLiteral("1"));
        const Run run = RunHelper(QStringLiteral(PROBE_HELPER),
                                  {kind, QStringLiteral("x"), QStringLiteral("fill"),
                                   QStringLiteral("8"), QStringLiteral("8")},
                                  kSamples + QStringLiteral("scene.jpg"), env);
        QVERIFY2(run.status == expected, run.err.constData());
        if (probe == QLatin1String("create"))
            QCOMPARE(QFile::exists(secret + QStringLiteral(".created")), !locked);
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

        qputenv("TESSAROLL_PICTURE_HELPER", helper.toLocal8Bit());
        if (!locked)
            qputenv("TESSAROLL_HELPER_NO_LOCKDOWN", "1");
        QElapsedTimer timer;
        timer.start();
        const auto restore = qScopeGuard([] {
            qunsetenv("TESSAROLL_PICTURE_HELPER");
            qunsetenv("TESSAROLL_HELPER_NO_LOCKDOWN");
        });
        const picture::client::LoadedPicture picture =
            picture::client::LoadPicture(path, {QSize(40, 20)});
        QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
        const QImage& board = picture.renderings.front();
        QCOMPARE(QColor(board.pixel(10, 10)), QColor(Qt::blue));
        QCOMPARE(QColor(board.pixel(30, 10)), QColor(Qt::green));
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
                picture::client::LoadPicture(picture, {QSize(40, 30)});
                ++loaded;
            } catch (const tk::Exception&) {
            }
            QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
        }
        qInfo("%d of 40 loads found the metafile", loaded);
    }

    // A helper whose game has already ended when it starts ends at once, without a reply.
    void gameAlreadyGone_data() {
        QTest::addColumn<QString>("gamePid");
        QTest::addColumn<bool>("answers");
        QTest::newRow("its game") << QString::number(::getpid()) << true;
        QTest::newRow("another game") << QString::number(::getpid() + 100000) << false;
    }

    void gameAlreadyGone() {
        QFETCH(QString, gamePid);
        QFETCH(bool, answers);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(picture::protocol::kGamePidVariable), gamePid);
        const Run run = RunHelper(QStringLiteral(HELPER), {"1", "jpg", "fill", "8", "8"},
                                  kSamples + QStringLiteral("scene.jpg"), env);
        QCOMPARE(run.status, answers ? 0 : 1);
        QCOMPARE(run.out.isEmpty(), !answers);
    }

    // The game killed outright during a load: its helper is gone within a second. The test
    // adopts orphans, so that it can see the helper end.
    void gameKilledDuringLoad() {
        QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
        QProcess game;
        game.setProgram(QStringLiteral(PICTURE_INFO));
        game.setArguments({kSamples + QStringLiteral("scene.jpg")});
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TESSAROLL_PICTURE_HELPER"), QStringLiteral(PROBE_HELPER));
        env.insert(QStringLiteral("TESSAROLL_HELPER_PROBE"), QStringLiteral("stall"));
        game.setProcessEnvironment(env);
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
        // The helper starts in well under this; one 8192 x 8192 rendering alone needs 256 MiB.
        const Run run =
            RunHelper(QStringLiteral(HELPER), arguments, kSamples + file, GameEnvironment(), [] {
                const rlimit as{256ULL << 20, 256ULL << 20};
                ::setrlimit(RLIMIT_AS, &as);
            });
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
