// A picture load through the real playing window: painting goes on, input is held off, and the
// progress window's Cancel ends the helper at once, leaving the game as a cancelled dialog would.
#include "Board.h"
#include "Fixture.h"
#include "Gauge.h"
#include "Timer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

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

} // namespace

class TestPictureCancel : public QObject {
    Q_OBJECT

  private slots:
    void cancelEndsTheHelperAndKeepsTheGame() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        WindowFixture f;
        TForm1* form = f.form;
        form->show();
        f.Load(f.MakePicture("p.bmp"));
        const QImage surface = form->BoardSurface().copy();
        const QImage thumbnail = form->AntIm->Picture();

        // A helper that never answers.
        const QString helper = dir.filePath("slow-helper.sh");
        QFile script(helper);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho $$ >\"$0.pid\"\nexec sleep 60\n");
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ExeOwner);
        qputenv("TESSAROLL_PICTURE_HELPER", helper.toLocal8Bit());

        bool progressSeen = false;
        QTimer::singleShot(0, this, [&] {
            // Input to the playing window goes nowhere: Scramble would start the timers.
            QTest::mouseClick(form->Mischia, Qt::LeftButton);
            QTest::keyClick(form, Qt::Key_Return);
            QProgressDialog* progress = nullptr;
            if (!QTest::qWaitFor([&] { return (progress = VisibleProgress()) != nullptr; }, 5000))
                return;
            progressSeen = true;
            auto* cancel = progress->findChild<QPushButton*>();
            if (cancel)
                QTest::mouseClick(cancel, Qt::LeftButton);
        });
        QElapsedTimer timer;
        timer.start();
        f.dialogAnswer = f.MakePicture("q.bmp");
        form->NuovaClick(form->Nuova);
        const qint64 elapsed = timer.elapsed();
        qunsetenv("TESSAROLL_PICTURE_HELPER");

        QVERIFY(progressSeen);
        QVERIFY2(elapsed < 10000, qPrintable(QString::number(elapsed)));
        QFile pidFile(helper + ".pid");
        QVERIFY(pidFile.open(QIODevice::ReadOnly));
        const pid_t pid = pid_t(pidFile.readAll().trimmed().toInt());
        QVERIFY(pid > 0);
        QVERIFY2(::kill(pid, 0) != 0, "the helper still runs"); // killed and reaped
        QVERIFY(!VisibleProgress());
        // As a cancelled dialog leaves it: stopped, the old picture, nothing moved.
        QVERIFY(!form->Timer1->Enabled());
        QVERIFY(!form->Timer2->Enabled());
        QCOMPARE(form->perc->Progress(), 0);
        QCOMPARE(form->BoardSurface(), surface);
        QCOMPARE(form->AntIm->Picture(), thumbnail);
        QCOMPARE(form->Game().Moves, 0);
    }
};

QTEST_MAIN(TestPictureCancel)
#include "test_picture_cancel.moc"
