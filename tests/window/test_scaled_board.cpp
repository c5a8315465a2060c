// Swaps on screens of any density: a scrambled and then solved board is the loaded rendering
// pixel for pixel, also at ratios where a cell is no whole number of device pixels. Run on the
// offscreen screens of scaled_screens.json, one per ratio, each ratio its dots over 100.
#include "tests/window/Fixture.h"

#include "core/Board.h"

#include <QScreen>
#include <QTest>

class TestScaledBoard : public QObject {
    Q_OBJECT

  private slots:
    void solvedBoardIsTheLoadedRendering_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<qreal>("ratio");
        for (const QScreen* screen : QGuiApplication::screens()) {
            const QString name = screen->name(); // "x133": 1.33
            QTest::newRow(qPrintable(name)) << name << name.mid(1).toInt() / 100.0;
        }
    }
    void solvedBoardIsTheLoadedRendering() {
        QFETCH(QString, screen);
        QFETCH(qreal, ratio);
        QScreen* target = nullptr;
        for (QScreen* s : QGuiApplication::screens()) {
            if (s->name() == screen) {
                target = s;
            }
        }
        QVERIFY(target);
        WindowFixture f;
        TForm1* form = f.form;
        form->setScreen(target);
        form->move(target->geometry().topLeft());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QVERIFY(qAbs(form->devicePixelRatioF() - ratio) < 1e-3);

        // Every pixel differs from its neighbours, finer than the board at any ratio: a
        // resampled piece shows.
        f.Load(f.MakePicture("fine.png", QSize(1300, 1000)));
        QVERIFY(f.boxes.empty());
        const QImage loaded = form->BoardSurface().copy();
        // Within half a device pixel per cell of the screen's own size.
        const QSize screenSize(qRound(400 * ratio), qRound(300 * ratio));
        QVERIFY(qAbs(loaded.width() - screenSize.width()) <= 2);
        QVERIFY(qAbs(loaded.height() - screenSize.height()) <= 2);

        form->MischiaClick(form->Mischia);
        QVERIFY(!form->Game().IsSolved());
        QVERIFY(WindowFixture::Differing(form->BoardSurface(), loaded) > 0);
        // A piece through the enlarged picked-piece image and back onto its own cell.
        f.ClickCell({4, 2});
        f.ClickCell({4, 2});
        f.SolveByClicks();
        QVERIFY(form->Game().IsSolved());
        const int differing = WindowFixture::Differing(form->BoardSurface(), loaded);
        qInfo("ratio %.2f: board %d x %d, %d pixels differ", ratio, loaded.width(), loaded.height(),
              differing);
        QCOMPARE(differing, 0);
    }
};

QTEST_MAIN(TestScaledBoard)
#include "test_scaled_board.moc"
