// One picture load driven from the event loop.
#include "picture/client/PictureJob.h"

#include "picture/client/Extensions.h"
#include "picture/runner/HelperProcess.h"
#include "picture/runner/LoadFailure.h"
#include "picture/runner/ReplyReader.h"
#include "toolkit/Exception.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <chrono>

namespace picture::client {

namespace {

// The renderings as the game draws them.
LoadedPicture Loaded(runner::ReplyPicture reply) {
    LoadedPicture picture;
    picture.size = QSize(reply.own.width, reply.own.height);
    picture.drawnAtOwnSize = reply.drawnAtOwnSize;
    for (runner::ReplyRendering& rendering : reply.renderings) {
        // The pixels move into the image, which frees them with itself.
        std::uint8_t* pixels = rendering.bgra.release();
        // The image borrows the buffer instead of copying it, so it is handed the matching
        // delete[] and the same pointer to call it with. Rows are packed: a rendering 100 pixels
        // wide has a stride of 400 bytes.
        picture.renderings.emplace_back(
            pixels, rendering.size.width, rendering.size.height, rendering.size.width * 4,
            QImage::Format_ARGB32_Premultiplied,
            [](void* owned) { delete[] static_cast<std::uint8_t*>(owned); }, pixels);
    }
    return picture;
}

// Marks a notifier done: it is deleted from the event loop, as it may be the one whose signal is
// being handled.
void Unwatch(std::unique_ptr<QSocketNotifier>& notifier) {
    notifier->setEnabled(false);
    // Giving up ownership leaves a null entry behind in the caller's vector, which has to be
    // erased or cleared before anything dereferences the entries again.
    notifier.release()->deleteLater();
}

} // namespace

PictureJob::PictureJob(QObject* parent) : QObject(parent) {
    deadline_.setSingleShot(true);
    deadline_.setTimerType(Qt::PreciseTimer);
    connect(&deadline_, &QTimer::timeout, this, [this] {
        if (load_) {
            load_->OnDeadline();
            Settle();
        }
    });
    reapPoll_.setInterval(runner::kReapPollMs);
    connect(&reapPoll_, &QTimer::timeout, this, [this] {
        if (load_) {
            load_->OnReapPoll();
            Settle();
        }
    });
}

PictureJob::~PictureJob() {
    Cancel();
}

void PictureJob::Start(const QString& path, const std::vector<QSize>& targets, bool fit,
                       runner::LoadBudget budget) {
    // The previous load and its result go before the extension is checked, so a call that throws
    // leaves the job idle with neither picture nor error text.
    Cancel();
    picture_.reset();
    error_.clear();
    const QString suffix = QFileInfo(path).suffix();
    const std::optional<runner::FileKind> kind = KindOf(suffix);
    if (!kind) {
        throw tk::Exception(QString::fromLocal8Bit(
            FailureText(runner::UnknownExtension{suffix.toLocal8Bit().toStdString()})));
    }
    runner::LoadRequest request{QFile::encodeName(path).toStdString(), *kind, {}, fit, budget};
    for (const QSize& size : targets) {
        request.sizes.push_back({size.width(), size.height()});
    }
    load_ = std::make_unique<runner::PictureLoad>(std::move(request));
    // The wall clock runs from here: an open that never answers ends the load with it.
    using namespace std::chrono;
    // Rounded up so that the timer does not fire ahead of the deadline: 0.4 ms left becomes 1 ms,
    // and a deadline already past becomes 0, which fires on the next pass of the event loop.
    deadline_.start(static_cast<int>(std::max<long long>(
        0, ceil<milliseconds>(load_->Deadline() - runner::PictureLoad::Clock::now()).count())));
    if (load_->Finished()) {
        // Its end reaches the caller from the event loop, as every other end does.
        QMetaObject::invokeMethod(this, &PictureJob::Settle, Qt::QueuedConnection);
        return;
    }
    Watch();
}

void PictureJob::Cancel() {
    deadline_.stop();
    reapPoll_.stop();
    for (std::unique_ptr<QSocketNotifier>& notifier : watched_) {
        Unwatch(notifier);
    }
    watched_.clear();
    load_.reset();
}

void PictureJob::Settle() {
    // A queued call from Start() can arrive after Cancel() has dropped the load.
    if (!load_) {
        return;
    }
    if (!load_->Finished()) {
        Watch();
        return;
    }
    // The outcome is a reference into the load, so it is moved out or turned into text before
    // Cancel() destroys the load.
    auto& outcome = load_->Result();
    if (auto* reply = std::get_if<runner::ReplyPicture>(&outcome)) {
        picture_ = Loaded(std::move(*reply));
    } else {
        error_ = QString::fromLocal8Bit(FailureText(std::get<runner::LoadFailure>(outcome)));
    }
    // Cancelling first means that Running() is already false in the slots of finished(), and that
    // a slot may call Start() without its new load being cancelled here.
    Cancel();
    emit finished();
}

void PictureJob::Watch() {
    // Only the difference is applied: with 5 and 7 watched and 7 and 9 wanted, 5 is dropped, 7
    // keeps its notifier and 9 gets a new one.
    const std::vector<int> wanted = load_->Watched();
    for (std::unique_ptr<QSocketNotifier>& notifier : watched_) {
        if (std::find(wanted.begin(), wanted.end(), notifier->socket()) == wanted.end()) {
            Unwatch(notifier);
        }
    }
    // The search below dereferences every entry, so the nulls left by Unwatch() must go first.
    std::erase(watched_, nullptr);
    for (const int fd : wanted) {
        if (std::none_of(watched_.begin(), watched_.end(),
                         [fd](const auto& notifier) { return notifier->socket() == fd; })) {
            auto& notifier = watched_.emplace_back(
                std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read, this));
            connect(notifier.get(), &QSocketNotifier::activated, this, [this, fd] {
                if (load_) {
                    load_->OnReadable(fd);
                    Settle();
                }
            });
        }
    }
    // The timer is touched only on a change, because starting a running QTimer again restarts its
    // interval, and frequent events could then keep postponing the poll.
    if (load_->PollsForEnd() != reapPoll_.isActive()) {
        load_->PollsForEnd() ? reapPoll_.start() : reapPoll_.stop();
    }
}

} // namespace picture::client
