// The kinds of picture files, told by extension alone, and the error text each one fails with.
#pragma once

#include <QString>
#include <QStringList>

namespace picture::client {

// The extensions Qt's readers add to our own six, sorted; cur is a cursor, read as a picture.
const QStringList& ExtraSuffixes();

// The kind of a file with this extension (any case): the extension in lower case, or empty when
// no decoder takes it.
QString KindOf(const QString& suffix);

// The text a failed load of this kind shows; jpegCode is libjpeg's message number.
QString FailureText(const QString& kind, int jpegCode);

// The JPEG message number shown when the helper could not finish: it was ended by its limits,
// crashed or answered with something that is not a reply. "Insufficient memory" is what running
// out of the room a decode is given means.
int HelperLostJpegCode();

} // namespace picture::client
