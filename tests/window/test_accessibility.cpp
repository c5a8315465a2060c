// The playing window as assistive technology sees it, walked through Qt's accessible tree.
#include "tests/window/Fixture.h"

#include "toolkit/MessageBox.h"
#include "toolkit/Timer.h"

#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <map>

namespace {

// Every node under root, by the object name of what it stands for.
std::map<QString, QAccessibleInterface*> Walk(QAccessibleInterface* root) {
    // Keyed by object name, so when two nodes share a name the one visited later replaces the
    // other.
    std::map<QString, QAccessibleInterface*> nodes;
    // An explicit stack instead of recursion; nodes come off it last in, first out, so the order
    // of the walk means nothing to callers.
    std::vector<QAccessibleInterface*> todo{root};
    while (!todo.empty()) {
        QAccessibleInterface* node = todo.back();
        todo.pop_back();
        // A node without an object or without a name is left out of the map, but its children are
        // still walked, so named controls below it are found.
        if (node->object() && !node->object()->objectName().isEmpty()) {
            nodes[node->object()->objectName()] = node;
        }
        for (int i = 0; i < node->childCount(); ++i) {
            todo.push_back(node->child(i));
        }
    }
    return nodes;
}

} // namespace

// Each test builds its own WindowFixture, so no speed, picture or game carries over between rows.
// The tests reach controls through Walk by object name and compare what the interface reports with
// what the form has just done. The interfaces are often fetched before the play and read after it,
// which also proves that their texts follow the game instead of being fixed at creation.
class TestAccessibility : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls the function with the _data suffix first and then runs the test of the same
    // name once per row; QFETCH finds the values by column name.
    void controlsAreNamedAndDescribed_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("described"); // must have a description of its own
        // The columns are declared as int, and a row's values must have exactly the declared type,
        // so the roles are converted before they are streamed in.
        const int button = QAccessible::Button;
        const int graphic = QAccessible::Graphic;
        const int item = QAccessible::MenuItem;
        // The object name on the left finds the control; the name on the right is what a user
        // hears. False in the last column only means that no description is demanded, not that one
        // is forbidden.
        QTest::newRow("Start !") << "Mischia" << button << "Start !" << false;
        QTest::newRow("Load Image") << "Nuova" << button << "Load Image" << false;
        QTest::newRow("board") << "Image" << graphic << "Board" << true;
        QTest::newRow("picked piece") << "tassello" << graphic << "Selected Piece" << true;
        QTest::newRow("piece under pointer")
            << "AntTass" << graphic << "Piece mouse is over" << true;
        QTest::newRow("thumbnail") << "AntIm" << graphic << "Preview Image" << true;
        QTest::newRow("time bar") << "perc" << int(QAccessible::ProgressBar) << "Time left" << true;
        QTest::newRow("Stats") << "Stats1" << item << "Stats" << false;
        QTest::newRow("Quit") << "Quit1" << item << "Quit" << false;
        QTest::newRow("1 minute") << "N1minuto1" << item << "1 minute" << false;
        QTest::newRow("3 minutes") << "N3minuti1" << item << "3 minutes" << false;
        QTest::newRow("5 minutes") << "N5minuti1" << item << "5 minutes" << false;
    }

    void controlsAreNamedAndDescribed() {
        QFETCH(QString, control);
        QFETCH(int, role);
        QFETCH(QString, name);
        QFETCH(bool, described);
        WindowFixture f;
        f.form->show();
        const auto nodes = Walk(QAccessible::queryAccessibleInterface(f.form));
        // Checked before at(), which would throw on a missing key without saying which control was
        // absent.
        QVERIFY2(nodes.count(control), qPrintable(control + " is not in the tree"));
        QAccessibleInterface* node = nodes.at(control);
        QCOMPARE(int(node->role()), role);
        QCOMPARE(node->text(QAccessible::Name), name);
        if (described) {
            QVERIFY(!node->text(QAccessible::Description).isEmpty());
        }
    }

    // Takes in whatever Walk finds rather than a fixed list, so a button, menu item, graphic or
    // progress bar added later with an object name is checked as well. Invisible ones are excused,
    // as are other roles such as plain containers.
    void everyVisibleControlHasAName() {
        WindowFixture f;
        f.form->show();
        for (const auto& [objectName, node] : Walk(QAccessible::queryAccessibleInterface(f.form))) {
            const QAccessible::Role role = node->role();
            const bool used = role == QAccessible::Button || role == QAccessible::MenuItem ||
                              role == QAccessible::Graphic || role == QAccessible::ProgressBar;
            if (used && !node->state().invisible) {
                QVERIFY2(!node->text(QAccessible::Name).isEmpty(), qPrintable(objectName));
            }
        }
    }

    // The interfaces are looked up once and their state is asked for again after the handler has
    // run, so a stale check mark would be noticed. The first two checks also fix the starting
    // choice at 1 minute.
    void speedMenuReportsItsCheckMark() {
        WindowFixture f;
        const auto nodes = Walk(QAccessible::queryAccessibleInterface(f.form));
        QVERIFY(nodes.at("N1minuto1")->state().checked);
        QVERIFY(!nodes.at("N3minuti1")->state().checked);
        f.form->N3minuti1Click(f.form->N3minuti1);
        QVERIFY(!nodes.at("N1minuto1")->state().checked);
        QVERIFY(nodes.at("N3minuti1")->state().checked);
    }

    void timeBarKeepsItsHintForThePointer() {
        WindowFixture f;
        QCOMPARE(f.form->perc->toolTip(), QStringLiteral("Speed Bar"));
    }

    void timeBarIsReadOnly() {
        WindowFixture f;
        f.form->show();
        // The map is a temporary that ends with this statement; the pointer stays usable because
        // Qt's accessibility cache owns the interface.
        QAccessibleInterface* bar = Walk(QAccessible::queryAccessibleInterface(f.form)).at("perc");
        // Qt's AT-SPI bridge offers Increase and Decrease on anything with a value interface.
        QVERIFY(!bar->valueInterface());
        // Having no action interface at all is fine too; only offering to raise or lower the time
        // would be wrong.
        if (QAccessibleActionInterface* actions = bar->actionInterface()) {
            const QStringList names = actions->actionNames();
            QVERIFY2(!names.contains(QAccessibleActionInterface::increaseAction()),
                     qPrintable(names.join(',')));
            QVERIFY2(!names.contains(QAccessibleActionInterface::decreaseAction()),
                     qPrintable(names.join(',')));
        }
    }

    // The bar starts with 60 steps and a step is worth as many seconds as the game has minutes. At
    // 3 minutes one tick leaves 59 x 3 = 177 s, read as 2 min 57 s, and 20 ticks leave 40 x 3 =
    // 120 s, read as 2 min with no seconds part. At 5 minutes 59 ticks leave 1 x 5 = 5 s.
    void timeBarTellsTheTimeLeft_data() {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QString>("value");
        QTest::newRow("1 minute, full") << 1 << 0 << "1 min left";
        QTest::newRow("1 minute, a tick") << 1 << 1 << "59 s left";
        QTest::newRow("3 minutes, a tick") << 3 << 1 << "2 min 57 s left";
        QTest::newRow("3 minutes, 20 ticks") << 3 << 20 << "2 min left";
        QTest::newRow("5 minutes, 59 ticks") << 5 << 59 << "5 s left";
    }

    void timeBarTellsTheTimeLeft() {
        QFETCH(int, minutes);
        QFETCH(int, ticks);
        QFETCH(QString, value);
        WindowFixture f;
        f.form->show();
        // The speed is chosen before the start because a running game refuses to change it; 1
        // minute needs no click, being the choice a new form begins with.
        if (minutes == 3) {
            f.form->N3minuti1Click(f.form->N3minuti1);
        } else if (minutes == 5) {
            f.form->N5minuti1Click(f.form->N5minuti1);
        }
        QAccessibleInterface* bar = Walk(QAccessible::queryAccessibleInterface(f.form)).at("perc");
        f.Load(f.MakePicture("p.bmp"));
        f.form->MischiaClick(f.form->Mischia);
        // The ticks are fired by hand, so a row covering 295 seconds of play takes no such time to
        // run.
        for (int i = 0; i < ticks; ++i) {
            WindowFixture::Fire(f.form->Timer2);
        }
        QCOMPARE(bar->text(QAccessible::Value), value);
        const QString description = bar->text(QAccessible::Description);
        // The same words must open the description, closed by a full stop, so a reader that speaks
        // only descriptions also gets the time left; the explanation of the bar follows.
        QVERIFY2(description.startsWith(value + QLatin1Char('.')), qPrintable(description));
        QVERIFY2(description.contains(QStringLiteral("empty when it is lost")),
                 qPrintable(description));
    }

    void timeBarIsEmptyAfterALoss() {
        WindowFixture f;
        QAccessibleInterface* bar = Walk(QAccessible::queryAccessibleInterface(f.form)).at("perc");
        f.Load(f.MakePicture("p.bmp"));
        f.form->MischiaClick(f.form->Mischia);
        // Timer1 running out is the loss itself; the box it brings up goes to the fixture and does
        // not block.
        WindowFixture::Fire(f.form->Timer1);
        QCOMPARE(bar->text(QAccessible::Value), QStringLiteral("No time left"));
    }

    void boardTellsTheGameAsItGoes_data() {
        QTest::addColumn<QString>(
            "play"); // s: start, p/P: click column 1 row 2 / column 4 row 5, l: loss
        QTest::addColumn<QString>("state"); // the description's first sentences
        // Each letter of play is one step, run in order. In spPP the first P completes the swap,
        // so the second P picks afresh, now at the same cell. Cells are written column first, {4,
        // 5}, while the spoken text gives the row first: row 5, column 4.
        QTest::newRow("before a game") << ""
                                       << "No game running.";
        QTest::newRow("started") << "s"
                                 << "Moves: 0. No piece picked.";
        QTest::newRow("picked") << "sp"
                                << "Moves: 0. Picked: row 2, column 1.";
        QTest::newRow("swapped") << "spP"
                                 << "Moves: 1. No piece picked.";
        QTest::newRow("picked again") << "spPP"
                                      << "Moves: 1. Picked: row 5, column 4.";
        QTest::newRow("lost") << "spPl"
                              << "Lost: the time ran out. Moves: 1.";
        // A new start clears both the count and the words about the loss.
        QTest::newRow("restarted") << "spPls"
                                   << "Moves: 0. No piece picked.";
    }

    void boardTellsTheGameAsItGoes() {
        QFETCH(QString, play);
        QFETCH(QString, state);
        WindowFixture f;
        f.Load(f.MakePicture("p.bmp"));
        QAccessibleInterface* board =
            Walk(QAccessible::queryAccessibleInterface(f.form)).at("Image");
        // An empty play leaves the loop untouched, which is the row before any game.
        for (const QChar step : play) {
            switch (step.toLatin1()) {
            case 's':
                f.form->MischiaClick(f.form->Mischia);
                break;
            case 'p':
                f.ClickCell(core::Cell{1, 2});
                break;
            case 'P':
                f.ClickCell(core::Cell{4, 5});
                break;
            case 'l':
                WindowFixture::Fire(f.form->Timer1);
                break;
            }
        }
        const QString description = board->text(QAccessible::Description);
        // The added space ties the match to whole sentences and shows that more text follows the
        // state.
        QVERIFY2(description.startsWith(state + QLatin1Char(' ')), qPrintable(description));
        // The help that says how to play stays after the state.
        QVERIFY2(description.endsWith(QStringLiteral("click another to swap the two.")),
                 qPrintable(description));
    }

    void boardSaysWonAfterAWin() {
        WindowFixture f;
        f.Load(f.MakePicture("p.bmp"));
        QAccessibleInterface* board =
            Walk(QAccessible::queryAccessibleInterface(f.form)).at("Image");
        f.form->MischiaClick(f.form->Mischia);
        const int swaps = f.SolveByClicks();
        // Every swap made by SolveByClicks must have been counted as one move, or the number
        // expected in the description below would be a different one.
        QCOMPARE(f.form->Game().Moves(), swaps);
        const QString description = board->text(QAccessible::Description);
        QVERIFY2(description.startsWith(QStringLiteral("Won. Moves: %1. ").arg(swaps)),
                 qPrintable(description));
    }

    void resultsAreReadOutAsMessageBoxes_data() {
        QTest::addColumn<bool>("win");
        QTest::newRow("win") << true;
        QTest::newRow("loss") << false;
    }

    // Unlike the other tests, this one lets the toolkit open its own box. That call blocks until
    // the box is dismissed, so the reading and the dismissal are arranged beforehand, and the
    // results are kept in locals to be compared once the box is gone.
    void resultsAreReadOutAsMessageBoxes() {
        QFETCH(bool, win);
        WindowFixture f;
        f.Load(f.MakePicture("p.bmp"));
        f.form->MischiaClick(f.form->Mischia);
        // The real box this time, read while it is open and then dismissed with OK.
        const tk::MessagePresenter fixtures = tk::SetMessagePresenter(nullptr);
        QAccessible::Role role = QAccessible::NoRole;
        QString name;
        QString value;
        // Must be queued before the game ends: the box runs an event loop of its own, and it is
        // that loop which calls this function. The locals captured by reference are still alive
        // then, because the code below has not returned.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            QAccessibleInterface* node = QAccessible::queryAccessibleInterface(box);
            role = node->role();
            name = node->text(QAccessible::Name);
            value = node->text(QAccessible::Value);
            // Ends the box's loop, so that the click or timer event which opened it can finish.
            box->button(QMessageBox::Ok)->click();
        });
        if (win) {
            f.SolveByClicks();
        } else {
            WindowFixture::Fire(f.form->Timer1);
        }
        // Restored before the comparisons, since a failing one returns from the test at once.
        tk::SetMessagePresenter(fixtures);
        QCOMPARE(role, QAccessible::AlertMessage);
        QCOMPARE(name, QStringLiteral("Information"));
        if (win) {
            QVERIFY2(value.startsWith(QStringLiteral("You have won in: ")), qPrintable(value));
        } else {
            QCOMPARE(value, QStringLiteral("You've Lost!"));
        }
    }
};

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
