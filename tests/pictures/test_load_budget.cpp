// What a load may spend, and how a load that could not finish is worded: out of its budget, the
// helper lost, or the helper not there to be run. Fake helpers, shell scripts, play each part.
#include "Unit1/PictureSizes.h"
#include "picture/client/Extensions.h"
#include "picture/client/PictureJob.h"
#include "picture/client/PictureLoadProgress.h"
#include "picture/runner/HelperLaunch.h"
#include "picture/runner/RunToEnd.h"
#include "tests/common/ScopedEnv.h"
#include "tests/load/LoadPicture.h"
#include "toolkit/Exception.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <utility>

#include <csignal>

#include <jerror.h>

namespace {

const QString kSamples = QStringLiteral(TESSAROLL_SOURCE_DIR "/images/");
const std::vector<QSize> kBoardAndThumbnail = {
    QSize(unit1::kBoardSize.width, unit1::kBoardSize.height),
    QSize(unit1::kThumbnailSize.width, unit1::kThumbnailSize.height)};
const QString kOutOfTime = QStringLiteral("The picture is too large or took too long to load");

// Makes path a shell script running body, executable or not.
void WriteScript(const QString& path, const QByteArray& body, bool executable = true) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(body);
    f.close();
    QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (executable) {
        permissions |= QFileDevice::ExeOwner;
    }
    QVERIFY(f.setPermissions(permissions));
}

// The load's outcome: "(loaded)" or the error box's text. waited: through the runner of tools,
// which waits for the helper, instead of the game's picture job.
QString Outcome(const QString& path, picture::runner::LoadBudget budget, bool waited) {
    if (waited) {
        std::vector<picture::protocol::Size> sizes;
        for (const QSize& size : kBoardAndThumbnail) {
            sizes.push_back({size.width(), size.height()});
        }
        const QString format = QFileInfo(path).suffix().toLower();
        const auto outcome =
            picture::runner::LoadToEnd({QFile::encodeName(path).toStdString(),
                                        *picture::client::KindOf(format), sizes, false, budget});
        const auto* failure = std::get_if<picture::runner::LoadFailure>(&outcome);
        return failure != nullptr ? QString::fromStdString(picture::runner::FailureText(*failure))
                                  : QStringLiteral("(loaded)");
    }
    picture::client::PictureJob job;
    QSignalSpy finished(&job, &picture::client::PictureJob::finished);
    job.Start(path, kBoardAndThumbnail, false, budget);
    if (!finished.wait(60000)) {
        return QStringLiteral("(no end)");
    }
    return job.Picture() ? QStringLiteral("(loaded)") : job.Error();
}

} // namespace

class TestLoadBudget : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

  private slots:
    // A load that runs out of CPU time or wall clock says so in words, for every kind; a helper
    // that crashes for another reason, or whose reply is garbled or not followed by a clean exit,
    // keeps the kind's own text. Budgets of a second or less keep each case short. The game's job
    // and the runner of tools word every end alike.
    void endedByItsBudget_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<int>("cpuSeconds");
        QTest::addColumn<int>("wallClockMs");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("waited");
        const auto row = [](const char* name, const char* file, const QByteArray& script, int cpu,
                            int wallClockMs, const QString& expected) {
            for (const bool waited : {false, true}) {
                QTest::addRow("%s, %s", name, waited ? "waited for" : "picture job")
                    << file << script << cpu << wallClockMs << expected << waited;
            }
        };
        const QString lostJpeg = QStringLiteral("JPEG error #%1").arg(JERR_OUT_OF_MEMORY);
        // A whole reply of a JPEG that libjpeg stopped with message 53: the fixed fields.
        const QByteArray jpegFailure("printf 'TSPX\\2\\0\\0\\0\\4\\0\\0\\0\\65\\0\\0\\0"
                                     "\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0'\n");
        const QByteArray spin("while :; do :; done\n");
        row("CPU time, jpeg", "scene.jpg", spin, 1, 60000, kOutOfTime);
        row("CPU time, metafile", "shapes.emf", spin, 1, 60000, kOutOfTime);
        row("wall clock, helper asleep", "scene.bmp", "exec sleep 60\n", 2, 300, kOutOfTime);
        // Its reply closed, as a decoder taken over may do, and then never ending.
        row("wall clock, reply closed", "scene.jpg", "exec >&-\nexec sleep 60\n", 2, 300,
            kOutOfTime);
        // SIGXCPU ignored: the hard limit's SIGKILL a second later is still the CPU limit.
        row("CPU time, SIGXCPU ignored", "scene.bmp", "trap '' XCPU\n" + spin, 1, 60000,
            kOutOfTime);
        // Killed by someone else (the player, the kernel short of memory) long before its limit.
        row("killed from outside, jpeg", "scene.jpg", "kill -KILL $$\n", 2, 60000, lostJpeg);
        row("killed from outside, bitmap", "scene.bmp", "kill -KILL $$\n", 2, 60000,
            QStringLiteral("Bitmap image is not valid"));
        // Out of memory where its decoder may not throw: too large, whatever the kind; any other
        // exception there is a crash.
        for (const char* file : {"scene.jpg", "scene.bmp", "shapes.emf"}) {
            row(qPrintable(QStringLiteral("out of memory, %1").arg(QString::fromLatin1(file))),
                file, "exec '" THROWING_HELPER "' bad_alloc\n", 2, 60000, kOutOfTime);
        }
        row("exception, bitmap", "scene.bmp", "exec '" THROWING_HELPER "' other\n", 2, 60000,
            QStringLiteral("Bitmap image is not valid"));
        // The status a shell gives a missing command is the helper's own exit, not a failed start.
        row("exit status 127", "scene.jpg", "exit 127\n", 2, 60000, lostJpeg);
        row("crash", "scene.jpg", "kill -SEGV $$\n", 2, 60000, lostJpeg);
        row("crash, bitmap", "scene.bmp", "kill -ABRT $$\n", 2, 60000,
            QStringLiteral("Bitmap image is not valid"));
        // Taken as lost at its first wrong byte, not as a helper that ran out of time when it is
        // ended for it.
        row("garbled reply, helper still running", "scene.jpg", "printf '%032d' 0; exec sleep 60\n",
            2, 60000, lostJpeg);
        row("no reply", "scene.jpg", "exit 0\n", 2, 60000, lostJpeg);
        row("failure reply", "scene.jpg", jpegFailure + "exit 0\n", 2, 60000,
            QStringLiteral("JPEG error #53"));
        row("failure reply, then an error", "scene.jpg", jpegFailure + "exit 1\n", 2, 60000,
            lostJpeg);
    }
    void endedByItsBudget() {
        QFETCH(QString, file);
        QFETCH(QByteArray, script);
        QFETCH(int, cpuSeconds);
        QFETCH(int, wallClockMs);
        QFETCH(QString, expected);
        QFETCH(bool, waited);
        const QString helper = dir_.filePath(QStringLiteral("spending-helper.sh"));
        WriteScript(helper, "#!/bin/sh\n" + script);
        const testenv::HelperOverride use(helper);
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(Outcome(kSamples + file,
                         {static_cast<rlim_t>(cpuSeconds), static_cast<int>(wallClockMs)}, waited),
                 expected);
        // A hang guard, far above the budget: the load ended by it, not by the test's wait.
        QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));
    }

    // A helper that cannot be run is named, never taken for a damaged picture.
    void helperNotStarted_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("contents"); // empty: no such file
        QTest::addColumn<bool>("executable");
        QTest::addColumn<bool>("waited");
        for (const bool waited : {false, true}) {
            const char* launcher = waited ? "waited for" : "picture job";
            QTest::addRow("missing, %s", launcher)
                << "no-such-helper" << QByteArray() << true << waited;
            QTest::addRow("not a program, %s", launcher) << "broken-helper"
                                                         << QByteArray("\x7f"
                                                                       "ELF\1\1")
                                                         << true << waited;
            QTest::addRow("not executable, %s", launcher)
                << "plain-file" << QByteArray("#!/bin/sh\nexit 0\n") << false << waited;
        }
    }
    void helperNotStarted() {
        QFETCH(QString, name);
        QFETCH(QByteArray, contents);
        QFETCH(bool, executable);
        QFETCH(bool, waited);
        const QString helper = dir_.filePath(name);
        QFile::remove(helper);
        if (!contents.isEmpty()) {
            WriteScript(helper, contents, executable);
        }
        const testenv::HelperOverride use(helper);
        for (const QString& file : {QStringLiteral("scene.jpg"), QStringLiteral("shapes.wmf")}) {
            QCOMPARE(Outcome(kSamples + file, picture::runner::kUnattended, waited),
                     QStringLiteral("The picture helper \"%1\" could not be started").arg(helper));
        }
    }

    // Cancel, or the job's end, answers at once whatever the helper does, and the next load goes
    // ahead; the helper is reaped soon after without anyone waiting for it.
    void endingAnswersAtOnce_data() {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<bool>("destroy");
        const QList<std::pair<const char*, QByteArray>> helpers = {
            {"asleep, SIGTERM ignored", "trap '' TERM\nexec sleep 60\n"},
            {"stopped", "kill -STOP $$\n"},
            {"reply closed, asleep", "exec >&-\nexec sleep 60\n"},
        };
        for (const auto& [name, script] : helpers) {
            QTest::addRow("%s, cancelled", name) << script << false;
            QTest::addRow("%s, destroyed", name) << script << true;
        }
    }
    void endingAnswersAtOnce() {
        QFETCH(QByteArray, script);
        QFETCH(bool, destroy);
        const QString helper = dir_.filePath(QStringLiteral("stuck-helper.sh"));
        const QString pidFile = helper + QStringLiteral(".pid");
        QFile::remove(pidFile);
        WriteScript(helper, "#!/bin/sh\necho $$ >\"$0.pid\"\n" + script);
        const auto pid = [&pidFile] {
            QFile f(pidFile);
            return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toInt() : 0;
        };
        auto job = std::make_unique<picture::client::PictureJob>();
        {
            const testenv::HelperOverride use(helper);
            job->Start(kSamples + QStringLiteral("scene.jpg"), kBoardAndThumbnail);
            QVERIFY(QTest::qWaitFor([&] { return pid() > 0; }, 5000));
        }
        QTest::qWait(50); // into its sleep, or stopped
        QElapsedTimer timer;
        timer.start();
        if (destroy) {
            job.reset();
            job = std::make_unique<picture::client::PictureJob>();
        } else {
            job->Cancel();
        }
        QVERIFY2(timer.elapsed() < 100, qPrintable(QString::number(timer.elapsed())));
        QSignalSpy finished(job.get(), &picture::client::PictureJob::finished);
        job->Start(kSamples + QStringLiteral("scene.jpg"), kBoardAndThumbnail);
        QVERIFY(finished.wait(10000));
        QVERIFY2(job->Picture().has_value(), qPrintable(job->Error()));
        // Gone, not left a zombie: kill(pid, 0) finds a zombie too.
        QVERIFY(QTest::qWaitFor([&pid] { return ::kill(pid(), 0) != 0; }, 5000));
    }

    // A game started under lower hard limits than the helper's gives the helper what it has, and
    // loads what fits in it: the limit is no damaged picture. picture-info is the game's side here,
    // run under the limit by a shell.
    void lowInheritedLimits_data() {
        QTest::addColumn<QByteArray>("limit");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("768 MiB of address space, jpeg")
            << QByteArray("ulimit -v 786432") << "scene.jpg" << QByteArray("ok\t800x600");
        QTest::newRow("768 MiB of address space, bitmap")
            << QByteArray("ulimit -v 786432") << "scene.bmp" << QByteArray("ok\t320x240");
        QTest::newRow("1 s of CPU time, jpeg")
            << QByteArray("ulimit -t 1") << "scene.jpg" << QByteArray("ok\t800x600");
    }
    void lowInheritedLimits() {
        QFETCH(QByteArray, limit);
        QFETCH(QString, file);
        QFETCH(QByteArray, expected);
#ifdef TESSAROLL_SANITIZE
        if (limit.startsWith("ulimit -v")) {
            QSKIP("AddressSanitizer reserves far more address space than the limit");
        }
#endif
        QProcess shell;
        shell.start(QStringLiteral("sh"),
                    {QStringLiteral("-c"),
                     QString::fromLatin1(limit) + QStringLiteral(" && exec \"$0\" \"$1\""),
                     QStringLiteral(PICTURE_INFO), kSamples + file});
        QVERIFY(shell.waitForFinished(20000));
        QCOMPARE(shell.readAllStandardOutput().trimmed(), expected);
    }

    // picture-info prints a file's name with the terminal's control characters escaped, in both
    // of its programs (GIF is one of the kinds only Qt's readers place).
    void pictureInfoEscapesNames_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("shown");
        for (const char* suffix : {".jpg", ".gif"}) {
            QTest::addRow("escape%s", suffix)
                << QByteArray("red\x1b[31m") + suffix << QByteArray("red\\x1b[31m") + suffix;
            QTest::addRow("newline and bell%s", suffix)
                << QByteArray("two\nlines\a") + suffix << QByteArray("two\\x0alines\\x07") + suffix;
            QTest::addRow("C1 control in UTF-8%s", suffix) << QByteArray("csi\xc2\x9b"
                                                                         "2J") +
                                                                  suffix
                                                           << QByteArray("csi\\xc2\\x9b"
                                                                         "2J") +
                                                                  suffix;
            QTest::addRow("backslash and letters%s", suffix)
                << QByteArray("a\\x1b \xc3\xa9t\xc3\xa9") + suffix
                << QByteArray("a\\\\x1b \xc3\xa9t\xc3\xa9") + suffix;
        }
    }
    void pictureInfoEscapesNames() {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, shown);
        const QByteArray folder = QFile::encodeName(dir_.path()) + '/';
        QProcess info;
        info.start(QStringLiteral(PICTURE_INFO), {QFile::decodeName(folder + name)});
        QVERIFY(info.waitForFinished(20000));
        QCOMPARE(info.readAllStandardOutput(), "error\tCannot open file \"" + folder + shown +
                                                   "\". No such file or directory.\n");
    }

    // Loads the player waits for with Cancel at hand get the generous budget; loads nobody can
    // give up on keep the tight one. A fake helper notes the CPU limit it was given.
    void budgetByWhoWaits() {
        const QString helper = dir_.filePath(QStringLiteral("noting-helper.sh"));
        const QString noted = helper + QStringLiteral(".cpu");
        WriteScript(helper,
                    "#!/bin/sh\nulimit -t >\"$0.cpu\"\nexec '" TESSAROLL_HELPER "' \"$@\"\n");
        const testenv::HelperOverride use(helper);
        const auto cpuLimit = [&noted] {
            QFile f(noted);
            return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toInt() : -1;
        };
        const QString path = kSamples + QStringLiteral("scene.jpg");
        QFile::remove(noted);
        testload::LoadPicture(path, kBoardAndThumbnail);
        QCOMPARE(cpuLimit(), static_cast<int>(picture::runner::kUnattended.cpuSeconds));
        QFile::remove(noted);
        QVERIFY(picture::client::LoadPictureShowingProgress(nullptr, path, kBoardAndThumbnail));
        QCOMPARE(cpuLimit(), static_cast<int>(picture::runner::kAttended.cpuSeconds));
    }
};

QTEST_MAIN(TestLoadBudget)
#include "test_load_budget.moc"
