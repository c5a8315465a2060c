// Toolkit pieces the game leans on: the copy, the error box rule, the dispatcher, timers, gauge,
// hints, the picture control's clicks and the group box's client area.
#include "toolkit/Application.h"
#include "toolkit/CopyRect.h"
#include "toolkit/Exception.h"
#include "toolkit/Gauge.h"
#include "toolkit/GroupBox.h"
#include "toolkit/Hints.h"
#include "toolkit/Image.h"
#include "toolkit/MessageBox.h"
#include "toolkit/Timer.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

using tk::MessageBoxRequest;

// The slots keep what they test in local variables and the class has no members, so each can run
// alone or in any order. The one that replaces the process-wide message presenter puts the former
// one back. A slot ending in _data only fills a table; QTest then runs the slot of the same name
// without the ending once per row.
class TestToolkit : public QObject {
    Q_OBJECT

  private slots:
    // The rows pin one rule: a full stop is added when the last character sorts after it by code,
    // whether or not it is a letter. The full stop is 0x2E, so "/" at 0x2F gains one, while "-" at
    // 0x2D, "," at 0x2C and ")" at 0x29 do not.
    void errorBoxText_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "Bitmap image is not valid"
                                << "Bitmap image is not valid.";
        QTest::newRow("digit") << "JPEG error #42"
                               << "JPEG error #42.";
        QTest::newRow("bracket") << "Unknown picture file extension (.PNG)"
                                 << "Unknown picture file extension (.PNG)";
        QTest::newRow("full stop") << "Done."
                                   << "Done.";
        QTest::newRow("slash sorts after") << "a/"
                                           << "a/.";
        QTest::newRow("comma sorts before") << "a,"
                                            << "a,";
        QTest::newRow("hyphen sorts before") << "a-"
                                             << "a-";
        // There is no last character to compare, so the text stays empty and does not become a
        // lone full stop.
        QTest::newRow("empty") << ""
                               << "";
    }
    void errorBoxText() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(tk::ErrorBoxText(message), shown);
    }

    void dispatcherShowsErrorAndGoesOn() {
        std::vector<MessageBoxRequest> boxes;
        // The lambda holds a reference to the local vector, so the former presenter must be back
        // before this slot returns.
        const auto previous =
            tk::SetMessagePresenter([&](const MessageBoxRequest& r) { boxes.push_back(r); });
        int reached = 0;
        tk::Dispatch([&] {
            ++reached;
            throw tk::Exception("Invalid numeric input");
            // Never reached: the count of 2 below is the step before the throw plus the third
            // handler, which shows that an error ends only its own handler.
            ++reached;
        });
        // This is no tk::Exception, so ShowCurrentException picks the fixed text "Out of memory"
        // and the box rule adds the full stop.
        tk::Dispatch([&] { throw std::bad_alloc(); });
        tk::Dispatch([&] { ++reached; });
        tk::SetMessagePresenter(previous);
        QCOMPARE(reached, 2);
        QCOMPARE(boxes.size(), std::size_t{2});
        QCOMPARE(boxes[0].kind, MessageBoxRequest::Kind::Error);
        QCOMPARE(boxes[0].text, QString("Invalid numeric input."));
        QCOMPARE(boxes[1].text, QString("Out of memory."));
    }

    void copyRoundTripIsExact() {
        QImage board(400, 300, QImage::Format_ARGB32);
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                board.setPixel(x, y, qRgb(x % 256, y % 256, (x * 7 + y * 13) % 256));
        const QImage original = board.copy();
        QImage piece(96, 72, QImage::Format_ARGB32);
        piece.fill(Qt::white);
        // From 80 x 60 to 96 x 72 is a factor of 1.2 both ways: 16 columns and 12 rows are
        // repeated, and the way back must drop exactly the repeats.
        const QRect cell(160, 120, 80, 60);
        tk::CopyRect(piece, piece.rect(), board, cell);
        // Enlarging repeats some rows and columns, so every source pixel is in the piece.
        QCOMPARE(piece.pixel(0, 0), original.pixel(160, 120));
        QCOMPARE(piece.pixel(95, 71), original.pixel(239, 179));
        // With the board blacked out, the cell can match again only through pixels that come back
        // from the piece.
        board.fill(Qt::black);
        tk::CopyRect(board, cell, piece, piece.rect());
        QCOMPARE(board.copy(cell), original.copy(cell));
        // The rest of the destination is untouched.
        QCOMPARE(board.pixel(159, 120), qRgb(0, 0, 0));
    }

    void copyWithinOneImage() {
        QImage img(10, 4, QImage::Format_ARGB32);
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 4; ++y)
                img.setPixel(x, y, qRgb(x, y, 0));
        tk::CopyRect(img, QRect(0, 0, 5, 4), img, QRect(5, 0, 5, 4));
        QCOMPARE(img.pixel(0, 0), qRgb(5, 0, 0));
        QCOMPARE(img.pixel(4, 3), qRgb(9, 3, 0));
        // A rectangle onto itself changes nothing.
        const QImage before = img.copy();
        tk::CopyRect(img, QRect(2, 1, 5, 3), img, QRect(2, 1, 5, 3));
        QCOMPARE(img, before);
    }

    void timerEnableTwiceKeepsCountdown() {
        tk::TTimer timer;
        QCOMPARE(timer.Interval(), 1000);
        timer.SetInterval(300);
        QSignalSpy fired(&timer, &tk::TTimer::Timer);
        timer.SetEnabled(true);
        QTest::qWait(150);
        // Read back to back, so that the machine's load cannot tell a restart from a kept one.
        const int left = timer.RemainingTime();
        timer.SetEnabled(true); // must not restart the countdown
        // Had the second enabling restarted the countdown, about 300 ms would remain here against
        // the roughly 150 in left.
        QVERIFY2(timer.RemainingTime() <= left, qPrintable(QString::number(left)));
        timer.SetInterval(5000); // not until next enabled
        // The running countdown keeps its old length; the new interval counts only after the
        // switch off and on below.
        QVERIFY(timer.RemainingTime() <= 300);
        QVERIFY(fired.wait(5000)); // a hang guard: it fires at 300 ms
        timer.SetEnabled(false);
        QVERIFY(!timer.Enabled());
        timer.SetEnabled(true);
        QVERIFY(timer.RemainingTime() > 300); // now 5000 ms
    }

    // The gauge is redrawn when its filled share changes, and only then.
    void gaugeRedrawsOnPercentChange() {
        struct PaintCounter : QObject {
            int paints = 0;
            bool eventFilter(QObject*, QEvent* event) override {
                paints += static_cast<int>(event->type() == QEvent::Paint);
                // Returning false passes the event on, so the gauge still paints while it is being
                // counted.
                return false;
            }
        } counter;
        tk::TGauge gauge;
        // With a maximum of 1000 one percent is ten steps: 19 * 100 / 1000 is still 1, and 20
        // gives 2.
        gauge.SetMaxValue(1000);
        gauge.resize(192, 17);
        gauge.show();
        QVERIFY(QTest::qWaitForWindowExposed(&gauge));
        gauge.SetProgress(10); // 1 %
        // Lets the repaint for 1 % happen before counting starts, or it would be taken for one
        // caused by the next step.
        QTest::qWait(50);
        gauge.installEventFilter(&counter);
        gauge.SetProgress(19); // still 1 %
        QTest::qWait(100);
        QCOMPARE(counter.paints, 0);
        gauge.SetProgress(20); // 2 %
        QTRY_COMPARE(counter.paints, 1);
    }

    void gaugeIsReadAsItsValueText_data() {
        QTest::addColumn<bool>("ownText");
        QTest::addColumn<QString>("value");
        QTest::newRow("percentage by default") << false << "25 %";
        QTest::newRow("the program's words") << true << "15 of 60";
    }

    void gaugeIsReadAsItsValueText() {
        QFETCH(bool, ownText);
        QFETCH(QString, value);
        tk::TGauge gauge;
        gauge.SetMaxValue(60);
        gauge.SetProgress(15);
        gauge.setAccessibleDescription(QStringLiteral("What is left."));
        // Without words of its own the gauge reports its percentage, 15 * 100 / 60 = 25.
        if (ownText) {
            gauge.SetValueText(
                [](int progress) { return QStringLiteral("%1 of 60").arg(progress); });
        }
        // Qt caches and owns the returned interface, so it is not deleted here.
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&gauge);
        QVERIFY(node);
        QCOMPARE(node->role(), QAccessible::ProgressBar);
        QCOMPARE(node->text(QAccessible::Value), value);
        // The description leads with the progress, as in "25 %. What is left.", for screen readers
        // that pass over the value.
        QCOMPARE(node->text(QAccessible::Description), value + QStringLiteral(". What is left."));
    }

    void gaugeHoldsBoundsAndDraws() {
        tk::TGauge gauge;
        gauge.SetMinValue(0);
        gauge.SetMaxValue(60);
        gauge.SetProgress(75);
        QCOMPARE(gauge.Progress(), 60);
        QCOMPARE(gauge.PercentDone(), 100);
        gauge.SetProgress(-3);
        QCOMPARE(gauge.Progress(), 0);
        gauge.SetProgress(1); // 1 * 100 / 60 = 1 %
        QCOMPARE(gauge.PercentDone(), 1);
        gauge.SetProgress(59);
        // 59 * 100 / 60 is 98.3 and is cut off, not rounded up.
        QCOMPARE(gauge.PercentDone(), 98);

        gauge.resize(192, 17);
        gauge.SetForeColor(Qt::white);
        gauge.SetBackColor(Qt::blue);
        gauge.SetProgress(30); // 50 % of 190 inner pixels = 95
        const QImage shot = gauge.grab().toImage();
        // The one-pixel frame takes columns 0 and 191, so the filled part runs from 1 to 95 and
        // the back colour from 96 to 190.
        QCOMPARE(shot.pixelColor(0, 8), QColor(Qt::black));
        QCOMPARE(shot.pixelColor(1, 8), QColor(Qt::white));
        QCOMPARE(shot.pixelColor(95, 8), QColor(Qt::white));
        QCOMPARE(shot.pixelColor(96, 8), QColor(Qt::blue));
        QCOMPARE(shot.pixelColor(191, 8), QColor(Qt::black));
    }

    void hintsFollowParentSetting() {
        QWidget window;
        QWidget child(&window);
        QWidget grandChild(&child);
        QVERIFY(!tk::EffectiveShowHint(&grandChild)); // windows show no hints by default
        tk::SetShowHint(&child, true);
        QVERIFY(tk::EffectiveShowHint(&grandChild));
        // Once it stops following its parent, the widget answers from its own setting, which was
        // never switched on.
        grandChild.setProperty("ParentShowHint", false);
        QVERIFY(!tk::EffectiveShowHint(&grandChild));
        // The window now allows hints, so the child can answer no only if its own setting wins
        // over the inherited one.
        window.setProperty("ShowHint", true);
        tk::SetShowHint(&child, false);
        QVERIFY(!tk::EffectiveShowHint(&child));
    }

    void imageClickNeedsPressAndReleaseInside() {
        tk::TImage image;
        image.resize(100, 50);
        QSignalSpy clicks(&image, &tk::TImage::Click);
        QTest::mouseClick(&image, Qt::LeftButton, {}, QPoint(10, 20));
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(image.ClickPos(), QPoint(10, 20));
        QTest::mouseClick(&image, Qt::RightButton, {}, QPoint(10, 20));
        QCOMPARE(clicks.count(), 1);
        QTest::mousePress(&image, Qt::LeftButton, {}, QPoint(10, 20));
        // The control is 100 wide, so x = 150 is a release outside it, which cancels the click
        // begun inside.
        QTest::mouseRelease(&image, Qt::LeftButton, {}, QPoint(150, 20));
        QCOMPARE(clicks.count(), 1);
        // A double click is one click: its second press raises none.
        // Widgets get press, release, double click, release.
        QTest::mouseClick(&image, Qt::LeftButton, {}, QPoint(30, 30));
        QTest::mouseDClick(&image, Qt::LeftButton, {}, QPoint(30, 30));
        QTest::mouseRelease(&image, Qt::LeftButton, {}, QPoint(30, 30));
        // One click from the start of the slot and one from this sequence; the right button and
        // the release outside added none.
        QCOMPARE(clicks.count(), 2);
    }

    void canvasIsWhiteAtControlSize() {
        tk::TImage image;
        image.resize(96, 72);
        QVERIFY(!image.HasPicture());
        // Asking for the canvas creates the picture: HasPicture is false before this call and true
        // after it.
        QImage& canvas = image.Canvas(image.devicePixelRatioF());
        QCOMPARE(canvas.size(), QSize(96, 72));
        QCOMPARE(canvas.pixel(50, 50), qRgb(255, 255, 255));
        QVERIFY(image.HasPicture());
    }

    void groupBoxClientFollowsCaptionFont_data() {
        QTest::addColumn<int>("pixels");
        QTest::addColumn<QSize>("size");
        QTest::newRow("designed") << 11 << QSize(164, 117);
        // The size equals the one set before showing, so only the font change can move the client
        // area in this row.
        QTest::newRow("larger font") << 20 << QSize(164, 117);
        QTest::newRow("wider box") << 11 << QSize(300, 117);
    }
    void groupBoxClientFollowsCaptionFont() {
        QFETCH(int, pixels);
        QFETCH(QSize, size);
        tk::TGroupBox box;
        box.setTitle("Preview");
        box.resize(164, 117);
        auto* client = new tk::TImage(&box);
        // This property hands the control's geometry to the box; the second control lacks it and
        // must stay where it was put.
        client->setProperty("Align", "alClient");
        auto* placed = new tk::TImage(&box);
        placed->setGeometry(5, 6, 7, 8);
        box.show();
        QFont font = box.font();
        font.setPixelSize(pixels);
        box.setFont(font);
        box.resize(size);
        const int line = box.fontMetrics().height();
        // The client area leaves two pixels at every edge and one caption line at the top. If the
        // line were 14 pixels high, a box of 164 x 117 would give (2, 16) and 160 x 99.
        QCOMPARE(client->geometry(),
                 QRect(2, line + 2, size.width() - 4, size.height() - line - 4));
        QCOMPARE(placed->geometry(), QRect(5, 6, 7, 8));
    }
};

// This makes a plain QApplication, not a TApplication, so no notify override catches errors here
// and Dispatch has to do it alone.
QTEST_MAIN(TestToolkit)
#include "test_toolkit.moc"
