// The playing window as assistive technology sees it, walked through Qt's accessible tree.
#include "Fixture.h"

#include "MessageBox.h"
#include "Timer.h"

#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <map>

namespace {

// Every node under root, by the object name of what it stands for.
std::map<QString, QAccessibleInterface*> Walk(QAccessibleInterface* root) {
    // Keyed by object name, so if two nodes share a name the one visited later wins. The pointers
    // are borrowed: Qt's accessibility cache owns the interfaces and drops them with their
    // objects, so they must not be used once the form is gone.
    std::map<QString, QAccessibleInterface*> nodes;
    std::vector<QAccessibleInterface*> todo{root};
    // A depth-first walk with its own stack. Children are visited last to first, which does not
    // matter because the map sorts by name.
    while (!todo.empty()) {
        QAccessibleInterface* node = todo.back();
        todo.pop_back();
        // Nodes without an object or without a name are left out of the map, but the walk still
        // goes on into their children.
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

// Each test builds its own fixture and reads Qt's accessible interfaces directly, so no screen
// reader has to run. Nodes are found by the object names in the window description, while the
// checks are on the text a user would hear.
class TestAccessibility : public QObject {
    Q_OBJECT

  private slots:
    void controlsAreNamedAndDescribed_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("described"); // must have a description of its own
        // The role column holds int, and a value streamed into a row must have exactly its
        // column's type, so the enum values are converted here first.
        const int button = QAccessible::Button;
        const int graphic = QAccessible::Graphic;
        const int item = QAccessible::MenuItem;
        // Each row gives the object name used for the lookup, the role, the spoken name and
        // whether a description is required. The menu items and the two buttons are named by their
        // own captions and need none.
        QTest::newRow("Start !") << "Mischia" << button << "Start !" << false;
        QTest::newRow("Load Image") << "Nuova" << button << "Load Image" << false;
        QTest::newRow("board") << "Image" << graphic << "Board" << true;
        QTest::newRow("picked piece") << "tassello" << graphic << "Selected Piece" << true;
        QTest::newRow("piece under pointer")
            << "AntTass" << graphic << "Piece mouse is over" << true;
        QTest::newRow("thumbnail") << "AntIm" << graphic << "Preview Image" << true;
        QTest::newRow("time bar") << "perc" << int(QAccessible::ProgressBar) << "Speed Bar" << true;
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
        // Checked before at(), which would throw for an absent key and not say which control is
        // missing.
        QVERIFY2(nodes.count(control), qPrintable(control + " is not in the tree"));
        QAccessibleInterface* node = nodes.at(control);
        QCOMPARE(int(node->role()), role);
        QCOMPARE(node->text(QAccessible::Name), name);
        // A row with false makes no claim either way: a description there is allowed, just not
        // required.
        if (described) {
            QVERIFY(!node->text(QAccessible::Description).isEmpty());
        }
    }

    // Sweeps whatever Walk finds instead of a fixed table, so a named control added to the form
    // later is covered without a new row.
    void everyVisibleControlHasAName() {
        WindowFixture f;
        f.form->show();
        for (const auto& [objectName, node] : Walk(QAccessible::queryAccessibleInterface(f.form))) {
            const QAccessible::Role role = node->role();
            const bool used = role == QAccessible::Button || role == QAccessible::MenuItem ||
                              role == QAccessible::Graphic || role == QAccessible::ProgressBar;
            // A widget that is not shown reports itself invisible and is passed over here, which
            // is why the form has to be shown before the walk.
            if (used && !node->state().invisible) {
                QVERIFY2(!node->text(QAccessible::Name).isEmpty(), qPrintable(objectName));
            }
        }
    }

    // The nodes are fetched once and read before and after the change, so the test also shows that
    // the state comes live from the menu items and is not a snapshot.
    void speedMenuReportsItsCheckMark() {
        WindowFixture f;
        const auto nodes = Walk(QAccessible::queryAccessibleInterface(f.form));
        QVERIFY(nodes.at("N1minuto1")->state().checked);
        QVERIFY(!nodes.at("N3minuti1")->state().checked);
        // The handler is called directly with the item as its sender. No game is running, so the
        // new speed is accepted and the mark moves from 1 minute to 3 minutes.
        f.form->N3minuti1Click(f.form->N3minuti1);
        QVERIFY(!nodes.at("N1minuto1")->state().checked);
        QVERIFY(nodes.at("N3minuti1")->state().checked);
    }

    void timeBarReportsValueAndRange() {
        WindowFixture f;
        f.form->show();
        // The map is a temporary that dies at the end of this line. The pointer taken from it
        // stays good because the interface belongs to Qt, not to the map.
        QAccessibleInterface* bar = Walk(QAccessible::queryAccessibleInterface(f.form)).at("perc");
        QAccessibleValueInterface* value = bar->valueInterface();
        QVERIFY(value);
        QCOMPARE(value->minimumValue().toInt(), 0);
        QCOMPARE(value->maximumValue().toInt(), 60);
        QCOMPARE(value->currentValue().toInt(), 0);

        f.Load(f.MakePicture("p.bmp"));
        f.form->MischiaClick(f.form->Mischia);
        // Fire needs an enabled timer, so the game must be started first. Starting fills the bar
        // to 60, and one tick brings it to 59.
        WindowFixture::Fire(f.form->Timer2);
        QCOMPARE(value->currentValue().toInt(), 59);
        QCOMPARE(bar->text(QAccessible::Value), QStringLiteral("59"));
    }

    void resultsAreReadOutAsMessageBoxes_data() {
        QTest::addColumn<bool>("win");
        QTest::newRow("win") << true;
        QTest::newRow("loss") << false;
    }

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
        // Queued before the game ends, because the box blocks the code below in an event loop of
        // its own. That loop runs this callback while the box is the active modal widget.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            QAccessibleInterface* node = QAccessible::queryAccessibleInterface(box);
            role = node->role();
            name = node->text(QAccessible::Name);
            value = node->text(QAccessible::Value);
            // Without this click the box would stay open and the test would hang.
            box->button(QMessageBox::Ok)->click();
        });
        // The same reading is made for both endings: a win comes from solving the board, a loss
        // from the game timer running out.
        if (win) {
            f.SolveByClicks();
        } else {
            WindowFixture::Fire(f.form->Timer1);
        }
        // Put back before the first check, since a failing QCOMPARE leaves the function at once
        // and would skip it.
        tk::SetMessagePresenter(fixtures);
        // The role starts as NoRole, so this also fails if the callback never got as far as
        // reading the box.
        QCOMPARE(role, QAccessible::AlertMessage);
        QCOMPARE(name, QStringLiteral("Information"));
        if (win) {
            // Only the start of the winning text is compared, because the rest depends on the
            // seconds and moves of the game.
            QVERIFY2(value.startsWith(QStringLiteral("You have won in: ")), qPrintable(value));
        } else {
            QCOMPARE(value, QStringLiteral("You've Lost!"));
        }
    }
};

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
