// The statistics window: a table of per-picture results read from the score file.
#pragma once

#include "ScoreCells.h"
#include "ScoreFile.h"
#include "ScoreTable.h"

#include <QWidget>

#include <memory>

class QFrame;
namespace tk {
class TStringGrid;
}
namespace Ui {
class TForm2;
}

class TForm2 : public QWidget {
    Q_OBJECT

  public:
    // Builds the window from its description, hidden; loading waits for FormCreate.
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

    const ScoreTable& Table() const { return table_; }

    // The controls of the window description.
    QFrame* Bevel1 = nullptr;
    tk::TStringGrid* StringGrid1 = nullptr;

  public slots:
    // Loads the score file into the grid, then writes the header texts. Throws tk::Exception;
    // the grid then shows what had been loaded before the error.
    void FormCreate(QObject* Sender);

  private:
    void ShowTable();

    std::unique_ptr<Ui::TForm2> ui;
    ScoreTable table_;
    ScoreCells cells_{table_};
};

extern TForm2* Form2;
