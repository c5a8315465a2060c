// The playing window: the board, the two buttons, the previews, the time bar and the menu.
#pragma once

#include "Board.h"
#include "DeviceScale.h"
#include "ui_Unit1.h"

#include <QImage>
#include <QMainWindow>

class TForm1 : public QMainWindow, public Ui::TForm1 {
    Q_OBJECT

  public:
    explicit TForm1(QWidget* parent = nullptr);

    // Handlers, bound to their events by the window description.
    void NuovaClick(QObject* Sender);
    void MischiaClick(QObject* Sender);
    void Timer2Timer(QObject* Sender);
    void Timer1Timer(QObject* Sender);
    void ImageClick(QObject* Sender);
    void FormCreate(QObject* Sender);
    void ImageMouseMove(QObject* Sender, Qt::KeyboardModifiers Shift, int X, int Y);
    void N1minuto1Click(QObject* Sender);
    void N3minuti1Click(QObject* Sender);
    void N5minuti1Click(QObject* Sender);
    void Quit1Click(QObject* Sender);
    void Stats1Click(QObject* Sender);

    // What is drawn at the board's place: the scrambled imagery lives only here.
    const QImage& BoardSurface() const { return boardSurface_; }

  private:
    void CheckWin();
    void SwapImagery(core::Cell a, core::Cell b);
    void ChooseSpeed(QAction* item, int minutes);
    // PieceRect and a cell of CellRects on the picture surfaces, in device pixels.
    QRect DevicePiece() const;
    QRect DeviceCell(core::Cell cell) const;
    QImage boardSurface_;
    // The device scale the loaded picture was rendered at: the screen's ratio adjusted so that
    // every cell is the same whole number of device pixels, which keeps swaps exact copies. A
    // window moved to a screen of another density keeps it until the next Load Image: Qt scales
    // the surfaces.
    tk::DeviceScale scale_{1.0};
};

extern TForm1* Form1;
