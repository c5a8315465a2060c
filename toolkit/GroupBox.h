// A group box drawn the classic way: an etched frame whose top line runs through the middle of
// the caption, and a client area below the caption line, inside the frame. A child whose
// "Align" property is "alClient" fills that area, whatever the font.
#pragma once

#include <QGroupBox>

namespace tk {

class TGroupBox : public QGroupBox {
    Q_OBJECT

  public:
    explicit TGroupBox(QWidget* parent = nullptr);

    // Where a child aligned to the client fits: below the caption's line, inside the frame.
    QRect ClientRect() const;

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void AlignClients();
};

} // namespace tk
