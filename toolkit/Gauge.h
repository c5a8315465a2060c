// A horizontal gauge: a band in ForeColor over BackColor inside a one-pixel black frame.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

namespace tk {

class TGauge : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(int MaxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(int Progress READ Progress WRITE SetProgress)
    Q_PROPERTY(QColor ForeColor READ ForeColor WRITE SetForeColor)
    Q_PROPERTY(QColor BackColor READ BackColor WRITE SetBackColor)

  public:
    explicit TGauge(QWidget* parent = nullptr);

    int MinValue() const { return min_; }
    void SetMinValue(int value);
    int MaxValue() const { return max_; }
    void SetMaxValue(int value);
    int Progress() const { return progress_; }
    // Held within MinValue..MaxValue; the gauge is redrawn only when its percentage changes.
    void SetProgress(int value);
    QColor ForeColor() const { return fore_; }
    void SetForeColor(const QColor& color);
    QColor BackColor() const { return back_; }
    void SetBackColor(const QColor& color);

    // The whole-number share of the range that is filled, 0..100.
    int PercentDone() const;

    // How assistive technology reads a progress: the program's words for what the band
    // stands for (a time left, say), since a bare step count means nothing to a listener.
    // Without one the progress is read as its percentage of the range.
    using ValueText = std::function<QString(int progress)>;
    void SetValueText(ValueText text);
    QString ProgressText() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void Changed(int oldPercent);
    int min_ = 0;
    int max_ = 100;
    int progress_ = 0;
    QColor fore_ = Qt::black;
    QColor back_ = Qt::white;
    ValueText valueText_;
};

} // namespace tk
