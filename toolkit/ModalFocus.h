// Keeps the keyboard on an open modal window when the desktop activates a window it blocks.
#pragma once

class QObject;
class QWidget;

namespace tk {

// Whether the application-modal or window-modal window `modal` blocks the top level `window`.
bool BlockedBy(const QWidget* window, const QWidget* modal);

// When a window blocked by the open modal window is activated (a click on it), activation is
// handed back to the modal window. Some compositors (sway) neither keep a transient window above
// its parent nor refuse the parent the focus: the box would go behind, and the game look frozen.
// Under a window manager that gives the focus to the box itself, the blocked window is not
// activated and nothing happens; elsewhere the box asks for what such a manager would have done.
void InstallModalFocusFilter(QObject* application);

} // namespace tk
