// The playing window: the board, the two buttons, the previews, the time bar and the menu.
#include "Unit1/Unit1.h"

#include "Unit2/Unit2.h"

#include "core/Looks.h"
#include "core/TimeLimit.h"
#include "picture/client/PictureLoadProgress.h"
#include "toolkit/CopyRect.h"
#include "toolkit/Cursors.h"
#include "toolkit/DeviceScale.h"
#include "toolkit/Form.h"
#include "toolkit/Hints.h"
#include "toolkit/MessageBox.h"
#include "toolkit/SamePixels.h"

#include <QPainter>

#include <initializer_list>

using namespace core;

TForm1* Form1 = nullptr;

namespace {

QRect ToQRect(const TRect& r) {
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

// An icon comes back at its own size in the top-left corner of the device-sized rendering;
// on a denser screen it is shown at its own size in logical pixels, each pixel repeated.
QImage IconAtScale(const QImage& rendering, QSize own, tk::DeviceScale scale) {
    if (scale.x == 1.0 && scale.y == 1.0) {
        return rendering;
    }
    QImage scaled(rendering.size(), rendering.format());
    scaled.fill(Qt::transparent);
    const QRect source(QPoint(0, 0), own.boundedTo(rendering.size()));
    tk::CopyRect(scaled, tk::DeviceRect(source, scale), rendering, source);
    return scaled;
}

void SetCursors(std::initializer_list<QWidget*> controls, tk::TCursor cursor) {
    for (QWidget* control : controls) {
        tk::SetCursor(control, cursor);
    }
}

} // namespace

TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent), load_(picture::client::LoadPictureShowingProgress) {
    setupUi(this);
    tk::SetupForm(this);
    tk::SetDefaultButton(this, Mischia);
    // Assistive technology hears the bar as the time left; its steps last Minutes seconds.
    perc->SetValueText([this](int bar) { return TimeLeftText(game_.Minutes() * bar); });
    boardHelp_ = Image->accessibleDescription();
    TellBoard();
}

void TForm1::TellBoard() {
    Image->setAccessibleDescription(BoardStateText(game_) + QLatin1Char(' ') + boardHelp_);
}

void TForm1::FormCreate(QObject*) {
    random_.Seed(Random::ClockSeed());
    geometry_.PieceRect = TRect{0, 0, tassello->width(), tassello->height()};
}

void TForm1::NuovaClick(QObject*) {
    // Stopping first means Load Image ends a running game even if the dialog is cancelled.
    Timer1->SetEnabled(false);
    Timer2->SetEnabled(false);
    game_.Stop();
    perc->SetProgress(game_.Bar());
    TellBoard();
    if (!OpenImm->Execute()) {
        return;
    }
    // One decode serves the board and the thumbnail; a failure leaves both as they were, and so
    // does Cancel in the progress window, as a cancelled dialog would. Pictures are rendered in
    // the screen's own pixels; the layout stays in logical ones. The board's cells are each the
    // same whole number of device pixels, so swaps copy them exactly at any ratio.
    const qreal ratio = devicePixelRatioF();
    const tk::DeviceScale scale = tk::GridScale(Image->size(), GridSize, GridSize, ratio);
    const std::optional<picture::client::LoadedPicture> loaded =
        load_(this, OpenImm->FileName(),
              {tk::DeviceSize(Image->size(), scale), tk::DeviceSize(AntIm->size(), ratio)});
    if (!loaded) {
        return;
    }
    const picture::client::LoadedPicture& picture = *loaded;
    scale_ = scale;
    QImage board = picture.renderings.at(0);
    QImage thumbnail = picture.renderings.at(1);
    if (picture.drawnAtOwnSize) {
        board = IconAtScale(board, picture.size, scale);
        thumbnail = IconAtScale(thumbnail, picture.size, ratio);
    }
    board.setDevicePixelRatio(ratio);
    thumbnail.setDevicePixelRatio(ratio);

    Image->SetPicture(board);
    Image->SetStretch(true);
    QImage surface(board.size(), QImage::Format_ARGB32);
    surface.setDevicePixelRatio(ratio);
    surface.fill(palette().color(QPalette::Window));
    {
        QPainter painter(&surface);
        painter.drawImage(0, 0, board);
    }
    boardSurface_ = surface;
    Image->SetSurface(&boardSurface_);

    AntIm->SetPicture(thumbnail);
    AntIm->SetStretch(true);

    Label1->hide();
    tk::SetShowHint(AntTass, false);
    SetCursors({perc, AntIm, tassello, AntTass, Image}, tk::crDefault);
    if (!tk::EffectiveShowHint(AntIm)) {
        tk::SetShowHint(AntIm, true);
    }
    // The whole picture is on the surface now: find the pieces no eye can tell apart, with the
    // cells the next scramble will use, so a picture that looks whole is won.
    const Grid5<TRect> cells = CellRectsOf(Image->width(), Image->height());
    game_.Load(LooksOf([this, &cells](Cell a, Cell b) {
        return tk::SamePixels(boardSurface_, tk::DeviceRect(ToQRect(cells[a]), scale_),
                              tk::DeviceRect(ToQRect(cells[b]), scale_));
    }));
    Mischia->setEnabled(true);
}

QRect TForm1::DevicePiece() const {
    return tk::DeviceRect(ToQRect(geometry_.PieceRect), scale_);
}

QRect TForm1::DeviceCell(Cell cell) const {
    return tk::DeviceRect(ToQRect(geometry_.CellRects[cell]), scale_);
}

void TForm1::SwapImagery(Cell a, Cell b) {
    // tassello is the only scratch buffer: A goes in enlarged and comes back out onto B.
    QImage& piece = tassello->Canvas(scale_);
    tk::CopyRect(piece, DevicePiece(), boardSurface_, DeviceCell(a));
    tk::CopyRect(boardSurface_, DeviceCell(a), boardSurface_, DeviceCell(b));
    tk::CopyRect(boardSurface_, DeviceCell(b), piece, DevicePiece());
}

void TForm1::MischiaClick(QObject*) {
    geometry_.ComputeCellRects(Image->width(), Image->height());
    if (!game_.Start([this] { return random_.Below(GridSize); },
                     [this](Cell a, Cell b) { SwapImagery(a, b); })) {
        return; // nothing loaded to scramble
    }
    Image->update();
    tassello->update();

    Label2->hide();
    Label1->hide();
    tk::SetShowHint(AntTass, false);
    tk::SetShowHint(tassello, false);
    SetCursors({perc, AntIm, tassello, AntTass}, tk::crNo);
    tk::SetCursor(Image, tk::crHandPoint);
    perc->SetProgress(game_.Bar());
    // Enabling a running timer leaves its countdown alone: Start ! during a game keeps its limit.
    Timer1->SetEnabled(true);
    Timer2->SetEnabled(true);
    TellBoard();
}

void TForm1::ImageClick(QObject*) {
    const QPoint pos = Image->ClickPos();
    const ClickOutcome outcome =
        game_.Click(CellAt(pos.x(), pos.y(), Image->width(), Image->height()));
    const Cell cell = outcome.cell;
    switch (outcome.kind) {
    case ClickOutcome::Kind::Ignored:
        return;
    case ClickOutcome::Kind::Picked:
        Label2->show();
        tk::SetShowHint(tassello, true);
        tassello->show();
        tk::CopyRect(tassello->Canvas(scale_), DevicePiece(), boardSurface_, DeviceCell(cell));
        tassello->update();
        break;
    case ClickOutcome::Kind::Swapped:
    case ClickOutcome::Kind::Won:
        tk::CopyRect(boardSurface_, DeviceCell(outcome.picked), boardSurface_, DeviceCell(cell));
        tk::CopyRect(boardSurface_, DeviceCell(cell), tassello->Canvas(scale_), DevicePiece());
        Image->update();
        Label2->hide();
        tk::SetShowHint(tassello, false);
        tassello->hide();
        CheckWin(outcome);
        break;
    }
    TellBoard();
}

void TForm1::CheckWin(const ClickOutcome& outcome) {
    if (outcome.kind != ClickOutcome::Kind::Won) {
        return;
    }
    Timer2->SetEnabled(false);
    // The game is won: the limit stops before the box opens, so no loss can follow while the
    // player reads it.
    Timer1->SetEnabled(false);
    tk::ShowInformation(QString::fromStdString(WinText(outcome.seconds, game_.Moves())));
    SetCursors({perc, AntIm, tassello}, tk::crDefault);
    tassello->hide();
    Label2->hide();
    SetCursors({AntTass, Image}, tk::crDefault);
    perc->SetProgress(game_.Bar());
}

void TForm1::ImageMouseMove(QObject*, Qt::KeyboardModifiers, int X, int Y) {
    if (!game_.Running()) {
        return;
    }
    if (Label1->isHidden()) {
        Label1->show();
        tk::SetShowHint(AntTass, true);
    }
    // With the button held the pointer is followed off the board; such positions name no
    // cell and are ignored, so nothing is read outside the cells.
    const Cell cell = CellAt(X, Y, Image->width(), Image->height());
    if (!Grid5<TRect>::Contains(cell)) {
        return;
    }
    tk::CopyRect(AntTass->Canvas(scale_), DevicePiece(), boardSurface_, DeviceCell(cell));
    AntTass->update();
}

void TForm1::Timer2Timer(QObject*) {
    game_.Tick();
    perc->SetProgress(game_.Bar());
}

void TForm1::Timer1Timer(QObject*) {
    if (!game_.LimitElapsed()) {
        return;
    }
    Timer1->SetEnabled(false);
    Timer2->SetEnabled(false);
    perc->SetProgress(game_.Bar());
    tk::ShowInformation(QString::fromStdString(LossText()));
    SetCursors({perc, AntIm, tassello, AntTass, Image}, tk::crDefault);
    TellBoard();
}

void TForm1::ChooseSpeed(QAction* item, int minutes) {
    if (!game_.ChooseSpeed(minutes)) {
        return; // the limit of a running game cannot change
    }
    N1minuto1->setChecked(false);
    N3minuti1->setChecked(false);
    N5minuti1->setChecked(false);
    Timer1->SetInterval(static_cast<int>(game_.LimitPeriod()));
    Timer2->SetInterval(static_cast<int>(game_.TickPeriod()));
    item->setChecked(true);
}

void TForm1::N1minuto1Click(QObject*) {
    ChooseSpeed(N1minuto1, 1);
}
void TForm1::N3minuti1Click(QObject*) {
    ChooseSpeed(N3minuti1, 3);
}
void TForm1::N5minuti1Click(QObject*) {
    ChooseSpeed(N5minuti1, 5);
}

void TForm1::Quit1Click(QObject*) {
    close();
}

void TForm1::Stats1Click(QObject*) {
    Form2->show();
    Form2->raise();
    Form2->activateWindow();
}
