// How wide a dialog must be for a window manager to show its whole caption.
#include "toolkit/CaptionWidth.h"

#include <QApplication>
#include <QFontMetrics>

namespace tk {

int CaptionWidth(const QString& title) {
    QFont caption = QApplication::font();
    caption.setBold(true);
    const QFontMetrics metrics(caption);
    // A quarter more than our own measure: the window manager's caption font is its own.
    return metrics.horizontalAdvance(title) * 5 / 4 + 6 * metrics.height();
}

} // namespace tk
