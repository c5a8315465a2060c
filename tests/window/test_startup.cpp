// Start-up as main() runs it: a bad score file is reported before the playing window shows,
// and the game still works afterwards.
#include "Unit1/Unit1.h"
#include "Unit2/Unit2.h"
#include "picture/client/OpenPictureDialog.h"
#include "toolkit/Application.h"
#include "toolkit/MessageBox.h"
#include "toolkit/grid/TStringGrid.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

class TestStartup : public QObject {
    Q_OBJECT

  public:
    explicit TestStartup(QTemporaryDir& dir) : dir_(dir) {}

  private slots:
    void badScoreFileIsReportedFirst() {
        QVERIFY(QDir().mkpath(dir_.filePath("tessaroll")));
        QFile score(dir_.filePath("tessaroll/highscores.dat"));
        QVERIFY(score.open(QIODevice::WriteOnly));
        score.write("5\nfive\n");
        score.close();

        struct Seen {
            QString text;
            QString caption;
            bool playingWindowShown;
        };
        std::vector<Seen> seen;
        tk::SetMessagePresenter([&](const tk::MessageBoxRequest& box) {
            seen.push_back({box.text, box.caption, Form1 && Form1->isVisible()});
        });
        auto* app = static_cast<tk::TApplication*>(qApp);
        app->SetTitle(QStringLiteral("Corvantel - Tessaroll"));
        app->CreateForm(Form1);
        app->CreateForm(Form2);
        QCOMPARE(seen.size(), std::size_t{1});
        QCOMPARE(seen[0].text, QString("Invalid numeric input."));
        QCOMPARE(seen[0].caption, QString("Corvantel - Tessaroll"));
        QVERIFY(!seen[0].playingWindowShown);
        QCOMPARE(app->MainForm(), Form1);
        // The statistics window is the playing window's own, where its description puts it.
        QCOMPARE(Form2->parentWidget(), Form1);
        QVERIFY(Form2->isWindow());
        // X11 names a window transient for another (WM_TRANSIENT_FOR) only if it is a dialog.
        QCOMPARE(Form2->windowType(), Qt::Dialog);
        QVERIFY(Form2->windowFlags() & Qt::WindowMinimizeButtonHint);
        QCOMPARE(Form2->pos(), QPoint(297, 304));
        QCOMPARE(Form2->minimumSize(), QSize(647, 276));
        QCOMPARE(Form2->maximumSize(), QSize(647, 276));
        // Both creation handlers ran: the playing window's set the piece rectangle.
        QCOMPARE(Form1->Geometry().PieceRect, (core::TRect{0, 0, 96, 72}));
        QVERIFY(!Form2->isVisible());
        QCOMPARE(Form2->StringGrid1->ColCount(), qint64(5));
        QCOMPARE(Form2->StringGrid1->RowCount(), qint64(2));

        // The game goes on: the window shows, a picture loads and a game starts.
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        const QString picture = dir_.filePath("p.bmp");
        QImage(400, 300, QImage::Format_RGB32).save(picture);
        picture::client::TOpenPictureDialog::SetExecuteHook(
            [&](picture::client::TOpenPictureDialog&) { return picture; });
        Form1->Nuova->click();
        Form1->Mischia->click();
        QVERIFY(Form1->Timer1->Enabled());
        QCOMPARE(seen.size(), std::size_t{1});
        // File > Stats shows the table beside the playing window.
        Form1->Stats1->trigger();
        QVERIFY(Form2->isVisible());
        QVERIFY(Form1->isVisible());
        // Transient for the playing window: a compositor keeps it above, and floats it.
        QVERIFY(Form2->windowHandle() != nullptr);
        QCOMPARE(Form2->windowHandle()->transientParent(), Form1->windowHandle());
        QCOMPARE(Form2->pos(), QPoint(297, 304));
        QCOMPARE(Form2->size(), QSize(647, 276));
        picture::client::TOpenPictureDialog::SetExecuteHook(nullptr);
        tk::SetMessagePresenter(nullptr);
    }

  private:
    QTemporaryDir& dir_;
};

int main(int argc, char** argv) {
    QTemporaryDir dir;
    // Set before the application and forms exist, so the score file is looked for in the temporary
    // directory.
    qputenv("XDG_DATA_HOME", dir.path().toLocal8Bit());
    // Qt sees just the program name, leaving the test options to qExec. QApplication keeps a
    // reference to this variable, so it must outlive the application.
    int qtArgc = 1;
    tk::TApplication application(qtArgc, argv);
    TestStartup test(dir);
    return QTest::qExec(&test, argc, argv);
}

#include "test_startup.moc"
