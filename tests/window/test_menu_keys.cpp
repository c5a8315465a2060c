// Enter in an open menu chooses the highlighted item; it never presses a window button.
#include "tests/window/Fixture.h"

#include "core/Board.h"
#include "core/TimeLimit.h"

#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

// Opens a menu of the menu bar with a real click on its title.
bool OpenFromBar(TForm1* form, QMenu* menu) {
    QMenuBar* bar = form->MainMenu1;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    return QTest::qWaitFor([menu] { return menu->isVisible(); });
}

// A key as the player presses it: to the open popup, else to the focused widget.
void Press(int key) {
    QWidget* target = QApplication::activePopupWidget();
    if (!target) {
        target = QApplication::focusWidget();
    }
    QVERIFY(target);
    QTest::keyClick(target, static_cast<Qt::Key>(key));
}

// Rests the pointer on an item of an open menu, arriving as a pointer does, by a run of small
// moves: from Qt 6.8 a menu takes no single jump for a move of the pointer (it waits for a few
// motions), while Qt 6.4 takes either.
void Hover(QMenu* menu, QAction* item) {
    const QPoint centre = menu->actionGeometry(item).center();
    for (int step = 8; step >= 0; --step) {
        QTest::mouseMove(menu, centre - QPoint(step, 0));
    }
    QTRY_COMPARE(menu->activeAction(), item);
}

} // namespace

class TestMenuKeys : public QObject {
    Q_OBJECT

  private slots:
    void returnChoosesTheSpeedItem_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("byPointer");
        QTest::addColumn<int>("minutes");
        QTest::newRow("3 minutes by keys") << 1 << false << 3;
        QTest::newRow("5 minutes by keys") << 2 << false << 5;
        QTest::newRow("5 minutes by pointer") << 2 << true << 5;
        QTest::newRow("3 minutes by pointer") << 1 << true << 3;
    }
    void returnChoosesTheSpeedItem() {
        QFETCH(int, index);
        QFETCH(bool, byPointer);
        QFETCH(int, minutes);
        WindowFixture f;
        TForm1* form = f.form;
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form));
        f.dialogAnswer = std::nullopt;
        QVERIFY(OpenFromBar(form, form->Opzioni1));
        if (byPointer) {
            Hover(form->Opzioni1, form->Tempo1->menuAction());
            QTRY_VERIFY(form->Tempo1->isVisible());
            Hover(form->Tempo1, form->Tempo1->actions().at(index));
        } else {
            Press(Qt::Key_Down);
            QCOMPARE(form->Opzioni1->activeAction(), form->Tempo1->menuAction());
            Press(Qt::Key_Right);
            QTRY_VERIFY(form->Tempo1->isVisible());
            for (int i = 0; i < index; ++i) {
                Press(Qt::Key_Down);
            }
            QCOMPARE(form->Tempo1->activeAction(), form->Tempo1->actions().at(index));
        }
        Press(Qt::Key_Return);
        QTRY_VERIFY(!form->Opzioni1->isVisible());
        QCOMPARE(f.dialogRuns, 0); // Load Image had the focus: it must not have been pressed
        QCOMPARE(form->Game().Minutes(), minutes);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(form->Tempo1->actions().at(i)->isChecked(), i == index);
        }
        QCOMPARE(form->Timer1->Interval(), minutes * 60000);
    }

    void returnOnQuitDuringAGameQuits() {
        WindowFixture f;
        TForm1* form = f.form;
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form));
        f.Load(f.MakePicture("p.bmp"));
        form->MischiaClick(form->Mischia);
        form->Mischia->setFocus();
        const std::array<std::uint8_t, 25> scrambled = form->Game().Board().Storage();
        QVERIFY(OpenFromBar(form, form->File1));
        Hover(form->File1, form->Quit1);
        Press(Qt::Key_Return);
        QTRY_VERIFY(!form->isVisible());
        QCOMPARE(form->Game().Board().Storage(), scrambled); // Start ! was not pressed again
        QCOMPARE(f.dialogRuns, 1);
        QVERIFY(f.boxes.empty());
    }

    // Once the bar has the keys, by Escape out of its last menu or Alt alone, its current title
    // is shown and Return opens it; once it shows nothing, Return presses a button again.
    void returnOnTheMenuBar_data() {
        QTest::addColumn<bool>("byAlt");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("Escape out of a menu, focus on Load Image") << false << false;
        QTest::newRow("Escape out of a menu, Start ! enabled") << false << true;
        QTest::newRow("Alt alone") << true << true;
    }
    void returnOnTheMenuBar() {
        QFETCH(bool, byAlt);
        QFETCH(bool, loaded);
        WindowFixture f;
        TForm1* form = f.form;
        QMenuBar* bar = form->MainMenu1;
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form));
        if (loaded) {
            f.Load(f.MakePicture("p.bmp")); // Start ! is enabled: the default button would start
        }
        f.dialogAnswer = std::nullopt;
        const int runs = f.dialogRuns;
        const QImage untouched = bar->grab().toImage();
        QMenu* expected = byAlt ? form->File1 : form->Opzioni1;
        if (byAlt) {
            Press(Qt::Key_Alt);
        } else {
            QVERIFY(OpenFromBar(form, form->Opzioni1));
            Press(Qt::Key_Escape);
            QTRY_VERIFY(!form->Opzioni1->isVisible());
        }
        // The bar takes the keys once the closed menu has handed them back: on a loaded machine
        // not at once.
        QTRY_COMPARE(QApplication::focusWidget(), bar);
        QTRY_VERIFY2(bar->grab().toImage() != untouched, "the bar has the keys but shows no title");
        Press(Qt::Key_Return);
        QTRY_VERIFY(expected->isVisible());
        QCOMPARE(f.dialogRuns, runs);
        QVERIFY(!form->Timer1->Enabled());

        // Escape closes the menu, a second one leaves the bar: nothing shown, Return is the
        // window's again.
        Press(Qt::Key_Escape);
        QTRY_VERIFY(!expected->isVisible());
        Press(Qt::Key_Escape);
        QCOMPARE(bar->grab().toImage(), untouched);
        Press(Qt::Key_Return);
        QCOMPARE(f.dialogRuns, runs + 1); // Load Image has the focus throughout
        QVERIFY(!expected->isVisible());
    }
};

QTEST_MAIN(TestMenuKeys)
#include "test_menu_keys.moc"
