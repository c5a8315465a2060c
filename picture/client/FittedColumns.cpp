// The open-picture dialog's detail view with columns as wide as what they show.
#include "picture/client/FittedColumns.h"

#include <QEvent>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTreeView>

namespace picture::client {

namespace {

void Fit(QTreeView* view) {
    // Once, not ResizeToContents: that mode measures every row again on each change, and the
    // player can still drag a column wider or narrower afterwards.
    for (int column = 0; column < view->header()->count(); ++column) {
        view->resizeColumnToContents(column);
    }
}

class FitWhenShown : public QObject {
  public:
    explicit FitWhenShown(QTreeView* view) : QObject(view), view_(view) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == view_ && event->type() == QEvent::Show) {
            Fit(view_);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QTreeView* view_;
};

} // namespace

void KeepColumnsFitted(QTreeView* view) {
    auto* model = qobject_cast<QFileSystemModel*>(view->model());
    if (model == nullptr) {
        return;
    }
    QObject::connect(model, &QFileSystemModel::directoryLoaded, view, [view] { Fit(view); });
    view->installEventFilter(new FitWhenShown(view));
}

} // namespace picture::client
