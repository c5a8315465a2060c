// A picture as the game keeps it once loaded, and the names of the files that load.
#include "PictureLoader.h"

#include "Extensions.h"

namespace picture::client {

QStringList PictureNameFilters() {
    QStringList patterns;
    for (const QString& suffix : ClassicSuffixes() + LibrarySuffixes() + ExtraSuffixes()) {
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
        QStringLiteral("HEIF Images (*.heic *.heif *.hif)"),
        QStringLiteral("AVIF Images (*.avif)"),
        QStringLiteral("JPEG XL Images (*.jxl)"),
    };
    for (const QString& suffix : ExtraSuffixes()) {
        filters << QStringLiteral("%1 Images (*.%2)").arg(suffix.toUpper(), suffix);
    }
    return filters;
}

} // namespace picture::client
