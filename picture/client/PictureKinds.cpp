// The kinds of picture files, told by extension alone, and the error text each one fails with.
#include "PictureKinds.h"

#include <QImageReader>

#include <cstdio> // jpeglib.h needs FILE
#include <jerror.h>
#include <jpeglib.h>

namespace picture::client {

namespace {

const QStringList kOwn = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("bmp"),
                          QStringLiteral("ico"), QStringLiteral("emf"),  QStringLiteral("wmf")};

} // namespace

const QStringList& ExtraSuffixes() {
    static const QStringList suffixes = [] {
        // Only the list of reader names: nothing is read here.
        QStringList list;
        for (const QByteArray& format : QImageReader::supportedImageFormats()) {
            const QString suffix = QString::fromLatin1(format).toLower();
            if (!kOwn.contains(suffix) && !list.contains(suffix))
                list << suffix;
        }
        list.sort();
        return list;
    }();
    return suffixes;
}

QString KindOf(const QString& suffix) {
    const QString s = suffix.toLower();
    return kOwn.contains(s) || ExtraSuffixes().contains(s) ? s : QString();
}

QString FailureText(const QString& kind, int jpegCode) {
    if (kind == QLatin1String("jpg") || kind == QLatin1String("jpeg"))
        return QStringLiteral("JPEG error #%1").arg(jpegCode);
    if (kind == QLatin1String("ico"))
        return QStringLiteral("Icon image is not valid");
    if (kind == QLatin1String("emf") || kind == QLatin1String("wmf"))
        return QStringLiteral("Metafile is not valid");
    return QStringLiteral("Bitmap image is not valid");
}

int HelperLostJpegCode() {
    return JERR_OUT_OF_MEMORY;
}

} // namespace picture::client
