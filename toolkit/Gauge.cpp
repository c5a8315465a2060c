// A horizontal gauge: a band in ForeColor over BackColor inside a one-pixel black frame.
#include "toolkit/Gauge.h"

#include "toolkit/Accessibility.h"

#include <QAccessible>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace tk {

// Turns a progress value within a range into a painted band and a text for assistive technology.
// The range setters pull the progress along with the bound they move. Each value setter takes the
// percentage before its change and hands it to Changed, which repaints only if the figure differs,
// as the band depends on nothing finer.
TGauge::TGauge(QWidget* parent) : QWidget(parent) {
    InstallAccessibility();
}

int TGauge::PercentDone() const {
    const qint64 range = static_cast<qint64>(max_) - min_;
    if (range <= 0) {
        return 0;
    }
    // Multiplying before dividing keeps the fraction, in 64 bits against overflow: 1 in 0..3 gives
    // 100 / 3 = 33.
    return static_cast<int>((static_cast<qint64>(progress_) - min_) * 100 / range);
}

void TGauge::SetValueText(ValueText text) {
    valueText_ = std::move(text);
}

QString TGauge::ProgressText() const {
    return valueText_ ? valueText_(progress_) : QStringLiteral("%1 %").arg(PercentDone());
}

void TGauge::Changed(int oldPercent) {
    if (PercentDone() != oldPercent) {
        update();
    }
}

void TGauge::SetMinValue(int value) {
    const int old = PercentDone();
    min_ = value;
    progress_ = std::max(progress_, min_);
    Changed(old);
}

void TGauge::SetMaxValue(int value) {
    const int old = PercentDone();
    max_ = value;
    progress_ = std::min(progress_, max_);
    Changed(old);
}

void TGauge::SetProgress(int value) {
    const int old = PercentDone();
    const int before = progress_;
    // std::clamp needs ordered bounds; with the maximum below the minimum, the progress becomes
    // the minimum.
    progress_ = std::clamp(value, min_, std::max(min_, max_));
    Changed(old);
    // Listeners hear of steps too small to repaint: 500 to 501 in 0..1000 stays at 50 percent.
    if (progress_ != before) {
        // The progress is told in the description (see Accessibility.cpp), so that is what
        // changed for a listener.
        QAccessibleEvent event(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void TGauge::SetForeColor(const QColor& color) {
    fore_ = color;
    update();
}

void TGauge::SetBackColor(const QColor& color) {
    back_ = color;
    update();
}

void TGauge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    painter.fillRect(inner, back_);
    const int band = inner.width() * PercentDone() / 100;
    painter.fillRect(QRect(inner.left(), inner.top(), band, inner.height()), fore_);
}

} // namespace tk
