// Where the picture helper program is.
#include "HelperPath.h"

#include <QDir>
#include <QFileInfo>

namespace picture::client {

QString PictureHelperPath() {
    const QString fromEnvironment = qEnvironmentVariable("TESSAROLL_PICTURE_HELPER");
    if (!fromEnvironment.isEmpty()) {
        return fromEnvironment;
    }
    // The running program's folder, found without needing an application object.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    QStringList candidates;
    if (!program.isEmpty()) {
        candidates << QFileInfo(program).absolutePath() + QLatin1Char('/') +
                          QStringLiteral(TESSAROLL_HELPER_FROM_BINDIR);
    }
    candidates << BuildTreeHelperPath();
    for (const QString& candidate : candidates) {
        const QFileInfo info(candidate);
        if (!candidate.isEmpty() && info.isFile() && info.isExecutable()) {
            return QDir::cleanPath(info.absoluteFilePath());
        }
    }
    return QString();
}

} // namespace picture::client
