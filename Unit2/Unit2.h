// The statistics window: a table of per-picture results read from the score file.
#pragma once

#include "scores/ScoreFile.h"
#include "scores/ScoreTable.h"
#include "ui_Unit2.h"

#include <QWidget>

class TForm2 : public QWidget, public Ui::TForm2 {
    Q_OBJECT

  public:
    // Builds the window from its description, hidden; loading waits for FormCreate.
    explicit TForm2(QWidget* parent = nullptr);

    const ScoreTable& Table() const { return table_; }

    // Loads the score file into the grid, then writes the header texts. Throws tk::Exception;
    // the grid then shows what had been loaded before the error.
    Q_INVOKABLE void FormCreate(QObject* Sender);

  private:
    void ShowTable();

    ScoreTable table_;
};

extern TForm2* Form2;
