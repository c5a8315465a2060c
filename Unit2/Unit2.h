// The statistics window (placeholder until the score table lands).
#pragma once

#include <QWidget>

class TForm2 : public QWidget {
    Q_OBJECT

  public:
    explicit TForm2(QWidget* parent = nullptr) : QWidget(parent) {}
    void FormCreate(QObject*) {}
};

extern TForm2* Form2;
