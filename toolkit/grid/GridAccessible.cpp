// What assistive technology learns of a string grid: a table of its cells.
#include "toolkit/grid/GridAccessible.h"

#include "toolkit/grid/TStringGrid.h"

#include <QAccessibleWidget>
#include <QPointer>

#include <climits>
#include <map>
#include <utility>

namespace tk {

namespace {

// Qt's tables count in int; a grid of more rows or columns tells the first INT_MAX.
int Clamped(qint64 count) {
    // The smaller value is picked in 64 bits before the cast: 3,000,000,000 rows become
    // 2,147,483,647 instead of wrapping to a negative number.
    return static_cast<int>(std::min<qint64>(count, INT_MAX));
}

class GridAccessible;

// One cell, known by its place and not by its content: text, position and selection are read from
// the grid at each call, so nothing here goes stale when the grid changes. GridAccessible::cellAt
// makes these and registers them with Qt, and the table's destructor deletes them.
class CellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
  public:
    CellAccessible(TStringGrid* grid, int row, int col) : grid_(grid), row_(row), col_(col) {}

    bool isValid() const override {
        // A cell left outside a grid that has shrunk is invalid, and becomes valid again if the
        // grid grows back over its place.
        return !grid_.isNull() && row_ < grid_->RowCount() && col_ < grid_->ColCount();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return grid_.isNull() ? nullptr : grid_->window()->windowHandle();
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(grid_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (!isValid() || (t != QAccessible::Name && t != QAccessible::Value)) {
            return QString();
        }
        // The grid's text function may be unset, which reads as empty text. It takes the column
        // first, the reverse of this class's constructor.
        return grid_->Texts() ? grid_->Texts()(col_, row_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {} // the grid is read-only
    QRect rect() const override {
        if (!isValid()) {
            return QRect();
        }
        const QRect cell = grid_->CellRect(col_, row_);
        // The grid gives the cell in viewport coordinates, while accessibility clients expect
        // screen coordinates. An empty rectangle stays empty here, and state() reports such a cell
        // as invisible.
        return cell.isEmpty() ? QRect()
                              : QRect(grid_->viewport()->mapToGlobal(cell.topLeft()), cell.size());
    }
    QAccessible::Role role() const override {
        return row_ < grid_->FixedRows() ? QAccessible::ColumnHeader : QAccessible::Cell;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        s.selectable = row_ >= grid_->FixedRows();
        s.selected = isSelected();
        s.invisible = grid_.isNull() || grid_->CellRect(col_, row_).isEmpty();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        // The cast to the exact base must come before the pointer turns into void*: with two bases
        // their addresses differ. Without this answer Qt would not see a table cell, and
        // GridAccessible::indexOfChild would return -1.
        return t == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }

    bool isSelected() const override {
        // Selection goes by whole rows, so the column plays no part: with a selection from 3 to 5,
        // every cell of rows 3, 4 and 5 is selected. Header rows never are.
        return isValid() && row_ >= grid_->FixedRows() && row_ >= grid_->SelectionTop() &&
               row_ <= grid_->SelectionBottom();
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return col_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override {
        return QAccessible::queryAccessibleInterface(grid_.data());
    }

  private:
    QPointer<TStringGrid> grid_;
    int row_;
    int col_;
};

// The table itself. It makes cell interfaces only when asked for one and keeps their ids in
// cells_, so a large grid costs nothing until it is read.
class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit GridAccessible(TStringGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}
    ~GridAccessible() override {
        // The cells are registered with Qt under their ids and have no QObject whose end would
        // remove them, so the table has to delete them itself.
        for (const auto& [place, id] : cells_) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableInterface) {
            return static_cast<QAccessibleTableInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(t);
    }

    // Cells, not the scroll area's own parts, are the table's children, row by row.
    int childCount() const override {
        // The product can pass INT_MAX even where both counts fit, so it is capped separately.
        const qint64 cells = Grid()->RowCount() * Grid()->ColCount();
        return static_cast<int>(std::min<qint64>(cells, INT_MAX));
    }
    QAccessibleInterface* child(int index) const override {
        const int cols = columnCount();
        // With 4 columns, index 9 is row 2, column 1. The test for no columns prevents a division
        // by zero; an index past the end is turned away by cellAt.
        return index < 0 || cols == 0 ? nullptr : cellAt(index / cols, index % cols);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Qt's interfaces hand out their parts only from non-const ones.
        auto* cell = child == nullptr
                         ? nullptr
                         : const_cast<QAccessibleInterface*>(child)->tableCellInterface();
        // The comparison relies on Qt handing out the same interface for the same grid each time;
        // a cell of another grid gets -1.
        if (cell == nullptr || cell->table() != this) {
            return -1;
        }
        // The reverse of child(): row 2, column 1 of 4 columns gives 9. Widening before the
        // multiplication keeps a far row from overflowing, and a place beyond INT_MAX has no
        // index.
        const qint64 index =
            static_cast<qint64>(cell->rowIndex()) * columnCount() + cell->columnIndex();
        return index > INT_MAX ? -1 : static_cast<int>(index);
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        qint64 col = 0;
        qint64 row = 0;
        const QPoint point = Grid()->viewport()->mapFromGlobal(QPoint(x, y));
        // The limits are checked before the casts narrow the values. The grid's CellAt fills
        // column then row, while cellAt here takes row then column.
        return Grid()->CellAt(point, col, row) && row <= INT_MAX && col <= INT_MAX
                   ? cellAt(static_cast<int>(row), static_cast<int>(col))
                   : nullptr;
    }

    QAccessibleInterface* cellAt(int row, int column) const override {
        // Checked against the present size each time, so a cell made earlier is no longer handed
        // out once the grid has shrunk past it.
        if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount()) {
            return nullptr;
        }
        // A new map entry starts at 0, meaning not made yet. The reference lets the new id land in
        // the map, so later calls return the same interface.
        auto& id = cells_[{row, column}];
        if (id == 0) {
            id = QAccessible::registerAccessibleInterface(new CellAccessible(Grid(), row, column));
        }
        return QAccessible::accessibleInterface(id);
    }
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QString columnDescription(int column) const override {
        // With several fixed rows only the topmost one describes the column.
        return column >= 0 && column < columnCount() && Grid()->FixedRows() > 0 && Grid()->Texts()
                   ? Grid()->Texts()(column, 0)
                   : QString();
    }
    QString rowDescription(int) const override { return QString(); }
    int columnCount() const override { return Clamped(Grid()->ColCount()); }
    int rowCount() const override { return Clamped(Grid()->RowCount()); }

    int selectedCellCount() const override { return selectedRowCount() * columnCount(); }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells;
        // The row limit of selectedRows() applies here too: 5,000 selected rows of 4 columns yield
        // 4,000 cells.
        for (const int row : selectedRows()) {
            for (int col = 0; col < columnCount(); ++col) {
                cells << cellAt(row, col);
            }
        }
        return cells;
    }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override {
        // Both ends belong to the selection: 3 to 5 counts as 3 rows.
        return Clamped(Grid()->SelectionBottom() - Grid()->SelectionTop() + 1);
    }
    QList<int> selectedColumns() const override { return {}; }
    // A selection of more rows than anyone reads out is told by its first thousand.
    QList<int> selectedRows() const override {
        QList<int> rows;
        for (qint64 row = Grid()->SelectionTop();
             row <= Grid()->SelectionBottom() && row <= INT_MAX && rows.size() < 1000; ++row) {
            rows << static_cast<int>(row);
        }
        return rows;
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override {
        return row >= Grid()->SelectionTop() && row <= Grid()->SelectionBottom();
    }
    bool selectRow(int row) override {
        // Header rows cannot be selected: with one fixed row, row 0 is refused.
        if (row < Grid()->FixedRows() || row >= rowCount()) {
            return false;
        }
        Grid()->SelectRow(row, false);
        return true;
    }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // Nothing to update: cells are kept by place and read the grid afresh.
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    TStringGrid* Grid() const { return static_cast<TStringGrid*>(widget()); }

  private:
    // Keyed by row, then column; mutable because the const cellAt() fills it on demand.
    mutable std::map<std::pair<int, int>, QAccessible::Id> cells_;
};

QList<QAccessibleInterface*> CellAccessible::columnHeaderCells() const {
    QList<QAccessibleInterface*> headers;
    if (!isValid() || row_ < grid_->FixedRows()) {
        return headers;
    }
    // The cast holds because Factory answers for this class with a GridAccessible. It needs that
    // class complete, hence the definition down here.
    auto* table = static_cast<GridAccessible*>(QAccessible::queryAccessibleInterface(grid_.data()));
    for (int row = 0; row < grid_->FixedRows(); ++row) {
        headers << table->cellAt(row, col_);
    }
    return headers;
}

QAccessibleInterface* Factory(const QString& className, QObject* object) {
    // Qt asks with the class name including its namespace, so renaming or moving the class must be
    // matched here. A null answer leaves other objects to Qt's remaining factories.
    if (className == QLatin1String("tk::TStringGrid")) {
        return new GridAccessible(static_cast<TStringGrid*>(object));
    }
    return nullptr;
}

} // namespace

void InstallGridAccessibility() {
    // The static's initialiser runs once, so repeated calls install the factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

} // namespace tk
