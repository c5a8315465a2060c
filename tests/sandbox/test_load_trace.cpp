// The trace a failed load leaves on the game's standard error for its maintainer: one line for
// each way a helper ends (a seccomp kill, a start that failed, a lock-down refused, a crash, a
// budget spent), then the tail of what the helper wrote there, bounded and escaped however much
// and whatever it wrote; nothing for a load that succeeds or is cancelled. The player's texts stay
// as they were. Both launchers are tried: the game's picture job and the runner of picture-info.
#include "picture/client/Extensions.h"
#include "picture/client/PictureJob.h"
#include "picture/client/PicturePreviewPane.h"
#include "picture/runner/LoadFailure.h"
#include "picture/runner/LoadTrace.h"
#include "picture/runner/RunToEnd.h"
#include "picture/runner/StderrTail.h"
#include "tests/common/ScopedEnv.h"
#include "tests/sandbox/SpawnHelper.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <jerror.h>

#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

const QString kLostJpeg = QStringLiteral("JPEG error #%1").arg(JERR_OUT_OF_MEMORY);
const QString kOutOfTime = QStringLiteral("The picture is too large or took too long to load");
const QByteArray kHeader = "tessaroll: picture helper for \"";
const QByteArray kHelperLine = "tessaroll:   helper: ";

// What this process writes on its standard error while it lives, as the trace is written: to
// descriptor 2 itself.
class StderrCapture {
  public:
    StderrCapture() {
        QVERIFY(file_.open());
        saved_ = ::dup(STDERR_FILENO);
        QVERIFY(saved_ >= 0);
        QVERIFY(::dup2(file_.handle(), STDERR_FILENO) == STDERR_FILENO);
    }
    ~StderrCapture() { Restore(); }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // What was written so far, the capture going on.
    QByteArray Written() const {
        QFile written(file_.fileName());
        return written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray("(unreadable)");
    }

  private:
    void Restore() {
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
            saved_ = -1;
        }
    }

    QTemporaryFile file_;
    int saved_ = -1;
};

void WriteScript(const QString& path, const QByteArray& body, bool executable = true) {
    Write(path, body);
    QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (executable) {
        permissions |= QFileDevice::ExeOwner;
    }
    QVERIFY(QFile::setPermissions(path, permissions));
}

// The load's outcome: "(loaded)" or the error box's text, through the game's job or, waited, the
// runner of tools.
QString Outcome(const QString& path, picture::runner::LoadBudget budget, bool waited) {
    const std::vector<picture::protocol::Size> sizes = {{40, 30}};
    if (waited) {
        const auto outcome = picture::runner::LoadToEnd(
            {QFile::encodeName(path).toStdString(),
             *picture::client::KindOf(QFileInfo(path).suffix().toLower()), sizes, false, budget});
        const auto* failure = std::get_if<picture::runner::LoadFailure>(&outcome);
        return failure != nullptr ? QString::fromStdString(picture::runner::FailureText(*failure))
                                  : QStringLiteral("(loaded)");
    }
    picture::client::PictureJob job;
    QSignalSpy finished(&job, &picture::client::PictureJob::finished);
    job.Start(path, {QSize(40, 30)}, false, budget);
    if (!finished.wait(60000)) {
        return QStringLiteral("(no end)");
    }
    return job.Picture() ? QStringLiteral("(loaded)") : job.Error();
}

// The lines of a trace that begin a trace.
int Headers(const QByteArray& written) {
    int headers = 0;
    for (const QByteArray& line : written.split('\n')) {
        headers += line.startsWith(kHeader) ? 1 : 0;
    }
    return headers;
}

// Whether every byte is printable ASCII or a line feed.
bool Printable(const QByteArray& bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return c == '\n' || (c >= 0x20 && c <= 0x7e); });
}

} // namespace

class TestLoadTrace : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QVERIFY(QFile::exists(QStringLiteral(PROBE_HELPER)));
    }

    // Each way a helper ends leaves its own line, with what it said after it, while the error box
    // keeps its text. The helper is named by a token: "probe" the probe helper, "script" a shell
    // script of the case's body, "missing" no file, "plain" a file that may not be run.
    void endLeavesItsLine_data() {
        QTest::addColumn<QString>("helper");
        QTest::addColumn<QByteArray>("body"); // the script's, or the probe picture's
        QTest::addColumn<int>("cpuSeconds");
        QTest::addColumn<int>("wallClockMs");
        QTest::addColumn<QString>("box");      // the error box's text; %1 the helper's path
        QTest::addColumn<QByteArray>("ended"); // after the file name; %1 the helper's path
        QTest::addColumn<QByteArray>("said");  // its last line on standard error, or none
        QTest::addColumn<bool>("waited");
        const auto row = [](const char* name, const char* helper, const QByteArray& body, int cpu,
                            int wallClockMs, const QString& box, const QByteArray& ended,
                            const QByteArray& said) {
            for (const bool waited : {false, true}) {
                QTest::addRow("%s, %s", name, waited ? "waited for" : "picture job")
                    << helper << body << cpu << wallClockMs << box << ended << said << waited;
            }
        };
        const QString notStarted = QStringLiteral("The picture helper \"%1\" could not be started");
        // The probe's picture asks it to fork once it is locked down, as a hostile decoder would.
        row("seccomp kill", "probe", "tessaroll-probe fork\n", 2, 60000, kLostJpeg,
            "killed by signal 31 (SIGSYS: the sandbox refused a system call)", {});
        row("exec of a missing helper", "missing", {}, 2, 60000, notStarted,
            "could not run \"%1\": No such file or directory", {});
        row("exec refused", "plain", "#!/bin/sh\nexit 0\n", 2, 60000, notStarted,
            "could not run \"%1\": Permission denied", {});
        row("crash", "script", "echo 'about to crash' >&2\nkill -SEGV $$\n", 2, 60000, kLostJpeg,
            "killed by signal 11 (SIGSEGV)", "about to crash");
        row("exit status", "script", "echo 'cannot go on' >&2\nexit 3\n", 2, 60000, kLostJpeg,
            "exited with status 3", "cannot go on");
        row("no reply", "script", "exit 0\n", 2, 60000, kLostJpeg,
            "exited with status 0 before its reply was whole", {});
        // Killed at its first byte that is no reply, long before its wall clock.
        row("garbled reply", "script", "printf '%032d' 0\nexec sleep 60\n", 2, 60000, kLostJpeg,
            "its reply was not valid; killed by signal 9 (SIGKILL)", {});
        row("wall clock", "script", "echo 'waiting' >&2\nexec sleep 60\n", 2, 300, kOutOfTime,
            "timed out: still running at the end of the load's wall clock, then killed", "waiting");
        row("CPU time", "script", "echo 'spinning' >&2\nwhile :; do :; done\n", 1, 60000,
            kOutOfTime, "killed by signal 24 (SIGXCPU: it ran out of its CPU time)", "spinning");
    }
    void endLeavesItsLine() {
        QFETCH(QString, helper);
        QFETCH(QByteArray, body);
        QFETCH(int, cpuSeconds);
        QFETCH(int, wallClockMs);
        QFETCH(QString, box);
        QFETCH(QByteArray, ended);
        QFETCH(QByteArray, said);
        QFETCH(bool, waited);
        QString program = dir_.filePath(helper + QStringLiteral("-helper"));
        QString picture = kSamples + QStringLiteral("scene.jpg");
        QFile::remove(program);
        if (helper == QLatin1String("probe")) {
            program = QStringLiteral(PROBE_HELPER);
            picture = dir_.filePath(QStringLiteral("probe.jpg"));
            Write(picture, body);
        } else if (helper != QLatin1String("missing")) {
            WriteScript(program, "#!/bin/sh\n" + body, helper == QLatin1String("script"));
        }
        const testenv::HelperOverride use(program);
        QString outcome;
        QByteArray written;
        {
            const StderrCapture capture;
            outcome = Outcome(picture, {static_cast<rlim_t>(cpuSeconds), wallClockMs}, waited);
            written = capture.Written();
        }
        QCOMPARE(outcome, box.replace(QLatin1String("%1"), program));
        const QByteArray header = kHeader + QFile::encodeName(picture) +
                                  "\": " + ended.replace("%1", QFile::encodeName(program));
        QList<QByteArray> lines = written.split('\n');
        QVERIFY2(lines.contains(header), written.constData());
        QCOMPARE(Headers(written), 1);
        if (!said.isEmpty()) {
            QVERIFY2(lines.contains(kHelperLine + said), written.constData());
        }
    }

    // Gigabytes or binary on standard error cost the game neither memory nor the load: the helper
    // is drained as it writes, its end comes long before its wall clock, and the trace holds its
    // last bytes only, every one that could steer a terminal escaped.
    void endlessStderrStaysBounded_data() {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QByteArray>("last"); // the trace's last line, after the prefix
        QTest::addColumn<bool>("waited");
        for (const bool waited : {false, true}) {
            const char* launcher = waited ? "waited for" : "picture job";
            QTest::addRow("random bytes, then escapes, %s", launcher)
                << QByteArray("head -c 30000000 /dev/urandom >&2\n"
                              "printf '\\nend \\033]0;title\\007 \\033[2J\\r\\\\\\n' >&2\nexit 3\n")
                << QByteArray("end \\x1b]0;title\\x07 \\x1b[2J\\r\\\\") << waited;
            QTest::addRow("many short lines, %s", launcher)
                << QByteArray("yes 'short line' | head -n 3000000 >&2\nexit 3\n")
                << QByteArray("short line") << waited;
        }
    }
    void endlessStderrStaysBounded() {
        QFETCH(QByteArray, script);
        QFETCH(QByteArray, last);
        QFETCH(bool, waited);
        const QString program = dir_.filePath(QStringLiteral("loud-helper"));
        WriteScript(program, "#!/bin/sh\n" + script);
        const testenv::HelperOverride use(program);
        QString outcome;
        QByteArray written;
        {
            const StderrCapture capture;
            outcome = Outcome(kSamples + QStringLiteral("scene.jpg"), {20, 50000}, waited);
            written = capture.Written();
        }
        // Out of time would mean a helper held up by a full pipe.
        QCOMPARE(outcome, kLostJpeg);
        QCOMPARE(Headers(written), 1);
        QVERIFY2(written.contains("\": exited with status 3\n"), written.left(300).constData());
        QVERIFY2(Printable(written), written.left(300).constData());
        // The tail escaped: at most four characters a byte, a prefix a line.
        QVERIFY2(written.size() < 20000, qPrintable(QString::number(written.size())));
        const QRegularExpression note(QStringLiteral("\\[(\\d+) earlier bytes"));
        const QRegularExpressionMatch dropped = note.match(QString::fromLatin1(written));
        QVERIFY2(dropped.hasMatch(), written.left(300).constData());
        QVERIFY2(dropped.captured(1).toLongLong() > 20000000, qPrintable(dropped.captured(1)));
        QVERIFY2(written.endsWith('\n' + kHelperLine + last + '\n'),
                 written.right(300).constData());
    }

    // Escaping, line by line: nothing but printable ASCII leaves the trace, and what was escaped
    // can be told from what was written as it is.
    void tailEscaped_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("said");
        QTest::addColumn<QByteArray>("trace");
        const QByteArray header = "tessaroll: picture helper for \"p.jpg\": ended\n";
        QTest::newRow("plain lines") << QByteArray("p.jpg") << QByteArray("one\ntwo\n")
                                     << header + kHelperLine + "one\n" + kHelperLine + "two\n";
        QTest::newRow("no line feed at the end")
            << QByteArray("p.jpg") << QByteArray("one\n\nlast")
            << header + kHelperLine + "one\n" + kHelperLine + "\n" + kHelperLine + "last\n";
        QTest::newRow("colour escape") << QByteArray("p.jpg") << QByteArray("\x1b[31mred\x1b[0m")
                                       << header + kHelperLine + "\\x1b[31mred\\x1b[0m\n";
        QTest::newRow("tab, return, backslash") << QByteArray("p.jpg") << QByteArray("a\tb\rc\\d\n")
                                                << header + kHelperLine + "a\\tb\\rc\\\\d\n";
        QTest::newRow("bytes beyond ASCII, and nul")
            << QByteArray("p.jpg") << QByteArray("caf\xc3\xa9\0x\x7f", 8)
            << header + kHelperLine + "caf\\xc3\\xa9\\x00x\\x7f\n";
        QTest::newRow("file name with a quote and a line feed")
            << QByteArray("a\"b\nc\x1b.jpg") << QByteArray()
            << QByteArray("tessaroll: picture helper for \"a\\x22b\\x0ac\\x1b.jpg\": ended\n");
    }
    void tailEscaped() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, said);
        QFETCH(QByteArray, trace);
        picture::runner::StderrTail tail;
        tail.Feed(said.constData(), static_cast<std::size_t>(said.size()));
        QCOMPARE(QByteArray::fromStdString(
                     picture::runner::TraceText(file.toStdString(), "ended", tail)),
                 trace);
    }

    // A failed lock-down is the helper's own status and its own words, through picture-info,
    // under a kernel that refuses the helper's first lock-down step.
    void lockDownRefusedSaysWhy() {
        const std::vector<sock_filter> filter = KernelFilter(
            Kernel::Failing, qPrintable(QStringLiteral("prctl:%1").arg(PR_SET_NO_NEW_PRIVS)));
        QVERIFY(!filter.empty());
        const sock_fprog bpf{static_cast<unsigned short>(filter.size()),
                             const_cast<sock_filter*>(filter.data())};
        QProcess info;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TESSAROLL_PICTURE_HELPER"), QStringLiteral(HELPER));
        info.setProcessEnvironment(environment);
        // Set before the filter, which refuses it from then on, as it does to the helper.
        info.setChildProcessModifier([&bpf] {
            if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
                ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &bpf) != 0) {
                ::_exit(99);
            }
        });
        const QString picture = kSamples + QStringLiteral("scene.jpg");
        info.start(QStringLiteral(PICTURE_INFO), {picture});
        QVERIFY(info.waitForFinished(30000));
        QCOMPARE(info.exitCode(), 1);
        QCOMPARE(info.readAllStandardOutput(), "error\t" + kLostJpeg.toLatin1() + ".\n");
        const QByteArray written = info.readAllStandardError();
        const QList<QByteArray> lines = written.split('\n');
        QVERIFY2(lines.contains(kHeader + QFile::encodeName(picture) +
                                "\": exited with status 1 (what the helper returns when it "
                                "could not lock itself down, or not write its reply)"),
                 written.constData());
        QVERIFY2(lines.contains(kHelperLine +
                                "picture helper: no new privileges: Operation not permitted"),
                 written.constData());
    }

    // A load that succeeds, as Load Image and as a preview, and one the player cancels while its
    // helper talks, write nothing.
    void successAndCancelWriteNothing() {
        const QString picture = kSamples + QStringLiteral("scene.jpg");
        const StderrCapture capture;
        {
            const testenv::HelperOverride use(QStringLiteral(HELPER));
            for (const bool waited : {false, true}) {
                QCOMPARE(Outcome(picture, picture::runner::kAttended, waited),
                         QStringLiteral("(loaded)"));
            }
            picture::client::PictureJob preview;
            QSignalSpy finished(&preview, &picture::client::PictureJob::finished);
            preview.Start(picture, {QSize(64, 64)}, true);
            QVERIFY(finished.wait(20000));
            QVERIFY(preview.Picture().has_value());
        }
        const QString program = dir_.filePath(QStringLiteral("talking-helper"));
        WriteScript(program, "#!/bin/sh\necho 'still here' >&2\nexec sleep 60\n");
        const testenv::HelperOverride use(program);
        picture::client::PictureJob job;
        QSignalSpy finished(&job, &picture::client::PictureJob::finished);
        job.Start(picture, {QSize(40, 30)}, false, picture::runner::kAttended);
        QTest::qWait(300);
        QVERIFY(job.Running());
        job.Cancel();
        QTest::qWait(100);
        QCOMPARE(finished.count(), 0);
        QCOMPARE(capture.Written(), QByteArray());
    }

    // The dialog's preview of a picture whose helper is killed writes its one trace, and says
    // there is no picture.
    void previewFailureTracedOnce() {
        const QString picture = dir_.filePath(QStringLiteral("preview-probe.jpg"));
        Write(picture, "tessaroll-probe fork\n");
        const testenv::HelperOverride use(QStringLiteral(PROBE_HELPER));
        const StderrCapture capture;
        picture::client::PicturePreviewPane pane;
        pane.ShowFile(picture);
        QTRY_COMPARE_WITH_TIMEOUT(Headers(capture.Written()), 1, 20000);
        QTest::qWait(300);
        const QByteArray written = capture.Written();
        QCOMPARE(Headers(written), 1);
        QVERIFY2(written.contains(kHeader + QFile::encodeName(picture) + "\": killed by signal 31"),
                 written.constData());
        QCOMPARE(pane.findChild<QLabel*>(QStringLiteral("PictureImage"))->text(),
                 QStringLiteral("(None)"));
    }
};

QTEST_MAIN(TestLoadTrace)
#include "test_load_trace.moc"
