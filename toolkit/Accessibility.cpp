// What assistive technology learns of the toolkit's own controls.
#include "Accessibility.h"

#include "Gauge.h"
#include "Image.h"

#include <QAccessibleWidget>

namespace tk {

namespace {

// A control named by its caption-less hint, as a player who hovers it would read it.
class NamedByHint : public QAccessibleWidget {
  public:
    NamedByHint(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    // An accessible name or description set on the widget wins; the hint only fills an empty name.
    // Without the description case, QAccessibleWidget would offer the tooltip there too, and it
    // would be read twice.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return widget()->toolTip();
        }
        if (t == QAccessible::Description && widget()->accessibleDescription().isEmpty()) {
            return QString(); // the hint is already the name
        }
        return QAccessibleWidget::text(t);
    }
};

class GaugeAccessible : public NamedByHint, public QAccessibleValueInterface {
  public:
    explicit GaugeAccessible(TGauge* gauge) : NamedByHint(gauge, QAccessible::ProgressBar) {}

    // The cast moves the pointer to the second base class. Qt turns the void* straight back into a
    // value interface, so returning plain this would give it the wrong address.
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return NamedByHint::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            return QString::number(Gauge()->Progress());
        }
        return NamedByHint::text(t);
    }

    QVariant currentValue() const override { return Gauge()->Progress(); }
    void setCurrentValue(const QVariant&) override {} // the program moves it, not the player
    QVariant maximumValue() const override { return Gauge()->MaxValue(); }
    QVariant minimumValue() const override { return Gauge()->MinValue(); }
    QVariant minimumStepSize() const override { return 1; }

  private:
    TGauge* Gauge() const { return static_cast<TGauge*>(widget()); }
};

// Qt asks with the class name, then with those of its base classes, so subclasses are served too.
// The names must match with their namespace, and the casts rely on that match. Null leaves the
// object to Qt's other factories.
QAccessibleInterface* Factory(const QString& className, QObject* object) {
    if (className == QLatin1String("tk::TGauge")) {
        return new GaugeAccessible(static_cast<TGauge*>(object));
    }
    if (className == QLatin1String("tk::TImage")) {
        return new NamedByHint(static_cast<QWidget*>(object), QAccessible::Graphic);
    }
    return nullptr;
}

} // namespace

void InstallAccessibility() {
    // A static's initialiser runs on the first call alone, so the factory is registered once.
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

} // namespace tk
