// Whole games in the playing window: loading, scrambling, picking, swapping, winning and losing.
#include "tests/window/Fixture.h"

#include "core/Board.h"
#include "core/BoardGeometry.h"
#include "core/Random.h"
#include "core/TimeLimit.h"
#include "toolkit/Application.h"
#include "toolkit/Cursors.h"
#include "toolkit/Hints.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTest>

#include <array>
#include <vector>

using namespace core;

namespace {

// Gives the cell in which a piece belongs, the reverse of core::PieceNumber. Taking 1 off before
// dividing keeps a multiple of five in its own column: piece 6 gives {1, 1}, piece 10 gives {1, 5}
// and piece 30 gives {5, 5}.
Cell HomeOf(std::uint8_t piece) {
    const int col = (piece - 1) / 5;
    return {col, piece - col * 5};
}

// Built from width and height, because a QRect made from two corners counts the second corner as
// inside and would be one pixel too large each way.
QRect Rect(const BoardGeometry& geometry, Cell c) {
    const TRect& r = geometry.CellRects[c];
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

// Every cell of the surface shows the original imagery of the piece Board says lies there.
bool SurfaceMatchesBoard(const TForm1* form, const QImage& original) {
    // The original must be a copy of the surface taken while the picture was whole and at the same
    // size. Pieces that look the same cannot be told apart here; the picture of MakeImage is used
    // where the numbers matter.
    const Game& game = form->Game();
    const BoardGeometry& geometry = form->Geometry();
    for (int c = 1; c <= 5; ++c)
        for (int r = 1; r <= 5; ++r)
            if (form->BoardSurface().copy(Rect(geometry, {c, r})) !=
                original.copy(Rect(geometry, HomeOf(game.Board()[c][r]))))
                return false;
    return true;
}

// Moves pieces with real clicks until the board holds target, cell by cell in storage order.
int PlaceByClicks(WindowFixture& f, const Grid5<std::uint8_t>& target) {
    // Works like WindowFixture::SolveByClicks but towards any arrangement. The target must hold
    // each piece once: then a cell already settled never contains a piece wanted later, and one
    // swap per wrong cell is enough. The result is the number of moves the game should have
    // counted if it ran throughout.
    const Game& game = f.form->Game();
    int swaps = 0;
    for (int c = 1; c <= 5; ++c)
        for (int r = 1; r <= 5; ++r) {
            if (game.Board()[c][r] == target[c][r])
                continue;
            for (int i = 0; i < 25; ++i)
                if (game.Board().Storage()[static_cast<std::size_t>(i)] == target[c][r]) {
                    // Picks the piece up; index 9 in storage is cell {2, 5}. The click after the
                    // loop puts it in its place.
                    f.ClickCell({i / 5 + 1, i % 5 + 1});
                    break;
                }
            f.ClickCell({c, r});
            ++swaps;
        }
    return swaps;
}

// The board is given separately because during a game it shows a hand while the four other
// controls show the forbidden sign. A failing comparison ends this helper only, but the test is
// still marked as failed.
void ExpectCursors(TForm1* form, tk::TCursor others, tk::TCursor board) {
    QCOMPARE(CursorOf(form->perc), others);
    QCOMPARE(CursorOf(form->AntIm), others);
    QCOMPARE(CursorOf(form->tassello), others);
    QCOMPARE(CursorOf(form->AntTass), others);
    QCOMPARE(CursorOf(form->Image), board);
}

} // namespace

// The tests call the form's handlers or send real mouse events, then compare three things that
// must agree: the numbers in Game, the pixels of the board's surface, and the state of timers,
// bar, cursors and hints. Tests of the play use LoadDecoded; those concerned with files go through
// Load. Where a scramble has to be repeatable, the generator is seeded immediately before the
// start.
class TestGame : public QObject {
    Q_OBJECT

  private slots:
    void loadShowsPictureAndEnablesStart() {
        WindowFixture f;
        TForm1* form = f.form;
        const Game& game = form->Game();
        f.Load(f.MakePicture("p.bmp"));
        QCOMPARE(f.dialogRuns, 1);
        QVERIFY(f.boxes.empty());
        QVERIFY(form->Mischia->isEnabled());
        QVERIFY(game.IsSolved());
        QVERIFY(form->Image->HasPicture());
        // The thumbnail has its own fixed size and need not share the picture's proportions: 400 x
        // 300 becomes 160 x 100.
        QCOMPARE(form->AntIm->Picture().size(), QSize(160, 100));
        QCOMPARE(form->BoardSurface().size(), QSize(400, 300));
        QVERIFY(form->AntIm->Stretch());
        QVERIFY(tk::EffectiveShowHint(form->AntIm));
        ExpectCursors(form, tk::crDefault, tk::crDefault);
        // The board shows the picture itself: a 400 x 300 bitmap lands pixel for pixel.
        const QImage source(f.MakePicture("p2.bmp"));
        // p2.bmp comes from the same MakeImage as p.bmp, and bitmaps lose nothing, so it serves as
        // a second copy to compare with.
        QCOMPARE(form->BoardSurface().pixel(123, 45), source.pixel(123, 45));
    }

    void startScramblesImageryAndBoardTogether() {
        WindowFixture f;
        TForm1* form = f.form;
        const Game& game = form->Game();
        f.LoadDecoded();
        // Taken while the picture is whole, which SurfaceMatchesBoard needs as its reference.
        const QImage original = form->BoardSurface().copy();
        form->Generator().Seed(7);
        form->MischiaClick(form->Mischia);
        QVERIFY(!game.IsSolved());
        QVERIFY(SurfaceMatchesBoard(form, original));
        QCOMPARE(form->Geometry().CellRects[5][5], (TRect{320, 240, 400, 300}));
        // True means that the next click will pick a piece rather than complete a swap.
        QVERIFY(game.PickPending());
        QCOMPARE(game.Moves(), 0);
        QCOMPARE(form->perc->Progress(), 60);
        QVERIFY(form->Timer1->Enabled());
        QVERIFY(form->Timer2->Enabled());
        ExpectCursors(form, tk::crNo, tk::crHandPoint);
        QVERIFY(form->tassello->HasPicture()); // the scratch piece of the last pass
        QVERIFY(form->tassello->isVisibleTo(form));
        QVERIFY(!tk::EffectiveShowHint(form->tassello));

        // The same seed replays the same scramble from the solved picture.
        const auto first = game.Board().Storage();
        // Loading again returns the board to the solved state; without that the second scramble
        // would begin from the first one's result and the same seed would end elsewhere.
        f.LoadDecoded();
        form->Generator().Seed(7);
        form->MischiaClick(form->Mischia);
        QVERIFY(game.Board().Storage() == first);
    }

    void startTwiceScramblesTheScrambledBoard() {
        WindowFixture f;
        TForm1* form = f.form;
        const Game& game = form->Game();
        f.LoadDecoded();
        const QImage original = form->BoardSurface().copy();
        form->Generator().Seed(11);
        form->MischiaClick(form->Mischia);
        // Seeded again without a new load, so the second start has to go on from the board the
        // first one left.
        form->Generator().Seed(12);
        form->MischiaClick(form->Mischia);
        const auto twice = game.Board().Storage();
        QVERIFY(SurfaceMatchesBoard(form, original));

        // A state of its own replays the two scrambles on the model alone.
        PieceGrid replay;
        ResetBoard(replay);
        // The generator is made anew for each seed, as the form's is seeded anew before each
        // start, but replay is not reset in between. That is what makes the two scrambles add up.
        for (std::uint32_t seed : {11u, 12u}) {
            Random random;
            random.Seed(seed);
            // The second function is told of each exchange; it does nothing here because the model
            // has no imagery to move.
            Scramble(
                replay, [&] { return random.Below(5); }, [](Cell, Cell) {});
        }
        QVERIFY(replay.Storage() == twice);
    }

    void startDuringGameKeepsTheLimitAndDropsThePick() {
        WindowFixture f;
        TForm1* form = f.form;
        const Game& game = form->Game();
        form->show();
        f.LoadDecoded();
        form->MischiaClick(form->Mischia);
        // The first click only picks, which turns PickPending off and shows Label2.
        f.ClickCell({1, 1});
        QVERIFY(!game.PickPending());
        QVERIFY(form->Label2->isVisible());
        // Calls the handler directly, so the bar drops a step without the timer's own countdown
        // being involved.
        form->Timer2Timer(form->Timer2);
        QCOMPARE(form->perc->Progress(), 59);
        f.ClickCell({2, 2});
        QCOMPARE(game.Moves(), 1);
        // Lets real time pass, so that the remaining times checked at the end can tell a countdown
        // left running from one begun afresh: at most 59850 of 60000 ms and 850 of 1000 ms.
        QTest::qWait(150);
        // Leaves a piece picked on purpose, for the new start to drop.
        f.ClickCell({3, 3});
        form->MischiaClick(form->Mischia);
        QVERIFY(game.PickPending());
        QCOMPARE(game.Moves(), 0);
        QCOMPARE(form->perc->Progress(), 60);
        QVERIFY(!form->Label2->isVisible());
        // Enabling running timers leaves their countdowns alone.
        QVERIFY(form->Timer1->RemainingTime() <= 60000 - 150);
        QVERIFY(form->Timer2->RemainingTime() <= 1000 - 150);
    }

    void failingLoadKeepsTheGameAsItWas_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("damaged bitmap")
            << "bad.bmp" << QByteArray("BM not really a bitmap") << "Bitmap image is not valid.";
        QTest::newRow("unknown extension")
            << "photo.xyz" << QByteArray("whatever") << "Unknown picture file extension (.xyz)";
        // No bytes means that no file is written, and an empty text means that the message need
        // only mention the path, since its wording may depend on the system.
        QTest::newRow("missing file") << "missing.jpg" << QByteArray() << "";
    }
    void failingLoadKeepsTheGameAsItWas() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        WindowFixture f;
        TForm1* form = f.form;
        const Game& game = form->Game();
        // The picture and the scrambled game that the failing load must leave in place.
        f.LoadDecoded();
        form->MischiaClick(form->Mischia);
        const QImage surface = form->BoardSurface().copy();
        const QImage thumbnail = form->AntIm->Picture().copy();
        const auto board = game.Board().Storage();

        // The picture saved here matters only for its folder, which the fixture keeps private.
        const QString path = QFileInfo(f.MakePicture("x.bmp")).absolutePath() + "/" + name;
        if (!bytes.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        // The error escapes the handler into the dispatcher, as a real click would.
        tk::Dispatch([&] {
            f.dialogAnswer = path;
            form->NuovaClick(form->Nuova);
        });
        // One box and no more: the handler does not report the error itself before the dispatcher
        // does.
        QCOMPARE(f.boxes.size(), std::size_t{1});
        QCOMPARE(f.boxes[0].kind, tk::MessageBoxRequest::Kind::Error);
        if (!text.isEmpty()) {
            QCOMPARE(f.boxes[0].text, text);
        } else {
            QVERIFY(f.boxes[0].text.contains(path));
        }
        // The game is over, with both timers stopped and the bar empty, yet board, surface and
        // thumbnail are untouched and Start stays enabled, so the old picture can be played again.
        // The cursors also remain those of the game.
        QVERIFY(!form->Timer1->Enabled());
        QVERIFY(!form->Timer2->Enabled());
        QCOMPARE(form->perc->Progress(), 0);
        QCOMPARE(form->BoardSurface(), surface);
        QCOMPARE(form->AntIm->Picture(), thumbnail);
        QVERIFY(game.Board().Storage() == board);
        QVERIFY(form->Mischia->isEnabled());
        ExpectCursors(form, tk::crNo, tk::crHandPoint);
    }

    void cancelledDialogEndsTheGame() {
        WindowFixture f;
        TForm1* form = f.form;
        const Game& game = form->Game();
        f.LoadDecoded();
        form->MischiaClick(form->Mischia);
        const QImage surface = form->BoardSurface().copy();
        // No value stands for Cancel. Merely opening the dialog has already ended the game, so the
        // outcome is the same as for a load that fails.
        f.dialogAnswer = std::nullopt;
        form->NuovaClick(form->Nuova);
        QVERIFY(!form->Timer1->Enabled());
        QVERIFY(!form->Timer2->Enabled());
        QCOMPARE(form->perc->Progress(), 0);
        QCOMPARE(form->BoardSurface(), surface);
        ExpectCursors(form, tk::crNo, tk::crHandPoint);
        // Two clicks on different cells would be a swap in a running game; here neither the
        // surface nor the count may change.
        f.ClickCell({1, 1});
        f.ClickCell({2, 1});
        QCOMPARE(form->BoardSurface(), surface);
        QCOMPARE(game.Moves(), 0);
    }

    void winFromAKnownScramble() {
        WindowFixture f;
        TForm1* form = f.form;
        const Game& game = form->Game();
        form->show();
        f.LoadDecoded();
        const QImage original = form->BoardSurface().copy();
        form->Generator().Seed(2024);
        form->MischiaClick(form->Mischia);
        // Fifteen ticks at 1 minute are 15 seconds: the bar goes from 60 to 45, and the message
        // must name the same 15.
        for (int i = 0; i < 15; ++i)
            form->Timer2Timer(form->Timer2);
        // A value the bar cannot have, so the later comparison also proves that the box was
        // opened.
        int bar = -1;
        // Runs while the player still has the box in front of them, the only moment at which the
        // bar shows the time left at the win; once the box has closed it is back at 60.
        f.whileOpen = [&](const tk::MessageBoxRequest&) {
            bar = form->perc->Progress();
            QVERIFY(!form->Timer1->Enabled()); // a won game can no longer be lost
            QVERIFY(!form->Timer2->Enabled());
        };
        const int swaps = f.SolveByClicks();
        // Guards the rest of the test against a scramble that left the picture solved.
        QVERIFY(swaps > 0);
        QCOMPARE(bar, 45);
        QCOMPARE(f.boxes.size(), std::size_t{1});
        QCOMPARE(f.boxes[0].kind, tk::MessageBoxRequest::Kind::Information);
        QCOMPARE(f.boxes[0].caption, QString("Information"));
        QCOMPARE(f.boxes[0].text.toLatin1(), "You have won in: 15 seconds \rTotal of: " +
                                                 QByteArray::number(swaps) + " MOVEMENTS ");
        QCOMPARE(game.Moves(), swaps);
        QCOMPARE(form->BoardSurface(), original); // pixel for pixel
        QVERIFY(!form->Timer1->Enabled());
        QCOMPARE(form->perc->Progress(), 60);
        QVERIFY(!form->tassello->isVisible());
        QVERIFY(!form->Label2->isVisible());
        QVERIFY(game.PickPending());
        ExpectCursors(form, tk::crDefault, tk::crDefault);
        // Clicks after the win change nothing.
        f.ClickCell({1, 1});
        f.ClickCell({5, 5});
        QVERIFY(game.IsSolved());
        QCOMPARE(f.boxes.size(), std::size_t{1});
    }

    // Two pieces of a picture swapped: the board's numbers are wrong either way, but when the
    // pieces are pixel-identical the picture looks whole and is won.
    void lookAlikePiecesWin_data() {
        QTest::addColumn<bool>("twins");
        QTest::addColumn<bool>("oddPixel");
        QTest::newRow("twins") << true << false;
        QTest::newRow("twins but for one pixel") << true << true;
        QTest::newRow("all pieces differ") << false << false;
    }
    void lookAlikePiecesWin() {
        QFETCH(bool, twins);
        QFETCH(bool, oddPixel);
        WindowFixture f;
        TForm1* form = f.form;
        const Game& game = form->Game();
        form->show();
        // On a 400 x 300 board a cell is 80 x 60, so {2, 2} begins at (80, 60) and {4, 5} at (3 x
        // 80, 4 x 60) = (240, 240). The two rectangles below are these cells in pixels.
        const Cell a{2, 2};
        const Cell b{4, 5};
        QImage picture(f.MakePicture("base.bmp"));
        const QRect cellA(80, 60, 80, 60);
        const QRect cellB(240, 240, 80, 60);
        if (twins) {
            // The painter is a temporary and finishes with this statement, so the image may be
            // changed directly afterwards.
            QPainter(&picture).drawImage(cellB.topLeft(), picture.copy(cellA));
            if (oddPixel)
                picture.setPixel(cellB.right(), cellB.bottom(),
                                 picture.pixel(cellB.right(), cellB.bottom()) ^ 1u);
        }
        // PNG keeps every pixel exact; a lossy format could make the twins differ, or hide the odd
        // pixel.
        const QString path = QFileInfo(f.MakePicture("x.bmp")).absolutePath() + "/twins.png";
        QVERIFY(picture.save(path, "PNG"));
        f.Load(path);
        const QImage original = form->BoardSurface().copy();
        // Confirms the premise on the board itself: the two cells are alike after loading only in
        // the row meant to have true twins.
        QCOMPARE(original.copy(cellA) == original.copy(cellB), twins && !oddPixel);

        form->Generator().Seed(7);
        form->MischiaClick(form->Mischia);
        Grid5<std::uint8_t> target;
        for (int c = 1; c <= 5; ++c)
            for (int r = 1; r <= 5; ++r)
                target[c][r] = PieceNumber({c, r});
        // Everything at home except these two, which trade places.
        target[a] = PieceNumber(b);
        target[b] = PieceNumber(a);
        const int swaps = PlaceByClicks(f, target);
        QCOMPARE(game.Board()[a], PieceNumber(b));
        QCOMPARE(game.Board()[b], PieceNumber(a));
        // The numbers are wrong in every row, but only with true twins does the picture look
        // whole.
        QCOMPARE(form->BoardSurface() == original, twins && !oddPixel);
        if (twins && !oddPixel) {
            // No tick was fired, so the time is 0 seconds whatever the number of moves.
            QCOMPARE(f.Texts(), QStringList{"You have won in: 0 seconds \rTotal of: " +
                                            QString::number(swaps) + " MOVEMENTS "});
            QVERIFY(!form->Timer1->Enabled());
            return;
        }
        // Anything the eye could tell apart still needs the exact place.
        QVERIFY(f.boxes.empty());
        QVERIFY(form->Timer1->Enabled());
        // Exchanging the last two pieces puts every number right and wins with one move more than
        // PlaceByClicks made.
        f.ClickCell(a);
        f.ClickCell(b);
        QCOMPARE(form->BoardSurface(), original);
        QCOMPARE(f.Texts(), QStringList{"You have won in: 0 seconds \rTotal of: " +
                                        QString::number(swaps + 1) + " MOVEMENTS "});
    }

    // The samples with plain areas: their alike pieces, exchanged among themselves, still win.
    void samplesWithAlikePiecesWin_data() {
        QTest::addColumn<QString>("name");
        // For the icon it is 24: the drawing lies within the first cell and the other cells are
        // the same plain ground.
        QTest::addColumn<int>("alike"); // cells sharing their look with another
        // The photos and drawings have 25 pieces of their own (samplePiecesAllDiffer); an icon
        // drawn at its own size leaves plain ground around it.
        QTest::newRow("icon on plain ground") << "badge.ico" << 24;
    }
    void samplesWithAlikePiecesWin() {
        QFETCH(QString, name);
        QFETCH(int, alike);
        WindowFixture f;
        TForm1* form = f.form;
        const Game& game = form->Game();
        form->show();
        f.Load(QStringLiteral(TESSAROLL_SOURCE_DIR "/images/") + name);
        // A box here means that the load failed, and its text becomes the failure message. The
        // conditional keeps boxes[0] from being read when there is none.
        QVERIFY2(f.boxes.empty(), f.boxes.empty() ? "" : qPrintable(f.boxes[0].text));
        const QImage original = form->BoardSurface().copy();
        // Each alike cell is to hold the next cell of its look, the last the first.
        Grid5<std::uint8_t> target;
        // Indexed by the look number that the game gives a cell. Zero means that the cell
        // resembles no other, so slot 0 stays empty.
        std::array<std::vector<Cell>, 31> groups;
        for (int c = 1; c <= 5; ++c)
            for (int r = 1; r <= 5; ++r) {
                target[c][r] = PieceNumber({c, r});
                if (game.Looks()[c][r] != 0)
                    groups[game.Looks()[c][r]].push_back({c, r});
            }
        int counted = 0;
        for (const std::vector<Cell>& group : groups) {
            counted += static_cast<int>(group.size());
            // Shifts each group round by one: alike cells A, B and C are to hold the pieces of B,
            // C and A. No member of a group keeps its own piece, yet the picture looks the same.
            for (std::size_t i = 0; i < group.size(); ++i)
                target[group[i]] = PieceNumber(group[(i + 1) % group.size()]);
        }
        QCOMPARE(counted, alike);
        form->Generator().Seed(11);
        form->MischiaClick(form->Mischia);
        // The number of swaps is not compared with the message, because with so many alike pieces
        // the picture can be whole before the last number is in its target place.
        PlaceByClicks(f, target);
        Grid5<std::uint8_t> home;
        for (int c = 1; c <= 5; ++c)
            for (int r = 1; r <= 5; ++r)
                home[c][r] = PieceNumber({c, r});
        QVERIFY(game.Board().Storage() !=
                home.Storage()); // the numbers are wrong, the picture whole
        QCOMPARE(form->BoardSurface(), original);
        QCOMPARE(f.boxes.size(), std::size_t{1});
        QVERIFY(f.Texts().value(0).startsWith("You have won in: "));
    }

    // The photo and drawing samples are chosen so that no two of their pieces are alike: each
    // is won only by putting every piece in its own cell.
    void samplePiecesAllDiffer_data() {
        QTest::addColumn<QString>("name");
        // Each file name doubles as the name of its row, so a failure tells which sample has
        // acquired two alike pieces.
        for (const char* name : {"scene.jpg", "harbour.jpg", "mosaic.jpg", "scene.bmp", "scene.png",
                                 "shapes.emf", "shapes.wmf"}) {
            QTest::newRow(name) << name;
        }
    }
    void samplePiecesAllDiffer() {
        QFETCH(QString, name);
        WindowFixture f;
        f.form->show();
        f.Load(QStringLiteral(TESSAROLL_SOURCE_DIR "/images/") + name);
        QVERIFY2(f.boxes.empty(), f.boxes.empty() ? "" : qPrintable(f.boxes[0].text));
        // Zero means that no other cell has the same look.
        for (int c = 1; c <= 5; ++c)
            for (int r = 1; r <= 5; ++r)
                QCOMPARE(f.form->Game().Looks()[c][r], 0);
    }

    // Putting a picked piece back on its own cell is a move like any other: it is counted,
    // although board and surface stay the same and nothing remains picked.
    void secondClickOnThePickedCellCountsAMove() {
        WindowFixture f;
        TForm1* form = f.form;
        const Game& game = form->Game();
        form->show();
        f.LoadDecoded();
        form->MischiaClick(form->Mischia);
        const QImage surface = form->BoardSurface().copy();
        const auto board = game.Board().Storage();
        f.ClickCell({3, 4});
        QCOMPARE(game.PickedCol(), 3);
        QCOMPARE(game.PickedRow(), 4);
        QVERIFY(form->tassello->isVisible());
        QVERIFY(tk::EffectiveShowHint(form->tassello));
        // One corner pixel is enough to show that the preview holds the piece from cell {3, 4}.
        QCOMPARE(form->tassello->Picture().pixel(0, 0),
                 surface.pixel(form->Geometry().CellRects[3][4].Left,
                               form->Geometry().CellRects[3][4].Top));
        // Two quick presses are one click: the piece stays picked.
        const TRect& r = form->Geometry().CellRects[3][4];
        // Five pixels in from the corner, so well inside the cell; all three events below use the
        // same point.
        const QPoint at(r.Left + 5, r.Top + 5);
        QTest::mouseClick(form->Image, Qt::LeftButton, {}, at);
        QTest::mouseDClick(form->Image, Qt::LeftButton, {}, at);
        QTest::mouseRelease(form->Image, Qt::LeftButton, {}, at);
        // The first press completed the move. Had the second one counted as a click of its own, it
        // would have picked the piece again and PickPending would be false.
        QCOMPARE(game.Moves(), 1);
        QVERIFY(game.PickPending());
        QVERIFY(game.Board().Storage() == board);
        QCOMPARE(form->BoardSurface(), surface);
        QVERIFY(!form->tassello->isVisible());
    }

    void clicksBeforeTheFirstStartAreIgnored() {
        WindowFixture f;
        const Game& game = f.form->Game();
        f.LoadDecoded();
        const QImage surface = f.form->BoardSurface().copy();
        // A picture is loaded but no game has been started, so these two clicks must neither swap
        // nor count.
        f.ClickCell({1, 1});
        f.ClickCell({2, 2});
        QCOMPARE(f.form->BoardSurface(), surface);
        QCOMPARE(game.Moves(), 0);
        QVERIFY(f.form->Label2->isHidden());
    }

    // Follows the preview of the piece under the pointer through its stages: hidden before a game,
    // shown during one, unchanged by points beyond the cells, and hidden again by a new start
    // although its picture is kept.
    void pointerPreview() {
        WindowFixture f;
        TForm1* form = f.form;
        form->show();
        f.LoadDecoded();
        QTest::mouseMove(form->Image, QPoint(10, 10));
        QVERIFY(form->Label1->isHidden()); // no game yet
        form->MischiaClick(form->Mischia);
        const QImage surface = form->BoardSurface().copy();
        // A real pointer move, through the description's binding of OnMouseMove.
        QTest::mouseMove(form->Image, QPoint(250, 130));
        QVERIFY(form->Label1->isVisible());
        QVERIFY(tk::EffectiveShowHint(form->AntTass));
        // Point (250, 130) lies in column 4, x from 240 to 319, and row 3, y from 120 to 179. The
        // preview enlarges the 80 x 60 cell to 96 x 72, so its last pixel (95, 71) must show the
        // cell's last one, (319, 179).
        QCOMPARE(form->AntTass->Picture().size(), QSize(96, 72));
        QCOMPARE(form->AntTass->Picture().pixel(95, 71), surface.pixel(319, 179));
        const QImage shown = form->AntTass->Picture().copy();
        // Far off the board (button held): ignored, nothing read outside the cells.
        form->ImageMouseMove(form->Image, {}, -500, 900);
        // The first point beyond the last cell on both axes, since the board covers 0 to 399 and 0
        // to 299.
        form->ImageMouseMove(form->Image, {}, 400, 300);
        QCOMPARE(form->AntTass->Picture(), shown);
        // Just off the left edge truncates into column 1, as the board has always done.
        form->ImageMouseMove(form->Image, {}, -40, 10);
        // Dividing -40 by the cell width of 80 gives 0 in whole numbers, the same as for column 1,
        // so the preview shows cell {1, 1}.
        QCOMPARE(form->AntTass->Picture().pixel(0, 0), surface.pixel(0, 0));
        form->MischiaClick(form->Mischia);
        QVERIFY(form->Label1->isHidden());
        QVERIFY(!tk::EffectiveShowHint(form->AntTass));
        QVERIFY(form->AntTass->HasPicture()); // the last hovered piece stays
    }

    void lossThenStartAgainFromTheScrambledBoard() {
        WindowFixture f;
        TForm1* form = f.form;
        const Game& game = form->Game();
        form->show();
        f.LoadDecoded();
        const QImage original = form->BoardSurface().copy();
        form->MischiaClick(form->Mischia);
        // Leaves a piece picked when the time runs out, so that the test can see what the loss
        // does with it.
        f.ClickCell({2, 3});
        const auto board = game.Board().Storage();
        WindowFixture::Fire(form->Timer1);
        QCOMPARE(f.Texts(), QStringList{"You've Lost!"});
        QCOMPARE(f.boxes[0].caption, QString("Information"));
        QVERIFY(!form->Timer1->Enabled());
        QVERIFY(!form->Timer2->Enabled());
        QCOMPARE(form->perc->Progress(), 0);
        ExpectCursors(form, tk::crDefault, tk::crDefault);
        QVERIFY(game.Board().Storage() == board);
        QVERIFY(!game.PickPending());
        QVERIFY(form->Label2->isVisible()); // the picked piece stays shown
        // With a piece still picked this would be the second half of a swap, but a lost game takes
        // no more clicks.
        f.ClickCell({4, 4});
        QVERIFY(game.Board().Storage() == board);

        form->Generator().Seed(99);
        form->MischiaClick(form->Mischia);
        const auto again = game.Board().Storage();
        PieceGrid replay;
        // The model starts from the lost board, not from a solved one, because the form is
        // expected to scramble what was left.
        replay.Storage() = board;
        Random random;
        random.Seed(99);
        Scramble(
            replay, [&] { return random.Below(5); }, [](Cell, Cell) {});
        QVERIFY(replay.Storage() == again);
        QVERIFY(SurfaceMatchesBoard(form, original));
    }

    void speedIsRefusedDuringAGame() {
        WindowFixture f;
        TForm1* form = f.form;
        const Game& game = form->Game();
        f.LoadDecoded();
        form->MischiaClick(form->Mischia);
        // Goes through the menu item as the player would, so a refusal must leave the check mark,
        // the minutes and both intervals alone.
        form->N5minuti1->trigger();
        QVERIFY(form->N1minuto1->isChecked());
        QVERIFY(!form->N5minuti1->isChecked());
        QCOMPARE(game.Minutes(), 1);
        QCOMPARE(form->Timer1->Interval(), 60000);
        QCOMPARE(form->Timer2->Interval(), 1000);
        // The loss ends the game, after which the same choice is accepted.
        WindowFixture::Fire(form->Timer1);
        form->N5minuti1->trigger();
        QCOMPARE(game.Minutes(), 5);
        form->MischiaClick(form->Mischia);
        // A 5 minute game has 300000 ms and ticks every 5000 ms. These bounds allow for time
        // already elapsed and still rule out the 3 minute values of 180000 and 3000.
        QVERIFY(form->Timer1->RemainingTime() > 200000);
        QVERIFY(form->Timer2->RemainingTime() > 4000);
    }

    void ticksHoldAtZero() {
        WindowFixture f;
        TForm1* form = f.form;
        f.LoadDecoded();
        form->MischiaClick(form->Mischia);
        // Five ticks more than the bar has steps. Fire insists on an enabled timer, so Timer2 must
        // still be running at the last one.
        for (int i = 0; i < 65; ++i)
            WindowFixture::Fire(form->Timer2);
        QCOMPARE(form->perc->Progress(), 0);
        // An empty bar is not a loss by itself; Timer1 alone decides that.
        QVERIFY(form->Timer1->Enabled());
    }

    void iconSitsAtTheTopLeftAndTheGamePlays() {
        WindowFixture f;
        TForm1* form = f.form;
        QImage icon(32, 32, QImage::Format_ARGB32);
        // Fully transparent except for a square of 24 x 24 inside a border of 4 pixels, so both
        // the drawing and the ground behind it can be checked.
        icon.fill(qRgba(0, 0, 0, 0));
        for (int y = 4; y < 28; ++y)
            for (int x = 4; x < 28; ++x)
                icon.setPixel(x, y, qRgb(200, 20 + x, 30 + y));
        const QString path = QFileInfo(f.MakePicture("x.bmp")).absolutePath() + "/i.ico";
        QVERIFY(icon.save(path, "ICO"));
        f.Load(path);
        QVERIFY2(f.boxes.empty(), f.boxes.empty() ? "" : qPrintable(f.boxes[0].text));
        const QImage& surface = form->BoardSurface();
        // The icon is drawn unscaled from the corner, so surface and icon coordinates agree: at
        // (10, 10) the formula gives red 200, green 20 + 10 and blue 30 + 10.
        QCOMPARE(surface.pixel(10, 10), qRgb(200, 30, 40));
        QCOMPARE(surface.pixel(0, 0), qRgb(192, 192, 192)); // transparent: the window's silver
        // Well outside the 32 x 32 icon, where only the ground shows.
        QCOMPARE(surface.pixel(200, 200), qRgb(192, 192, 192));
        // A copy, since surface is a reference and would follow the scramble.
        const QImage original = surface.copy();
        form->MischiaClick(form->Mischia);
        f.SolveByClicks();
        QCOMPARE(form->BoardSurface(), original);
        QVERIFY(f.Texts().value(0).startsWith("You have won in: "));
    }
};

// Supplies a main that creates the QApplication the widgets need and runs the private slots above
// as tests.
QTEST_MAIN(TestGame)
#include "test_game.moc"
