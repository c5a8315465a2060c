// What assistive technology learns of the toolkit's own controls.
#include "toolkit/Accessibility.h"

#include "toolkit/Gauge.h"
#include "toolkit/Image.h"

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

// A read-only progress bar. It offers no value interface: Qt's AT-SPI bridge turns one into
// Increase and Decrease actions, which a bar the program moves could only ignore. The progress
// is told in words (the gauge's value text) as the value and, ahead of the gauge's own
// description, as the description, which every screen reader reads with the name.
class GaugeAccessible : public NamedByHint {
  public:
    explicit GaugeAccessible(TGauge* gauge) : NamedByHint(gauge, QAccessible::ProgressBar) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            return Gauge()->ProgressText();
        }
        if (t == QAccessible::Description) {
            const QString own = widget()->accessibleDescription();
            const QString progress = Gauge()->ProgressText() + QLatin1Char('.');
            return own.isEmpty() ? progress : progress + QLatin1Char(' ') + own;
        }
        return NamedByHint::text(t);
    }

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
