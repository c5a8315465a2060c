// The three cursors the game uses, by their classic numbers.
#include "toolkit/Cursors.h"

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

} // namespace tk
