// A picture load through the real playing window: painting goes on, input is held off, and the
// progress window's Cancel ends the helper at once, leaving the game as a cancelled dialog would.
// The progress window is a small fixed box that only Escape, its close box and Cancel end.
#include "core/Board.h"
#include "picture/client/PictureJob.h"
#include "picture/runner/HelperPath.h"
#include "tests/common/ScopedEnv.h"
#include "tests/window/Fixture.h"
#include "toolkit/Application.h"
#include "toolkit/Gauge.h"
#include "toolkit/Timer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <optional>

#include <csignal>

#include <sys/types.h>

namespace {

QProgressDialog* VisibleProgress() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("PictureLoadProgress") && w->isVisible())
            return qobject_cast<QProgressDialog*>(w);
    }
    return nullptr;
}

// A picture helper that never answers, or that answers as the real one does after a pause;
// it leaves its process id beside itself.
class SlowHelper {
  public:
    explicit SlowHelper(const QByteArray& then = "exec sleep 60") {
        QFile script(path_);
        script.open(QIODevice::WriteOnly);
        script.write("#!/bin/sh\necho $$ >\"$0.pid\"\n" + then + "\n");
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ExeOwner);
        override_.emplace("TESSAROLL_PICTURE_HELPER", path_.toLocal8Bit());
    }
    bool Running() const {
        const pid_t pid = pid_t(Noted(".pid").toInt());
        return pid > 0 && ::kill(pid, 0) == 0;
    }
    // What the helper wrote beside itself, in the file of its name and this suffix.
    QByteArray Noted(const char* suffix) const {
        QFile file(path_ + suffix);
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
    }

  private:
    QTemporaryDir dir_;
    QString path_ = dir_.filePath("slow-helper.sh");
    std::optional<testenv::ScopedEnv> override_;
};

// Loads a picture through a helper that never answers; whileShown runs once the progress
// window is up and must end the load. Returns how long the load took.
qint64 LoadShowingProgress(WindowFixture& f,
                           const std::function<void(QProgressDialog*)>& whileShown,
                           bool& progressSeen) {
    progressSeen = false;
    QTimer::singleShot(0, [&] {
        QProgressDialog* progress = nullptr;
        if (!QTest::qWaitFor([&] { return (progress = VisibleProgress()) != nullptr; }, 5000))
            return;
        progressSeen = true;
        whileShown(progress);
    });
    QElapsedTimer timer;
    timer.start();
    f.dialogAnswer = f.MakePicture("q.bmp");
    // As the button's click runs it: a failure goes to the error box.
    tk::Dispatch([&f] { f.form->NuovaClick(f.form->Nuova); });
    return timer.elapsed();
}

} // namespace

class TestPictureCancel : public QObject {
    Q_OBJECT

  private slots:
    void cancelEndsTheHelperAndKeepsTheGame_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("click on Cancel") << "click";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("close box") << "close";
    }
    void cancelEndsTheHelperAndKeepsTheGame() {
        QFETCH(QString, how);
        WindowFixture f;
        TForm1* form = f.form;
        form->show();
        f.Load(f.MakePicture("p.bmp"));
        const QImage surface = form->BoardSurface().copy();
        const QImage thumbnail = form->AntIm->Picture();

        SlowHelper helper;
        bool progressSeen = false;
        const qint64 elapsed = LoadShowingProgress(
            f,
            [&](QProgressDialog* progress) {
                // Input to the playing window goes nowhere: Scramble would start the timers.
                QTest::mouseClick(form->Mischia, Qt::LeftButton);
                QTest::keyClick(form, Qt::Key_Return);
                if (how == "click")
                    QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
                else if (how == "escape")
                    QTest::keyClick(progress, Qt::Key_Escape);
                else
                    progress->close(); // what the close box asks for
            },
            progressSeen);

        QVERIFY(progressSeen);
        QVERIFY2(elapsed < 10000, qPrintable(QString::number(elapsed)));
        // Killed, and reaped soon after without the window waiting for it.
        QVERIFY2(QTest::qWaitFor([&] { return !helper.Running(); }, 2000), "the helper still runs");
        QVERIFY(!VisibleProgress());
        // As a cancelled dialog leaves it: stopped, the old picture, nothing moved.
        QVERIFY(!form->Timer1->Enabled());
        QVERIFY(!form->Timer2->Enabled());
        QCOMPARE(form->perc->Progress(), 0);
        QCOMPARE(form->BoardSurface(), surface);
        QCOMPARE(form->AntIm->Picture(), thumbnail);
        QCOMPARE(form->Game().Moves(), 0);
    }

    // A second Return meant for the file dialog lands on the progress window.
    void returnDoesNotCancel_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
    }
    void returnDoesNotCancel() {
        QFETCH(int, key);
        WindowFixture f;
        f.form->show();
        SlowHelper helper;
        bool progressSeen = false;
        bool hadFocus = false;
        bool stillLoading = false;
        LoadShowingProgress(
            f,
            [&](QProgressDialog* progress) {
                // The key as it reaches the box when the box has the focus.
                progress->activateWindow();
                const bool active =
                    QTest::qWaitFor([progress] { return progress->isActiveWindow(); }, 2000);
                QWidget* focused = QApplication::focusWidget();
                hadFocus = active && focused && focused->window() == progress;
                if (hadFocus) {
                    QTest::keyClick(focused, Qt::Key(key));
                    QTest::qWait(300);
                    stillLoading = VisibleProgress() == progress && helper.Running();
                }
                if (VisibleProgress())
                    QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
            },
            progressSeen);
        QVERIFY(progressSeen);
        QVERIFY(hadFocus);
        QVERIFY(stillLoading);
    }

    // Load Image is a load the player waits for with Cancel at hand: it gets the generous budget
    // (the CPU limit stands for the whole budget, which the job takes as one) and finishes.
    void loadHasTheAttendedBudget() {
        const QString real = QString::fromStdString(picture::runner::PictureHelperPath());
        QVERIFY(!real.isEmpty());
        WindowFixture f;
        f.form->show();
        SlowHelper helper("ulimit -t >\"$0.cpu\"; exec '" + QFile::encodeName(real) + "' \"$@\"");
        bool progressSeen = false;
        const auto leaveItRunning = [](QProgressDialog*) {};
        LoadShowingProgress(f, leaveItRunning, progressSeen);
        QVERIFY2(f.boxes.empty(), f.boxes.empty() ? "" : qPrintable(f.boxes.front().text));
        QCOMPARE(helper.Noted(".cpu").toInt(),
                 static_cast<int>(picture::runner::kAttended.cpuSeconds));
        QVERIFY(f.form->Mischia->isEnabled());
        QVERIFY(f.form->Image->HasPicture());
    }

    void smallFixedBox() {
        WindowFixture f;
        f.form->show();
        SlowHelper helper;
        bool progressSeen = false;
        Qt::WindowFlags flags;
        QSize minimum, maximum, size;
        QString title;
        QByteArray actions, motif;
        const QWidget* owner = nullptr;
        const QWindow* transientParent = nullptr;
        LoadShowingProgress(
            f,
            [&](QProgressDialog* progress) {
                flags = progress->windowFlags();
                minimum = progress->minimumSize();
                maximum = progress->maximumSize();
                size = progress->size();
                title = progress->windowTitle();
                owner = progress->parentWidget();
                transientParent = progress->windowHandle()->transientParent();
                // What the box asks of a window manager, and what openbox then allows.
                if (QGuiApplication::platformName() == QLatin1String("xcb")) {
                    QTest::qWait(300);
                    QProcess xprop;
                    xprop.start("xprop", {"-id", QString::number(progress->winId()),
                                          "_NET_WM_ALLOWED_ACTIONS", "_MOTIF_WM_HINTS"});
                    xprop.waitForFinished(5000);
                    for (const QByteArray& line : xprop.readAllStandardOutput().split('\n')) {
                        if (line.startsWith("_NET_WM_ALLOWED_ACTIONS"))
                            actions = line;
                        if (line.startsWith("_MOTIF_WM_HINTS"))
                            motif = line.mid(line.indexOf('=') + 1);
                    }
                }
                progress->close();
            },
            progressSeen);
        QVERIFY(progressSeen);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QCOMPARE(minimum, maximum);
        QCOMPARE(size, minimum);
        QCOMPARE(title, QString("Corvantel - Tessaroll"));
        // Transient for the playing window: a click on the window never hides it.
        QCOMPARE(owner, static_cast<const QWidget*>(f.form));
        QVERIFY(transientParent != nullptr);
        QCOMPARE(transientParent, static_cast<const QWindow*>(f.form->windowHandle()));
        // Room for the title in a bold caption font beside an icon and caption buttons.
        QFont caption = QApplication::font();
        caption.setBold(true);
        const QFontMetrics metrics(caption);
        QVERIFY2(size.width() >= metrics.horizontalAdvance(title) + 5 * metrics.height(),
                 qPrintable(QString::number(size.width())));
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            qInfo("%s; motif hints%s", actions.constData(), motif.constData());
            // Motif hints: flags, functions, decorations. No minimise or maximise function (8,
            // 16) or box (32, 64).
            const QList<QByteArray> fields = motif.split(',');
            QVERIFY(fields.size() >= 3);
            bool ok = false;
            const uint functions = fields[1].trimmed().toUInt(&ok, 16);
            QVERIFY(ok);
            const uint decorations = fields[2].trimmed().toUInt(&ok, 16);
            QVERIFY(ok);
            QCOMPARE(functions & 0x18, 0u);
            QCOMPARE(decorations & 0x60, 0u);
            // openbox keeps a minimise box on every dialog, but neither resizes nor maximises a
            // box of one fixed size.
            QVERIFY(actions.contains("_NET_WM_ACTION_CLOSE"));
            QVERIFY(!actions.contains("_NET_WM_ACTION_RESIZE"));
            QVERIFY(!actions.contains("_NET_WM_ACTION_MAXIMIZE"));
        }
    }
};

QTEST_MAIN(TestPictureCancel)
#include "test_picture_cancel.moc"
