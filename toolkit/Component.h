// A component without a place on the window: lives in the window description, never shown.
#pragma once

#include <QWidget>

namespace tk {

class TComponent : public QWidget {
    Q_OBJECT

  public:
    explicit TComponent(QWidget* parent = nullptr) : QWidget(parent) {
        setAttribute(Qt::WA_DontShowOnScreen);
        setFixedSize(0, 0);
        hide();
    }

  protected:
    void setVisible(bool) override { QWidget::setVisible(false); }
};

} // namespace tk
