// The rules of a game played through core::Game alone: no window, no clock, no picture helper.
#include "core/Game.h"

#include "core/Board.h"
#include "core/TimeLimit.h"

#include <QStringList>
#include <QTest>

#include <vector>

using namespace core;

namespace {

// The state a script must leave; every field is compared in every row.
struct Expect {
    // The defaults describe a Game just constructed, so a row names only the fields that differ
    // from that. Designated initializers must follow the order of declaration, so a new field has
    // to be placed with the rows in mind.
    Phase phase = Phase::NoPicture;
    int moves = 0;
    int bar = 0;
    // True while the next accepted click would pick a cell: a pick turns it false, the swap that
    // follows turns it true again.
    bool pickPending = false;
    int pickedCol = 0; // PickedCol, PickedRow
    int pickedRow = 0;
    // Comes from clicks alone. A limit, tick or start later in the script leaves it as the last
    // click set it, and without a click it stays Ignored.
    ClickOutcome::Kind last = ClickOutcome::Kind::Ignored; // the last click's outcome
    int seconds = 0;                                       // the last click's reported seconds
    int minutes = 1;
    // False before any picture is loaded, because a board never reset does not count as solved.
    bool solved = false;
};

// Draws for a scramble: "one" exchanges (1,1) and (1,2) and then draws A = B 99 times, leaving
// the board one swap from solved; "none" draws A = B in all 100 passes.
std::vector<int> Draws(const QString& name) {
    // A scramble makes 100 passes of four draws each: column and row of A, then column and row of
    // B, counted from 0. All zeros therefore give A = B = (1,1) in every pass.
    std::vector<int> draws(400, 0);
    if (name == QLatin1String("one")) {
        draws[3] = 1; // pass 1: A = (1,1), B = (1,2)
    }
    return draws;
}

// Cells (1,1) and (1,2) of the picture are alike; the others are all different.
PieceGrid AlikeLooks() {
    // The other entries stay 0, which the solved test never takes as a match, so only these two
    // cells can stand in for each other.
    PieceGrid looks;
    looks[1][1] = looks[1][2] = PieceNumber({1, 1});
    return looks;
}

// Plays a script of events separated by ";": load, load alike, stop, start one|none, click C R,
// tick [xN], limit, speed M.
ClickOutcome Play(Game& game, const QString& script) {
    ClickOutcome last;
    // Skipping empty parts lets the script "" play no event at all, which is how the row for the
    // program start works.
    for (const QString& step : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // simplified drops the blank left after each ";", so w[0] is always the event's name and
        // its arguments follow.
        const QStringList w = step.simplified().split(QLatin1Char(' '));
        const QString& event = w[0];
        if (event == QLatin1String("load")) {
            game.Load(w.size() > 1 ? AlikeLooks() : PieceGrid{});
        } else if (event == QLatin1String("stop")) {
            game.Stop();
        } else if (event == QLatin1String("start")) {
            // The draws are built anew for every start, so a second start in a script does not
            // continue the first one's sequence. at() throws if a scramble asks for more than 400.
            const std::vector<int> draws = Draws(w.at(1));
            std::size_t next = 0;
            game.Start([&] { return draws.at(next++); }, [](Cell, Cell) {});
        } else if (event == QLatin1String("click")) {
            last = game.Click({w.at(1).toInt(), w.at(2).toInt()});
        } else if (event == QLatin1String("tick")) {
            // mid(1) cuts off the leading x: "x15" gives 15 ticks, and a bare "tick" gives one.
            const int times = w.size() > 1 ? w[1].mid(1).toInt() : 1;
            for (int i = 0; i < times; ++i) {
                game.Tick();
            }
        } else if (event == QLatin1String("limit")) {
            game.LimitElapsed();
        } else if (event == QLatin1String("speed")) {
            game.ChooseSpeed(w.at(1).toInt());
        } else {
            // Aborts the program, because a misspelt event that was merely skipped could leave a
            // row passing without testing what its name says.
            qFatal("unknown event %s", qPrintable(step));
        }
    }
    return last;
}

} // namespace

// Lets QTest carry an Expect in a data column. The macro specializes a Qt template, so it has to
// stand outside the unnamed namespace above.
Q_DECLARE_METATYPE(Expect)

class TestRules : public QObject {
    Q_OBJECT

  private slots:
    void rules_data() {
        using K = ClickOutcome::Kind;
        QTest::addColumn<QString>("script");
        QTest::addColumn<Expect>("expect");
        // "start one" leaves only (1,1) and (1,2) exchanged, so picking one and placing it on the
        // other puts the board right in a single move.
        const QString win = "load; start one; click 1 1; click 1 2";

        // Before a game
        QTest::newRow("program start") << "" << Expect{};
        QTest::newRow("clicks before any picture") << "click 1 1; click 1 2" << Expect{};
        QTest::newRow("Start ! without a picture does nothing") << "start one" << Expect{};
        QTest::newRow("a loaded picture lies solved")
            << "load" << Expect{.phase = Phase::Ready, .solved = true};
        QTest::newRow("clicks before the first Start !")
            << "load; click 1 1; click 1 2" << Expect{.phase = Phase::Ready, .solved = true};

        // Picking and swapping
        QTest::newRow("Start ! scrambles and fills the bar")
            << "load; start one" << Expect{.phase = Phase::Running, .bar = 60, .pickPending = true};
        QTest::newRow("first click picks") << "load; start one; click 3 4"
                                           << Expect{.phase = Phase::Running,
                                                     .bar = 60,
                                                     .pickedCol = 3,
                                                     .pickedRow = 4,
                                                     .last = K::Picked};
        // The picked cell stays (3,4) after the swap; the second cell is never stored there. Only
        // pickPending tells whether that pick is still open.
        QTest::newRow("second click swaps and counts") << "load; start one; click 3 4; click 2 2"
                                                       << Expect{.phase = Phase::Running,
                                                                 .moves = 1,
                                                                 .bar = 60,
                                                                 .pickPending = true,
                                                                 .pickedCol = 3,
                                                                 .pickedRow = 4,
                                                                 .last = K::Swapped};
        // Exchanging a cell with itself changes nothing on the board, yet it is a full move. It
        // does not win here because "start one" left two other pieces out of place.
        QTest::newRow("placing on the picked cell counts a move")
            << "load; start one; click 3 4; click 3 4"
            << Expect{.phase = Phase::Running,
                      .moves = 1,
                      .bar = 60,
                      .pickPending = true,
                      .pickedCol = 3,
                      .pickedRow = 4,
                      .last = K::Swapped};
        // Columns and rows run from 1 to 5, so these clicks lie past the right edge, before the
        // first column and above the first row. None of them uses up the pending pick.
        QTest::newRow("clicks off the cells are ignored")
            << "load; start one; click 6 1; click 0 3; click 2 -1"
            << Expect{.phase = Phase::Running, .bar = 60, .pickPending = true};

        // Winning
        QTest::newRow("the winning swap is counted") << win
                                                     << Expect{.phase = Phase::Won,
                                                               .moves = 1,
                                                               .bar = 60,
                                                               .pickPending = true,
                                                               .pickedCol = 1,
                                                               .pickedRow = 1,
                                                               .last = K::Won,
                                                               .solved = true};
        // The bar has fallen from 60 to 45 when the winning click comes, and one tick of a
        // one-minute game is worth one second: 15. The win also refills the bar to 60, so the
        // seconds must be worked out before that.
        QTest::newRow("a win reports the ticks counted")
            << "load; start one; tick x15; click 1 1; click 1 2"
            << Expect{.phase = Phase::Won,
                      .moves = 1,
                      .bar = 60,
                      .pickPending = true,
                      .pickedCol = 1,
                      .pickedRow = 1,
                      .last = K::Won,
                      .seconds = 15,
                      .solved = true};
        // 19 ticks take the bar from 60 to 41, and with a limit of 3 minutes each tick is worth 3
        // seconds: 19 * 3 = 57. The two cells are clicked in the opposite order to the other wins,
        // hence the picked row 2.
        QTest::newRow("3 minutes, won with the bar at 41")
            << "speed 3; load; start one; tick x19; click 1 2; click 1 1"
            << Expect{.phase = Phase::Won,
                      .moves = 1,
                      .bar = 60,
                      .pickPending = true,
                      .pickedCol = 1,
                      .pickedRow = 2,
                      .last = K::Won,
                      .seconds = 57,
                      .minutes = 3,
                      .solved = true};
        // An empty bar does not end the game; only the limit does. The clicks that come before it
        // still win, with 60 ticks of 5 seconds making 300, and the limit arriving afterwards must
        // not turn the win into a loss.
        QTest::newRow("won at the last tick, the limit pending")
            << "speed 5; load; start one; tick x60; click 1 1; click 1 2; limit"
            << Expect{.phase = Phase::Won,
                      .moves = 1,
                      .bar = 60,
                      .pickPending = true,
                      .pickedCol = 1,
                      .pickedRow = 1,
                      .last = K::Won,
                      .seconds = 300,
                      .minutes = 5,
                      .solved = true};
        // Start leaves the game Running even when the scramble ends on a solved board, since the
        // board is judged after a swap. Placing (4,4) on itself is enough to trigger that test.
        QTest::newRow("a solved scramble is won only by a swap")
            << "load; start none; tick x2; click 4 4; click 4 4"
            << Expect{.phase = Phase::Won,
                      .moves = 1,
                      .bar = 60,
                      .pickPending = true,
                      .pickedCol = 4,
                      .pickedRow = 4,
                      .last = K::Won,
                      .seconds = 2,
                      .solved = true};
        // The scramble exchanged exactly the two alike cells, so the pieces are out of place but
        // the picture looks whole. The swap of (5,5) with itself only brings on the solved test.
        QTest::newRow("alike pieces exchanged look whole and win")
            << "load alike; start one; click 5 5; click 5 5"
            << Expect{.phase = Phase::Won,
                      .moves = 1,
                      .bar = 60,
                      .pickPending = true,
                      .pickedCol = 5,
                      .pickedRow = 5,
                      .last = K::Won,
                      .solved = true};
        // The last outcome falls back to Ignored because the clicks after the win are the latest
        // ones; moves, pick and bar keep what the win left.
        QTest::newRow("clicks after a win are ignored") << win + "; click 2 2; click 3 3; tick"
                                                        << Expect{.phase = Phase::Won,
                                                                  .moves = 1,
                                                                  .bar = 60,
                                                                  .pickPending = true,
                                                                  .pickedCol = 1,
                                                                  .pickedRow = 1,
                                                                  .solved = true};

        // Time
        QTest::newRow("ticks hold at zero")
            << "load; start one; tick x65" << Expect{.phase = Phase::Running, .pickPending = true};
        // Three ticks leave the bar at 57, so the expected 0 shows that losing empties it. The
        // open pick stays open: pickPending is still false.
        QTest::newRow("the limit loses and keeps the pick")
            << "load; start one; tick x3; click 2 3; limit"
            << Expect{.phase = Phase::Lost, .pickedCol = 2, .pickedRow = 3, .last = K::Picked};
        QTest::newRow("clicks and ticks after a loss are ignored")
            << "load; start one; click 2 3; limit; click 4 4; tick"
            << Expect{.phase = Phase::Lost, .pickedCol = 2, .pickedRow = 3};
        QTest::newRow("the limit and ticks outside a game do nothing")
            << "load; limit; tick" << Expect{.phase = Phase::Ready, .solved = true};

        // Start !, Load Image and Speed
        QTest::newRow("Start ! during a game restarts bar, pick and moves")
            << "load; start one; tick x20; click 1 1; click 3 3; click 2 2; start none"
            << Expect{.phase = Phase::Running,
                      .bar = 60,
                      .pickPending = true,
                      .pickedCol = 2,
                      .pickedRow = 2,
                      .last = K::Picked};
        QTest::newRow("Start ! after a loss plays the board as it lies")
            << "load; start one; limit; start none"
            << Expect{.phase = Phase::Running, .bar = 60, .pickPending = true};
        // Stopping empties the bar but keeps the unsolved board and the open pick. The click on
        // (1,2), which would have won a running game, is ignored.
        QTest::newRow("Load Image stops a game, the board as it lies")
            << "load; start one; tick x5; click 1 1; stop; click 1 2"
            << Expect{.phase = Phase::Ready, .pickedCol = 1, .pickedRow = 1};
        // Unlike stop alone, load lays the pieces out in order again, so the board the scramble
        // had disturbed is solved.
        QTest::newRow("a loaded picture ends a game solved")
            << "load; start one; stop; load"
            << Expect{.phase = Phase::Ready, .pickPending = true, .solved = true};
        QTest::newRow("Load Image without a picture") << "stop; click 1 1" << Expect{};
        QTest::newRow("speed before any picture") << "speed 3" << Expect{.minutes = 3};
        // The minutes stay at 1: a change in mid-game would alter what the ticks already counted
        // are worth. Before a game and after a win or loss the choice is taken.
        QTest::newRow("speed during a game is refused")
            << "load; start one; speed 5"
            << Expect{.phase = Phase::Running, .bar = 60, .pickPending = true};
        QTest::newRow("speed after a loss")
            << "load; start one; limit; speed 5"
            << Expect{.phase = Phase::Lost, .pickPending = true, .minutes = 5};
        QTest::newRow("speed after a win") << win + "; speed 3"
                                           << Expect{.phase = Phase::Won,
                                                     .moves = 1,
                                                     .bar = 60,
                                                     .pickPending = true,
                                                     .pickedCol = 1,
                                                     .pickedRow = 1,
                                                     .last = K::Won,
                                                     .minutes = 3,
                                                     .solved = true};
        // The first choice is accepted, so the 3 that remains shows that a refused value leaves
        // the earlier one in place instead of falling back to the default of 1.
        QTest::newRow("a limit not offered is refused")
            << "speed 3; speed 2; speed 0; speed -1" << Expect{.minutes = 3};
    }
    void rules() {
        QFETCH(QString, script);
        QFETCH(Expect, expect);
        Game game;
        const ClickOutcome last = Play(game, script);
        QCOMPARE(game.State(), expect.phase);
        QCOMPARE(game.Running(), expect.phase == Phase::Running);
        QCOMPARE(game.Moves(), expect.moves);
        QCOMPARE(game.Bar(), expect.bar);
        QCOMPARE(game.PickPending(), expect.pickPending);
        QCOMPARE(game.PickedCol(), expect.pickedCol);
        QCOMPARE(game.PickedRow(), expect.pickedRow);
        QCOMPARE(last.kind, expect.last);
        QCOMPARE(last.seconds, expect.seconds);
        QCOMPARE(game.Minutes(), expect.minutes);
        // The periods are compared with those derived from the expected minutes, so a speed that
        // was refused must leave the timing unchanged too.
        QCOMPARE(game.LimitPeriod(), LimitPeriod(expect.minutes));
        QCOMPARE(game.TickPeriod(), TickPeriod(LimitPeriod(expect.minutes)));
        QCOMPARE(game.IsSolved(), expect.solved);
    }

    // The outcome names the cells whose imagery the window exchanges, and the board follows.
    void clickNamesTheCellsToCopy() {
        Game game;
        game.Load({});
        // Drawing 0 throughout exchanges (1,1) with itself in every pass, so the board is still in
        // its reset order and the pieces at (3,4) and (5,1) are known beforehand.
        game.Start([] { return 0; }, [](Cell, Cell) {});
        const ClickOutcome pick = game.Click({3, 4});
        QCOMPARE(pick.kind, ClickOutcome::Kind::Picked);
        QCOMPARE(pick.cell, (Cell{3, 4}));
        const ClickOutcome place = game.Click({5, 1});
        QCOMPARE(place.kind, ClickOutcome::Kind::Swapped);
        QCOMPARE(place.picked, (Cell{3, 4}));
        QCOMPARE(place.cell, (Cell{5, 1}));
        // On the reset board (3,4) holds 19 and (5,1) holds 26; after the swap each cell must hold
        // the other's number.
        QCOMPARE(game.Board()[3][4], PieceNumber({5, 1}));
        QCOMPARE(game.Board()[5][1], PieceNumber({3, 4}));
    }

    // Start ! scrambles the board as it lies with the draws given, imagery first.
    void startScramblesWithTheDrawsGiven() {
        // Two starts at 400 draws each use up all 800. The sequence is irregular, so draws taken
        // in the wrong order would be likely to give another arrangement.
        std::vector<int> draws;
        for (int i = 0; i < 800; ++i)
            draws.push_back((i * 7 + i / 3) % 5);
        Game game;
        game.Load({});
        std::size_t next = 0;
        int exchanges = 0;
        // next is captured by reference, so the second start goes on at draw 400 where the first
        // ended.
        const auto draw = [&] { return draws.at(next++); };
        QVERIFY(game.Start(draw, [&](Cell, Cell) { ++exchanges; }));
        QVERIFY(game.Start(draw, [&](Cell, Cell) { ++exchanges; }));
        QCOMPARE(next, std::size_t{800});
        // The callback runs once per pass, even when both cells are the same: 2 * 100.
        QCOMPARE(exchanges, 200);
        PieceGrid replay;
        ResetBoard(replay);
        // Rewinding gives the replay the same draws. It runs both scrambles without a reset
        // between them, so the boards agree only if the second Start also builds on the first
        // one's result.
        next = 0;
        Scramble(replay, draw, [](Cell, Cell) {});
        Scramble(replay, draw, [](Cell, Cell) {});
        QVERIFY(game.Board() == replay);
        // Guards against an empty comparison, where both boards were equal merely because nothing
        // had been scrambled.
        QVERIFY(!game.IsSolved());
    }
};

QTEST_MAIN(TestRules)
#include "test_rules.moc"
