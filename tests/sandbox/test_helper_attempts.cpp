// The picture helper against a compromised decoder: what it can no longer do once it is locked
// down, with Landlock and without; that every step of the lock-down is checked; and that a helper
// the filter ends fails its load as a damaged picture does.
#include "picture/protocol/HelperReply.h"
#include "picture/protocol/HelperRequest.h"
#include "picture/runner/LoadFailure.h"
#include "tests/common/ScopedEnv.h"
#include "tests/load/LoadPicture.h"
#include "tests/sandbox/SpawnHelper.h"
#include "toolkit/Exception.h"

#include <QFile>
#include <QImage>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

class TestHelperAttempts : public QObject {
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
        // Decoded whole by their libraries, on the helper's one thread.
        const QString fixtures = QStringLiteral("../tests/pictures/fixtures/");
        QTest::newRow("heic") << fixtures + "quadrants.heic"
                              << QStringList{Kind(picture::protocol::PictureKind::Heif), "heic",
                                             "fill", "40", "30"};
        QTest::newRow("avif") << fixtures + "quadrants-turned.avif"
                              << QStringList{Kind(picture::protocol::PictureKind::Avif), "avif",
                                             "fill", "40", "30"};
        QTest::newRow("jxl") << fixtures + "quadrants.jxl"
                             << QStringList{Kind(picture::protocol::PictureKind::JpegXl), "jxl",
                                            "fill", "40", "30"};
    }

    static QString Kind(picture::protocol::PictureKind kind) {
        return QString::number(static_cast<unsigned>(kind));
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
        const QSize own = extension == QLatin1String("svg") ? QSize(40, 30) : QSize(8, 8);
        {
            const testenv::ScopedEnv helper("TESSAROLL_PICTURE_HELPER", HELPER);
            QCOMPARE(testload::LoadPicture(path, {QSize(40, 30)}).size, own);
        }
        const testenv::ScopedEnv helper("TESSAROLL_PICTURE_HELPER", PROBE_HELPER);
        const QString expected = QString::fromLocal8Bit(picture::runner::FailureText(
            picture::runner::NotLoaded{static_cast<picture::protocol::PictureKind>(kind),
                                       picture::protocol::Failure::NotValid}));
        QString message;
        try {
            testload::LoadPicture(path, {QSize(40, 30)});
        } catch (const tk::Exception& e) {
            message = e.Message();
        }
        QCOMPARE(message, expected);
    }
};

QTEST_GUILESS_MAIN(TestHelperAttempts)
#include "test_helper_attempts.moc"
