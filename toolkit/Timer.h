// An interval timer component: Enabled, Interval and the OnTimer event.
#pragma once

#include "toolkit/Component.h"

#include <QTimer>

namespace tk {

class TTimer : public TComponent {
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(int Interval READ Interval WRITE SetInterval)

  public:
    explicit TTimer(QWidget* parent = nullptr);

    bool Enabled() const { return timer_.isActive(); }
    // Enabling starts the countdown from zero; enabling an enabled timer changes nothing;
    // disabling discards the countdown.
    void SetEnabled(bool enabled);
    int Interval() const { return interval_; }
    // Takes effect when the timer is next enabled.
    void SetInterval(int milliseconds) { interval_ = milliseconds; }
    // Milliseconds until the next event, or -1 when disabled.
    int RemainingTime() const { return timer_.remainingTime(); }

  signals:
    void Timer();

  private:
    QTimer timer_;
    int interval_ = 1000;
};

} // namespace tk
