// The statistics window: a table of per-picture results read from the score file.
#include "Unit2.h"

#include "TStringGrid.h"
#include "ui_Unit2.h"

#include <QFont>
#include <QPalette>

namespace {

// Applies the description's look: "Color" is the window colour, "FontHeight" the character
// height in pixels, "Left" and "Top" the outer position on the screen.
void ApplyDescription(QWidget* form) {
    const QVariant color = form->property("Color");
    if (color.isValid()) {
        QPalette palette(color.value<QColor>());
        palette.setColor(QPalette::WindowText, Qt::black);
        palette.setColor(QPalette::ButtonText, Qt::black);
        palette.setColor(QPalette::Base, Qt::white);
        palette.setColor(QPalette::Text, Qt::black);
        // The button shadow and highlight tones of the bevels.
        palette.setColor(QPalette::Dark, QColor(128, 128, 128));
        palette.setColor(QPalette::Light, Qt::white);
        form->setPalette(palette);
        form->setAutoFillBackground(true);
    }
    QFont font = form->font();
    // "MS Sans Serif" is not on Linux desktops; Liberation Sans is the nearest installed face.
    font.setFamilies({font.family(), QStringLiteral("Liberation Sans")});
    const QVariant height = form->property("FontHeight");
    if (height.isValid()) {
        font.setPixelSize(height.toInt());
    }
    form->setFont(font);
    const QVariant left = form->property("Left");
    const QVariant top = form->property("Top");
    if (left.isValid() && top.isValid()) {
        form->move(left.toInt(), top.toInt());
    }
}

} // namespace

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::Window), ui(std::make_unique<Ui::TForm2>()) {
    ui->setupUi(this);
    Bevel1 = ui->Bevel1;
    StringGrid1 = ui->StringGrid1;
    ApplyDescription(this);
    // Closing the statistics window only hides it; the playing window decides when to quit.
    setAttribute(Qt::WA_QuitOnClose, false);
    StringGrid1->SetCellSource(&cells_);
}

TForm2::~TForm2() = default;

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
