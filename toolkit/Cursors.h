// The three cursors the game uses, by their classic numbers.
#pragma once

class QWidget;

namespace tk {

enum TCursor : int { crDefault = 0, crNo = -18, crHandPoint = -21 };

void SetCursor(QWidget* widget, TCursor cursor);

} // namespace tk
