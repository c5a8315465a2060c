// A picture loaded through the game's picture job, waited for in a local event loop: for tests,
// which have no window to keep alive meanwhile.
#include "tests/load/LoadPicture.h"

#include "picture/client/PictureJob.h"
#include "toolkit/Exception.h"

#include <QEventLoop>

namespace testload {

namespace {

// The job's own wall clock bounds the wait.
picture::client::LoadedPicture Wait(picture::client::PictureJob& job) {
    if (job.Running()) {
        QEventLoop loop;
        QObject::connect(&job, &picture::client::PictureJob::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!job.Picture()) {
        throw tk::Exception(job.Error());
    }
    return *job.TakePicture();
}

} // namespace

picture::client::LoadedPicture LoadPicture(const QString& path, const std::vector<QSize>& targets,
                                           picture::runner::LoadBudget budget) {
    picture::client::PictureJob job;
    job.Start(path, targets, false, budget);
    return Wait(job);
}

picture::client::LoadedPicture LoadPicturePreview(const QString& path, QSize box) {
    picture::client::PictureJob job;
    job.Start(path, {box.expandedTo(QSize(1, 1))}, true);
    return Wait(job);
}

} // namespace testload
