// Puts a form built from its window description into service: colour, fonts, the binding of
// events to handlers, and the default button.
#include "Form.h"

#include "Application.h"
#include "Exception.h"
#include "Image.h"
#include "MenuStyle.h"
#include "Timer.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace tk {

namespace {

[[noreturn]] void MissingHandler(const QString& name) {
    throw Exception(QStringLiteral("No handler named %1").arg(name));
}

void ApplyLook(QWidget* widget) {
    const QVariant color = widget->property("Color");
    if (color.isValid()) {
        // A palette built from one colour gives matching bevel shadow and highlight tones.
        QPalette palette(color.value<QColor>());
        palette.setColor(QPalette::WindowText, Qt::black);
        palette.setColor(QPalette::ButtonText, Qt::black);
        palette.setColor(QPalette::Base, Qt::white);
        palette.setColor(QPalette::Text, Qt::black);
        // Disabled controls grey their captions in the classic shadow tone.
        for (const QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
            palette.setColor(QPalette::Disabled, role, QColor(128, 128, 128));
        }
        // The classic button shadow and highlight tones, for bevels and sunken frames.
        palette.setColor(QPalette::Dark, QColor(128, 128, 128));
        palette.setColor(QPalette::Light, Qt::white);
        widget->setPalette(palette);
        widget->setAutoFillBackground(true);
    }
    const QVariant height = widget->property("FontHeight");
    if (height.isValid()) {
        QFont font = widget->font();
        font.setPixelSize(height.toInt());
        widget->setFont(font);
    }
}

void Bind(QObject* control, QWidget* form, const HandlerTable& handlers) {
    const QVariant onClick = control->property("OnClick");
    if (onClick.isValid()) {
        const HandlerTable::Notify handler = handlers.NotifyHandler(onClick.toString());
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            QObject::connect(button, &QAbstractButton::clicked, form,
                             [handler, button] { Dispatch([&] { handler(button); }); });
        } else if (auto* action = qobject_cast<QAction*>(control)) {
            QObject::connect(action, &QAction::triggered, form, [handler, action](bool checked) {
                // A menu item's check mark changes only through its handler.
                if (action->isCheckable()) {
                    action->setChecked(!checked);
                }
                Dispatch([&] { handler(action); });
            });
        } else if (auto* image = qobject_cast<TImage*>(control)) {
            QObject::connect(image, &TImage::Click, form,
                             [handler, image] { Dispatch([&] { handler(image); }); });
        } else {
            MissingHandler(onClick.toString());
        }
    }
    const QVariant onTimer = control->property("OnTimer");
    if (onTimer.isValid()) {
        auto* timer = qobject_cast<TTimer*>(control);
        if (!timer) {
            MissingHandler(onTimer.toString());
        }
        const HandlerTable::Notify handler = handlers.NotifyHandler(onTimer.toString());
        QObject::connect(timer, &TTimer::Timer, form,
                         [handler, timer] { Dispatch([&] { handler(timer); }); });
    }
    const QVariant onMouseMove = control->property("OnMouseMove");
    if (onMouseMove.isValid()) {
        auto* image = qobject_cast<TImage*>(control);
        if (!image) {
            MissingHandler(onMouseMove.toString());
        }
        const HandlerTable::MouseMove handler = handlers.MouseMoveHandler(onMouseMove.toString());
        QObject::connect(image, &TImage::MouseMove, form,
                         [handler, image](Qt::KeyboardModifiers shift, int x, int y) {
                             Dispatch([&] { handler(image, shift, x, y); });
                         });
    }
}

class DefaultButtonFilter : public QObject {
  public:
    DefaultButtonFilter(QWidget* form, QPushButton* button) : QObject(form), button_(button) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) {
            return false;
        }
        auto* form = static_cast<QWidget*>(parent());
        // Enter in a menu, open or merely highlighted on the menu bar, chooses its item: only
        // keys meant for the window's own controls press a button.
        auto* target = qobject_cast<QWidget*>(watched);
        if (!target || target->window() != form || qobject_cast<QMenuBar*>(target)) {
            return false;
        }
        if (auto* focused = qobject_cast<QPushButton*>(form->focusWidget());
            focused && focused->isEnabled() && focused->isVisible()) {
            focused->click();
            return true;
        }
        if (button_ && button_->isEnabled() && button_->isVisible()) {
            button_->click();
            return true;
        }
        return false;
    }

  private:
    QPointer<QPushButton> button_;
};

void ApplyWindowSettings(QWidget* form) {
    if (form->property("BorderStyle").toString() == QLatin1String("bsSingle")) {
        // A fixed frame: no resizing and no maximise box.
        form->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                             Qt::WindowCloseButtonHint);
        form->adjustSize();
        form->setFixedSize(form->sizeHint());
    }
    const QVariant left = form->property("Left");
    const QVariant top = form->property("Top");
    if (left.isValid() && top.isValid()) {
        form->move(left.toInt(), top.toInt());
    }
}

void InstallFontSubstitutes() {
    // The description's classic fonts, where missing, become metric-similar Debian fonts.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"));
}

} // namespace

const HandlerTable::Notify& HandlerTable::NotifyHandler(const QString& name) const {
    const auto it = notify_.find(name);
    if (it == notify_.end()) {
        MissingHandler(name);
    }
    return it->second;
}

const HandlerTable::MouseMove& HandlerTable::MouseMoveHandler(const QString& name) const {
    const auto it = mouseMove_.find(name);
    if (it == mouseMove_.end()) {
        MissingHandler(name);
    }
    return it->second;
}

void SetupForm(QWidget* form, const HandlerTable& handlers) {
    InstallFontSubstitutes();
    ApplyLook(form);
    for (QWidget* widget : form->findChildren<QWidget*>()) {
        ApplyLook(widget);
    }
    for (QObject* control : form->findChildren<QObject*>()) {
        Bind(control, form, handlers);
    }
    ApplyClassicMenus(form);
    ApplyWindowSettings(form);
}

void SetDefaultButton(QWidget* form, QPushButton* button) {
    // Key presses reach the focused child first; watch them all at the window.
    auto* filter = new DefaultButtonFilter(form, button);
    form->installEventFilter(filter);
    for (QWidget* child : form->findChildren<QWidget*>()) {
        child->installEventFilter(filter);
    }
}

} // namespace tk
