// Small pictures written with an orientation tag, in each format the helper reads the tag of.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace tagged {

// The TIFF structure EXIF is: a header in the byte order asked for, then a first directory of two
// entries, Make and Orientation (as one short).
QByteArray ExifWithOrientation(int orientation, bool bigEndian);

// Files of the picture as stored, carrying exif (the TIFF structure, without JPEG's "Exif\0\0"):
// JPEG with an APP1 after JFIF's APP0, PNG with eXIf after IHDR, lossy WebP with an EXIF chunk.
QByteArray JpegWithExif(const QImage& stored, const QByteArray& exif);
QByteArray PngWithExif(const QImage& stored, const QByteArray& exif);
QByteArray WebpWithExif(const QImage& stored, const QByteArray& exif);
// TIFF with the tag itself, in strips of 8-bit RGB rows or in 16 x 16 tiles (LZW).
bool WriteTiff(const QString& path, const QImage& stored, int orientation, bool tiled);

} // namespace tagged
