// A picture loaded through the game's picture job, waited for in a local event loop: for tools and
// tests, which have no window to keep alive meanwhile.
#include "tools/picture-blocking/LoadPicture.h"

#include "picture/client/PictureJob.h"
#include "toolkit/Exception.h"

#include <QEventLoop>

namespace picture::blocking {

namespace {

// The job's own wall clock bounds the wait.
client::LoadedPicture Wait(client::PictureJob& job) {
    if (job.Running()) {
        QEventLoop loop;
        QObject::connect(&job, &client::PictureJob::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!job.Picture()) {
        throw tk::Exception(job.Error());
    }
    return *job.TakePicture();
}

} // namespace

client::LoadedPicture LoadPicture(const QString& path, const std::vector<QSize>& targets,
                                  client::LoadBudget budget) {
    client::PictureJob job;
    job.Start(path, targets, false, budget);
    return Wait(job);
}

client::LoadedPicture LoadPicturePreview(const QString& path, QSize box) {
    client::PictureJob job;
    job.Start(path, {box.expandedTo(QSize(1, 1))}, true);
    return Wait(job);
}

} // namespace picture::blocking
