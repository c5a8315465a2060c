// The picture helper's start and end as a sandbox: the start it refuses, what it holds as the game
// starts it, the references of a vector picture it does not follow, the file it reads, that it
// dies with its game, and that a failed allocation is a reply, not a crash.
#include "picture/client/PictureJob.h"
#include "picture/protocol/HelperReply.h"
#include "picture/protocol/HelperRequest.h"
#include "tests/common/ScopedEnv.h"
#include "tests/load/LoadPicture.h"
#include "tests/sandbox/SpawnHelper.h"
#include "toolkit/Exception.h"

#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

class TestHelperSandbox : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QVERIFY(QFile::exists(QStringLiteral(PROBE_HELPER))); }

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

    // What a helper holds as the game starts it, through each of the two launchers (the game's
    // job, and picture-info, which waits for the same load with poll()): the game's process id
    // and the runtime folder, no other variable of the game's, and no descriptor but its picture,
    // its reply and standard error, although the game has a secret in its environment and a
    // descriptor of its own left open.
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
        const testenv::ScopedEnv probe("TESSAROLL_PICTURE_HELPER", PROBE_HELPER);
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        const bool hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path()));
        const auto restore = qScopeGuard([open, runtime, hadRuntime] {
            ::close(open);
            qunsetenv("TESSAROLL_TEST_SECRET");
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

    // An SVG that names a FIFO and other files of the player's, by xlink:href and by SVG 2's
    // plain href (which the filter gives QtSvg as xlink:href when it is kept): none is opened, the
    // picture loads at once, and what it embeds as data: is still drawn. Both the filter before
    // QtSvg and the lock-down stop it, so each is tried alone.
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
        const QString redSvg = dir.filePath(QStringLiteral("red.svg"));
        Write(redSvg, "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect id=\"r\" width=\"20\" "
                      "height=\"20\" fill=\"red\"/></svg>");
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
            "<image x=\"0\" y=\"0\" width=\"20\" height=\"20\" href=\"" +
            QFile::encodeName(fifo) +
            "\"/>"
            "<image x=\"0\" y=\"0\" width=\"20\" height=\"20\" href=\"file://" +
            QFile::encodeName(red) +
            "\"/>"
            "<use href=\"file://" +
            QFile::encodeName(redSvg) +
            "#r\"/>"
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
                    // Swapped in whatever one round's link does (fortified glibc wants it read).
                    [[maybe_unused]] const int linked = ::link(next.constData(), spare.constData());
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
                testload::LoadPicture(picture, {QSize(40, 30)});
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
