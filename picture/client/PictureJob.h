// One picture load driven from the event loop: the load itself (picture/runner's PictureLoad)
// waited for by socket notifiers and timers, never by blocking the window's thread.
#pragma once

#include "picture/client/PictureLoader.h"
#include "picture/runner/HelperLaunch.h"
#include "picture/runner/PictureLoad.h"

#include <QObject>
#include <QSize>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>
#include <vector>

namespace picture::client {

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
               runner::LoadBudget budget = runner::kUnattended);

    // Ends the load at once, whatever the helper or the open do: a helper that cannot die yet is
    // killed and left to be reaped when it ends. finished() is not emitted.
    void Cancel();

    bool Running() const { return load_ != nullptr; }
    // After finished(): the picture, or nothing and the error text.
    const std::optional<LoadedPicture>& Picture() const { return picture_; }
    std::optional<LoadedPicture> TakePicture() { return std::move(picture_); }
    const QString& Error() const { return error_; }

  signals:
    void finished();

  private:
    // After every event of the load: its end, or the descriptors it waits on now.
    void Settle();
    void Watch();

    QTimer deadline_;
    QTimer reapPoll_; // where the kernel tells no process's end by a descriptor
    std::unique_ptr<runner::PictureLoad> load_;
    std::vector<std::unique_ptr<QSocketNotifier>> watched_;
    std::optional<LoadedPicture> picture_;
    QString error_;
};

} // namespace picture::client
