// The statistics window and its grid, offscreen: layout, loading, scrolling, selection, sizing.
#include "Unit2/Unit2.h"
#include "tests/stats/CellBytes.h"
#include "toolkit/Exception.h"
#include "toolkit/grid/ShownText.h"
#include "toolkit/grid/TStringGrid.h"

#include <QAccessible>
#include <QApplication>
#include <QFrame>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Drives a real TForm2 and its TStringGrid through Qt Test, checking geometry, contents, pixels
// and accessibility. A typical test writes a score file with WriteScores, builds the form, calls
// FormCreate to load it, shows the window and then sends input or reads the grid back. WriteScores
// must come before FormCreate, which takes the counts and cells from the file. The tests share one
// temporary data folder, and init removes the score file in it, so a test that writes none runs
// without one. PixelIn samples the painted grid where colours matter, while CellBytes reads the
// stored cells behind it.
class TestStatsWindow : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void layoutFollowsTheDescription();
    void loadsWithoutAFileAndShowsHeaders();
    void errorLeavesWhatWasLoaded();
    void hugeCountsScrollToTheLastCell();
    void headerRowIsFixedAndButtonColoured();
    void singleRowHasNoHeaderRow();
    void keyboardAndMouseSelectWholeRows();
    void draggingAHeaderLineResizesTheColumn();
    void narrowingTheLastColumnAtTheFarRightFollowsThePointer();
    void closingOnlyHides();
    // Qt Test pairs a slot with the one of the same name plus _data: the body runs once for each
    // row added there, and QFETCH picks the row's values by column name.
    void longCellsDrawAsTheirWholeText_data();
    void longCellsDrawAsTheirWholeText();
    void longCellIsJudgedOnAllItsBytes_data();
    void longCellIsJudgedOnAllItsBytes();
    void tableIsToldToAssistiveTechnology();
    void hugeTableIsToldByItsFirstCells();

  private:
    void WriteScores(const QByteArray& bytes);
    static QColor PixelIn(tk::TStringGrid* grid, qint64 col, qint64 row);

    // Lives as long as the test object, so one folder serves the whole run and is deleted with its
    // contents at the end.
    QTemporaryDir data_;
};

// Runs once before the first test. A failed check here makes Qt Test skip the tests, which keeps
// them from running against some other score file.
void TestStatsWindow::initTestCase() {
    QVERIFY(data_.isValid());
    // Must precede the first use of ScoreFilePath, whose result follows this variable. Without it
    // the tests would write to and delete the score file in the user's own data folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(data_.path()));
    QCOMPARE(ScoreFilePath(), data_.path() + "/tessaroll/highscores.dat");
    // QFile creates a file but not its parent folders, so WriteScores would fail to open the path
    // without this.
    QVERIFY(QDir().mkpath(data_.path() + "/tessaroll"));
}

// Qt Test calls this before each test and again before each data row. The result of the removal is
// ignored because there is often no file to remove.
void TestStatsWindow::init() {
    QFile::remove(ScoreFilePath());
}

// Takes the raw file bytes: the column count, the row count, then one cell per line, column by
// column from the top row down. A failed check returns only from this helper; the test is marked
// as failed, but its caller carries on.
void TestStatsWindow::WriteScores(const QByteArray& bytes) {
    QFile file(ScoreFilePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file object closes, and so flushes, on return; the bytes are on disk before the caller
    // loads them.
    QCOMPARE(file.write(bytes), bytes.size());
}

// Returns the background colour painted in a cell, or an invalid colour when the cell is not on
// screen. Cell coordinates index the grabbed image directly, which holds when one widget pixel is
// one image pixel.
QColor TestStatsWindow::PixelIn(tk::TStringGrid* grid, qint64 col, qint64 row) {
    const QRect cell = grid->CellRect(col, row);
    if (cell.isEmpty()) {
        return {};
    }
    // The cell's lower right corner: clear of the text, inside the grid lines.
    return grid->viewport()->grab().toImage().pixelColor(cell.right() - 1, cell.bottom() - 1);
}

void TestStatsWindow::layoutFollowsTheDescription() {
    TForm2 form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Stats"));
    QVERIFY(!form.isVisible());
    QCOMPARE(form.pos(), QPoint(297, 304));
    QCOMPARE(form.size(), QSize(647, 276));
    // Of one fixed size, so tiling compositors float it at that size: no maximise box either.
    QCOMPARE(form.minimumSize(), QSize(647, 276));
    QCOMPARE(form.maximumSize(), QSize(647, 276));
    QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(form.palette().color(QPalette::Window), QColor(192, 192, 192));
    QCOMPARE(form.font().pixelSize(), 11);
    QCOMPARE(form.Bevel1->geometry(), QRect(8, 8, 633, 233));
    QCOMPARE(form.Bevel1->frameShadow(), QFrame::Sunken);

    tk::TStringGrid* grid = form.StringGrid1;
    QCOMPARE(grid->geometry(), QRect(16, 16, 617, 217));
    QCOMPARE(grid->ColCount(), 8);
    QCOMPARE(grid->RowCount(), 2);
    QCOMPARE(grid->FixedRows(), 1);
    QCOMPARE(grid->DefaultRowHeight(), 18);
    // Nine widths for eight columns: the last entry checks that a column beyond the current count
    // already has a width, ready for a file that asks for more.
    const QList<int> widths = {154, 86, 97, 97, 92, 81, 64, 64, 64};
    for (int col = 0; col < widths.size(); ++col) {
        QCOMPARE(grid->ColWidth(col), widths[col]);
    }
    QCOMPARE(grid->focusPolicy(), Qt::StrongFocus);
    // The eight columns are wider than the grid: it scrolls sideways from the start.
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The widths add up to 154 + 86 + 97 + 97 + 92 + 81 + 64 + 64 = 735 pixels, against a grid 617
    // wide.
    QVERIFY(grid->horizontalScrollBar()->isVisible());
    // Two rows of 18 pixels, each with a line, take 38 of the 217 pixels of height.
    QVERIFY(!grid->verticalScrollBar()->isVisible());
    // Asked to grow, it keeps its size and its controls their places.
    form.resize(900, 500);
    QCOMPARE(form.size(), QSize(647, 276));
    QCOMPARE(grid->geometry(), QRect(16, 16, 617, 217));
    QCOMPARE(form.Bevel1->geometry(), QRect(8, 8, 633, 233));
}

void TestStatsWindow::loadsWithoutAFileAndShowsHeaders() {
    TForm2 form;
    // Called by hand, as constructing the form does not load anything. With no file the grid keeps
    // its default eight columns and two rows, and only the header texts are filled in.
    form.FormCreate(&form);
    QCOMPARE(form.StringGrid1->ColCount(), 8);
    QCOMPARE(form.StringGrid1->RowCount(), 2);
    // Cells are addressed column first, then row, so (7, 0) below is the eighth header.
    QCOMPARE(CellBytes(form.Table(), 0, 0), QByteArray("Picture Name"));
    QCOMPARE(CellBytes(form.Table(), 7, 0), QByteArray("Total Movies"));
    QCOMPARE(CellBytes(form.Table(), 0, 1), QByteArray());
}

// Loading is not all or nothing: the column count is applied before the row count is parsed. With
// "5" and "five" the grid ends with 5 columns, its earlier 2 rows and no header texts.
void TestStatsWindow::errorLeavesWhatWasLoaded() {
    WriteScores("5\nfive\n");
    TForm2 form;
    try {
        form.FormCreate(&form);
        // Reached only if FormCreate returns normally; it records the failure and leaves the test.
        QFAIL("a malformed row count must fail");
    } catch (const tk::Exception& e) {
        QCOMPARE(e.Message(), QStringLiteral("Invalid numeric input"));
    }
    QCOMPARE(form.StringGrid1->ColCount(), 5);
    QCOMPARE(form.StringGrid1->RowCount(), 2);
    QCOMPARE(CellBytes(form.Table(), 0, 0), QByteArray());
}

void TestStatsWindow::hugeCountsScrollToTheLastCell() {
    // The file claims a vast grid but holds just two cells, so loading and painting must not do
    // work in proportion to the counts.
    WriteScores("134217725\n2147483647\nfirst\nsecond\n");
    TForm2 form;
    form.FormCreate(&form);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    tk::TStringGrid* grid = form.StringGrid1;
    QCOMPARE(grid->ColCount(), 134217725);
    QCOMPARE(grid->RowCount(), 2147483647);
    // A valid colour means that the first cell below the header has a place on screen.
    QCOMPARE(PixelIn(grid, 0, 1).isValid(), true);

    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    // At the end of the scroll range the last visible row is the last row of the grid. With 10
    // visible rows, for example, TopRow would be 2147483637, and 2147483637 + 10 - 1 = 2147483646.
    // The same holds for columns below.
    QCOMPARE(grid->TopRow() + grid->VisibleRowCount() - 1, grid->RowCount() - 1);
    QCOMPARE(grid->LeftCol() + grid->VisibleColCount() - 1, grid->ColCount() - 1);
    // Guards against a range that ends with the last row alone at the top of the view.
    QVERIFY(grid->VisibleRowCount() > 1);
    const QRect last = grid->CellRect(grid->ColCount() - 1, grid->RowCount() - 1);
    QVERIFY(!last.isEmpty());
    // Right and bottom edges inside the viewport show that the last cell is whole, not clipped.
    QVERIFY(last.right() < grid->viewport()->width());
    QVERIFY(last.bottom() < grid->viewport()->height());
    // The header row stays in place while the rest has scrolled.
    QCOMPARE(grid->CellRect(grid->LeftCol(), 0).top(), 0);
    QCOMPARE(PixelIn(grid, grid->LeftCol(), 0), form.palette().color(QPalette::Button));

    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    // The top of the scrolled part is row 1, because row 0 is fixed and does not scroll.
    QCOMPARE(grid->TopRow(), 1);
    QCOMPARE(grid->LeftCol(), 0);
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(grid->Row(), grid->RowCount() - 1);
    QVERIFY(!grid->CellRect(grid->ColCount() - 1, grid->RowCount() - 1).isEmpty());
}

void TestStatsWindow::headerRowIsFixedAndButtonColoured() {
    WriteScores("2\n30\n");
    TForm2 form;
    form.FormCreate(&form);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    tk::TStringGrid* grid = form.StringGrid1;
    const QPalette& colours = grid->palette();
    QCOMPARE(PixelIn(grid, 0, 0), colours.color(QPalette::Button));
    QCOMPARE(PixelIn(grid, 1, 1), colours.color(QPalette::Highlight)); // selected at start
    QCOMPARE(PixelIn(grid, 1, 2), colours.color(QPalette::Base));
    grid->SetTopRow(10);
    QCOMPARE(grid->TopRow(), 10);
    QCOMPARE(grid->CellRect(0, 0).top(), 0);
    // The header takes 18 pixels plus a 1-pixel line, so the first scrolled row starts at 19,
    // whichever row that is.
    QCOMPARE(grid->CellRect(0, 10).top(), 19);
    // Row 5 is scrolled away above row 10, and a cell off screen has an empty rectangle. PixelIn
    // relies on this.
    QVERIFY(grid->CellRect(0, 5).isEmpty());
    QCOMPARE(PixelIn(grid, 0, 0), colours.color(QPalette::Button));
}

void TestStatsWindow::singleRowHasNoHeaderRow() {
    WriteScores("3\n1\nA\nB\nC\n");
    TForm2 form;
    form.FormCreate(&form);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    tk::TStringGrid* grid = form.StringGrid1;
    QCOMPARE(grid->RowCount(), 1);
    // With one row there is nothing left to scroll below a header, so no row is fixed and the
    // selection starts at row 0 instead of 1.
    QCOMPARE(grid->FixedRows(), 0);
    QCOMPARE(grid->Row(), 0);
    // An ordinary, selectable row: drawn selected, never in the header colour.
    QCOMPARE(PixelIn(grid, 0, 0), grid->palette().color(QPalette::Highlight));
    // The header text still replaces the "A" from the file, although the row is no longer drawn as
    // a header.
    QCOMPARE(CellBytes(form.Table(), 0, 0), QByteArray("Picture Name"));
}

void TestStatsWindow::keyboardAndMouseSelectWholeRows() {
    WriteScores("2\n50\n");
    TForm2 form;
    form.FormCreate(&form);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    tk::TStringGrid* grid = form.StringGrid1;
    QCOMPARE(grid->Row(), 1);
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    // Down moves from row 1 to 2 and sets the anchor there; the two shifted presses move the other
    // end to 4.
    QCOMPARE(grid->SelectionTop(), 2);
    QCOMPARE(grid->SelectionBottom(), 4);
    QTest::keyClick(grid, Qt::Key_Up);
    // A plain key moves from the moving end, not the anchor, and drops the range: 4 - 1 = 3.
    QCOMPARE(grid->SelectionTop(), 3);
    QCOMPARE(grid->SelectionBottom(), 3);
    QTest::keyClick(grid, Qt::Key_PageDown);
    // A page is as many rows as are visible, counted from row 3.
    QCOMPARE(grid->Row(), 3 + grid->VisibleRowCount());
    QVERIFY(!grid->CellRect(0, grid->Row()).isEmpty());
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(grid->Row(), 1);

    // A click picks a row, a shift-click extends to it, a click in the header changes nothing.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(1, 2).center());
    // This plain click also sets the anchor, from which the shift-click on row 6 extends to give 2
    // to 6.
    QCOMPARE(grid->SelectionTop(), 2);
    QCOMPARE(grid->SelectionBottom(), 2);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      grid->CellRect(0, 6).center());
    QCOMPARE(grid->SelectionTop(), 2);
    QCOMPARE(grid->SelectionBottom(), 6);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(0, 0).center());
    QCOMPARE(grid->SelectionTop(), 2);
    QCOMPARE(grid->SelectionBottom(), 6);
}

void TestStatsWindow::draggingAHeaderLineResizesTheColumn() {
    TForm2 form;
    form.FormCreate(&form);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    tk::TStringGrid* grid = form.StringGrid1;
    QWidget* view = grid->viewport();
    // QRect::right() is the last pixel inside the cell, so one more is the line between the
    // columns, the spot to grab.
    const int line = grid->CellRect(0, 0).right() + 1;
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(line, 5));
    // Built by hand so that the event states the left button as held. The first button argument is
    // NoButton because a move itself presses or releases nothing.
    QMouseEvent move(QEvent::MouseMove, QPointF(line + 40, 5),
                     view->mapToGlobal(QPointF(line + 40, 5)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(line + 40, 5));
    QCOMPARE(grid->ColWidth(0), 154 + 40);
    QCOMPARE(grid->ColWidth(1), 86);
    // The same drag below the header row selects instead of resizing.
    const int cellLine = grid->CellRect(1, 1).right() + 1;
    // At y 25 the press is in row 1, which spans pixels 19 to 36; the earlier drag at y 5 was in
    // the header.
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(cellLine, 25));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(cellLine + 30, 25));
    QCOMPARE(grid->ColWidth(1), 86);
}

void TestStatsWindow::narrowingTheLastColumnAtTheFarRightFollowsThePointer() {
    WriteScores("12\n2\n");
    TForm2 form;
    form.FormCreate(&form);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    tk::TStringGrid* grid = form.StringGrid1;
    QWidget* view = grid->viewport();
    // Asks for one past the last column, which brings the grid to its far right; the checks below
    // need a LeftCol above 0 and the last column on screen.
    grid->SetLeftCol(grid->ColCount());
    const qint64 left = grid->LeftCol();
    QVERIFY(left > 0);
    const qint64 last = grid->ColCount() - 1;
    const int start = grid->CellRect(last, 0).right() + 1;
    const int width = grid->ColWidth(last);
    // The case that matters: once the last column is narrow enough, the column before LeftCol
    // would fit on screen too.
    QVERIFY(start - (width - 1) + grid->ColWidth(left - 1) + 1 <= view->width());
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(start, 5));
    // Pixel by pixel down to the narrowest column: the line stays under the pointer.
    for (int x = start - 1; x > start - width; --x) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 5), view->mapToGlobal(QPointF(x, 5)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move);
        // If the grid scrolled back to fill the freed space, the column would shift right and the
        // line would leave the pointer, so LeftCol must hold during the drag and after the
        // release.
        QCOMPARE(grid->LeftCol(), left);
        QCOMPARE(grid->CellRect(last, 0).right() + 1, x);
    }
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(start - width + 1, 5));
    QCOMPARE(grid->ColWidth(last), 1);
    QCOMPARE(grid->LeftCol(), left);
}

void TestStatsWindow::closingOnlyHides() {
    TForm2 form;
    // By default Qt quits the application on this signal. The count must stay 0 so that closing
    // the statistics window does not end the program.
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(form.close());
    QVERIFY(!form.isVisible());
    QCOMPARE(lastClosed.count(), 0);
    form.show();
    QVERIFY(form.isVisible());
}

namespace {

// About 10,000 characters of the words, repeated.
QString Repeated(const QString& words) {
    QString text;
    // Appends whole copies, so the result may overshoot by less than one copy: 25 characters
    // repeated 400 times stop at exactly 10,000. The words must not be empty, or the loop would
    // not end.
    while (text.size() < 10000) {
        text += words;
    }
    return text;
}

} // namespace

void TestStatsWindow::longCellsDrawAsTheirWholeText_data() {
    QTest::addColumn<QString>("text");
    // Whether ShownText may return just a short lead of the text. It is false where the far end of
    // the text can change what appears at the left edge.
    QTest::addColumn<bool>("cut");
    QTest::newRow("Latin") << Repeated(QStringLiteral("Tramonto sul lago, 1998. ")) << true;
    QTest::newRow("mixed scripts, left to right first")
        << Repeated(QStringLiteral("Ωκεανός Москва 東京の夜景 שלום עולם 12 (بحيرة) café ")) << true;
    QTest::newRow("right to left first, with digits and brackets")
        << Repeated(QStringLiteral("ירושלים 2024 (שלום) abc الغروب [x] ")) << true;
    // The direction of a bracket is settled together with its partner, so the closing one,
    // thousands of characters on, can affect how the start is drawn.
    QTest::newRow("a bracket opened in right-to-left text and closed far on")
        << QStringLiteral("שלום (") + Repeated(QStringLiteral("abc ")) + QStringLiteral(")")
        << false;
    // The whole text is one right-to-left run. In a left-to-right line its start lies far to the
    // right and the left edge shows its end, so a lead would draw the wrong words.
    QTest::newRow("right to left only") << Repeated(QStringLiteral("שלום עולם ")) << false;
    // The embedding opened by U+202B is not closed, so it orders everything after "abc" from right
    // to left and brings the end of the text near the left edge.
    QTest::newRow("explicit embedding")
        << QStringLiteral("abc \u202B") + Repeated(QStringLiteral("abc שלום ")) << false;
    // Here a careless cut could part a letter from its mark or split the emoji, which takes two
    // UTF-16 units.
    QTest::newRow("combining marks and surrogates")
        << Repeated(QStringLiteral("e\u0301a\u0308 \U0001F600 x\u0336y ")) << true;
}

// Compares the cell as the grid paints it with a reference painted here from the complete text,
// pixel for pixel, and then checks how much of the text ShownText keeps.
void TestStatsWindow::longCellsDrawAsTheirWholeText() {
    QFETCH(QString, text);
    QFETCH(bool, cut);
    tk::TStringGrid grid;
    grid.SetColCount(1);
    grid.SetRowCount(3);
    grid.SetColWidth(0, 150);
    grid.SetDefaultRowHeight(18);
    grid.resize(200, 100);
    grid.SetCellTexts([text](qint64, qint64) { return text; });
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));

    // Row 2 is neither the header nor selected: window colour, window-text pen.
    const QRect cell = grid.CellRect(0, 2);
    QVERIFY(!cell.isEmpty());
    // Both images use the same format, so the comparison is about pixels and not about how they
    // are stored.
    const QImage shown =
        grid.viewport()->grab().toImage().copy(cell).convertToFormat(QImage::Format_RGB32);
    QImage whole(cell.size(), QImage::Format_RGB32);
    {
        QPainter painter(&whole);
        // As a painter on the grid is set up: the widget's font and layout direction.
        painter.setFont(grid.font());
        painter.setLayoutDirection(grid.layoutDirection());
        painter.fillRect(whole.rect(), grid.palette().color(QPalette::Base));
        painter.setClipRect(whole.rect());
        painter.setPen(grid.palette().color(QPalette::Text));
        // The text starts 2 pixels in from the left and top; the width passed to ShownText below
        // is less by the same 2 pixels.
        painter.drawText(whole.rect().adjusted(2, 2, 0, 0),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                         text);
    }
    QCOMPARE(shown, whole);

    // Only a short lead of a long text is laid out, where that is safe.
    const QString part = tk::ShownText(text, grid.fontMetrics(), cell.width() - 2);
    QVERIFY(text.startsWith(part));
    // Cut means less than a tenth is kept, so under about 1,000 of the 10,000 characters.
    QCOMPARE(part.size() < text.size() / 10, cut);
}

void TestStatsWindow::longCellIsJudgedOnAllItsBytes_data() {
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("characters");
    // 8191 bytes: "café " then x.
    const QByteArray lead = "caf\xC3\xA9 " + QByteArray(8185, 'x');
    // The lone EF before "v" is not valid UTF-8, so the whole cell is read as Windows-1252, one
    // character per byte: 8191 + 8 = 8199. The é at the start, two bytes, therefore shows as two
    // characters.
    QTest::newRow("Windows-1252 byte after the first 8 KB")
        << lead + "\xC3\xA9 na\xEFve" << QStringLiteral("cafÃ© x") << 8199;
    // The euro sign fills bytes 8192 to 8194, so a check that stopped at 8192 would see a broken
    // character. The lead is 8190 characters and the rest 7, which gives 8197.
    QTest::newRow("UTF-8 throughout, a character across the 8 KB mark")
        << lead + "\xE2\x82\xAC na\xC3\xAFve" << QStringLiteral("café x") << 8197;
    QTest::newRow("Windows-1252 at the start")
        << "caf\xE9 " + QByteArray(9000, 'x') << QStringLiteral("café x") << 9005;
}

// Follows one cell through two stages: the table keeps the bytes of the file unchanged, and
// decoding happens only in the text function handed to the grid.
void TestStatsWindow::longCellIsJudgedOnAllItsBytes() {
    QFETCH(QByteArray, cell);
    QFETCH(QString, start);
    QFETCH(int, characters);
    WriteScores("1\n2\nhead\n" + cell + "\n");
    TForm2 form;
    form.FormCreate(&form);
    QCOMPARE(CellBytes(form.Table(), 0, 1), cell);
    // What the grid is given: the whole cell, decoded as all its bytes decide. Only the grid
    // cuts it, to what fits.
    const QString shown = form.StringGrid1->Texts()(0, 1);
    // On failure the message prints ten characters, not the whole cell of over 8,000.
    QVERIFY2(shown.startsWith(start), qPrintable(shown.left(10)));
    QCOMPARE(shown.size(), qsizetype(characters));
}

// A screen reader finds a table: the header row as column headers, every cell's text as shown,
// and the selected row.
void TestStatsWindow::tableIsToldToAssistiveTechnology() {
    // Columns come one after another: three cells for column 0, three for column 1, eighteen
    // dashes for columns 2 to 7, then "Best", "A" and "B" for column 8. The dashes in row 0 give
    // way to the built-in headers.
    WriteScores("9\n3\n-\nTramonto.jpg\nPorto.jpg\n-\n5\n2\n"
                "-\n-\n-\n-\n-\n-\n-\n-\n-\n-\n-\n-\n-\n-\n-\n-\n-\n-\nBest\nA\nB\n");
    TForm2 form;
    form.FormCreate(&form);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    tk::TStringGrid* grid = form.StringGrid1;
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    QVERIFY(table != nullptr);
    QCOMPARE(table->role(), QAccessible::Table);
    QAccessibleTableInterface* cells = table->tableInterface();
    QVERIFY(cells != nullptr);
    QCOMPARE(cells->columnCount(), 9);
    QCOMPARE(cells->rowCount(), 3);
    const struct {
        int row, col;
        QString text;
        QAccessible::Role role;
    } expected[] = {
        {0, 0, "Picture Name", QAccessible::ColumnHeader},
        {0, 1, "Times Played", QAccessible::ColumnHeader},
        {0, 8, "Best", QAccessible::ColumnHeader}, // the file's own header, past the eighth
        {1, 0, "Tramonto.jpg", QAccessible::Cell},
        {2, 1, "2", QAccessible::Cell},
        {2, 8, "B", QAccessible::Cell},
    };
    for (const auto& e : expected) {
        // Qt's accessibility tables take the row first, the reverse of the grid's own column-first
        // calls.
        QAccessibleInterface* cell = cells->cellAt(e.row, e.col);
        QVERIFY(cell != nullptr);
        QCOMPARE(cell->text(QAccessible::Name), e.text);
        QCOMPARE(cell->role(), e.role);
        QCOMPARE(cell->parent(), table);
        // Children are numbered row by row: row 2, column 8 is 2 * 9 + 8 = 26, the last of 27.
        // Going from cell to index and back must give the same interface object, not an equal
        // copy.
        QCOMPARE(table->indexOfChild(cell), e.row * 9 + e.col);
        QCOMPARE(table->child(e.row * 9 + e.col), cell);
    }
    QCOMPARE(cells->columnDescription(0), QStringLiteral("Picture Name"));
    const QList<QAccessibleInterface*> headers =
        cells->cellAt(1, 0)->tableCellInterface()->columnHeaderCells();
    QCOMPARE(headers.size(), 1);
    QCOMPARE(headers.front()->text(QAccessible::Name), QStringLiteral("Picture Name"));
    // The current row is selected, whole; a screen reader may select another.
    QCOMPARE(cells->selectedRows(), QList<int>{1});
    // Column 4 stands for the rest of the row, since selection covers whole rows.
    QVERIFY(cells->cellAt(1, 4)->state().selected);
    QVERIFY(!cells->cellAt(2, 4)->state().selected);
    QVERIFY(cells->selectRow(2));
    // Selecting through accessibility moves the grid's own current row and does not keep a
    // separate state.
    QCOMPARE(grid->Row(), 2);
    QVERIFY(!cells->selectRow(0)); // the header row is not a selection
    // A cell on screen is where the grid draws it.
    const QRect shown = cells->cellAt(1, 0)->rect();
    // Accessible rectangles are in screen coordinates, while CellRect is relative to the viewport,
    // hence the mapping.
    QCOMPARE(shown.topLeft(), grid->viewport()->mapToGlobal(grid->CellRect(0, 1).topLeft()));
}

// Qt's tables count in int, and cells are made only when asked for: the largest grid is a table
// of its first INT_MAX rows, and asking for its last cell costs nothing.
void TestStatsWindow::hugeTableIsToldByItsFirstCells() {
    WriteScores("134217725\n2147483647\nfirst\nsecond\n");
    TForm2 form;
    form.FormCreate(&form);
    QAccessibleTableInterface* cells =
        QAccessible::queryAccessibleInterface(form.StringGrid1)->tableInterface();
    QCOMPARE(cells->rowCount(), 2147483647);
    QCOMPARE(cells->columnCount(), 134217725);
    QCOMPARE(cells->cellAt(1, 0)->text(QAccessible::Name), QStringLiteral("second"));
    // Indexes start at 0, so this is the last cell of the grid; the next check asks for one row
    // past the end and must get null.
    QVERIFY(cells->cellAt(2147483646, 134217724) != nullptr);
    QVERIFY(cells->cellAt(2147483647, 0) == nullptr);
}

// Supplies a main that creates the QApplication the widgets need before it runs the tests.
QTEST_MAIN(TestStatsWindow)
#include "test_stats_window.moc"
