// One picture load: the helper program started under limits, its reply read as it arrives.
#pragma once

#include "HelperCall.h"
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
#include <string>
#include <vector>

namespace picture::client {

class ReplyReader;

class PictureJob : public QObject {
    Q_OBJECT

  public:
    explicit PictureJob(QObject* parent = nullptr);
    ~PictureJob() override;

    // Starts loading path rendered at each of targets (the board's way) or, with fit, once fitted
    // inside targets[0] keeping proportions (a preview), within budget: the helper's CPU time and
    // the wall clock, after which the load ends, so that a helper that hangs cannot hang its
    // caller. Failures known without decoding, an unknown extension or a file that cannot be
    // opened, throw tk::Exception at once; everything else ends in finished().
    void Start(const QString& path, const std::vector<QSize>& targets, bool fit = false,
               LoadBudget budget = kUnattended);

    // Ends the helper at once; finished() is not emitted.
    void Cancel();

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
    // Every end of a load after the helper was asked: the picture or the failure its end means.
    void End(HelperEnd end);
    void Finish();

    QProcess process_;
    QTimer deadline_;
    std::unique_ptr<ReplyReader> reader_;
    protocol::PictureKind kind_ = protocol::PictureKind::Jpeg;
    std::string helper_; // the program run, or where it was looked for
    bool running_ = false;
    std::optional<LoadedPicture> picture_;
    QString error_;
};

} // namespace picture::client
