// Where a real message box appears: centred on the screen, frame and all, whatever window is
// active, and transient for the playing window while that is shown. Run on a 1280 x 1024 screen
// whose windows have no frame, as under an X server without a window manager, and under a window
// manager that frames the box after it is shown. Each box is wide enough for its whole caption.
#include "toolkit/Application.h"
#include "toolkit/CaptionWidth.h"
#include "toolkit/MessageBox.h"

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
    // The playing window's stand-in, created as start-up creates the playing window: the first
    // form, so the main window. It opens where the playing window opens, of a fixed size as it
    // is: the box it owns must not lean on it.
    void initTestCase() {
        static_cast<tk::TApplication*>(qApp)->CreateForm(main_);
        main_->setFixedSize(511, 453);
        main_->move(346, 133);
        // A window manager that hands no window the focus fails the run here, at once, rather
        // than each case after its own wait: with-window-manager.sh then tries a fresh one.
        main_->show();
        main_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main_, 20000));
    }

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
        // The playing window, active: its frame is then the box's own, and the box's first guess
        // at its frame is right.
        main_->show();
        main_->activateWindow();
        // A loaded machine can take seconds to hand a new window the focus.
        QVERIFY(QTest::qWaitForWindowActive(main_, 20000));
        const auto previous = tk::SetMessagePresenter({}); // the real box
        // Centred to the pixel: an odd size leaves half a pixel either way.
        const auto centred = [&screen](const QRect& r) {
            return std::abs(r.left() + r.right() + 1 - screen.width()) <= 1 &&
                   std::abs(r.top() + r.bottom() + 1 - screen.height()) <= 1;
        };
        // Where the player finds the box: a window manager frames it a moment after it shows.
        QRect seen;
        const QWidget* owner = nullptr;
        const QWindow* transientParent = nullptr;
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
                owner = box->parentWidget();
                transientParent = box->windowHandle()->transientParent();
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
        QCOMPARE(owner, static_cast<const QWidget*>(main_));
        QVERIFY(transientParent != nullptr);
        QCOMPARE(transientParent, static_cast<const QWindow*>(main_->windowHandle()));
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

    // A box shown before the playing window (a bad score file at start-up) has no owner to stay
    // above; once the window is shown, every box is its own.
    void ownedByThePlayingWindowOnceShown_data() {
        QTest::addColumn<bool>("playingWindowShown");
        QTest::addColumn<bool>("error");
        QTest::newRow("error before the window shows") << false << true;
        QTest::newRow("error while it is shown") << true << true;
        QTest::newRow("end of a game") << true << false;
    }
    void ownedByThePlayingWindowOnceShown() {
        QFETCH(bool, playingWindowShown);
        QFETCH(bool, error);
        main_->setVisible(playingWindowShown);
        const auto previous = tk::SetMessagePresenter({}); // the real box
        bool boxSeen = false;
        const QWidget* owner = nullptr;
        const QWindow* transientParent = nullptr;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            boxSeen = true;
            owner = box->parentWidget();
            transientParent = box->windowHandle()->transientParent();
            box->accept();
        });
        if (error) {
            tk::ShowErrorBox(QStringLiteral("Invalid numeric input."));
        } else {
            tk::ShowInformation(QStringLiteral("You've Lost!"));
        }
        tk::SetMessagePresenter(previous);
        QVERIFY(boxSeen);
        const QWidget* expected = playingWindowShown ? main_ : nullptr;
        QCOMPARE(owner, expected);
        QCOMPARE(transientParent,
                 playingWindowShown ? static_cast<const QWindow*>(main_->windowHandle()) : nullptr);
    }

  private:
    QWidget* main_ = nullptr;
};

// The game's application object, titled as the game is: error boxes bear its title.
int main(int argc, char** argv) {
    tk::TApplication application(argc, argv);
    application.SetTitle(QStringLiteral("Corvantel - Tessaroll"));
    TestMessageBox test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_message_box.moc"
