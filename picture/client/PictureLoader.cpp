// A picture as the game keeps it once loaded, and the names of the files that load.
#include "picture/client/PictureLoader.h"

#include "picture/client/Extensions.h"
#include "picture/protocol/PictureKinds.h"

namespace picture::client {

namespace {

QString Text(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// "*.a *.b" for the blank-separated extensions of list.
QStringList Masks(std::string_view list) {
    QStringList masks;
    for (const QString& suffix : Text(list).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        masks << QStringLiteral("*.") + suffix;
    }
    return masks;
}

} // namespace

QStringList PictureNameFilters() {
    // The classic rows first, one an extension, then a row for each further kind of the table,
    // then one for each further reader of Qt's.
    QStringList classic;
    QStringList filters;
    for (const protocol::KindRow& row : protocol::kKindRows) {
        for (const QString& mask : Masks(row.classic)) {
            classic << mask;
            filters << QStringLiteral("%1 (%2)").arg(Text(row.filter), mask);
        }
    }
    QStringList all = classic;
    for (const protocol::KindRow& row : protocol::kKindRows) {
        if (const QStringList masks = Masks(row.others); !masks.isEmpty()) {
            all << masks;
            filters << QStringLiteral("%1 (%2)").arg(Text(row.filter),
                                                     masks.join(QLatin1Char(' ')));
        }
    }
    for (const QString& suffix : ExtraSuffixes()) {
        all << QStringLiteral("*.") + suffix;
        filters << QStringLiteral("%1 Images (*.%2)").arg(suffix.toUpper(), suffix);
    }
    filters.prepend(QStringLiteral("All (%1)").arg(all.join(QLatin1Char(' '))));
    return filters;
}

} // namespace picture::client
