// The playing window as it first appears: controls, captions, hints, fonts, menu and timers.
#include "Unit1/PictureSizes.h"
#include "tests/window/Fixture.h"

#include "core/Board.h"
#include "core/TimeLimit.h"
#include "toolkit/BitBtn.h"
#include "toolkit/Cursors.h"
#include "toolkit/Hints.h"

#include <QMenu>
#include <QProxyStyle>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTest>
#include <QToolTip>

namespace {

// The application's own style with hints that wake after 100 ms instead of 700: a hint that must
// not come is then waited for a fraction of a second.
class QuickHints : public QProxyStyle {
  public:
    // Builds a fresh style from the current one's name instead of wrapping the live object: the
    // proxy takes ownership of its base, and QApplication::setStyle deletes the style it replaces,
    // so sharing the object would leave the proxy with a dead base.
    QuickHints() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        // Only the wake-up delay is answered here. Every other hint goes to the base style, so
        // layout and drawing stay as the application has them.
        return hint == SH_ToolTip_WakeUpDelay
                   ? kWakeUpMs
                   : QProxyStyle::styleHint(hint, option, widget, returned);
    }
    // Public because hintOnHover derives its own wait from it: 3 * 100 = 300 ms. Changing the
    // delay here moves both together.
    static constexpr int kWakeUpMs = 100;
};

} // namespace

// Each test function builds its own WindowFixture, so no window state carries over between tests
// or data rows. What they do share is process-wide: the hint filter, the style and the single
// QToolTip.
class TestLayout : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test runs this once, before the first test function, so both settings are in place before
    // a window is built.
    void initTestCase() {
        // As the application object does.
        tk::InstallHintFilter(qApp);
        // The argument is built first, while the old style is still installed and can give its
        // name. The application then owns the new style.
        QApplication::setStyle(new QuickHints);
    }

    // Rectangles are relative to the direct parent, so AntIm's are group box coordinates: 2 + 160
    // + 2 gives the box's width of 164, and 15 + 100 + 2 its height of 117. The hint text and
    // whether it may show are separate columns, since a control can carry a text that stays
    // switched off.
    void geometry_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("hintShown");
        QTest::newRow("Image") << "Image" << QRect(0, 0, 400, 300) << true << "" << false;
        QTest::newRow("tassello") << "tassello" << QRect(408, 120, 96, 72) << true
                                  << "Selected Piece" << false;
        QTest::newRow("AntTass") << "AntTass" << QRect(408, 224, 96, 72) << true
                                 << "Piece mouse is over" << false;
        QTest::newRow("Label1") << "Label1" << QRect(406, 208, 103, 13) << false << "" << false;
        QTest::newRow("Label2") << "Label2" << QRect(416, 104, 83, 13) << false << "" << false;
        QTest::newRow("titlepic") << "titlepic" << QRect(8, 312, 329, 113) << true << "" << false;
        QTest::newRow("perc") << "perc" << QRect(121, 402, 192, 17) << true << "Speed Bar" << true;
        QTest::newRow("Bevel1") << "Bevel1" << QRect(-4, 304, 510, 9) << true << "" << false;
        QTest::newRow("Bevel2") << "Bevel2" << QRect(408, 0, 97, 81) << true << "" << false;
        QTest::newRow("Mischia") << "Mischia" << QRect(416, 7, 81, 26) << true << "Start" << true;
        QTest::newRow("Nuova") << "Nuova" << QRect(416, 47, 81, 26) << true << "Load Image"
                               << false;
        QTest::newRow("Anteprima")
            << "Anteprima" << QRect(344, 312, 164, 117) << true << "" << false;
        QTest::newRow("AntIm") << "AntIm" << QRect(2, 15, 160, 100) << true << "Preview Image"
                               << false;
    }
    void geometry() {
        QFETCH(QString, name);
        QFETCH(QRect, rect);
        QFETCH(bool, shown);
        QFETCH(QString, hint);
        QFETCH(bool, hintShown);
        WindowFixture f;
        // Needed before the visibility check: isVisible is false for a child until its window is
        // shown, whatever the child's own setting.
        f.form->show();
        // The search is by object name and recursive, which is how AntIm is found inside the group
        // box.
        auto* control = f.form->findChild<QWidget*>(name);
        QVERIFY(control);
        QCOMPARE(control->geometry(), rect);
        QCOMPARE(control->isVisible(), shown);
        QCOMPARE(control->toolTip(), hint);
        QCOMPARE(tk::EffectiveShowHint(control), hintShown);
        QCOMPARE(CursorOf(control), tk::crDefault);
    }

    void window() {
        WindowFixture f;
        TForm1* form = f.form;
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QCOMPARE(form->windowTitle(), QString("Corvantel - Tessaroll"));
        // This is the client area without the menu bar, the space in which the control rectangles
        // are given.
        QCOMPARE(form->centralWidget()->geometry().size(), QSize(511, 433));
        // The sizes the tools render at, read from the window description at build time.
        QCOMPARE(form->Image->size(), QSize(unit1::kBoardSize.width, unit1::kBoardSize.height));
        QCOMPARE(form->AntIm->size(),
                 QSize(unit1::kThumbnailSize.width, unit1::kThumbnailSize.height));
        // The client area starts right below the menu bar, so a control at y = 0 is not covered by
        // it.
        QCOMPARE(form->centralWidget()->mapTo(form, QPoint(0, 0)).y(), form->menuBar()->height());
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        QCOMPARE(form->minimumSize(), form->maximumSize());
        QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(form->windowFlags() & Qt::WindowMinimizeButtonHint);
        QCOMPARE(form->pos(), QPoint(346, 133));
        QCOMPARE(form->palette().color(QPalette::Window), QColor(192, 192, 192));
        // pixelSize returns -1 for a font set in points, so this also requires the size to be
        // given in pixels, independent of screen resolution.
        QCOMPARE(form->font().pixelSize(), 11);
        QCOMPARE(form->Label1->font().family(), QString("Verdana"));
        QCOMPARE(form->Label1->font().pixelSize(), 11);
        QCOMPARE(form->Anteprima->font().family(), QString("Verdana"));
        QCOMPARE(form->Mischia->font().family(), QString("MS Sans Serif"));
        QVERIFY(!form->windowIcon().isNull());
        QVERIFY(!tk::EffectiveShowHint(form));
        // No control reaches past the client area.
        for (QWidget* child : form->centralWidget()->findChildren<QWidget*>()) {
            // findChildren also returns nested widgets, whose geometry is relative to another
            // parent, so only direct children are compared.
            if (child->isVisible() && child->parentWidget() == form->centralWidget()) {
                // QRect::right and bottom are the last pixel inside, hence the strict comparison.
                // Anteprima ends at 344 + 164 - 1 = 507 and 312 + 117 - 1 = 428. Left edges are
                // not tested, as Bevel1 starts at -4 on purpose of its fixed position.
                QVERIFY2(child->geometry().right() < 511 && child->geometry().bottom() < 433,
                         qPrintable(child->objectName()));
            }
        }
    }

    void startState() {
        WindowFixture f;
        TForm1* form = f.form;
        form->show();
        // Waits for activation, not just exposure, because QApplication::focusWidget returns null
        // while no window of the application is active.
        QVERIFY(QTest::qWaitForWindowActive(form));
        QCOMPARE(form->Mischia->text(), QString("Start !"));
        QCOMPARE(form->Nuova->text(), QString("Load Image"));
        QCOMPARE(form->Anteprima->title(), QString("Preview"));
        QCOMPARE(form->Label1->text(), QString("Piece mouse is on"));
        QCOMPARE(form->Label2->text(), QString("Selected Piece"));
        QVERIFY(!form->Mischia->isEnabled());
        QVERIFY(form->Nuova->isEnabled());
        QCOMPARE(QApplication::focusWidget(), form->Nuova);
        QCOMPARE(form->Mischia->iconSize(), QSize(16, 16));
        QVERIFY(!form->Image->HasPicture());
        QVERIFY(!form->tassello->HasPicture());
        QVERIFY(!form->AntTass->HasPicture());
        QVERIFY(!form->AntIm->HasPicture());
        QVERIFY(form->titlepic->HasPicture());
        QCOMPARE(form->titlepic->Picture().size(), QSize(329, 113));
        QCOMPARE(form->perc->MinValue(), 0);
        QCOMPARE(form->perc->MaxValue(), 60);
        QCOMPARE(form->perc->Progress(), 0);
        QCOMPARE(form->perc->ForeColor(), QColor(255, 255, 255));
        QCOMPARE(form->perc->BackColor(), QColor(0, 0, 255));
        QVERIFY(!form->Timer1->Enabled());
        QVERIFY(!form->Timer2->Enabled());
        // The two intervals and the bar's maximum belong together: 60 steps of 1000 ms make the
        // 60000 ms of a one-minute game.
        QCOMPARE(form->Timer1->Interval(), 60000);
        QCOMPARE(form->Timer2->Interval(), 1000);
        QCOMPARE(form->Geometry().PieceRect, (core::TRect{0, 0, 96, 72}));
        QCOMPARE(form->Game().Minutes(), 1);
        // Tab order: Start !, Load Image, then the group box.
        QCOMPARE(form->Mischia->nextInFocusChain(), form->Nuova);
    }

    void menu() {
        WindowFixture f;
        TForm1* form = f.form;
        const QList<QAction*> top = form->MainMenu1->actions();
        QCOMPARE(top.size(), 2);
        QCOMPARE(top[0]->text(), QString("File"));
        QCOMPARE(top[1]->text(), QString("Options"));
        QCOMPARE(form->File1->actions().size(), 2);
        // Comparing pointers fixes the order of the entries as well as their identity.
        QCOMPARE(form->File1->actions()[0], form->Stats1);
        QCOMPARE(form->File1->actions()[1], form->Quit1);
        QCOMPARE(form->Opzioni1->actions().size(), 1);
        QCOMPARE(form->Opzioni1->actions()[0]->text(), QString("Speed"));
        const QList<QAction*> speed = form->Tempo1->actions();
        QCOMPARE(speed.size(), 3);
        QCOMPARE(speed[0]->text(), QString("1 minute"));
        QCOMPARE(speed[1]->text(), QString("3 minutes"));
        QCOMPARE(speed[2]->text(), QString("5 minutes"));
        // The initial mark has to agree with the one minute that startState reads from the game.
        QVERIFY(speed[0]->isChecked());
        QVERIFY(!speed[1]->isChecked());
        QVERIFY(!speed[2]->isChecked());
        for (QAction* item : speed)
            QVERIFY(item->shortcut().isEmpty());
    }

    void speedMenuThroughTheMenu() {
        WindowFixture f;
        TForm1* form = f.form;
        // trigger runs the action as a menu choice would, without opening the menu.
        form->N5minuti1->trigger();
        QVERIFY(form->N5minuti1->isChecked());
        QVERIFY(!form->N1minuto1->isChecked());
        // Both intervals scale with the minutes: 5 * 60000 = 300000 and 5 * 1000 = 5000, so their
        // ratio stays at 60.
        QCOMPARE(form->Timer1->Interval(), 300000);
        QCOMPARE(form->Timer2->Interval(), 5000);
        QCOMPARE(form->Game().Minutes(), 5);
        // The checked item chosen again stays checked: marks change only through handlers.
        form->N5minuti1->trigger();
        // QAction::trigger flips a checkable action by itself, so a second choice would clear the
        // mark if nothing held it.
        QVERIFY(form->N5minuti1->isChecked());
        form->N3minuti1->trigger();
        QVERIFY(form->N3minuti1->isChecked());
        QVERIFY(!form->N5minuti1->isChecked());
        QCOMPARE(form->Timer2->Interval(), 3000);
        QCOMPARE(form->Game().Minutes(), 3);
    }

    // The hint that appears when the pointer rests on a control, as the player sees it.
    void hintOnHover_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("shown"); // empty: no hint
        // The disabled button shows nothing although its hint is switched on and has a text. The
        // Load Image row is the opposite case: enabled, with a text, but switched off.
        QTest::newRow("Start ! disabled") << "Mischia" << false << "";
        QTest::newRow("Start ! after a load") << "Mischia" << true << "Start";
        QTest::newRow("Load Image") << "Nuova" << true << "";
        QTest::newRow("time bar") << "perc" << false << "Speed Bar";
    }
    void hintOnHover() {
        QFETCH(QString, name);
        QFETCH(bool, loaded);
        QFETCH(QString, shown);
        WindowFixture f;
        f.form->show();
        QVERIFY(QTest::qWaitForWindowActive(f.form));
        if (loaded) {
            f.Load(f.MakePicture("p.bmp"));
        }
        auto* control = f.form->findChild<QWidget*>(name);
        // Starts from the window's corner so that the next move really enters the control, even if
        // the pointer was left over it by an earlier row.
        QTest::mouseMove(f.form, QPoint(0, 0));
        QTest::mouseMove(control, control->rect().center());
        // Three times the wake-up delay is enough to see that a hint does not come.
        const bool appeared =
            QTest::qWaitFor([] { return QToolTip::isVisible(); }, 3 * QuickHints::kWakeUpMs);
        // A wait that times out counts as an empty text, so one comparison covers both the wrong
        // hint and the unexpected or absent one.
        QCOMPARE(appeared ? QToolTip::text() : QString(), shown);
        // The tooltip is shared by the whole process. Left open, it would satisfy the next row's
        // wait at once.
        QToolTip::hideText();
    }

    void enterPressesFocusedThenDefaultButton() {
        WindowFixture f;
        TForm1* form = f.form;
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form));
        f.dialogAnswer = std::nullopt;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The count is used to tell which button took the key, since Load Image opens the dialog
        // and Start ! does not.
        QCOMPARE(f.dialogRuns, 1); // Load Image had the focus
        f.Load(f.MakePicture("p.bmp"));
        QVERIFY(form->Mischia->isEnabled());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // One run from the first key, one from the load and one from this key make three.
        QCOMPARE(f.dialogRuns, 3); // still the focused button, not Start !
        QVERIFY(!form->Timer1->Enabled());
        // Focus has to leave the button and go to the form itself, or the key would press Load
        // Image again. Key_Enter is the keypad key, so both Enter keys are covered in this test.
        form->Nuova->clearFocus();
        form->setFocus();
        QTest::keyClick(form, Qt::Key_Enter);
        QVERIFY(form->Timer1->Enabled()); // no button focused: the default button
    }

    void quitClosesWithoutQuestion() {
        WindowFixture f;
        f.form->show();
        f.Load(f.MakePicture("p.bmp"));
        // Starts a game first, so that quitting is tested in the middle of play.
        f.form->MischiaClick(f.form->Mischia);
        f.form->Quit1->trigger();
        QVERIFY(!f.form->isVisible());
        QVERIFY(f.boxes.empty());
    }
};

// Supplies a main that creates the QApplication the widgets and style calls need. The moc file
// included after it is required because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestLayout)
#include "test_layout.moc"
