// The kinds of picture files, told by extension alone.
#pragma once

#include "HelperRequest.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace picture::client {

// Our own six extensions (KnownKinds.h), in the order the open dialog names them.
const QStringList& ClassicSuffixes();

// The extensions of the formats our decoders read through their libraries (KnownKinds.h).
const QStringList& LibrarySuffixes();

// The extensions Qt's readers add to the ones above, sorted; cur is a cursor, read as a picture.
const QStringList& ExtraSuffixes();

// The kind of a file with this extension (any case), or nothing when no decoder takes it.
std::optional<protocol::PictureKind> KindOf(const QString& suffix);

} // namespace picture::client
