// The playing window: the board, the two buttons, the previews, the time bar and the menu.
#pragma once

#include "Unit1/Spoken.h"
#include "core/BoardGeometry.h"
#include "core/ClickOutcome.h"
#include "core/Game.h"
#include "core/Random.h"
#include "picture/client/PictureLoader.h"
#include "toolkit/DeviceScale.h"
#include "ui_Unit1.h"

#include <QImage>
#include <QMainWindow>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class TForm1 : public QMainWindow, public Ui::TForm1 {
    Q_OBJECT

  public:
    explicit TForm1(QWidget* parent = nullptr);

    // Handlers, bound to their events by name in the window description.
    Q_INVOKABLE void NuovaClick(QObject* Sender);
    Q_INVOKABLE void MischiaClick(QObject* Sender);
    Q_INVOKABLE void Timer2Timer(QObject* Sender);
    Q_INVOKABLE void Timer1Timer(QObject* Sender);
    Q_INVOKABLE void ImageClick(QObject* Sender);
    Q_INVOKABLE void FormCreate(QObject* Sender);
    Q_INVOKABLE void ImageMouseMove(QObject* Sender, Qt::KeyboardModifiers Shift, int X, int Y);
    Q_INVOKABLE void N1minuto1Click(QObject* Sender);
    Q_INVOKABLE void N3minuti1Click(QObject* Sender);
    Q_INVOKABLE void N5minuti1Click(QObject* Sender);
    Q_INVOKABLE void Quit1Click(QObject* Sender);
    Q_INVOKABLE void Stats1Click(QObject* Sender);

    // The game being played; only the handlers change it.
    const core::Game& Game() const { return game_; }
    // Where the cells and the enlarged pieces lie, in logical pixels.
    const core::BoardGeometry& Geometry() const { return geometry_; }
    // How Load Image turns the chosen file into renderings at the sizes asked for: the picture
    // helper behind the progress window, unless a caller hands in pictures of its own.
    using PictureLoad = std::function<std::optional<picture::client::LoadedPicture>(
        QWidget* window, const QString& path, const std::vector<QSize>& targets)>;
    void SetPictureLoad(PictureLoad load) { load_ = std::move(load); }
    // The scramble's generator, seeded from the clock at start-up: a seed replays a scramble.
    core::Random& Generator() { return random_; }

    // What is drawn at the board's place: the scrambled imagery lives only here.
    const QImage& BoardSurface() const { return boardSurface_; }

  private:
    void CheckWin(const core::ClickOutcome& outcome);
    void SwapImagery(core::Cell a, core::Cell b);
    void ChooseSpeed(QAction* item, int minutes);
    // Puts the board's state ahead of its help text in its accessible description.
    void TellBoard();
    // PieceRect and a cell of CellRects on the picture surfaces, in device pixels.
    QRect DevicePiece() const;
    QRect DeviceCell(core::Cell cell) const;
    core::Game game_;
    core::BoardGeometry geometry_;
    core::Random random_;
    PictureLoad load_;
    QImage boardSurface_;
    QString boardHelp_; // the board's description as the window description gives it
    // The device scale the loaded picture was rendered at: the screen's ratio adjusted so that
    // every cell is the same whole number of device pixels, which keeps swaps exact copies. A
    // window moved to a screen of another density keeps it until the next Load Image: Qt scales
    // the surfaces.
    tk::DeviceScale scale_{1.0};
};

extern TForm1* Form1;
