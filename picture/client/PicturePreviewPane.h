// The open-picture dialog's preview pane: the selected picture's size and a reduced copy of it.
#pragma once

#include "picture/client/PictureJob.h"

#include <QImage>
#include <QString>
#include <QWidget>

class QLabel;
class QToolButton;

namespace picture::client {

class PicturePreviewPane : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kPictureSide = 200;

    explicit PicturePreviewPane(QWidget* parent = nullptr);

    // Shows the file if it exists and loads; otherwise "Picture:" and "(None)". An empty path or
    // a folder shows nothing, as does a file that fails to load. The picture is loaded by the
    // helper without blocking: it appears when ready, and a new call drops a load still running.
    void ShowFile(const QString& path);
    bool Loading() const { return job_.Running(); }

  private:
    void ShowNone(const QString& caption);
    void Loaded(const QString& path);
    void OpenLargePreview();

    QLabel* label_;
    QLabel* pictureArea_;
    QToolButton* previewButton_;
    QString path_;
    QImage picture_;
    PictureJob job_;
};

} // namespace picture::client
