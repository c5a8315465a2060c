// Loads from a mount that stopped answering: a helper sits in the kernel in its read, where even
// SIGKILL cannot end it, or the game's own open of the file does not return. Nothing of that may
// hold up the window: Cancel, the load's deadline, the next load and the preview pane carry on at
// once, and every helper is reaped and every late descriptor closed once the mount answers.
#include "picture/client/PictureJob.h"
#include "picture/client/PicturePreviewPane.h"
#include "picture/runner/HelperLaunch.h"
#include "picture/runner/KnownKinds.h"
#include "picture/runner/LoadFailure.h"
#include "picture/runner/RunToEnd.h"
#include "tests/common/SkipAwareMain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <memory>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using picture::client::PictureJob;

const QString kValid = QStringLiteral(TESSAROLL_SOURCE_DIR "/images/scene.png");
const QString kOutOfTime = QStringLiteral("The picture is too large or took too long to load");
constexpr qint64 kAnswerMs = 100; // what Cancel and a new load may take, whatever the file does

// The FUSE file system of stall-fs.cpp, mounted for one test.
class StalledMount {
  public:
    StalledMount() {
        if (QByteArray(STALL_FS).isEmpty()) {
            why_ = "libfuse3 was not found when the tests were built";
            return;
        }
        if (::access("/dev/fuse", R_OK | W_OK) != 0) {
            why_ = "/dev/fuse cannot be opened here";
            return;
        }
        fs_.setProcessChannelMode(QProcess::MergedChannels);
        // Enough threads for every request the tests leave hanging at once.
        fs_.start(QStringLiteral(STALL_FS), {QStringLiteral("-f"), QStringLiteral("-o"),
                                             QStringLiteral("max_threads=64"), dir_.path()});
        fs_.waitForStarted(5000);
        const bool mounted = QTest::qWaitFor(
            [this] {
                struct stat st = {};
                return fs_.state() != QProcess::Running ||
                       (::stat(QFile::encodeName(File("stalled-read.png")).constData(), &st) == 0 &&
                        S_ISREG(st.st_mode));
            },
            5000);
        if (!mounted || fs_.state() != QProcess::Running) {
            why_ = "the file system could not be mounted: " + fs_.readAll().trimmed();
        }
    }
    ~StalledMount() {
        if (fs_.state() != QProcess::NotRunning) {
            Release();
            fs_.terminate();
            if (!fs_.waitForFinished(5000)) {
                fs_.kill();
                fs_.waitForFinished(5000);
            }
        }
        ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    StalledMount(const StalledMount&) = delete;
    StalledMount& operator=(const StalledMount&) = delete;

    // Why the mount is not there; empty when it is.
    const QByteArray& Missing() const { return why_; }
    QString File(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    // The mount answers again: the stalled read fails, the stalled open succeeds.
    void Release() const {
        struct stat st = {};
        ::stat(QFile::encodeName(File("release")).constData(), &st);
    }
    // Waits until the file system holds a read of stalled-read.png or an open of stalled-open.png,
    // as file says.
    bool Holding(const char* file) const {
        const QByteArray status = QFile::encodeName(
            File(std::strcmp(file, "stalled-open.png") == 0 ? "opening" : "reading"));
        return QTest::qWaitFor(
            [&status] {
                struct stat st = {};
                return ::stat(status.constData(), &st) == 0;
            },
            5000);
    }
    // Whether a descriptor of this process is open on a file of the mount.
    bool HeldOpen() const {
        const QDir fds(QStringLiteral("/proc/self/fd"));
        for (const QString& fd : fds.entryList(QDir::Files | QDir::System)) {
            if (fds.absoluteFilePath(fd).isEmpty()) {
                continue;
            }
            const QString target = QFile::symLinkTarget(fds.absoluteFilePath(fd));
            if (target.startsWith(dir_.path() + QLatin1Char('/'))) {
                return true;
            }
        }
        return false;
    }

  private:
    QTemporaryDir dir_;
    QProcess fs_;
    QByteArray why_;
};

// The state letters (R, S, D, Z ...) of this process's helper children still there, reaped or
// not.
QByteArray Helpers() {
    QByteArray states;
    const QString tasks = QStringLiteral("/proc/self/task");
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(tasks + QLatin1Char('/') + task + QStringLiteral("/children"));
        if (!children.open(QIODevice::ReadOnly)) {
            continue;
        }
        for (const QByteArray& pid : children.readAll().simplified().split(' ')) {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid)));
            if (pid.isEmpty() || !stat.open(QIODevice::ReadOnly)) {
                continue;
            }
            const QByteArray line = stat.readAll();
            if (line.contains("(tessaroll-pict")) {
                states += line.mid(line.lastIndexOf(')') + 2, 1);
            }
        }
    }
    return states;
}

// Starts a preview of file and waits until the file system holds its read or open.
bool StartStalled(PictureJob& job, const StalledMount& mount, const char* file,
                  picture::runner::LoadBudget budget) {
    job.Start(mount.File(file), {QSize(100, 100)}, true, budget);
    return mount.Holding(file);
}

// After SIGKILL, a helper in a read the mount does not answer waits uninterruptibly.
bool HelperUnkillable() {
    return QTest::qWaitFor([] { return Helpers().contains('D'); }, 2000);
}

// The longest the event loop went without running a 10 ms timer while wait ran it.
template <typename Wait> qint64 LongestStall(Wait wait) {
    QElapsedTimer since;
    qint64 longest = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout,
                     [&] { longest = std::max(longest, since.restart()); });
    since.start();
    tick.start(10);
    wait();
    return std::max(longest, since.elapsed());
}

// Loads the valid picture and returns its error, or "(loaded)".
QString LoadValid(PictureJob& job) {
    QSignalSpy finished(&job, &PictureJob::finished);
    job.Start(kValid, {QSize(100, 100)}, true);
    if (!finished.wait(5000)) {
        return QStringLiteral("(no end)");
    }
    return job.Picture() ? QStringLiteral("(loaded)") : job.Error();
}

} // namespace

class TestStalledFiles : public QObject {
    Q_OBJECT

  private slots:
    // Cancelled, or its job destroyed, while the file does not answer: both return at once, the
    // next load goes ahead, and once the mount answers nothing is left behind.
    void endingDoesNotWait_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("destroy");
        for (const char* file : {"stalled-read.png", "stalled-open.png"}) {
            QTest::addRow("%s, cancelled", file) << file << false;
            QTest::addRow("%s, destroyed", file) << file << true;
        }
    }
    void endingDoesNotWait() {
        QFETCH(QString, file);
        QFETCH(bool, destroy);
        const StalledMount mount;
        if (!mount.Missing().isEmpty()) {
            TESSAROLL_CANNOT_CHECK_HERE(mount.Missing().constData());
        }
        auto job = std::make_unique<PictureJob>();
        QVERIFY(
            StartStalled(*job, mount, file.toLatin1().constData(), picture::runner::kUnattended));
        QElapsedTimer timer;
        timer.start();
        if (destroy) {
            job.reset();
        } else {
            job->Cancel();
        }
        QVERIFY2(timer.elapsed() < kAnswerMs, qPrintable(QString::number(timer.elapsed())));
        if (file.contains(QLatin1String("read"))) {
            // It could not die; it was left, not waited for.
            QVERIFY(HelperUnkillable());
        }
        if (!job) {
            job = std::make_unique<PictureJob>();
        }
        QCOMPARE(LoadValid(*job), QStringLiteral("(loaded)"));
        mount.Release();
        QVERIFY2(QTest::qWaitFor([] { return Helpers().isEmpty(); }, 5000), Helpers().constData());
        QVERIFY(QTest::qWaitFor([&mount] { return !mount.HeldOpen(); }, 5000));
    }

    // A load the file holds up ends at its wall clock as out of time, with the event loop running
    // throughout; the tools' runner ends by the same clock.
    void deadlineEndsIt_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("waited");
        for (const char* file : {"stalled-read.png", "stalled-open.png"}) {
            QTest::addRow("%s, picture job", file) << file << false;
            QTest::addRow("%s, waited for", file) << file << true;
        }
    }
    void deadlineEndsIt() {
        QFETCH(QString, file);
        QFETCH(bool, waited);
        const StalledMount mount;
        if (!mount.Missing().isEmpty()) {
            TESSAROLL_CANNOT_CHECK_HERE(mount.Missing().constData());
        }
        const picture::runner::LoadBudget budget{2, 400};
        const QString path = mount.File(file.toLatin1().constData());
        QString error;
        QElapsedTimer timer;
        timer.start();
        if (waited) {
            const auto outcome = picture::runner::LoadToEnd({QFile::encodeName(path).toStdString(),
                                                             *picture::runner::KnownKindOf("png"),
                                                             {{100, 100}},
                                                             false,
                                                             budget});
            const auto* failure = std::get_if<picture::runner::LoadFailure>(&outcome);
            error = failure ? QString::fromStdString(picture::runner::FailureText(*failure))
                            : QStringLiteral("(loaded)");
        } else {
            PictureJob job;
            QSignalSpy finished(&job, &PictureJob::finished);
            const qint64 stall = LongestStall([&] {
                job.Start(path, {QSize(100, 100)}, true, budget);
                finished.wait(5000);
            });
            QVERIFY2(stall < 300, qPrintable(QString::number(stall)));
            error = job.Error();
        }
        QCOMPARE(error, kOutOfTime);
        // The budget and what a killed helper is given, with room for a busy machine.
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
        mount.Release();
        QVERIFY2(QTest::qWaitFor([] { return Helpers().isEmpty(); }, 5000), Helpers().constData());
        QVERIFY(QTest::qWaitFor([&mount] { return !mount.HeldOpen(); }, 5000));
    }

    // The dialog's preview pane moves on from a file that does not answer to the next one.
    void previewMovesOn() {
        const StalledMount mount;
        if (!mount.Missing().isEmpty()) {
            TESSAROLL_CANNOT_CHECK_HERE(mount.Missing().constData());
        }
        auto pane = std::make_unique<picture::client::PicturePreviewPane>();
        auto* label = pane->findChild<QLabel*>(QStringLiteral("PictureLabel"));
        QVERIFY(label);
        pane->ShowFile(mount.File("stalled-read.png"));
        QVERIFY(mount.Holding("stalled-read.png"));
        QElapsedTimer timer;
        timer.start();
        pane->ShowFile(kValid);
        QVERIFY2(timer.elapsed() < kAnswerMs, qPrintable(QString::number(timer.elapsed())));
        QTRY_COMPARE_WITH_TIMEOUT(label->text(), QStringLiteral(" (400x300)"), 5000);
        // Closing the dialog while a preview hangs.
        pane->ShowFile(mount.File("stalled-open.png"));
        QVERIFY(mount.Holding("stalled-open.png"));
        timer.restart();
        pane.reset();
        QVERIFY2(timer.elapsed() < kAnswerMs, qPrintable(QString::number(timer.elapsed())));
        mount.Release();
        QVERIFY2(QTest::qWaitFor([] { return Helpers().isEmpty(); }, 5000), Helpers().constData());
        QVERIFY(QTest::qWaitFor([&mount] { return !mount.HeldOpen(); }, 5000));
    }
};

TESSAROLL_SKIP_AWARE_MAIN(QApplication, TestStalledFiles)
#include "test_stalled_files.moc"
