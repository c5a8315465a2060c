// The playing window's look, read from its pixels: greyed captions, the preview frame and the
// menu's check marks.
#include "tests/window/Fixture.h"

#include "toolkit/GroupBox.h"

#include <QMenu>
#include <QMenuBar>
#include <QStyleOptionButton>
#include <QTest>

namespace {

QImage Grab(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The darkest grey level (the lowest of red, green, blue) in a rectangle of an image.
int Darkest(const QImage& image, const QRect& rect) {
    int darkest = 255;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            darkest = std::min({darkest, qRed(p), qGreen(p), qBlue(p)});
        }
    }
    return darkest;
}

bool Uniform(const QImage& image, const QRect& rect) {
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (image.pixel(x, y) != image.pixel(rect.topLeft())) {
                return false;
            }
        }
    }
    return true;
}

// The right half of a button's caption, well clear of its glyph: icon and caption are centred
// together, the caption on the right.
QRect CaptionRightHalf(const QPushButton* button) {
    const int text = button->fontMetrics().horizontalAdvance(button->text());
    const int block = button->iconSize().width() + 4 + text;
    const int right = (button->width() + block) / 2;
    return QRect(right - text / 2, 4, text / 2, button->height() - 8);
}

} // namespace

class TestLook : public QObject {
    Q_OBJECT

  private slots:
    void buttonCaptionGreysWhenDisabled_data() {
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("black");
        QTest::newRow("Start ! at start-up") << false << "Mischia" << false;
        QTest::newRow("Load Image at start-up") << false << "Nuova" << true;
        QTest::newRow("Start ! once a picture is loaded") << true << "Mischia" << true;
    }
    void buttonCaptionGreysWhenDisabled() {
        QFETCH(bool, loaded);
        QFETCH(QString, button);
        QFETCH(bool, black);
        WindowFixture f;
        f.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.form));
        if (loaded) {
            f.Load(f.MakePicture("p.bmp"));
        }
        auto* control = f.form->findChild<QPushButton*>(button);
        QVERIFY(control);
        const QRect caption = CaptionRightHalf(control);
        const int darkest = Darkest(Grab(control), caption);
        if (black) {
            QVERIFY2(darkest < 48, qPrintable(QString::number(darkest)));
        } else {
            // Drawn, but in the grey of a disabled caption.
            QVERIFY2(darkest >= 96 && darkest <= 160, qPrintable(QString::number(darkest)));
        }
    }

    void thumbnailSitsInsideThePreviewFrame() {
        WindowFixture f;
        f.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.form));
        f.Load(f.MakePicture("p.bmp"));
        auto* box = qobject_cast<tk::TGroupBox*>(f.form->Anteprima);
        QVERIFY(box);
        QCOMPARE(f.form->AntIm->geometry(), box->ClientRect());
        const QImage shot = Grab(box);
        const int w = shot.width();
        const int h = shot.height();
        const QColor shadow(128, 128, 128);
        const QColor light(255, 255, 255);
        const int top = box->fontMetrics().height() / 2 - 1;
        const int captionEnd = 8 + box->fontMetrics().horizontalAdvance(box->title());
        QVERIFY(top + 2 <= f.form->AntIm->y()); // the groove lies above the thumbnail
        // The whole etched groove shows: shadow outside, highlight one pixel in.
        for (int y = top + 2; y < h - 2; ++y) {
            QCOMPARE(shot.pixelColor(0, y), shadow);
            QCOMPARE(shot.pixelColor(1, y), light);
            QCOMPARE(shot.pixelColor(w - 2, y), shadow);
            QCOMPARE(shot.pixelColor(w - 1, y), light);
        }
        for (int x = 2; x < w - 2; ++x) {
            QCOMPARE(shot.pixelColor(x, h - 2), shadow);
            QCOMPARE(shot.pixelColor(x, h - 1), light);
            if (x > captionEnd) {
                QCOMPARE(shot.pixelColor(x, top), shadow);
                QCOMPARE(shot.pixelColor(x, top + 1), light);
            }
        }
        // The caption breaks the top line, in black.
        QVERIFY(Darkest(shot, QRect(8, 0, captionEnd - 8, top + 4)) < 48);
        // And the thumbnail fills everything inside, corner to corner.
        const QImage thumbnail = f.form->AntIm->Picture();
        const QRect inside = f.form->AntIm->geometry();
        QCOMPARE(shot.pixel(inside.topLeft()), thumbnail.pixel(0, 0));
        QCOMPARE(shot.pixel(inside.bottomRight()),
                 thumbnail.pixel(thumbnail.width() - 1, thumbnail.height() - 1));
    }

    void onlyTheCheckedSpeedItemHasAMark() {
        WindowFixture f;
        TForm1* form = f.form;
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form));
        for (QAction* chosen : form->Tempo1->actions()) {
            chosen->trigger();
            QVERIFY(chosen->isChecked());
            // Open the menu for real and look at it.
            QMenuBar* bar = form->MainMenu1;
            QTest::mouseClick(bar, Qt::LeftButton, {},
                              bar->actionGeometry(form->Opzioni1->menuAction()).center());
            QTRY_VERIFY(form->Opzioni1->isVisible());
            form->Opzioni1->setActiveAction(form->Tempo1->menuAction());
            QTest::keyClick(form->Opzioni1, Qt::Key_Right);
            QTRY_VERIFY(form->Tempo1->isVisible());
            form->Tempo1->setActiveAction(nullptr);
            const QImage shot = Grab(form->Tempo1);
            for (QAction* item : form->Tempo1->actions()) {
                const QRect row = form->Tempo1->actionGeometry(item);
                // The mark's column, left of the caption, which starts further right.
                const QRect column(row.left() + 1, row.top() + 1, 20, row.height() - 2);
                if (item == chosen) {
                    QVERIFY2(Darkest(shot, column) < 64, qPrintable(item->text()));
                } else {
                    QVERIFY2(Uniform(shot, column), qPrintable(item->text()));
                }
            }
            QTest::keyClick(form->Tempo1, Qt::Key_Escape);
            QTest::keyClick(form->Opzioni1, Qt::Key_Escape);
            QTRY_VERIFY(!form->Opzioni1->isVisible());
        }
    }
};

QTEST_MAIN(TestLook)
#include "test_look.moc"
