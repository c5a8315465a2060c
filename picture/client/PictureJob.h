// One picture load: the helper program started under limits, its reply read as it arrives.
#pragma once

#include "HelperLaunch.h"
#include "HelperReply.h"
#include "HelperRequest.h"
#include "PictureLoader.h"

#include <QObject>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>
#include <vector>

namespace picture::client {

class ReplyReader;

class PictureJob : public QObject {
    Q_OBJECT

  public:
    explicit PictureJob(QObject* parent = nullptr);
    ~PictureJob() override;

    // Starts loading path rendered at each of targets (the board's way) or, with fit, once fitted
    // inside targets[0] keeping proportions (a preview). Failures known without decoding, an
    // unknown extension or a file that cannot be opened, throw tk::Exception at once; everything
    // else ends in finished().
    void Start(const QString& path, const std::vector<QSize>& targets, bool fit = false);

    // Ends the helper at once; finished() is not emitted.
    void Cancel();

    // A started job is ended after kWallClockMs, so that a helper that hangs cannot hang a
    // caller that waits with no way to give up. Where the player waits with Cancel at hand, a
    // slow but valid load on a busy machine is let finish: only the CPU limit holds.
    void DropWallClockLimit() { deadline_.stop(); }

    bool Running() const { return running_; }
    // After finished(): the picture, or nothing and the error text.
    const std::optional<LoadedPicture>& Picture() const { return picture_; }
    std::optional<LoadedPicture> TakePicture() { return std::move(picture_); }
    const QString& Error() const { return error_; }

  signals:
    void finished();

  private:
    void Read();
    void Exited(int code, QProcess::ExitStatus status);
    // Any failure after the helper was asked; a lost helper is Failure::TooLarge.
    void Fail(protocol::Failure failure, int jpegCode = 0);
    void Finish();

    QProcess process_;
    QTimer deadline_;
    std::unique_ptr<ReplyReader> reader_;
    protocol::PictureKind kind_ = protocol::PictureKind::Jpeg;
    bool running_ = false;
    std::optional<LoadedPicture> picture_;
    QString error_;
};

} // namespace picture::client
