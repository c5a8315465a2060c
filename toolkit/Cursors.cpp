// The three cursors the game uses, by their classic numbers.
#include "Cursors.h"

#include <QWidget>

namespace tk {

void SetCursor(QWidget* widget, TCursor cursor) {
    switch (cursor) {
    case crNo:
        widget->setCursor(Qt::ForbiddenCursor);
        break;
    case crHandPoint:
        widget->setCursor(Qt::PointingHandCursor);
        break;
    case crDefault:
        widget->unsetCursor();
        break;
    }
}

TCursor CursorOf(const QWidget* widget) {
    if (!widget->testAttribute(Qt::WA_SetCursor)) {
        return crDefault;
    }
    switch (widget->cursor().shape()) {
    case Qt::ForbiddenCursor:
        return crNo;
    case Qt::PointingHandCursor:
        return crHandPoint;
    default:
        return crDefault;
    }
}

} // namespace tk
