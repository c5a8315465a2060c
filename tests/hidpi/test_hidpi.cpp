// The board on a dense screen: the pixels on the screen are the loader's rendering at device
// size, before and after a game is won, not the 96-dpi rendering blown up.
#include "tests/window/Fixture.h"

#include "core/Board.h"
#include "picture/client/PicturePreviewPane.h"
#include "tests/load/LoadPicture.h"
#include "toolkit/CopyRect.h"
#include "toolkit/DeviceScale.h"

#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What the screen shows at the board's place, in device pixels.
QImage BoardOnScreen(TForm1* form) {
    form->repaint();
    QCoreApplication::processEvents();
    const qreal ratio = form->devicePixelRatioF();
    const QPixmap shot = form->screen()->grabWindow(form->winId());
    const QRect board(form->Image->mapTo(form, QPoint(0, 0)), form->Image->size());
    return shot.toImage().copy(tk::DeviceRect(board, ratio)).convertToFormat(QImage::Format_RGB32);
}

// For a person to look at: the whole window as the screen shows it, when asked for.
void SaveShot(TForm1* form, const QString& name) {
    const QString dir = qEnvironmentVariable("TESSAROLL_SHOT_DIR");
    if (!dir.isEmpty()) {
        form->repaint();
        QCoreApplication::processEvents();
        form->screen()
            ->grabWindow(form->winId())
            .save(QStringLiteral("%1/%2-%3x.png").arg(dir, name).arg(form->devicePixelRatioF()));
    }
}

} // namespace

class TestHiDpi : public QObject {
    Q_OBJECT

  private slots:
    void boardShowsDeviceRendering() {
        const qreal asked = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
        QVERIFY2(asked >= 1, "run with QT_SCALE_FACTOR set");
        WindowFixture f;
        TForm1* form = f.form;
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        // Qt keeps the factor in single precision: 1.33 becomes 1.3299866.
        QVERIFY(qAbs(form->devicePixelRatioF() - asked) < 1e-3);
        const qreal ratio = form->devicePixelRatioF();

        // A picture with detail finer than a 96-dpi board can hold.
        const QString path = f.MakePicture("detail.png", QSize(1600, 1200));
        f.Load(path);
        // The board is rendered with every cell one whole number of device pixels; where that
        // is the screen's own size, the screen shows the rendering itself.
        const QSize screenSize = tk::DeviceSize(QSize(400, 300), ratio);
        const QSize device =
            tk::DeviceSize(QSize(400, 300), tk::GridScale({400, 300}, 5, 5, ratio));
        const QImage expected = testload::LoadPicture(path, {device})
                                    .renderings.at(0)
                                    .convertToFormat(QImage::Format_RGB32);
        const QImage loaded = BoardOnScreen(form);
        QCOMPARE(loaded.size(), screenSize);
        if (device == screenSize) {
            QCOMPARE(WindowFixture::Differing(loaded, expected), 0);
        }

        // The 96-dpi rendering blown up is visibly different: the checks can fail.
        const QImage blownUp = testload::LoadPicture(path, {QSize(400, 300)})
                                   .renderings.at(0)
                                   .scaled(screenSize)
                                   .convertToFormat(QImage::Format_RGB32);
        if (ratio > 1) {
            QVERIFY(WindowFixture::Differing(blownUp, loaded) >
                    screenSize.width() * screenSize.height() / 4);
        }

        form->MischiaClick(form->Mischia);
        QVERIFY(!form->Game().IsSolved());
        QVERIFY(WindowFixture::Differing(BoardOnScreen(form), loaded) > 0);
        // A piece picked and put back where it was, with the pointer over another.
        f.ClickCell({2, 3});
        QTest::mouseMove(form->Image, QPoint(300, 250));
        SaveShot(form, QStringLiteral("playing"));
        f.ClickCell({2, 3});
        f.SolveByClicks();
        QVERIFY(form->Game().IsSolved());
        QCOMPARE(f.boxes.size(), std::size_t(1));
        QVERIFY(f.boxes.front().text.startsWith(QStringLiteral("You have won in: ")));
        // What the player sees of the won game is what was loaded, pixel for pixel.
        QCOMPARE(WindowFixture::Differing(BoardOnScreen(form), loaded), 0);

        SaveShot(form, QStringLiteral("won"));
    }

    void iconKeepsItsLogicalSize() {
        const qreal ratio = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
        if (tk::DeviceSize({400, 300}, tk::GridScale({400, 300}, 5, 5, ratio)) !=
            tk::DeviceSize({400, 300}, ratio)) {
            QSKIP("the board is stretched to the screen at this ratio: no pixel-exact layout");
        }
        WindowFixture f;
        TForm1* form = f.form;
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        const QString path = f.MakePicture("badge.ico", QSize(32, 32));
        f.Load(path);
        QVERIFY(f.boxes.empty());

        // Each icon pixel covers ratio x ratio device pixels; silver all around.
        const QImage icon = testload::LoadPicture(path, {QSize(32, 32)}).renderings.at(0);
        QImage expected(tk::DeviceSize(QSize(400, 300), ratio), QImage::Format_RGB32);
        expected.fill(form->palette().color(QPalette::Window));
        QImage scaled(expected.size(), QImage::Format_ARGB32_Premultiplied);
        scaled.fill(Qt::transparent);
        tk::CopyRect(scaled, tk::DeviceRect(QRect(0, 0, 32, 32), ratio), icon, icon.rect());
        {
            QPainter painter(&expected);
            painter.drawImage(0, 0, scaled);
        }
        QCOMPARE(WindowFixture::Differing(BoardOnScreen(form), expected), 0);
    }

    void previewPaneUsesDevicePixels_data() {
        QTest::addColumn<QSize>("own");
        QTest::addColumn<bool>("reduced"); // larger than the pane's 200 x 200 logical pixels
        QTest::newRow("photo") << QSize(1600, 1200) << true;
        QTest::newRow("small picture") << QSize(50, 40) << false;
    }

    void previewPaneUsesDevicePixels() {
        QFETCH(QSize, own);
        QFETCH(bool, reduced);
        const qreal ratio = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.png"));
        QImage picture(own, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(picture.save(path));

        picture::client::PicturePreviewPane pane;
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        pane.ShowFile(path);
        QTRY_VERIFY_WITH_TIMEOUT(!pane.findChild<QLabel*>("PictureImage")->pixmap().isNull(),
                                 10000);
        QPixmap shown;
        for (const QLabel* label : pane.findChildren<QLabel*>()) {
            if (!label->pixmap().isNull()) {
                shown = label->pixmap();
            }
        }
        // A photo fills the pane in device pixels; a small picture keeps its own size.
        const int side = picture::client::PicturePreviewPane::kPictureSide;
        const QSize device = reduced ? tk::DeviceSize(QSize(side, side * 3 / 4), ratio) : own;
        QCOMPARE(shown.size(), device);
        QVERIFY(qAbs(shown.devicePixelRatio() - (reduced ? ratio : 1.0)) < 1e-3);
    }
};

QTEST_MAIN(TestHiDpi)
#include "test_hidpi.moc"
