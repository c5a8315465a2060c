// The kinds of picture files, told by extension alone: the table of kinds, then Qt's readers.
#pragma once

#include "picture/runner/KnownKinds.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace picture::client {

// The extensions of Qt's readers that the table of kinds has no row for, sorted; cur is a cursor,
// read as a picture.
const QStringList& ExtraSuffixes();

// The kind of a file with this extension (any case), or nothing when no decoder takes it.
std::optional<runner::FileKind> KindOf(const QString& suffix);

} // namespace picture::client
