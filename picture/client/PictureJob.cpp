// One picture load: the helper program started under limits, its reply read as it arrives.
#include "picture/client/PictureJob.h"

#include "picture/client/Extensions.h"
#include "picture/client/HelperCall.h"
#include "picture/client/HelperLaunch.h"
#include "picture/client/HelperPath.h"
#include "picture/client/LoadFailure.h"
#include "picture/client/LoadTrace.h"
#include "picture/client/PictureOpen.h"
#include "picture/client/ReplyReader.h"
#include "picture/protocol/HelperRequest.h"
#include "toolkit/Exception.h"
#include "util/ReadOnlyFile.h"

#include <QFile>
#include <QFileInfo>

#include <csignal>

namespace picture::client {

namespace {

// The renderings as the game draws them.
LoadedPicture Loaded(ReplyPicture reply) {
    LoadedPicture picture;
    picture.size = QSize(reply.own.width, reply.own.height);
    picture.drawnAtOwnSize = reply.drawnAtOwnSize;
    for (ReplyRendering& rendering : reply.renderings) {
        // The pixels move into the image, which frees them with itself.
        std::uint8_t* pixels = rendering.bgra.release();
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
    if (notifier) {
        notifier->setEnabled(false);
        notifier.release()->deleteLater();
    }
}

} // namespace

PictureJob::PictureJob(QObject* parent) : QObject(parent) {
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, [this] { End({HelperEnd::Way::WallClock}); });
    reapPoll_.setInterval(kReapPollMs);
    connect(&reapPoll_, &QTimer::timeout, this, [this] { Ended(); });
}

PictureJob::~PictureJob() {
    Cancel();
}

void PictureJob::Start(const QString& path, const std::vector<QSize>& targets, bool fit,
                       LoadBudget budget) {
    Cancel();
    picture_.reset();
    error_.clear();
    const QString suffix = QFileInfo(path).suffix();
    const std::optional<FileKind> kind = KindOf(suffix);
    if (!kind) {
        throw tk::Exception(QString::fromLocal8Bit(
            FailureText(UnknownExtension{suffix.toLocal8Bit().toStdString()})));
    }
    kind_ = kind->kind;
    path_ = path;
    helperRan_ = false;
    std::vector<protocol::Size> sizes;
    for (const QSize& size : targets) {
        sizes.push_back({size.width(), size.height()});
    }
    arguments_ = HelperArguments(kind_, kind->format, fit, sizes);
    cpuSeconds_ = budget.cpuSeconds;
    reader_ = std::make_unique<ReplyReader>(std::move(sizes), fit);
    running_ = true;
    // The wall clock runs from here: an open that never answers ends the load with it.
    deadline_.start(budget.wallClockMs);
    opening_ =
        OpenInBackground(this, QFile::encodeName(path),
                         [this, path](util::ReadOnlyFile file) { Opened(path, std::move(file)); });
}

void PictureJob::Opened(const QString& path, util::ReadOnlyFile file) {
    opening_.reset();
    if (!running_) {
        return;
    }
    // A folder opens fine on Linux and only fails at the first read; say so now.
    const int error = !file.IsOpen() ? file.Error() : file.Type() == S_IFDIR ? EISDIR : 0;
    if (error != 0) {
        Fail(CannotOpen{QFile::encodeName(path).toStdString(), error});
        return;
    }
    helper_ = PictureHelperPath();
    if (helper_.empty()) {
        helper_ = ExpectedHelperPath();
        End({HelperEnd::Way::NotStarted, 0}); // its trace says that no picture can be shown
        return;
    }
    // The child has its own copy of the descriptor once started; ours closes on return.
    if (!process_.Start(helper_, arguments_, file.Descriptor(), cpuSeconds_)) {
        End({HelperEnd::Way::NotStarted, process_.StartError()});
        return;
    }
    helperRan_ = true;
    // Drained as it comes, so that a helper writing without end is never held up by a full pipe.
    stderrReady_ =
        std::make_unique<QSocketNotifier>(process_.StderrDescriptor(), QSocketNotifier::Read, this);
    connect(stderrReady_.get(), &QSocketNotifier::activated, this, [this] {
        process_.DrainStderr();
        if (process_.StderrDescriptor() < 0) {
            Unwatch(stderrReady_);
        }
    });
    replyReady_ =
        std::make_unique<QSocketNotifier>(process_.ReplyDescriptor(), QSocketNotifier::Read, this);
    connect(replyReady_.get(), &QSocketNotifier::activated, this, [this] { Read(); });
    if (process_.EndDescriptor() >= 0) {
        helperEnded_ = std::make_unique<QSocketNotifier>(process_.EndDescriptor(),
                                                         QSocketNotifier::Read, this);
        connect(helperEnded_.get(), &QSocketNotifier::activated, this, [this] { Ended(); });
    } else {
        reapPoll_.start();
    }
}

void PictureJob::Cancel() {
    deadline_.stop();
    reapPoll_.stop();
    running_ = false;
    if (opening_) {
        opening_->Abandon();
        opening_.reset();
    }
    Unwatch(replyReady_);
    Unwatch(helperEnded_);
    Unwatch(stderrReady_);
    process_.Abandon();
}

void PictureJob::Read() {
    if (!running_) {
        return;
    }
    switch (process_.Read(*reader_)) {
    case HelperProcess::Reply::Invalid:
        End({HelperEnd::Way::Signalled, SIGKILL}); // it is killed here and now
        return;
    case HelperProcess::Reply::Closed:
        Unwatch(replyReady_); // its end comes from the process
        return;
    case HelperProcess::Reply::Open:
        return;
    }
}

void PictureJob::Ended() {
    if (!running_) {
        return;
    }
    const std::optional<HelperEnd> end = process_.TryReap();
    if (!end) {
        return;
    }
    // All it wrote is in the pipe by now.
    process_.Read(*reader_);
    End(*end);
}

void PictureJob::End(HelperEnd end) {
    if (!running_) {
        return;
    }
    auto outcome = LoadOutcome(kind_, helper_, end, *reader_);
    if (auto* reply = std::get_if<ReplyPicture>(&outcome)) {
        picture_ = Loaded(std::move(*reply));
        Cancel();
        Finish();
        return;
    }
    Trace(end);
    Fail(std::get<LoadFailure>(outcome));
}

void PictureJob::Trace(const HelperEnd& end) {
    process_.DrainStderr(); // what it wrote up to its end, or up to now if it still runs
    WriteTrace(TraceText(QFile::encodeName(path_).toStdString(),
                         EndDescription(end, reader_->CurrentState(), helperRan_, helper_),
                         helperRan_ ? process_.Stderr() : StderrTail()));
}

void PictureJob::Fail(const LoadFailure& failure) {
    error_ = QString::fromLocal8Bit(FailureText(failure));
    Cancel();
    Finish();
}

void PictureJob::Finish() {
    deadline_.stop();
    running_ = false;
    reader_.reset();
    emit finished();
}

} // namespace picture::client
