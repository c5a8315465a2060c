// A bevel: an etched line or a sunken or raised box in the button shadow and highlight colours.
#include "toolkit/Bevel.h"

#include <QPainter>

namespace tk {

TBevel::TBevel(QWidget* parent) : QWidget(parent) {
    // A bevel only decorates: clicks go to the window beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TBevel::SetBevelShape(Shape shape) {
    shape_ = shape;
    update();
}

QString TBevel::ShapeName() const {
    return shape_ == bsTopLine ? QStringLiteral("bsTopLine") : QStringLiteral("bsBox");
}

void TBevel::SetShapeName(const QString& name) {
    SetBevelShape(name == QLatin1String("bsTopLine") ? bsTopLine : bsBox);
}

void TBevel::SetLowered(bool lowered) {
    lowered_ = lowered;
    update();
}

void TBevel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor highlight = palette().color(QPalette::Light);
    const QColor first = lowered_ ? shadow : highlight;
    const QColor second = lowered_ ? highlight : shadow;
    const int w = width();
    const int h = height();
    if (shape_ == bsTopLine) {
        painter.fillRect(0, 0, w, 1, first);
        painter.fillRect(0, 1, w, 1, second);
        return;
    }
    // Top and left in the first colour, bottom and right in the second.
    painter.fillRect(0, 0, w, 1, first);
    painter.fillRect(0, 0, 1, h, first);
    painter.fillRect(0, h - 1, w, 1, second);
    painter.fillRect(w - 1, 0, 1, h, second);
}

} // namespace tk
