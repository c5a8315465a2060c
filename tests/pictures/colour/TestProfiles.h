// Colour profiles made with lcms2 for the colour tests, and lcms2's own conversion of one pixel.
#pragma once

#include <QByteArray>
#include <QColor>

namespace colour_test {

QByteArray DisplayP3();
QByteArray AdobeRgb();
// sRGB as lcms2 makes it, and its primaries with a plain gamma curve.
QByteArray Srgb();
QByteArray SrgbPrimaries(double gamma);
QByteArray Grey();
// A print profile whose inks darken light linearly: far from the plain formula a picture without
// a profile is shown with, so that a test can tell the two apart.
QByteArray Cmyk();

// The sRGB colour lcms2 makes of an RGB colour described by profile (perceptual intent).
QColor RgbToSrgb(const QByteArray& profile, QColor colour);
// The same for C, M, Y, K samples as stored, 255 the most ink (inverted: 0 the most, as Adobe
// writes them).
QColor CmykToSrgb(const QByteArray& profile, const unsigned char cmyk[4], bool inverted);

} // namespace colour_test
