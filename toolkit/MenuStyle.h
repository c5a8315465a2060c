// Menus drawn with the classic check marks: a bare tick beside a checked item and nothing at
// all beside an unchecked one (Qt's styles draw an empty check box there); a menu bar that has
// the keys shows its current title.
#pragma once

class QWidget;

namespace tk {

// Gives every menu below the form the classic check marks, and its menu bar a visible title
// while it has the keys.
void ApplyClassicMenus(QWidget* form);

} // namespace tk
