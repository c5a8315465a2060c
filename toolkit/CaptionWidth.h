// How wide a dialog must be for a window manager to show its whole caption.
#pragma once

class QString;

namespace tk {

// The width a window manager's caption, in a bold face, needs for title beside the window icon
// and three caption buttons (some window managers keep a minimise and a disabled maximise box on
// every dialog, whatever it asks for).
int CaptionWidth(const QString& title);

} // namespace tk
