// The kinds of picture files, told by extension alone: the table of kinds, then Qt's readers.
#include "picture/client/Extensions.h"

#include "picture/protocol/PictureKinds.h"

#include <QImageReader>

namespace picture::client {

const QStringList& ExtraSuffixes() {
    static const QStringList suffixes = [] {
        // Only the list of reader names: nothing is read here.
        QStringList list;
        for (const QByteArray& format : QImageReader::supportedImageFormats()) {
            const QString suffix = QString::fromLatin1(format).toLower();
            if (protocol::RowOfExtension(suffix.toStdString()) == nullptr &&
                !list.contains(suffix)) {
                list << suffix;
            }
        }
        list.sort();
        return list;
    }();
    return suffixes;
}

std::optional<runner::FileKind> KindOf(const QString& suffix) {
    const QString s = suffix.toLower();
    if (auto known = runner::KnownKindOf(s.toStdString())) {
        return known;
    }
    if (!ExtraSuffixes().contains(s)) {
        return std::nullopt;
    }
    return runner::FileKind{protocol::PictureKind::QtFormat, s.toStdString()};
}

} // namespace picture::client
