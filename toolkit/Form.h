// Puts a form built from its window description into service: colour, fonts, the binding of
// events to handlers, and the default button.
#pragma once

#include <QString>
#include <Qt>

#include <functional>
#include <map>

class QObject;
class QPushButton;
class QWidget;

namespace tk {

// The handlers a form offers, by the names its window description binds them to.
class HandlerTable {
  public:
    using Notify = std::function<void(QObject* sender)>;
    using MouseMove = std::function<void(QObject* sender, Qt::KeyboardModifiers, int x, int y)>;

    void Add(const QString& name, Notify handler) { notify_[name] = std::move(handler); }
    void AddMouseMove(const QString& name, MouseMove handler) {
        mouseMove_[name] = std::move(handler);
    }
    const Notify& NotifyHandler(const QString& name) const;
    const MouseMove& MouseMoveHandler(const QString& name) const;

  private:
    std::map<QString, Notify> notify_;
    std::map<QString, MouseMove> mouseMove_;
};

// Applies the description's dynamic properties below the form and binds its events:
//  - "Color" (a colour) on a widget: its window colour;
//  - "FontHeight" (pixels) on a widget with a font of its own: the font's character height;
//  - "OnClick", "OnTimer", "OnMouseMove" (handler names): connect the control's event to the
//    handler, run through the dispatcher so an error never reaches Qt.
// A name with no handler is a fault in the description and throws.
// Its menus get the classic check marks.
void SetupForm(QWidget* form, const HandlerTable& handlers);

// Enter presses the focused button, or else the default button if it is enabled; Enter in a
// menu is left to the menu.
void SetDefaultButton(QWidget* form, QPushButton* button);

} // namespace tk
