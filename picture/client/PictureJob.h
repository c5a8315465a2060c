// One picture load: the helper program started under limits, its reply read as it arrives.
#pragma once

#include "picture/client/HelperCall.h"
#include "picture/client/HelperLaunch.h"
#include "picture/client/HelperProcess.h"
#include "picture/client/LoadFailure.h"
#include "picture/client/PictureLoader.h"
#include "picture/protocol/HelperReply.h"
#include "picture/protocol/HelperRequest.h"
#include "util/ReadOnlyFile.h"

#include <QObject>
#include <QSize>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace picture::client {

class PictureOpening;
class ReplyReader;

class PictureJob : public QObject {
    Q_OBJECT

  public:
    explicit PictureJob(QObject* parent = nullptr);
    ~PictureJob() override;

    // Starts loading path rendered at each of targets (the board's way) or, with fit, once fitted
    // inside targets[0] keeping proportions (a preview), within budget: the helper's CPU time and
    // the wall clock, after which the load ends, so that a helper that hangs cannot hang its
    // caller. An unknown extension throws tk::Exception at once; everything else, a file that
    // cannot be opened included, ends in finished(). The file is opened off this thread and the
    // helper never waited for: a file on a stalled mount that does not open within the wall clock
    // ends the load as out of time.
    void Start(const QString& path, const std::vector<QSize>& targets, bool fit = false,
               LoadBudget budget = kUnattended);

    // Ends the load at once, whatever the helper or the open do: a helper that cannot die yet is
    // killed and left to be reaped when it ends. finished() is not emitted.
    void Cancel();

    bool Running() const { return running_; }
    // After finished(): the picture, or nothing and the error text.
    const std::optional<LoadedPicture>& Picture() const { return picture_; }
    std::optional<LoadedPicture> TakePicture() { return std::move(picture_); }
    const QString& Error() const { return error_; }

  signals:
    void finished();

  private:
    void Opened(const QString& path, util::ReadOnlyFile file);
    void Read();
    void Ended();
    // Every end of a load after the helper was asked: the picture or the failure its end means.
    void End(HelperEnd end);
    void Fail(const LoadFailure& failure);
    // Tells the maintainer, on standard error, how the failed load's helper ended and what it said.
    void Trace(const HelperEnd& end);
    void Finish();

    QTimer deadline_;
    QTimer reapPoll_; // where the kernel tells no process's end by a descriptor
    std::shared_ptr<PictureOpening> opening_;
    HelperProcess process_;
    std::unique_ptr<QSocketNotifier> replyReady_;
    std::unique_ptr<QSocketNotifier> helperEnded_;
    std::unique_ptr<QSocketNotifier> stderrReady_;
    std::vector<std::string> arguments_;
    rlim_t cpuSeconds_ = 0;
    std::unique_ptr<ReplyReader> reader_;
    protocol::PictureKind kind_ = protocol::PictureKind::Jpeg;
    std::string helper_; // the program run, or where it was looked for
    bool helperRan_ = false;
    QString path_;
    bool running_ = false;
    std::optional<LoadedPicture> picture_;
    QString error_;
};

} // namespace picture::client
