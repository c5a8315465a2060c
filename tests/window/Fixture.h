// A playing window built as start-up builds it, with the dialog and message boxes replaced.
#pragma once

#include "Unit1/Unit1.h"
#include "toolkit/Cursors.h"
#include "toolkit/MessageBox.h"

#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

// The cursor a control shows, by its classic number.
tk::TCursor CursorOf(const QWidget* widget);

class WindowFixture {
  public:
    WindowFixture();
    ~WindowFixture();

    TForm1* form = nullptr;
    // Every box shown, in order, with its raw text.
    std::vector<tk::MessageBoxRequest> boxes;
    // Runs while a box is "open", before it returns (the player has not pressed OK yet).
    std::function<void(const tk::MessageBoxRequest&)> whileOpen;
    // What the open-picture dialog answers next: a path, or nullopt for Cancel.
    std::optional<QString> dialogAnswer;
    int dialogRuns = 0;

    // A 400 x 300 picture in which every pixel differs from its neighbours' cells.
    static QImage MakeImage(QSize size = QSize(400, 300));
    // MakeImage saved as a file of the temporary folder.
    QString MakePicture(const QString& name, QSize size = QSize(400, 300));
    // Load Image of a file through the picture helper; a failure fails the test.
    void Load(const QString& path);
    // Load Image of a picture decoded here, as the helper would render it: for tests of the
    // play, which need no helper.
    void LoadDecoded(const QImage& picture = MakeImage());
    // Fires a timer's event as if its interval had elapsed; it must be enabled.
    static void Fire(tk::TTimer* timer);
    // Clicks the centre of a cell with a real press and release.
    void ClickCell(core::Cell cell);
    // Solves the board with the fewest swaps, clicking like a player.
    int SolveByClicks();
    QStringList Texts() const;
    // Pixels that differ between two images; every pixel when their sizes differ.
    static int Differing(const QImage& a, const QImage& b);

  private:
    QTemporaryDir dir_;
    tk::MessagePresenter previous_;
};
