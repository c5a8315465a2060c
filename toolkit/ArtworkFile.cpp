// Built-in artwork drawn for two screen densities: "name.ext" and "name@2x.ext".
#include "toolkit/ArtworkFile.h"

#include <QFileInfo>

namespace tk {

QString TwoTimesPath(const QString& path) {
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    // The extra 1 is the dot: "a/b.png" has 7 characters, and 7 - 3 - 1 leaves "a/b".
    const QString stem = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
    return suffix.isEmpty() ? stem + QStringLiteral("@2x") : stem + QStringLiteral("@2x.") + suffix;
}

QImage LoadArtwork(const QString& path, qreal ratio) {
    if (ratio > 1.0) {
        QImage dense(TwoTimesPath(path));
        if (!dense.isNull()) {
            // At ratio 2 a drawing 64 pixels wide counts as 32 logical ones, whatever the screen's
            // own ratio.
            dense.setDevicePixelRatio(2.0);
            return dense;
        }
    }
    return QImage(path);
}

} // namespace tk
