// The picture control: shows a picture, stretched, centred or at its own size, and reports
// clicks and pointer moves.
#pragma once

#include "toolkit/DeviceScale.h"

#include <QImage>
#include <QWidget>

namespace tk {

class TImage : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool Stretch READ Stretch WRITE SetStretch)
    Q_PROPERTY(bool Center READ Center WRITE SetCenter)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(QString PictureFile READ PictureFile WRITE SetPictureFile)

  public:
    explicit TImage(QWidget* parent = nullptr);

    bool Stretch() const { return stretch_; }
    void SetStretch(bool on);
    bool Center() const { return center_; }
    void SetCenter(bool on);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    QString PictureFile() const { return pictureFile_; }
    // Loads the picture from a file or resource path (the description's artwork), its @2x
    // drawing on a denser screen.
    void SetPictureFile(const QString& path);

    const QImage& Picture() const { return picture_; }
    void SetPicture(const QImage& picture);
    bool HasPicture() const { return !picture_.isNull(); }

    // The drawing area: the picture itself, created white at the control's size on first use,
    // in device pixels of the given scale: a canvas of another size is redrawn at this one, so
    // rectangle copies between surfaces of one scale stay one to one. Call update() after
    // drawing on it.
    QImage& Canvas(DeviceScale scale);

    // Paint this surface instead of the picture (the board's persistent imagery).
    void SetSurface(const QImage* surface);

    // Where the left button was released for the last Click, in control coordinates.
    QPoint ClickPos() const { return clickPos_; }

  signals:
    void Click();
    void MouseMove(Qt::KeyboardModifiers shift, int x, int y);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    QImage picture_;
    const QImage* surface_ = nullptr;
    QString pictureFile_;
    QPoint clickPos_;
    bool stretch_ = false;
    bool center_ = false;
    bool autoSize_ = false;
    bool leftPressed_ = false;
};

} // namespace tk
