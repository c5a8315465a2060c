// How much of a cell's text painting needs: a leading part that fills the cell, cut where the
// rest cannot change how that part is drawn.
#pragma once

#include <QString>

class QFontMetrics;

namespace tk {

// The part of text that, drawn left-aligned on one line, covers `width` pixels exactly as the
// whole text would; the whole text when no shorter part is sure to.
QString ShownText(const QString& text, const QFontMetrics& metrics, int width);

} // namespace tk
