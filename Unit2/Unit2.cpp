// The statistics window: a table of per-picture results read from the score file.
#include "Unit2/Unit2.h"

#include "toolkit/Form.h"
#include "toolkit/grid/TStringGrid.h"

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::Window) {
    setupUi(this);
    tk::SetupForm(this);
    // Closing the statistics window only hides it; the playing window decides when to quit.
    setAttribute(Qt::WA_QuitOnClose, false);
    // The whole cell is decoded, so all its bytes decide how it is shown; the grid lays out
    // only the part that fits.
    StringGrid1->SetCellTexts(
        [this](qint64 col, qint64 row) { return DecodeCellText(table_.CellText(col, row)); });
}

void TForm2::FormCreate(QObject*) {
    try {
        LoadScoreFile(ScoreFilePath(), table_);
    } catch (...) {
        ShowTable();
        throw;
    }
    ShowTable();
}

void TForm2::ShowTable() {
    StringGrid1->SetColCount(table_.ColCount());
    StringGrid1->SetRowCount(table_.RowCount());
    StringGrid1->viewport()->update();
}
