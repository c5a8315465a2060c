// A string grid: text cells from a function, whole-row range selection, header-line column
// sizing. It scrolls by whole cells and paints only what shows, so counts up to 2^31 - 1 rows
// and 134217725 columns cost nothing.
#pragma once

#include "toolkit/grid/GridLimits.h"

#include <QAbstractScrollArea>
#include <QString>

#include <algorithm>
#include <functional>
#include <map>

namespace tk {

class TStringGrid : public QAbstractScrollArea {
    Q_OBJECT
    Q_PROPERTY(qlonglong ColCount READ ColCount WRITE SetColCount)
    Q_PROPERTY(qlonglong RowCount READ RowCount WRITE SetRowCount)
    Q_PROPERTY(int FixedRows READ FixedRows WRITE SetFixedRows)
    Q_PROPERTY(int DefaultColWidth READ DefaultColWidth WRITE SetDefaultColWidth)
    Q_PROPERTY(int DefaultRowHeight READ DefaultRowHeight WRITE SetDefaultRowHeight)
    // Widths of the first columns, comma-separated, as a window description gives them.
    Q_PROPERTY(QString ColWidths READ ColWidthsText WRITE SetColWidthsText)

  public:
    static constexpr qint64 kMaxColCount = kMaxGridColCount;
    static constexpr qint64 kMaxRowCount = kMaxGridRowCount;

    explicit TStringGrid(QWidget* parent = nullptr);

    // The text of a cell, asked only for cells on screen; none shows every cell empty.
    using CellTexts = std::function<QString(qint64 col, qint64 row)>;
    void SetCellTexts(CellTexts texts);
    const CellTexts& Texts() const { return texts_; }

    qint64 ColCount() const { return colCount_; }
    // Below 1 is taken as 1; above kMaxColCount throws "Grid too large for operation".
    void SetColCount(qint64 count);
    qint64 RowCount() const { return rowCount_; }
    void SetRowCount(qint64 count);
    // Header rows: drawn in the button face colour and never scrolled. Always fewer than the
    // rows; a row count that leaves no room lowers them for good.
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int rows);

    int DefaultColWidth() const { return defaultColWidth_; }
    void SetDefaultColWidth(int width);
    int DefaultRowHeight() const { return rowHeight_; }
    void SetDefaultRowHeight(int height);
    int ColWidth(qint64 col) const;
    void SetColWidth(qint64 col, int width);
    QString ColWidthsText() const;
    void SetColWidthsText(const QString& widths);

    // The first scrolling row and the first column shown.
    qint64 TopRow() const;
    void SetTopRow(qint64 row);
    qint64 LeftCol() const;
    void SetLeftCol(qint64 col);
    // Scrolling rows and columns wholly on screen from TopRow and LeftCol.
    qint64 VisibleRowCount() const;
    qint64 VisibleColCount() const;

    // The current row and the selected range of whole rows.
    qint64 Row() const { return row_; }
    qint64 SelectionTop() const { return std::min(anchor_, row_); }
    qint64 SelectionBottom() const { return std::max(anchor_, row_); }
    // Makes row current and selected; extend keeps the other end of the range.
    void SelectRow(qint64 row, bool extend);

    // A cell's rectangle in viewport coordinates, grid lines excluded; empty when off screen.
    QRect CellRect(qint64 col, qint64 row) const;
    // The cell under a viewport point; false over no cell.
    bool CellAt(QPoint point, qint64& col, qint64& row) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    int RowPitch() const { return rowHeight_ + kLineWidth; }
    int FixedHeight() const { return fixedRows_ * RowPitch(); }
    qint64 MaxTopRow() const;
    qint64 MaxLeftCol() const;
    // The column whose right-hand line is under x in the header row, or -1.
    qint64 SizingLineAt(QPoint point) const;
    void UpdateScrollBars();
    void ScrollToRow(qint64 row);
    void ClampSelection();

    static constexpr int kLineWidth = 1;

    CellTexts texts_;
    qint64 colCount_ = 5;
    qint64 rowCount_ = 5;
    int fixedRows_ = 1;
    int defaultColWidth_ = 64;
    int rowHeight_ = 24;
    std::map<qint64, int> colWidths_;
    qint64 row_ = 1;
    qint64 anchor_ = 1;
    bool selecting_ = false;
    qint64 sizingCol_ = -1;
    int sizingStartX_ = 0;
};

} // namespace tk
