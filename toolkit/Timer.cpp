// An interval timer component: Enabled, Interval and the OnTimer event.
#include "toolkit/Timer.h"

#include "toolkit/Exception.h"

namespace tk {

TTimer::TTimer(QWidget* parent) : TComponent(parent) {
    // A game's limit and its 60 ticks must not drift apart or from the clock.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &TTimer::Timer);
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == timer_.isActive()) {
        return;
    }
    if (!enabled) {
        timer_.stop();
        return;
    }
    timer_.start(interval_);
    if (!timer_.isActive()) {
        throw Exception(QStringLiteral("Not enough timers available"));
    }
}

} // namespace tk
