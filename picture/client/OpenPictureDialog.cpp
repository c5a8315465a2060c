// The open-picture dialog component: a file dialog for pictures with a preview pane.
#include "picture/client/OpenPictureDialog.h"

#include "picture/client/FittedColumns.h"
#include "picture/client/PictureLoader.h"
#include "picture/client/PicturePreviewPane.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QTreeView>

namespace picture::client {

namespace {

TOpenPictureDialog::ExecuteHook& Hook() {
    static TOpenPictureDialog::ExecuteHook hook;
    return hook;
}

} // namespace

TOpenPictureDialog::TOpenPictureDialog(QWidget* parent) : tk::TComponent(parent) {}

void TOpenPictureDialog::SetExecuteHook(ExecuteHook hook) {
    Hook() = std::move(hook);
}

TOpenPictureDialog::~TOpenPictureDialog() {
    delete dialog_; // already gone with its window, if that went first
}

QFileDialog& TOpenPictureDialog::Dialog() {
    if (!dialog_.isNull()) {
        return *dialog_;
    }
    // Centred over, and kept above, the window it belongs to.
    dialog_ = new QFileDialog(parentWidget() != nullptr ? parentWidget()->window() : nullptr);
    QFileDialog& dialog = *dialog_;
    dialog.setObjectName(QStringLiteral("OpenPictureDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A typed name need not exist (loading it then says so), and only one file is chosen.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setSizeGripEnabled(true);
    dialog.setNameFilters(PictureNameFilters());

    pane_ = new PicturePreviewPane(&dialog);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        grid->addWidget(pane_, 0, grid->columnCount(), grid->rowCount(), 1);
    }
    // Qt's default widths cut the detail view's Size column at every scale.
    if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        KeepColumnsFitted(details);
    }
    QObject::connect(&dialog, &QFileDialog::currentChanged, pane_,
                     [pane = pane_](const QString& path) { pane->ShowFile(path); });
    return dialog;
}

void TOpenPictureDialog::Reset() {
    QFileDialog& dialog = Dialog();
    // Relative to the working folder at each opening, as the window description gives it.
    dialog.setDirectory(initialDir_);
    dialog.selectNameFilter(PictureNameFilters().front());
    dialog.selectFile(QString());
    pane_->ShowFile(QString());
}

bool TOpenPictureDialog::Execute() {
    if (Hook()) {
        const std::optional<QString> chosen = Hook()(*this);
        if (!chosen) {
            return false;
        }
        fileName_ = *chosen;
        return true;
    }
    Reset();
    QFileDialog& dialog = Dialog();
    const int result = dialog.exec();
    // A preview still loading ends with the dialog, as it would with a dialog of its own.
    pane_->ShowFile(QString());
    // The name box's completion list is a window of its own that outlives a dialog that is only
    // hidden: left open, it would sit over the game and take its next click.
    for (const QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
        if (edit->completer() != nullptr) {
            edit->completer()->popup()->hide();
        }
    }
    if (result != QDialog::Accepted) {
        return false;
    }
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) {
        return false;
    }
    fileName_ = files.front();
    return true;
}

} // namespace picture::client
