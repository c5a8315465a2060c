// Pieces that look alike: the table of looks, and the solved test that judges by it.
#include "core/Board.h"
#include "core/Looks.h"

#include <QList>
#include <QTest>

using namespace core;

Q_DECLARE_METATYPE(core::Cell)

namespace {

// A board whose cells hold groups of alike pieces: every cell of a group gets the group's look.
Grid5<std::uint8_t> LooksFromGroups(const QList<QList<Cell>>& groups) {
    Grid5<std::uint8_t> looks;
    for (const QList<Cell>& group : groups)
        for (const Cell& cell : group)
            looks[cell] = PieceNumber(group.front());
    return looks;
}

} // namespace

class TestLooks : public QObject {
    Q_OBJECT

  private slots:
    // Each row: which cells look alike, the swaps made on a solved board, and whether the
    // picture then counts as whole.
    void solvedWithLooks_data() {
        QTest::addColumn<QList<QList<Cell>>>("groups");
        QTest::addColumn<QList<Cell>>("swaps"); // pairs
        QTest::addColumn<bool>("solved");
        const Cell a{1, 1}, b{3, 2}, c{5, 5}, d{2, 4}, e{4, 1};
        QTest::newRow("all differ, untouched") << QList<QList<Cell>>{} << QList<Cell>{} << true;
        QTest::newRow("all differ, one swap") << QList<QList<Cell>>{} << QList<Cell>{a, b} << false;
        QTest::newRow("twins swapped") << QList<QList<Cell>>{{a, b}} << QList<Cell>{a, b} << true;
        QTest::newRow("twins, another pair swapped")
            << QList<QList<Cell>>{{a, b}} << QList<Cell>{c, d} << false;
        QTest::newRow("twin swapped with a stranger")
            << QList<QList<Cell>>{{a, b}} << QList<Cell>{a, c} << false;
        QTest::newRow("triplets rotated")
            << QList<QList<Cell>>{{a, b, c}} << QList<Cell>{a, b, b, c} << true;
        QTest::newRow("two groups, swaps within each")
            << QList<QList<Cell>>{{a, b}, {c, d, e}} << QList<Cell>{a, b, e, c} << true;
        QTest::newRow("two groups, swap across them")
            << QList<QList<Cell>>{{a, b}, {c, d}} << QList<Cell>{b, c} << false;
        QTest::newRow("last cell twin of the first, swapped")
            << QList<QList<Cell>>{{a, c}} << QList<Cell>{c, a} << true;
    }
    void solvedWithLooks() {
        QFETCH(QList<QList<Cell>>, groups);
        QFETCH(QList<Cell>, swaps);
        QFETCH(bool, solved);
        PieceGrid board;
        PieceGrid looks;
        ResetBoard(board);
        looks = LooksFromGroups(groups);
        for (qsizetype i = 0; i + 1 < swaps.size(); i += 2)
            SwapCells(board, swaps[i], swaps[i + 1]);
        QCOMPARE(IsSolved(board, looks), solved);
    }

    // A table that does not say two cells look alike never lets them stand in for each other.
    void lookZeroOrMismatchedNeverMatches_data() {
        QTest::addColumn<int>("lookA");
        QTest::addColumn<int>("lookB");
        QTest::newRow("both unknown") << 0 << 0;
        QTest::newRow("only the first known") << 6 << 0;
        QTest::newRow("only the second known") << 0 << 6;
        QTest::newRow("different looks") << 6 << 17;
    }
    void lookZeroOrMismatchedNeverMatches() {
        QFETCH(int, lookA);
        QFETCH(int, lookB);
        PieceGrid board;
        PieceGrid looks;
        ResetBoard(board);
        const Cell a{1, 1}, b{3, 2};
        looks[a] = static_cast<std::uint8_t>(lookA);
        looks[b] = static_cast<std::uint8_t>(lookB);
        SwapCells(board, a, b);
        QVERIFY(!IsSolved(board, looks));
    }

    // Pieces outside 6..30 (a board never reset) belong nowhere, whatever the looks say.
    void unresetBoardIsNeverSolved() {
        PieceGrid board;
        PieceGrid looks;
        for (auto& look : looks.Storage())
            look = 6;
        QVERIFY(!IsSolved(board, looks));
    }

    // Each row: a picture as one shade per cell; the looks name the first cell of each shade
    // that more than one cell shares, and 0 for a shade of its own.
    void looksOf_data() {
        QTest::addColumn<QList<int>>("shades"); // 25, in storage order
        QTest::addColumn<QList<int>>("looks");
        QList<int> distinct;
        for (int i = 0; i < 25; ++i)
            distinct << i;
        QTest::newRow("all differ") << distinct << QList<int>(25, 0);
        QList<int> twins = distinct;
        twins[7] = twins[2]; // (2,3) looks like (1,3)
        QList<int> twinLooks(25, 0);
        twinLooks[2] = twinLooks[7] = 8;
        QTest::newRow("one pair") << twins << twinLooks;
        QList<int> groups = distinct;
        groups[24] = groups[10] = groups[3] = 99; // (1,4), (3,1), (5,5)
        groups[20] = groups[21] = 98;             // (5,1), (5,2)
        QList<int> groupLooks(25, 0);
        groupLooks[3] = groupLooks[10] = groupLooks[24] = 9;
        groupLooks[20] = groupLooks[21] = 26;
        QTest::newRow("a triple and a pair") << groups << groupLooks;
        QTest::newRow("all alike") << QList<int>(25, 5) << QList<int>(25, 6);
        QList<int> silver(25, 1); // an icon in the corner of a plain board
        silver[0] = 2;
        QList<int> silverLooks(25, 7);
        silverLooks[0] = 0;
        QTest::newRow("one piece on plain ground") << silver << silverLooks;
    }
    void looksOf() {
        QFETCH(QList<int>, shades);
        QFETCH(QList<int>, looks);
        const auto index = [](Cell c) { return (c.Col - 1) * 5 + (c.Row - 1); };
        const Grid5<std::uint8_t> got =
            LooksOf([&](Cell a, Cell b) { return shades[index(a)] == shades[index(b)]; });
        for (int i = 0; i < 25; ++i)
            QCOMPARE(int(got.Storage()[static_cast<std::size_t>(i)]), looks[i]);
    }

    // The table from a picture makes the solved test accept exactly the swaps the eye cannot see.
    void looksOfFeedsTheSolvedTest() {
        QList<int> shades;
        for (int i = 0; i < 25; ++i)
            shades << (i % 3 == 0 ? 0 : i);
        const auto index = [](Cell c) { return (c.Col - 1) * 5 + (c.Row - 1); };
        PieceGrid board;
        PieceGrid looks;
        ResetBoard(board);
        looks = LooksOf([&](Cell a, Cell b) { return shades[index(a)] == shades[index(b)]; });
        SwapCells(board, {1, 1}, {5, 5}); // storage 0 and 24: both shade 0
        SwapCells(board, {1, 4}, {2, 2}); // storage 3 and 6: both shade 0
        QVERIFY(IsSolved(board, looks));
        SwapCells(board, {1, 2}, {1, 3}); // storage 1 and 2: shades 1 and 2
        QVERIFY(!IsSolved(board, looks));
    }
};

QTEST_MAIN(TestLooks)
#include "test_looks.moc"
