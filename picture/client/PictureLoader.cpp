// Loads a picture file by its extension and renders it at the sizes it is shown at.
#include "PictureLoader.h"

#include "Exception.h"
#include "Extensions.h"
#include "PictureJob.h"

#include <QEventLoop>

namespace picture::client {

namespace {

// Waits for the helper in a local event loop; the job's own wall clock bounds the wait.
LoadedPicture Wait(PictureJob& job) {
    if (job.Running()) {
        QEventLoop loop;
        QObject::connect(&job, &PictureJob::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!job.Picture()) {
        throw tk::Exception(job.Error());
    }
    return *job.TakePicture();
}

} // namespace

LoadedPicture LoadPicture(const QString& path, const std::vector<QSize>& targets,
                          LoadBudget budget) {
    PictureJob job;
    job.Start(path, targets, false, budget);
    return Wait(job);
}

LoadedPicture LoadPicturePreview(const QString& path, QSize box) {
    PictureJob job;
    job.Start(path, {box.expandedTo(QSize(1, 1))}, true);
    return Wait(job);
}

QStringList PictureNameFilters() {
    QStringList patterns;
    for (const QString& suffix : ClassicSuffixes() + ExtraSuffixes()) {
        patterns << QStringLiteral("*.") + suffix;
    }
    const QString all = QStringLiteral("All (%1)").arg(patterns.join(QLatin1Char(' ')));
    QStringList filters = {
        all,
        QStringLiteral("JPEG Image File (*.jpg)"),
        QStringLiteral("JPEG Image File (*.jpeg)"),
        QStringLiteral("Bitmaps (*.bmp)"),
        QStringLiteral("Icons (*.ico)"),
        QStringLiteral("Enhanced Metafiles (*.emf)"),
        QStringLiteral("Metafiles (*.wmf)"),
    };
    for (const QString& suffix : ExtraSuffixes()) {
        filters << QStringLiteral("%1 Images (*.%2)").arg(suffix.toUpper(), suffix);
    }
    return filters;
}

} // namespace picture::client
