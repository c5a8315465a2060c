// The open-picture dialog component: a file dialog for pictures with a preview pane.
#include "OpenPictureDialog.h"

#include "PictureLoader.h"
#include "PicturePreviewPane.h"

#include <QFileDialog>
#include <QGridLayout>

namespace picture::client {

namespace {

TOpenPictureDialog::ExecuteHook& Hook() {
    static TOpenPictureDialog::ExecuteHook hook;
    return hook;
}

} // namespace

TOpenPictureDialog::TOpenPictureDialog(QWidget* parent) : QWidget(parent) {
    setFixedSize(0, 0);
    hide();
}

void TOpenPictureDialog::SetExecuteHook(ExecuteHook hook) {
    Hook() = std::move(hook);
}

void TOpenPictureDialog::SetUp(QFileDialog& dialog) const {
    dialog.setObjectName(QStringLiteral("OpenPictureDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A typed name need not exist (loading it then says so), and only one file is chosen.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setSizeGripEnabled(true);
    // Relative to the working folder at each opening, as the window description gives it.
    dialog.setDirectory(initialDir_);
    const QStringList filters = PictureNameFilters();
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.front());

    auto* pane = new PicturePreviewPane(&dialog);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(pane, 0, grid->columnCount(), grid->rowCount(), 1);
    QObject::connect(&dialog, &QFileDialog::currentChanged, pane,
                     [pane](const QString& path) { pane->ShowFile(path); });
}

bool TOpenPictureDialog::Execute() {
    if (Hook()) {
        const std::optional<QString> chosen = Hook()(*this);
        if (!chosen)
            return false;
        fileName_ = *chosen;
        return true;
    }
    QFileDialog dialog(parentWidget() ? parentWidget()->window() : nullptr);
    SetUp(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return false;
    fileName_ = files.front();
    return true;
}

} // namespace picture::client
