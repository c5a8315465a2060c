// A string grid: text cells from a cell source, whole-row range selection, header-line column
// sizing. It scrolls by whole cells and paints only what shows.
#include "toolkit/grid/TStringGrid.h"

#include "toolkit/Exception.h"
#include "toolkit/grid/GridAccessible.h"
#include "toolkit/grid/ShownText.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <cstdlib>
#include <utility>

namespace tk {

namespace {

// Normal grid lines in silver, the lines of the header cells in black.
const QColor kLineColor(192, 192, 192);
const QColor kFixedLineColor(0, 0, 0);
// How close to a header line the pointer must be to drag it.
constexpr int kSizingSlack = 2;
// Every setter raises widths to this, so a column with its line takes at least 2 pixels and loops
// that walk columns across the viewport end after a bounded number of steps.
constexpr int kMinColWidth = 1;
// Text inset from the cell's left and top edges.
constexpr int kTextInset = 2;

} // namespace

TStringGrid::TStringGrid(QWidget* parent) : QAbstractScrollArea(parent) {
    // Made on every construction; repeat calls do nothing.
    InstallGridAccessibility();
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setBackgroundRole(QPalette::Base);
    // Qt fills the area right of the last column and below the last row, which paintEvent leaves
    // untouched.
    viewport()->setAutoFillBackground(true);
    // Without tracking, move events arrive only while a button is held, and mouseMoveEvent could
    // not show the split cursor over a header line.
    viewport()->setMouseTracking(true);
    UpdateScrollBars();
}

// The grid keeps no copy of the texts; paintEvent asks the function again at each repaint. An
// empty function is allowed.
void TStringGrid::SetCellTexts(CellTexts texts) {
    texts_ = std::move(texts);
    viewport()->update();
}

// The check throws before anything changes. Widths set for columns past a smaller count stay in
// colWidths_ and apply again if the count grows back.
void TStringGrid::SetColCount(qint64 count) {
    CheckGridColCount(count);
    colCount_ = std::max<qint64>(count, 1);
    UpdateScrollBars();
    viewport()->update();
}

// Unlike the column count, a count out of range is clamped silently. The header rows must be
// lowered before ClampSelection, whose range starts at fixedRows_: going from 5 rows with 3 fixed
// to 2 rows leaves 1 fixed row and row 1 as the whole selection.
void TStringGrid::SetRowCount(qint64 count) {
    rowCount_ = std::clamp<qint64>(count, 1, kMaxRowCount);
    if (fixedRows_ >= rowCount_) {
        fixedRows_ = static_cast<int>(rowCount_ - 1);
    }
    ClampSelection();
    UpdateScrollBars();
    viewport()->update();
}

void TStringGrid::SetFixedRows(int rows) {
    fixedRows_ = static_cast<int>(std::clamp<qint64>(rows, 0, rowCount_ - 1));
    ClampSelection();
    UpdateScrollBars();
    viewport()->update();
}

// Columns with an entry of their own in colWidths_ keep it; only the others follow the default.
void TStringGrid::SetDefaultColWidth(int width) {
    defaultColWidth_ = std::max(width, kMinColWidth);
    UpdateScrollBars();
    viewport()->update();
}

void TStringGrid::SetDefaultRowHeight(int height) {
    // At least 1, so RowPitch, used as a divisor throughout, is never zero.
    rowHeight_ = std::max(height, 1);
    UpdateScrollBars();
    viewport()->update();
}

int TStringGrid::ColWidth(qint64 col) const {
    const auto it = colWidths_.find(col);
    return it == colWidths_.end() ? defaultColWidth_ : it->second;
}

// Columns past the current count are accepted up to kMaxColCount, and their widths wait there
// until the count reaches them.
void TStringGrid::SetColWidth(qint64 col, int width) {
    if (col < 0 || col >= kMaxColCount) {
        return;
    }
    colWidths_[col] = std::max(width, kMinColWidth);
    UpdateScrollBars();
    viewport()->update();
}

QString TStringGrid::ColWidthsText() const {
    QStringList widths;
    // Stops after 64 columns so that a grid with millions of them does not build a huge string.
    for (qint64 col = 0; col < colCount_ && col < 64; ++col) {
        widths << QString::number(ColWidth(col));
    }
    return widths.join(QLatin1Char(','));
}

// Empty parts are skipped without using up a column: "10,,30" sets columns 0 and 1. A part that is
// no number reads as 0 and becomes the minimum width. Columns past the end of the list keep the
// widths they had.
void TStringGrid::SetColWidthsText(const QString& widths) {
    qint64 col = 0;
    for (const QString& width : widths.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        colWidths_[col++] = std::max(width.trimmed().toInt(), kMinColWidth);
    }
    UpdateScrollBars();
    viewport()->update();
}

// The scroll bar's value is the only record of the vertical position. It counts from the first row
// below the header, so value 0 with one fixed row means row 1.
qint64 TStringGrid::TopRow() const {
    return fixedRows_ + verticalScrollBar()->value();
}

// Any row may be passed. MaxTopRow is never below fixedRows_, which keeps the clamp's bounds in
// order.
void TStringGrid::SetTopRow(qint64 row) {
    const qint64 top = std::clamp<qint64>(row, fixedRows_, MaxTopRow());
    verticalScrollBar()->setValue(static_cast<int>(top - fixedRows_));
}

qint64 TStringGrid::LeftCol() const {
    return horizontalScrollBar()->value();
}

void TStringGrid::SetLeftCol(qint64 col) {
    horizontalScrollBar()->setValue(static_cast<int>(std::clamp<qint64>(col, 0, MaxLeftCol())));
}

qint64 TStringGrid::VisibleRowCount() const {
    // A row counts as shown when its cell fits; its lower grid line may fall outside.
    const int area = viewport()->height() - FixedHeight() + kLineWidth;
    // With a viewport 199 pixels high, one fixed row and a pitch of 25, the area is 199 - 25 + 1 =
    // 175, so 7 rows fit although the last one's line is cut off.
    const qint64 fit = std::max(area, 0) / RowPitch();
    return std::min(fit, rowCount_ - TopRow());
}

qint64 TStringGrid::VisibleColCount() const {
    const int width = viewport()->width() + kLineWidth;
    qint64 count = 0;
    int x = 0;
    for (qint64 col = LeftCol(); col < colCount_; ++col) {
        x += ColWidth(col) + kLineWidth;
        if (x > width) {
            break;
        }
        ++count;
    }
    return count;
}

qint64 TStringGrid::MaxTopRow() const {
    const int area = viewport()->height() - FixedHeight() + kLineWidth;
    // At least one row is assumed to fit, so the last row can still be scrolled to the top of a
    // viewport too low for a whole row. With 100 rows of which 7 fit, the result is 93.
    const qint64 fit = std::max<qint64>(std::max(area, 0) / RowPitch(), 1);
    return std::max<qint64>(fixedRows_, rowCount_ - fit);
}

qint64 TStringGrid::MaxLeftCol() const {
    // The first column from which all the rest fit; walks back only over what fits on screen.
    const int width = viewport()->width() + kLineWidth;
    // Starts with the last column even if it is wider than the viewport. With 5 columns of 64 in
    // 200 pixels, used grows 65, 130, 195; a fourth would need 260 against 201, so the result is
    // column 2.
    qint64 col = colCount_ - 1;
    int used = ColWidth(col) + kLineWidth;
    while (col > 0 && used + ColWidth(col - 1) + kLineWidth <= width) {
        --col;
        used += ColWidth(col) + kLineWidth;
    }
    return col;
}

// Must run after every change to counts, sizes or the viewport, since the ranges set here limit
// where the view can be. If a range shrinks below the current value, Qt moves the value and so
// scrolls the view.
void TStringGrid::UpdateScrollBars() {
    const qint64 rows = VisibleRowCount();
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, static_cast<int>(MaxTopRow() - fixedRows_));
    vertical->setPageStep(static_cast<int>(std::max<qint64>(rows, 1)));
    vertical->setSingleStep(1);
    QScrollBar* horizontal = horizontalScrollBar();
    // While a column is being sized the view stays where it is, so the line under the pointer
    // follows it; narrowing a column at the far right would otherwise pull in a column from the
    // left mid-drag.
    const qint64 lastLeft = sizingCol_ >= 0 ? std::max(MaxLeftCol(), LeftCol()) : MaxLeftCol();
    horizontal->setRange(0, static_cast<int>(lastLeft));
    horizontal->setPageStep(static_cast<int>(std::max<qint64>(VisibleColCount(), 1)));
    horizontal->setSingleStep(1);
}

// Keeps both ends of the selection out of the header rows. std::clamp needs first <= last, so
// fixedRows_ must already be below rowCount_.
void TStringGrid::ClampSelection() {
    const qint64 first = fixedRows_;
    const qint64 last = rowCount_ - 1;
    row_ = std::clamp(row_, first, last);
    anchor_ = std::clamp(anchor_, first, last);
}

// Callers may pass rows out of range, such as row_ - 1 on the first row. With the anchor at 3,
// extending to 6 selects 3 to 6, and extending then to 1 selects 1 to 3.
void TStringGrid::SelectRow(qint64 row, bool extend) {
    row_ = std::clamp<qint64>(row, fixedRows_, rowCount_ - 1);
    if (!extend) {
        anchor_ = row_;
    }
    ScrollToRow(row_);
    viewport()->update();
}

// Scrolls no further than needed. With rows 10 to 16 shown, row 17 makes 17 - 7 + 1 = 11 the top
// row.
void TStringGrid::ScrollToRow(qint64 row) {
    const qint64 top = TopRow();
    if (row < top) {
        SetTopRow(row);
    } else if (const qint64 shown = std::max<qint64>(VisibleRowCount(), 1); row >= top + shown) {
        SetTopRow(row - shown + 1);
    }
}

QRect TStringGrid::CellRect(qint64 col, qint64 row) const {
    if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_ || col < LeftCol()) {
        return {};
    }
    // Held in 64 bits because a distant row times the pitch can exceed an int; it is narrowed only
    // once known to lie above the viewport's bottom.
    qint64 y;
    if (row < fixedRows_) {
        y = row * RowPitch();
    } else if (row >= TopRow()) {
        y = FixedHeight() + (row - TopRow()) * RowPitch();
    } else {
        // A scrolling row above TopRow is hidden behind the header.
        return {};
    }
    if (y >= viewport()->height()) {
        return {};
    }
    int x = 0;
    for (qint64 c = LeftCol(); c < col; ++c) {
        x += ColWidth(c) + kLineWidth;
        if (x >= viewport()->width()) {
            return {};
        }
    }
    return QRect(x, static_cast<int>(y), ColWidth(col), rowHeight_);
}

// The line to the right of or below a cell counts as part of it. Header cells are reported too.
// col and row may be changed even when the result is false, so use them only on true.
bool TStringGrid::CellAt(QPoint point, qint64& col, qint64& row) const {
    if (point.x() < 0 || point.y() < 0) {
        return false;
    }
    if (point.y() < FixedHeight()) {
        row = point.y() / RowPitch();
    } else {
        row = TopRow() + (point.y() - FixedHeight()) / RowPitch();
    }
    if (row >= rowCount_) {
        return false;
    }
    int x = 0;
    for (col = LeftCol(); col < colCount_; ++col) {
        x += ColWidth(col) + kLineWidth;
        if (point.x() < x) {
            return true;
        }
    }
    return false;
}

qint64 TStringGrid::SizingLineAt(QPoint point) const {
    if (point.y() < 0 || point.y() >= FixedHeight()) {
        return -1;
    }
    int x = 0;
    for (qint64 col = LeftCol(); col < colCount_ && x <= point.x() + kSizingSlack; ++col) {
        x += ColWidth(col);
        // A first column 64 wide has its line at x = 64, so 62 to 66 hit it. Where several lines
        // are within reach, the leftmost wins.
        if (std::abs(point.x() - x) <= kSizingSlack) {
            return col;
        }
        x += kLineWidth;
    }
    return -1;
}

void TStringGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect dirty = event->rect();
    const int width = viewport()->width();
    const int height = viewport()->height();
    const QPalette& colours = palette();
    const qint64 top = TopRow();
    const qint64 left = LeftCol();
    const qint64 selectedFrom = SelectionTop();
    const qint64 selectedTo = SelectionBottom();
    const QFontMetrics metrics = painter.fontMetrics();

    int y = 0;
    for (qint64 visible = 0; y < height; ++visible) {
        const bool fixed = visible < fixedRows_;
        // With one fixed row and top at 10, the screen rows 0, 1, 2 show grid rows 0, 10, 11.
        const qint64 row = fixed ? visible : top + (visible - fixedRows_);
        if (row >= rowCount_) {
            break;
        }
        const bool selected = !fixed && row >= selectedFrom && row <= selectedTo;
        const QColor background = fixed      ? colours.color(QPalette::Button)
                                  : selected ? colours.color(QPalette::Highlight)
                                             : colours.color(QPalette::Base);
        const QColor foreground = fixed      ? colours.color(QPalette::ButtonText)
                                  : selected ? colours.color(QPalette::HighlightedText)
                                             : colours.color(QPalette::Text);
        const QColor line = fixed ? kFixedLineColor : kLineColor;
        int x = 0;
        for (qint64 col = left; col < colCount_ && x < width; ++col) {
            const int w = ColWidth(col);
            const QRect cell(x, y, w, rowHeight_);
            // The cell is widened by its lines, or a repaint touching only a line would leave it
            // undrawn. Cells outside the dirty area are not asked for their text.
            if (cell.adjusted(0, 0, kLineWidth, kLineWidth).intersects(dirty)) {
                painter.fillRect(cell, background);
                // The vertical line includes the corner pixel; the horizontal one stops short of
                // it.
                painter.fillRect(QRect(x + w, y, kLineWidth, rowHeight_ + kLineWidth), line);
                painter.fillRect(QRect(x, y + rowHeight_, w, kLineWidth), line);
                if (texts_) {
                    // Laying out a long text costs in proportion to its length: only the
                    // part that can show in the cell is drawn.
                    const QString text = ShownText(texts_(col, row), metrics, w - kTextInset);
                    if (!text.isEmpty()) {
                        // TextDontClip lets the text run past its rectangle, so the clip keeps it
                        // off the neighbouring cells. It must be undone before the next cell is
                        // filled.
                        painter.save();
                        painter.setClipRect(cell);
                        painter.setPen(foreground);
                        painter.drawText(cell.adjusted(kTextInset, kTextInset, 0, 0),
                                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine |
                                             Qt::TextDontClip,
                                         text);
                        painter.restore();
                    }
                }
            }
            x += w + kLineWidth;
        }
        y += RowPitch();
    }
}

void TStringGrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void TStringGrid::scrollContentsBy(int, int) {
    // The scroll bars count cells, not pixels, and the header rows do not move vertically, so
    // everything is redrawn instead of shifted.
    viewport()->update();
}

void TStringGrid::keyPressEvent(QKeyEvent* event) {
    const bool extend = event->modifiers().testFlag(Qt::ShiftModifier);
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    const qint64 page = std::max<qint64>(VisibleRowCount(), 1);
    switch (event->key()) {
    case Qt::Key_Up:
        SelectRow(row_ - 1, extend);
        break;
    case Qt::Key_Down:
        SelectRow(row_ + 1, extend);
        break;
    case Qt::Key_PageUp:
        SetTopRow(TopRow() - page);
        SelectRow(row_ - page, extend);
        break;
    case Qt::Key_PageDown:
        // Scrolling first keeps the current row at the same height on screen: with top 10, row 12
        // and a page of 7, they become 17 and 19. SelectRow alone would scroll only to top 13.
        SetTopRow(TopRow() + page);
        SelectRow(row_ + page, extend);
        break;
    case Qt::Key_Left:
        SetLeftCol(LeftCol() - 1);
        break;
    case Qt::Key_Right:
        SetLeftCol(LeftCol() + 1);
        break;
    case Qt::Key_Home:
        // Without Ctrl, Home and End scroll sideways only and leave the selection alone.
        SetLeftCol(0);
        if (control) {
            SelectRow(fixedRows_, extend);
        }
        break;
    case Qt::Key_End:
        SetLeftCol(MaxLeftCol());
        if (control) {
            SelectRow(rowCount_ - 1, extend);
        }
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TStringGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const QPoint at = event->position().toPoint();
    // Tested before the cells, because a sizing line lies within the header cells.
    if (const qint64 col = SizingLineAt(at); col >= 0) {
        sizingCol_ = col;
        // Remembers the pointer's offset from the line so the width does not jump when the drag
        // starts. Grabbing a 64-wide first column at x = 66 stores 2, and moving to 80 gives a
        // width of 78.
        sizingStartX_ = at.x() - ColWidth(col);
        return;
    }
    qint64 col = 0;
    qint64 row = 0;
    if (CellAt(at, col, row) && row >= fixedRows_) {
        selecting_ = true;
        SelectRow(row, event->modifiers().testFlag(Qt::ShiftModifier));
    }
}

void TStringGrid::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (sizingCol_ >= 0) {
        SetColWidth(sizingCol_, at.x() - sizingStartX_);
        return;
    }
    if (selecting_) {
        // Dragging past the top or bottom edge keeps extending the range a row at a time.
        if (at.y() >= viewport()->height()) {
            SelectRow(row_ + 1, true);
        } else if (at.y() < FixedHeight()) {
            SelectRow(row_ - 1, true);
        } else {
            // Below the last row this gives a row past the end, which SelectRow clamps.
            SelectRow(TopRow() + (at.y() - FixedHeight()) / RowPitch(), true);
        }
        return;
    }
    if (SizingLineAt(at) >= 0) {
        viewport()->setCursor(Qt::SplitHCursor);
    } else {
        viewport()->unsetCursor();
    }
}

void TStringGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // -1 means no column is being sized, which also ends the looser scroll limit in
        // UpdateScrollBars.
        sizingCol_ = -1;
        selecting_ = false;
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

} // namespace tk
