// Puts a form built from its window description into service: colour, fonts, the binding of
// events to handlers, and the default button.
#pragma once

class QPushButton;
class QWidget;

namespace tk {

// Applies the description's dynamic properties below the form and binds its events:
//  - "Color" (a colour) on a widget: its window colour;
//  - "FontHeight" (pixels) on a widget with a font of its own: the font's character height;
//  - "OnClick", "OnTimer", "OnMouseMove" on a control, "OnCreate" on the form: the name of a
//    handler of the form, a Q_INVOKABLE method or slot taking (QObject* Sender), or for
//    OnMouseMove (QObject* Sender, Qt::KeyboardModifiers Shift, int X, int Y). The event runs
//    it through the dispatcher, so an error never reaches Qt.
// A name with no such handler, or an event the control does not have, is a fault in the
// description: throws tk::Exception saying which.
// Its menus get the classic check marks.
void SetupForm(QWidget* form);

// Runs the handler the description binds to the form's OnCreate, if any, through the dispatcher.
void RunCreateHandler(QWidget* form);

// Enter presses the focused button, or else the default button if it is enabled; Enter in a
// menu is left to the menu.
void SetDefaultButton(QWidget* form, QPushButton* button);

} // namespace tk
