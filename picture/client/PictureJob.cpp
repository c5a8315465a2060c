// One picture load: the helper program started under limits, its reply read as it arrives.
#include "PictureJob.h"

#include "Exception.h"
#include "HelperPath.h"
#include "PictureFile.h"
#include "PictureKinds.h"
#include "ReplyReader.h"

#include <QFileInfo>

#include <cstdio> // jpeglib.h needs FILE
#include <jerror.h>
#include <jpeglib.h>

#include <sys/resource.h>

namespace picture::client {

namespace {

// Chosen so that every real picture of the shared corpus loads (the largest, 100 megapixels,
// needs about 700 MB of address space and two seconds), while no hostile file gets further.
constexpr rlim_t kAddressSpace = 1ULL << 30;
constexpr rlim_t kCpuSeconds = 4;
constexpr int kWallClockMs = 8000;

// Runs in the child between fork and exec: only async-signal-safe calls.
void LimitChild() {
    const rlimit as{kAddressSpace, kAddressSpace};
    setrlimit(RLIMIT_AS, &as);
    const rlimit cpu{kCpuSeconds, kCpuSeconds + 1};
    setrlimit(RLIMIT_CPU, &cpu);
    const rlimit core{0, 0};
    setrlimit(RLIMIT_CORE, &core);
}

} // namespace

PictureJob::PictureJob(QObject* parent) : QObject(parent) {
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, [this] { Fail(HelperLostJpegCode()); });
    connect(&process_, &QProcess::readyReadStandardOutput, this, [this] { Read(); });
    connect(&process_, &QProcess::finished, this,
            [this](int code, QProcess::ExitStatus status) { Exited(code, status); });
    connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            Fail(HelperLostJpegCode());
    });
}

PictureJob::~PictureJob() {
    Cancel();
}

void PictureJob::Start(const QString& path, const std::vector<QSize>& targets, bool fit) {
    Cancel();
    picture_.reset();
    error_.clear();
    const QString suffix = QFileInfo(path).suffix();
    kind_ = KindOf(suffix);
    if (kind_.isEmpty())
        throw tk::Exception(QStringLiteral("Unknown picture file extension (.%1)").arg(suffix));
    // Opened, never read: only so that a missing or unreadable file is named with its reason.
    OpenPictureFile(path);

    QStringList arguments = {kind_, path, fit ? QStringLiteral("fit") : QStringLiteral("fill")};
    for (const QSize& size : targets)
        arguments << QString::number(size.width()) << QString::number(size.height());
    reader_ = std::make_unique<ReplyReader>(targets, fit);
    running_ = true;

    const QString helper = PictureHelperPath();
    if (helper.isEmpty()) {
        qWarning("the picture helper was not found; no picture can be shown");
        // Reported from the event loop like every other outcome.
        QMetaObject::invokeMethod(
            this, [this] { Fail(HelperLostJpegCode()); }, Qt::QueuedConnection);
        return;
    }
    process_.setProgram(helper);
    process_.setArguments(arguments);
    process_.setStandardInputFile(QProcess::nullDevice());
    process_.setStandardErrorFile(QProcess::nullDevice());
    process_.setChildProcessModifier(LimitChild);
    deadline_.start(kWallClockMs);
    process_.start(QIODevice::ReadOnly);
}

void PictureJob::Cancel() {
    deadline_.stop();
    running_ = false;
    if (process_.state() != QProcess::NotRunning) {
        process_.blockSignals(true);
        process_.kill();
        process_.waitForFinished(1000); // reaps it; a killed process ends at once
        process_.blockSignals(false);
    }
}

void PictureJob::Read() {
    if (!running_)
        return;
    // Read in pieces straight into the renderings: the game never holds the reply twice.
    char buffer[65536];
    for (;;) {
        const qint64 n = process_.read(buffer, sizeof buffer);
        if (n <= 0)
            break;
        if (reader_->Feed(buffer, n) == ReplyReader::State::Invalid) {
            Fail(HelperLostJpegCode());
            return;
        }
    }
}

void PictureJob::Exited(int code, QProcess::ExitStatus status) {
    if (!running_)
        return;
    Read();
    if (!running_)
        return;
    using State = ReplyReader::State;
    if (status != QProcess::NormalExit || code != 0 || reader_->CurrentState() == State::Pending) {
        Fail(HelperLostJpegCode());
        return;
    }
    if (reader_->CurrentState() == State::Failed) {
        int jpegCode = reader_->Code();
        if (jpegCode <= 0 || jpegCode >= JMSG_LASTMSGCODE)
            jpegCode = HelperLostJpegCode();
        Fail(jpegCode);
        return;
    }
    picture_ = reader_->TakePicture();
    Finish();
}

void PictureJob::Fail(int jpegCode) {
    if (!running_)
        return;
    error_ = FailureText(kind_, jpegCode);
    Cancel();
    running_ = true; // for Finish
    Finish();
}

void PictureJob::Finish() {
    deadline_.stop();
    running_ = false;
    reader_.reset();
    emit finished();
}

} // namespace picture::client
