// Widens the 56-byte bitmap header, which Qt's reader does not know, to the 108-byte one.
#pragma once

#include <QByteArray>

namespace picture::helper {

// True when the bitmap file starting with these bytes has the 56-byte information header: the
// 40-byte one followed by the four bit masks.
bool HasMaskedInfoHeader(const QByteArray& start);

// The same bitmap with that header widened to 108 bytes, which begins with the same 56 bytes;
// the colour space fields that follow are left zero.
QByteArray WidenMaskedInfoHeader(QByteArray file);

} // namespace picture::helper
