// Small flat pictures with an embedded colour profile, in each format that can carry one, written
// as an encoder would whatever the profile's bytes are.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>
#include <QString>

namespace colour_test {

constexpr QSize kPictureSize(64, 48);

enum class Format { Jpeg, Png, Tiff, Webp, Icon };

// The file's extension, for the loader to choose the kind.
QString ExtensionOf(Format format);

// A picture of kPictureSize in one colour, its alpha kept by every format but JPEG; with profile
// embedded unless it is empty. False when it could not be written.
bool WriteFlat(const QString& path, Format format, QColor colour, const QByteArray& profile);

// A JPEG of kPictureSize in one colour of C, M, Y, K samples as stored, encoded as YCCK when ycck,
// with Adobe's marker (which says the samples are inverted) when adobe.
bool WriteCmykJpeg(const QString& path, const unsigned char cmyk[4], bool ycck, bool adobe,
                   const QByteArray& profile);

} // namespace colour_test
