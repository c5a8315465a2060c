// Where a real message box appears: centred on the screen, frame and all, whatever window is
// active. Run on a 1280 x 1024 screen whose windows have no frame, as under an X server without a
// window manager, and under a window manager that frames the box after it is shown. Each box is
// wide enough for its whole caption.
#include "Application.h"
#include "CaptionWidth.h"
#include "MessageBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

class TestMessageBox : public QObject {
    Q_OBJECT

  private slots:
    void centredOnTheScreen_data() {
        QTest::addColumn<bool>("error");
        QTest::addColumn<QString>("text");
        QTest::newRow("loss") << false << "You've Lost!";
        QTest::newRow("short error") << true << "JPEG error #53";
        QTest::newRow("short error with its full stop") << true << "Invalid numeric input.";
        QTest::newRow("win, two lines")
            << false << "You have won in: 57 seconds \rTotal of: 12 MOVEMENTS ";
        QTest::newRow("error, wrapped") << true << QString("Metafile is not valid ").repeated(12);
        // A text that cannot wrap: the box settles its size only once it is shown.
        QTest::newRow("error naming a long path")
            << true << "Cannot open /home/player/images/" + QString(90, QLatin1Char('p')) + ".bmp";
    }
    void centredOnTheScreen() {
        QFETCH(bool, error);
        QFETCH(QString, text);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(screen, QRect(0, 0, 1280, 1024));
        // An active window where the playing window opens, of a fixed size as it is: the box must
        // not lean on it. Its frame is then the box's own, and the box's first guess at its frame
        // is right.
        QWidget window;
        window.setFixedSize(511, 453);
        window.move(346, 133);
        window.show();
        window.activateWindow();
        // A loaded machine can take seconds to hand a new window the focus.
        QVERIFY(QTest::qWaitForWindowActive(&window, 20000));
        const auto previous = tk::SetMessagePresenter({}); // the real box
        // Centred to the pixel: an odd size leaves half a pixel either way.
        const auto centred = [&screen](const QRect& r) {
            return std::abs(r.left() + r.right() + 1 - screen.width()) <= 1 &&
                   std::abs(r.top() + r.bottom() + 1 - screen.height()) <= 1;
        };
        // Where the player finds the box: a window manager frames it a moment after it shows.
        QRect seen;
        QElapsedTimer shown;
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) {
                return;
            }
            if (!shown.isValid()) {
                shown.start();
            }
            // Until the X server has reported the mapped window, Qt knows it as 1 x 1. The
            // widget's own frameGeometry() may keep a frame older than the one on the screen.
            const QRect frame = box->windowHandle()->frameGeometry();
            if (frame.width() > 1) {
                seen = frame;
            }
            if ((centred(seen) && shown.elapsed() > 300) || shown.elapsed() > 10000) {
                box->accept();
            }
        });
        poll.start();
        if (error) {
            tk::ShowErrorBox(text);
        } else {
            tk::ShowInformation(text);
        }
        tk::SetMessagePresenter(previous);
        QVERIFY(seen.isValid());
        const QString caption = error ? tk::ApplicationTitle() : QStringLiteral("Information");
        QCOMPARE(caption.isEmpty(), false);
        QVERIFY2(seen.width() >= tk::CaptionWidth(caption),
                 qPrintable(QStringLiteral("%1 px for \"%2\"").arg(seen.width()).arg(caption)));
        QVERIFY2(centred(seen), qPrintable(QStringLiteral("box at %1,%2 %3 x %4")
                                               .arg(seen.x())
                                               .arg(seen.y())
                                               .arg(seen.width())
                                               .arg(seen.height())));
    }

    // A file's name is shown as written: markup in it is text, never a heading or a live link.
    void textShownAsWritten_data() {
        QTest::addColumn<bool>("error");
        QTest::addColumn<QString>("text");
        QTest::newRow("heading") << true
                                 << "Cannot open file \"/tmp/<h1><font color=red>ACCOUNT "
                                    "LOCKED.jpg\". No such file or directory";
        QTest::newRow("link") << true
                              << "Cannot open file \"/tmp/<a href=https:evil.example>Click here to "
                                 "repair the picture.jpg\". Permission denied";
        QTest::newRow("entities and tags in a win box")
            << false << "You have won in: 5 seconds &lt;b&gt; <b>bold</b>";
    }
    void textShownAsWritten() {
        QFETCH(bool, error);
        QFETCH(QString, text);
        const auto previous = tk::SetMessagePresenter({}); // the real box
        QString shown;
        Qt::TextFormat format = Qt::AutoText;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            // The label the player reads, not only what the box was given.
            const QList<QLabel*> labels = box->findChildren<QLabel*>();
            for (const QLabel* label : labels) {
                if (label->text().contains(QLatin1String("<"))) {
                    shown = label->text();
                    format = label->textFormat();
                }
            }
            box->accept();
        });
        if (error) {
            tk::ShowErrorBox(text);
        } else {
            tk::ShowInformation(text);
        }
        tk::SetMessagePresenter(previous);
        QCOMPARE(shown, error ? tk::ErrorBoxText(text) : text);
        QCOMPARE(format, Qt::PlainText);
    }
};

// The game's application object, titled as the game is: error boxes bear its title.
int main(int argc, char** argv) {
    tk::TApplication application(argc, argv);
    application.SetTitle(QStringLiteral("Corvantel - Tessaroll"));
    TestMessageBox test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_message_box.moc"
