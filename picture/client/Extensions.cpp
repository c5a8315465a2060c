// The kinds of picture files, told by extension alone.
#include "Extensions.h"

#include "KnownKinds.h"

#include <QImageReader>

namespace picture::client {

const QStringList& ClassicSuffixes() {
    static const QStringList suffixes = [] {
        QStringList list;
        for (const KnownKind& known : kClassicKinds) {
            list << QString::fromLatin1(known.suffix.data(),
                                        static_cast<qsizetype>(known.suffix.size()));
        }
        return list;
    }();
    return suffixes;
}

const QStringList& LibrarySuffixes() {
    static const QStringList suffixes = [] {
        QStringList list;
        for (const KnownKind& known : kLibraryKinds) {
            list << QString::fromLatin1(known.suffix.data(),
                                        static_cast<qsizetype>(known.suffix.size()));
        }
        return list;
    }();
    return suffixes;
}

const QStringList& ExtraSuffixes() {
    static const QStringList suffixes = [] {
        // Only the list of reader names: nothing is read here.
        QStringList list;
        for (const QByteArray& format : QImageReader::supportedImageFormats()) {
            const QString suffix = QString::fromLatin1(format).toLower();
            if (!ClassicSuffixes().contains(suffix) && !LibrarySuffixes().contains(suffix) &&
                !list.contains(suffix)) {
                list << suffix;
            }
        }
        list.sort();
        return list;
    }();
    return suffixes;
}

std::optional<protocol::PictureKind> KindOf(const QString& suffix) {
    using protocol::PictureKind;
    const QString s = suffix.toLower();
    if (const auto known = KnownKindOf(s.toStdString())) {
        return known;
    }
    if (!ExtraSuffixes().contains(s)) {
        return std::nullopt;
    }
    if (s == QLatin1String("svg") || s == QLatin1String("svgz")) {
        return PictureKind::Svg;
    }
    return PictureKind::QtFormat;
}

} // namespace picture::client
