// The open-picture dialog's preview pane: the selected picture's size and a reduced copy of it.
#include "picture/client/PicturePreviewPane.h"

#include "toolkit/DeviceScale.h"
#include "toolkit/Hints.h"

#include "picture/client/PictureLoadProgress.h"
#include "picture/client/PictureLoader.h"

#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace picture::client {

namespace {

const QString kNone = QStringLiteral("(None)");
const QString kInvalid = QStringLiteral("Invalid image");
const QString kPictureLabel = QStringLiteral("Picture:");

} // namespace

PicturePreviewPane::PicturePreviewPane(QWidget* parent)
    : QWidget(parent), label_(new QLabel(this)), pictureArea_(new QLabel(this)),
      previewButton_(new QToolButton(this)) {
    setObjectName(QStringLiteral("PicturePreviewPane"));
    label_->setObjectName(QStringLiteral("PictureLabel"));
    pictureArea_->setObjectName(QStringLiteral("PictureImage"));
    previewButton_->setObjectName(QStringLiteral("PreviewButton"));

    pictureArea_->setFixedSize(kPictureSide, kPictureSide);
    pictureArea_->setAlignment(Qt::AlignCenter);
    pictureArea_->setFrameShape(QFrame::StyledPanel);
    previewButton_->setToolTip(QStringLiteral("Preview"));
    // An icon-only button is nameless to assistive technology; its hint is what it does.
    previewButton_->setAccessibleName(QStringLiteral("Preview"));
    // The area shows a picture or a caption; either way a listener hears what it is for.
    pictureArea_->setAccessibleName(QStringLiteral("Picture preview"));
    // The dialog's window has no hint setting of its own; this button shows its hint anyway.
    tk::SetShowHint(previewButton_, true);
    previewButton_->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    connect(previewButton_, &QToolButton::clicked, this, [this] { OpenLargePreview(); });

    auto* top = new QHBoxLayout;
    top->addWidget(label_, 1);
    top->addWidget(previewButton_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(pictureArea_);
    layout->addStretch(1);
    ShowNone(kNone);
}

namespace {

// The rendering of a picture fitted into box on a denser screen: as many of its pixels to a
// logical pixel as it takes to fit, but never fewer than one, so a small picture still shows
// at its own size rather than shrunk.
QPixmap FittedPixmap(QImage image, QSize box, qreal ratio) {
    const qreal across = static_cast<qreal>(image.width()) / std::max(1, box.width());
    const qreal down = static_cast<qreal>(image.height()) / std::max(1, box.height());
    image.setDevicePixelRatio(std::clamp(std::max(across, down), static_cast<qreal>(1),
                                         std::max(static_cast<qreal>(1), ratio)));
    return QPixmap::fromImage(image);
}

} // namespace

void PicturePreviewPane::ShowFile(const QString& path) {
    job_.Cancel(); // the selection moved on: what was asked before is no longer wanted
    job_.disconnect(this);
    path_.clear();
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile()) {
        ShowNone(kNone);
        return;
    }
    ShowNone(QString());
    try {
        job_.Start(path, {tk::DeviceSize(QSize(kPictureSide, kPictureSide), devicePixelRatioF())},
                   true);
    } catch (...) {
        // A picture that does not load is simply not previewed; opening it will say why.
        ShowNone(kNone);
        return;
    }
    connect(&job_, &PictureJob::finished, this, [this, path] { Loaded(path); });
}

void PicturePreviewPane::Loaded(const QString& path) {
    job_.disconnect(this);
    std::optional<LoadedPicture> loaded = job_.TakePicture();
    if (!loaded) {
        ShowNone(kNone);
        return;
    }
    if (loaded->renderings.empty() || loaded->renderings.front().isNull()) {
        ShowNone(kInvalid);
        return;
    }
    picture_ = std::move(loaded->renderings.front());
    path_ = path;
    label_->setText(
        QStringLiteral(" (%1x%2)").arg(loaded->size.width()).arg(loaded->size.height()));
    // " (800x600)" read aloud is punctuation and an x; say what it is instead.
    label_->setAccessibleName(QStringLiteral("Picture size: %1 by %2 pixels")
                                  .arg(loaded->size.width())
                                  .arg(loaded->size.height()));
    pictureArea_->setText(QString());
    pictureArea_->setAccessibleDescription(QStringLiteral("The selected picture, reduced"));
    pictureArea_->setPixmap(
        FittedPixmap(picture_, QSize(kPictureSide, kPictureSide), devicePixelRatioF()));
    previewButton_->setEnabled(true);
}

void PicturePreviewPane::ShowNone(const QString& caption) {
    picture_ = QImage();
    label_->setText(kPictureLabel);
    label_->setAccessibleName(QStringLiteral("Picture size: none"));
    pictureArea_->setPixmap(QPixmap());
    pictureArea_->setText(caption);
    pictureArea_->setAccessibleDescription(caption);
    previewButton_->setEnabled(false);
}

void PicturePreviewPane::OpenLargePreview() {
    if (path_.isEmpty()) {
        return;
    }
    QSize box(800, 600);
    if (const QScreen* screen = this->screen()) {
        box = box.boundedTo(screen->availableSize() * 3 / 4);
    }
    QImage image;
    try {
        PictureJob job;
        job.Start(path_, {tk::DeviceSize(box, devicePixelRatioF())}, true, runner::kAttended);
        std::optional<LoadedPicture> loaded = WaitShowingProgress(window(), job);
        if (!loaded || loaded->renderings.empty()) {
            return; // cancelled
        }
        image = std::move(loaded->renderings.front());
    } catch (...) {
        return; // the file changed since it was previewed; nothing to show
    }
    QDialog window(this);
    window.setObjectName(QStringLiteral("LargePreview"));
    window.setWindowTitle(path_);
    auto* picture = new QLabel(&window);
    picture->setAlignment(Qt::AlignCenter);
    picture->setPixmap(FittedPixmap(image, box, devicePixelRatioF()));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(picture);
    window.exec();
}

} // namespace picture::client
