// The picture control: shows a picture, stretched, centred or at its own size, and reports
// clicks and pointer moves.
#include "toolkit/Image.h"

#include "toolkit/Accessibility.h"
#include "toolkit/ArtworkFile.h"
#include "toolkit/DeviceScale.h"

#include <QMouseEvent>
#include <QPainter>

namespace tk {

// Paints either its own picture or a borrowed surface, which wins while set, and turns mouse
// events into signals. Pictures are kept as 32-bit ARGB, whether set from outside or made by
// Canvas for drawing on. A click needs a left press followed by a release inside the control.
TImage::TImage(QWidget* parent) : QWidget(parent) {
    InstallAccessibility();
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

void TImage::SetStretch(bool on) {
    stretch_ = on;
    update();
}

void TImage::SetCenter(bool on) {
    center_ = on;
    update();
}

void TImage::SetAutoSize(bool on) {
    autoSize_ = on;
    if (autoSize_ && !picture_.isNull()) {
        // The size is in logical pixels: a 200-pixel-wide picture with a device pixel ratio of 2
        // makes the control 100 wide.
        resize(picture_.deviceIndependentSize().toSize());
    }
}

void TImage::SetPictureFile(const QString& path) {
    pictureFile_ = path;
    SetPicture(path.isEmpty() ? QImage() : LoadArtwork(path, devicePixelRatioF()));
}

void TImage::SetPicture(const QImage& picture) {
    picture_ = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_ARGB32);
    if (autoSize_ && !picture_.isNull()) {
        resize(picture_.deviceIndependentSize().toSize());
    }
    update();
}

QImage& TImage::Canvas(DeviceScale scale) {
    const QSize device = DeviceSize(size(), scale);
    // A picture that already fits is handed out as it is, so earlier drawing survives between
    // calls. Otherwise it is redrawn onto a new white canvas at the top left, cropped if larger.
    if (!picture_.isNull() && picture_.size() == device) {
        return picture_;
    }
    QImage canvas(device, QImage::Format_ARGB32);
    // Axes of different scales are drawn stretched, where this ratio plays no part.
    canvas.setDevicePixelRatio(scale.x);
    canvas.fill(Qt::white);
    if (!picture_.isNull()) {
        QPainter painter(&canvas);
        painter.drawImage(QRectF(QPointF(0, 0), picture_.deviceIndependentSize()), picture_);
    }
    picture_ = canvas;
    return picture_;
}

void TImage::SetSurface(const QImage* surface) {
    // Only the pointer is kept, so the surface must outlive its use here; null brings back the
    // picture.
    surface_ = surface;
    update();
}

void TImage::paintEvent(QPaintEvent*) {
    const QImage& shown = surface_ != nullptr ? *surface_ : picture_;
    if (shown.isNull()) {
        return; // no picture: the window shows through
    }
    QPainter painter(this);
    if (stretch_) {
        painter.drawImage(rect(), shown);
    } else if (center_) {
        const QSize own = shown.deviceIndependentSize().toSize();
        // A picture larger than the control gets a negative offset and is cropped on both sides:
        // (100 - 140) / 2 = -20.
        painter.drawImage((width() - own.width()) / 2, (height() - own.height()) / 2, shown);
    } else {
        painter.drawImage(0, 0, shown);
    }
}

void TImage::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        leftPressed_ = true;
    }
}

void TImage::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click is no new click.
    if (event->button() == Qt::LeftButton) {
        // Clearing the flag makes the release that follows emit nothing.
        leftPressed_ = false;
    }
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !leftPressed_) {
        return;
    }
    leftPressed_ = false;
    const QPoint pos = event->position().toPoint();
    if (rect().contains(pos)) {
        // Stored before the signal, so a directly connected handler already finds this click's
        // position.
        clickPos_ = pos;
        emit Click();
    }
}

void TImage::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    emit MouseMove(event->modifiers(), pos.x(), pos.y());
}

} // namespace tk
