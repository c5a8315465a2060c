// Keeps the keyboard on an open modal window when the desktop activates a window it blocks.
#include "toolkit/ModalFocus.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace tk {

namespace {

class ModalFocusFilter : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::WindowActivate || !watched->isWidgetType()) {
            return false;
        }
        const auto* window = static_cast<QWidget*>(watched);
        QWidget* modal = QApplication::activeModalWidget();
        if (!window->isWindow() || modal == nullptr || !BlockedBy(window, modal)) {
            return false;
        }
        // Once the activation has been dealt with: the modal window may close meanwhile.
        QTimer::singleShot(0, modal, [box = QPointer<QWidget>(modal)] {
            if (box != nullptr && box->isVisible() && QApplication::activeModalWidget() == box) {
                box->raise();
                box->activateWindow();
            }
        });
        return false;
    }
};

} // namespace

bool BlockedBy(const QWidget* window, const QWidget* modal) {
    if (window == modal || !modal->isVisible()) {
        return false;
    }
    // A window of the modal one's own (a window it opened) is not blocked.
    for (const QWidget* owner = window->parentWidget(); owner != nullptr;
         owner = owner->parentWidget()) {
        if (owner == modal) {
            return false;
        }
    }
    if (modal->windowModality() == Qt::ApplicationModal) {
        return true;
    }
    // A window-modal one blocks only the windows it belongs to.
    if (modal->windowModality() == Qt::WindowModal) {
        for (const QWidget* owner = modal->parentWidget(); owner != nullptr;
             owner = owner->parentWidget()) {
            if (owner->window() == window) {
                return true;
            }
        }
    }
    return false;
}

void InstallModalFocusFilter(QObject* application) {
    application->installEventFilter(new ModalFocusFilter(application));
}

} // namespace tk
