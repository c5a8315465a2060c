// One picture load: the helper program started under limits, its reply read as it arrives.
#include "PictureJob.h"

#include "Exception.h"
#include "Extensions.h"
#include "HelperCall.h"
#include "HelperLaunch.h"
#include "HelperPath.h"
#include "HelperRequest.h"
#include "LoadFailure.h"
#include "ReadOnlyFile.h"
#include "ReplyReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <csignal>

#include <sys/resource.h>

namespace picture::client {

namespace {

// Opens the picture once, for the helper to read; a file that cannot be opened is named with
// the reason.
tk::ReadOnlyFile OpenPicture(const QString& path) {
    tk::ReadOnlyFile file(QFile::encodeName(path).constData());
    // A folder opens fine on Linux and only fails at the first read; say so now.
    const int error = !file.IsOpen() ? file.Error() : file.Type() == S_IFDIR ? EISDIR : 0;
    if (error != 0) {
        throw tk::Exception(QString::fromLocal8Bit(
            FailureText(CannotOpen{QFile::encodeName(path).toStdString(), error})));
    }
    return file;
}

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

} // namespace

PictureJob::PictureJob(QObject* parent) : QObject(parent) {
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, [this] { End({HelperEnd::Way::WallClock}); });
    connect(&process_, &QProcess::readyReadStandardOutput, this, [this] { Read(); });
    connect(&process_, &QProcess::finished, this,
            [this](int code, QProcess::ExitStatus status) { Exited(code, status); });
    connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            End({HelperEnd::Way::NotStarted});
        }
    });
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
    const tk::ReadOnlyFile file = OpenPicture(path);

    std::vector<protocol::Size> sizes;
    for (const QSize& size : targets) {
        sizes.push_back({size.width(), size.height()});
    }
    QStringList arguments;
    for (const std::string& argument : HelperArguments(kind_, kind->format, fit, sizes)) {
        arguments << QString::fromStdString(argument);
    }
    reader_ = std::make_unique<ReplyReader>(std::move(sizes), fit);
    running_ = true;

    helper_ = PictureHelperPath();
    if (helper_.empty()) {
        qWarning("the picture helper was not found; no picture can be shown");
        helper_ = ExpectedHelperPath();
        // Reported from the event loop like every other outcome.
        QMetaObject::invokeMethod(
            this, [this] { End({HelperEnd::Way::NotStarted}); }, Qt::QueuedConnection);
        return;
    }
    process_.setProgram(QString::fromStdString(helper_));
    process_.setArguments(arguments);
    process_.setStandardInputFile(QProcess::nullDevice()); // replaced by the picture in the child
    process_.setStandardErrorFile(QProcess::nullDevice());
    // Nothing of the game's environment but what the helper needs (HelperLaunch.h).
    QProcessEnvironment environment;
    for (const std::string& variable :
         HelperEnvironment(static_cast<pid_t>(QCoreApplication::applicationPid()))) {
        const std::size_t equals = variable.find('=');
        environment.insert(QString::fromStdString(variable.substr(0, equals)),
                           QString::fromStdString(variable.substr(equals + 1)));
    }
    process_.setProcessEnvironment(environment);
    const int picture = file.Descriptor();
    process_.setChildProcessModifier(
        [picture, cpu = budget.cpuSeconds] { SetUpHelperChild(picture, cpu); });
    deadline_.start(budget.wallClockMs);
    // The child has its own copy of the descriptor once started; ours closes on return.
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
    if (!running_) {
        return;
    }
    // Read in pieces straight into the renderings: the game never holds the reply twice.
    char buffer[65536];
    for (;;) {
        const qint64 n = process_.read(buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        if (reader_->Feed(buffer, static_cast<std::size_t>(n)) == ReplyReader::State::Invalid) {
            End({HelperEnd::Way::Signalled, SIGKILL}); // it is killed here and now
            return;
        }
    }
}

void PictureJob::Exited(int code, QProcess::ExitStatus status) {
    if (!running_) {
        return;
    }
    Read();
    if (!running_) {
        return;
    }
    // A crashed helper's code is the signal that ended it.
    End({status == QProcess::CrashExit ? HelperEnd::Way::Signalled : HelperEnd::Way::Exited, code});
}

void PictureJob::End(HelperEnd end) {
    if (!running_) {
        return;
    }
    auto outcome = LoadOutcome(kind_, helper_, end, *reader_);
    if (auto* reply = std::get_if<ReplyPicture>(&outcome)) {
        picture_ = Loaded(std::move(*reply));
    } else {
        error_ = QString::fromLocal8Bit(FailureText(std::get<LoadFailure>(outcome)));
    }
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
