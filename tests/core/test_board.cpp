// The board model: geometry, swaps, the solved test and the scramble.
#include "core/Board.h"
#include "core/BoardGeometry.h"
#include "core/Random.h"

#include <QTest>

#include <vector>

using namespace core;

Q_DECLARE_METATYPE(core::Cell)

class TestBoard : public QObject {
    Q_OBJECT

  private slots:
    void resetBoardIsSolvedInStorageOrder() {
        PieceGrid board;
        PieceGrid looks;
        ResetBoard(board);
        QVERIFY(IsSolved(board, looks));
        std::uint8_t expected = 6;
        for (auto piece : board.Storage())
            QCOMPARE(piece, expected++);
        QCOMPARE(board[2][3], std::uint8_t{13});
        QCOMPARE((board[Cell{5, 1}]), std::uint8_t{26});
    }

    void cellAt_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<Cell>("cell");
        QTest::newRow("origin") << 0 << 0 << 400 << 300 << Cell{1, 1};
        QTest::newRow("last pixel") << 399 << 299 << 400 << 300 << Cell{5, 5};
        QTest::newRow("second cell corner") << 80 << 60 << 400 << 300 << Cell{2, 2};
        QTest::newRow("last pixel of first cell") << 79 << 59 << 400 << 300 << Cell{1, 1};
        QTest::newRow("top right") << 399 << 0 << 400 << 300 << Cell{5, 1};
        QTest::newRow("truncates toward zero") << -79 << -59 << 400 << 300 << Cell{1, 1};
        QTest::newRow("off the right edge") << 400 << 150 << 400 << 300 << Cell{6, 3};
        QTest::newRow("odd board size") << 401 << 303 << 403 << 304 << Cell{6, 6};
        QTest::newRow("board too small for cells") << 1 << 1 << 4 << 4 << Cell{0, 0};
    }
    void cellAt() {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(Cell, cell);
        QCOMPARE(CellAt(x, y, width, height), cell);
    }

    void cellRects() {
        BoardGeometry g;
        g.ComputeCellRects(400, 300);
        QCOMPARE(g.CellRects[1][1], (TRect{0, 0, 80, 60}));
        QCOMPARE(g.CellRects[5][5], (TRect{320, 240, 400, 300}));
        QCOMPARE(g.CellRects[2][4], (TRect{80, 180, 160, 240}));
        // Every board pixel lies in exactly one cell and the cell found by CellAt is its own.
        for (int c = 1; c <= 5; ++c)
            for (int r = 1; r <= 5; ++r) {
                const TRect& rc = g.CellRects[c][r];
                QCOMPARE(rc.Width(), 80);
                QCOMPARE(rc.Height(), 60);
                QCOMPARE(CellAt(rc.Left, rc.Top, 400, 300), (Cell{c, r}));
                QCOMPARE(CellAt(rc.Right - 1, rc.Bottom - 1, 400, 300), (Cell{c, r}));
            }
        // A size that is not a multiple of five leaves a strip at the right and bottom.
        g.ComputeCellRects(403, 304);
        QCOMPARE(g.CellRects[5][5], (TRect{320, 240, 400, 300}));
    }

    void swapCells() {
        PieceGrid board;
        PieceGrid looks;
        ResetBoard(board);
        SwapCells(board, {1, 1}, {5, 5});
        QCOMPARE(board[1][1], std::uint8_t{30});
        QCOMPARE(board[5][5], std::uint8_t{6});
        QVERIFY(!IsSolved(board, looks));
        SwapCells(board, {5, 5}, {1, 1});
        QVERIFY(IsSolved(board, looks));
        SwapCells(board, {3, 2}, {3, 2});
        QVERIFY(IsSolved(board, looks));
    }

    void solvedTestLooksAtEveryEntry() {
        PieceGrid board;
        PieceGrid looks;
        for (int i = 0; i < 25; ++i) {
            ResetBoard(board);
            board.Storage()[i] = 0;
            QVERIFY2(!IsSolved(board, looks), qPrintable(QString("entry %1").arg(i)));
        }
    }

    void scrambleReplaysFromDrawSequence() {
        PieceGrid board;
        PieceGrid looks;
        // A fixed, irregular sequence of draws: 100 passes take 400 of them.
        std::vector<int> draws;
        for (int i = 0; i < 400; ++i)
            draws.push_back((i * 7 + i / 3) % 5);

        auto run = [&](std::vector<std::pair<Cell, Cell>>& calls) {
            ResetBoard(board);
            std::size_t next = 0;
            Scramble(
                board, [&] { return draws.at(next++); },
                [&](Cell a, Cell b) {
                    // The imagery is exchanged before Board: Board still holds the old pair.
                    calls.emplace_back(a, b);
                });
            QCOMPARE(next, std::size_t{400});
        };
        std::vector<std::pair<Cell, Cell>> calls;
        run(calls);
        QCOMPARE(calls.size(), std::size_t{100});
        for (std::size_t pass = 0; pass < 100; ++pass) {
            const Cell a{draws[pass * 4] + 1, draws[pass * 4 + 1] + 1};
            const Cell b{draws[pass * 4 + 2] + 1, draws[pass * 4 + 3] + 1};
            QCOMPARE(calls[pass].first, a);
            QCOMPARE(calls[pass].second, b);
        }
        // Replaying the recorded swaps on a solved board gives the same arrangement.
        const auto scrambled = board.Storage();
        ResetBoard(board);
        for (auto [a, b] : calls)
            SwapCells(board, a, b);
        QVERIFY(board.Storage() == scrambled);
        // Every piece is still there exactly once.
        std::vector<int> seen(31, 0);
        for (auto piece : scrambled)
            ++seen.at(piece);
        for (int n = 6; n <= 30; ++n)
            QCOMPARE(seen[n], 1);
    }

    void scrambleOfEqualPairsStaysSolved() {
        PieceGrid board;
        PieceGrid looks;
        ResetBoard(board);
        // Each pass draws (x, y, x, y): cell A is cell B every time.
        int n = 0;
        int swaps = 0;
        Scramble(
            board,
            [&] {
                const int pass = n / 4;
                const int v = (n % 2 == 0) ? pass % 5 : (pass * 3) % 5;
                ++n;
                return v;
            },
            [&](Cell a, Cell b) {
                QCOMPARE(a, b);
                ++swaps;
            });
        QCOMPARE(swaps, 100);
        QVERIFY(IsSolved(board, looks));
    }

    void imageryIsSwappedBeforeBoard() {
        PieceGrid board;
        PieceGrid looks;
        ResetBoard(board);
        std::vector<std::uint8_t> seenAtA;
        int n = 0;
        const int seq[] = {0, 0, 4, 4};
        Scramble(
            board, [&] { return seq[n++ % 4]; },
            [&](Cell a, Cell) { seenAtA.push_back(board[a]); });
        // Pass 1 sees the solved board at (1,1); pass 2 sees it after one exchange.
        QCOMPARE(seenAtA[0], std::uint8_t{6});
        QCOMPARE(seenAtA[1], std::uint8_t{30});
    }

    void randomIsSeededAndInRange() {
        Random random;
        random.Seed(12345);
        std::vector<int> first;
        std::vector<int> counts(5, 0);
        for (int i = 0; i < 5000; ++i) {
            const int v = random.Below(5);
            QVERIFY(v >= 0 && v < 5);
            ++counts[v];
            first.push_back(v);
        }
        for (int c : counts)
            QVERIFY2(c > 850 && c < 1150, qPrintable(QString::number(c)));
        random.Seed(12345);
        for (int i = 0; i < 5000; ++i)
            QCOMPARE(random.Below(5), first[i]);
        // std::mt19937's first output for its default seed, 5489, is 3499211612 on every
        // library; our reduction of it must not depend on the library either.
        random.Seed(5489u);
        QCOMPARE(random.Below(5), int(3499211612u % 5));
    }
};

QTEST_APPLESS_MAIN(TestBoard)
#include "test_board.moc"
