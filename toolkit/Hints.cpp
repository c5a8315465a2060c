// Hints (tool tips) that follow ShowHint / ParentShowHint, as the window description sets them.
#include "toolkit/Hints.h"

#include <QEvent>
#include <QToolTip>
#include <QWidget>

namespace tk {

namespace {

class HintFilter : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Qt shows the hint of a disabled control too; the classic controls show none.
        if (event->type() == QEvent::ToolTip && watched->isWidgetType() &&
            (!static_cast<QWidget*>(watched)->isEnabled() ||
             !EffectiveShowHint(static_cast<QWidget*>(watched)))) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        return false;
    }
};

} // namespace

bool EffectiveShowHint(const QWidget* widget) {
    while (widget != nullptr) {
        const QVariant parentShowHint = widget->property("ParentShowHint");
        if (widget->isWindow() || (parentShowHint.isValid() && !parentShowHint.toBool())) {
            return widget->property("ShowHint").toBool();
        }
        widget = widget->parentWidget();
    }
    return false;
}

void SetShowHint(QWidget* widget, bool show) {
    widget->setProperty("ParentShowHint", false);
    widget->setProperty("ShowHint", show);
}

void InstallHintFilter(QObject* application) {
    application->installEventFilter(new HintFilter(application));
}

} // namespace tk
