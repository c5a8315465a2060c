// Puts a form built from its window description into service: colour, fonts, the binding of
// events to handlers, and the default button.
#include "toolkit/Form.h"

#include "toolkit/Application.h"
#include "toolkit/Exception.h"
#include "toolkit/Image.h"
#include "toolkit/MenuStyle.h"
#include "toolkit/Timer.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMetaMethod>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <optional>

namespace tk {

namespace {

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

// The parameters of the two kinds of handler, as the meta-object spells them.
constexpr const char* NotifyParameters = "QObject*";
constexpr const char* MouseMoveParameters = "QObject*,Qt::KeyboardModifiers,int,int";

[[noreturn]] void NoSuchEvent(const QObject* control, const char* event) {
    throw Exception(
        QStringLiteral("%1 has no event %2").arg(control->objectName(), QLatin1String(event)));
}

// The form's method that an event property names, or nothing when the property is absent.
std::optional<QMetaMethod> FindHandler(QObject* form, const QObject* control, const char* event,
                                       const char* parameters) {
    const QVariant name = control->property(event);
    if (!name.isValid()) {
        return std::nullopt;
    }
    const QByteArray signature =
        QMetaObject::normalizedSignature(name.toString().toUtf8() + '(' + parameters + ')');
    const QMetaObject* meta = form->metaObject();
    const int index = meta->indexOfMethod(signature.constData());
    if (index < 0 || meta->method(index).methodType() == QMetaMethod::Signal) {
        throw Exception(QStringLiteral("%1 of %2 names %3, but %4 has no handler %5")
                            .arg(QLatin1String(event), control->objectName(), name.toString(),
                                 QLatin1String(meta->className()), QLatin1String(signature)));
    }
    return meta->method(index);
}

void Invoke(const QMetaMethod& handler, QObject* form, QObject* sender) {
    Dispatch([&] { handler.invoke(form, Qt::DirectConnection, Q_ARG(QObject*, sender)); });
}

void Bind(QObject* control, QWidget* form) {
    if (const auto handler = FindHandler(form, control, "OnClick", NotifyParameters)) {
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            QObject::connect(button, &QAbstractButton::clicked, form,
                             [handler = *handler, form, button] { Invoke(handler, form, button); });
        } else if (auto* action = qobject_cast<QAction*>(control)) {
            QObject::connect(action, &QAction::triggered, form,
                             [handler = *handler, form, action](bool checked) {
                                 // A menu item's check mark changes only through its handler.
                                 if (action->isCheckable()) {
                                     action->setChecked(!checked);
                                 }
                                 Invoke(handler, form, action);
                             });
        } else if (auto* image = qobject_cast<TImage*>(control)) {
            QObject::connect(image, &TImage::Click, form,
                             [handler = *handler, form, image] { Invoke(handler, form, image); });
        } else {
            NoSuchEvent(control, "OnClick");
        }
    }
    if (const auto handler = FindHandler(form, control, "OnTimer", NotifyParameters)) {
        auto* timer = qobject_cast<TTimer*>(control);
        if (timer == nullptr) {
            NoSuchEvent(control, "OnTimer");
        }
        QObject::connect(timer, &TTimer::Timer, form,
                         [handler = *handler, form, timer] { Invoke(handler, form, timer); });
    }
    if (const auto handler = FindHandler(form, control, "OnMouseMove", MouseMoveParameters)) {
        auto* image = qobject_cast<TImage*>(control);
        if (image == nullptr) {
            NoSuchEvent(control, "OnMouseMove");
        }
        QObject::connect(
            image, &TImage::MouseMove, form,
            [handler = *handler, form, image](Qt::KeyboardModifiers shift, int x, int y) {
                Dispatch([&] {
                    handler.invoke(form, Qt::DirectConnection, Q_ARG(QObject*, image),
                                   Q_ARG(Qt::KeyboardModifiers, shift), Q_ARG(int, x),
                                   Q_ARG(int, y));
                });
            });
    }
    // Only a form is created; a control naming a creation handler would never run it.
    if (control->property("OnCreate").isValid()) {
        NoSuchEvent(control, "OnCreate");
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
        if ((target == nullptr) || target->window() != form ||
            (qobject_cast<QMenuBar*>(target) != nullptr)) {
            return false;
        }
        if (auto* focused = qobject_cast<QPushButton*>(form->focusWidget());
            (focused != nullptr) && focused->isEnabled() && focused->isVisible()) {
            focused->click();
            return true;
        }
        if ((button_ != nullptr) && button_->isEnabled() && button_->isVisible()) {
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
        // A form with a layout takes the size it asks for; one of placed controls keeps the
        // size its description gives.
        if (form->layout() != nullptr) {
            form->adjustSize();
            form->setFixedSize(form->sizeHint());
        } else {
            form->setFixedSize(form->size());
        }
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

void SetupForm(QWidget* form) {
    InstallFontSubstitutes();
    ApplyLook(form);
    for (QWidget* widget : form->findChildren<QWidget*>()) {
        ApplyLook(widget);
    }
    // Every binding is checked now, the creation handler's too, so a fault shows at start-up.
    FindHandler(form, form, "OnCreate", NotifyParameters);
    for (QObject* control : form->findChildren<QObject*>()) {
        Bind(control, form);
    }
    ApplyClassicMenus(form);
    ApplyWindowSettings(form);
}

void RunCreateHandler(QWidget* form) {
    if (const auto handler = FindHandler(form, form, "OnCreate", NotifyParameters)) {
        Invoke(*handler, form, form);
    }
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
