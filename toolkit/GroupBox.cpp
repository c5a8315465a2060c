// A group box drawn the classic way: an etched frame whose top line runs through the middle of
// the caption, and a client area below the caption line, inside the frame. A child whose
// "Align" property is "alClient" fills that area, whatever the font.
#include "toolkit/GroupBox.h"

#include <QEvent>
#include <QPainter>

namespace tk {

namespace {

// The outline of a rectangle whose right and bottom edges are exclusive, one pixel wide.
void FrameRect(QPainter& painter, const QRect& r, const QColor& color) {
    painter.fillRect(r.x(), r.y(), r.width(), 1, color);
    painter.fillRect(r.x(), r.y() + r.height() - 1, r.width(), 1, color);
    painter.fillRect(r.x(), r.y(), 1, r.height(), color);
    painter.fillRect(r.x() + r.width() - 1, r.y(), 1, r.height(), color);
}

} // namespace

TGroupBox::TGroupBox(QWidget* parent) : QGroupBox(parent) {}

QRect TGroupBox::ClientRect() const {
    // The caption's line, then the two-pixel etched frame on every side.
    return rect().adjusted(2, fontMetrics().height() + 2, -2, -2);
}

bool TGroupBox::event(QEvent* event) {
    const bool handled = QGroupBox::event(event);
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::FontChange:
    case QEvent::ChildPolished:
        AlignClients();
        break;
    default:
        break;
    }
    return handled;
}

void TGroupBox::AlignClients() {
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->property("Align").toString() == QLatin1String("alClient")) {
            child->setGeometry(ClientRect());
        }
    }
}

void TGroupBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int lineHeight = fontMetrics().height();
    // A highlight frame one pixel below and right of the shadow frame: an etched groove.
    const QRect frame(0, lineHeight / 2 - 1, width() - 1, height() - lineHeight / 2);
    FrameRect(painter, frame.translated(1, 1), palette().color(QPalette::Light));
    FrameRect(painter, frame, palette().color(QPalette::Dark));
    if (title().isEmpty()) {
        return;
    }
    // The caption interrupts the top line, on the box's own background.
    const QRect caption(8, 0, fontMetrics().horizontalAdvance(title()), lineHeight);
    painter.fillRect(caption, palette().color(backgroundRole()));
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(caption, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title());
}

} // namespace tk
