// The open-picture dialog component: a file dialog for pictures with a preview pane.
#pragma once

#include "toolkit/Component.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QFileDialog;

namespace picture::client {

class PicturePreviewPane;

class TOpenPictureDialog : public tk::TComponent {
    Q_OBJECT
    Q_PROPERTY(QString InitialDir READ InitialDir WRITE setInitialDir)

  public:
    using ExecuteHook = std::function<std::optional<QString>(TOpenPictureDialog&)>;

    // A component placed in a window description: it is never seen and takes no space.
    explicit TOpenPictureDialog(QWidget* parent = nullptr);
    ~TOpenPictureDialog() override;

    QString InitialDir() const { return initialDir_; }
    // Named as uic expects: it sets a property P of a custom widget by calling setP.
    void setInitialDir(const QString& dir) { initialDir_ = dir; }

    // Runs the dialog modally; false when the player cancels.
    bool Execute();
    QString FileName() const { return fileName_; }

    // Tests: when set, Execute() asks the hook instead of showing the dialog (nullopt = cancel).
    static void SetExecuteHook(ExecuteHook hook);

  private:
    // The one file dialog of the run, made at the first opening: a dialog made anew at each
    // opening left its folder model and icons behind, and the game grew with every load.
    QFileDialog& Dialog();
    // What every opening starts from, as if the dialog were new.
    void Reset();

    QString initialDir_;
    QString fileName_;
    // Owned by the window it belongs to, or by this component when it has none.
    QPointer<QFileDialog> dialog_;
    PicturePreviewPane* pane_ = nullptr;
};

} // namespace picture::client
