// The orientation one of Qt's readers found in a picture, as the EXIF value.
#pragma once

#include "picture/helper/RowSink.h"

#include <QImageIOHandler>

namespace picture::helper {

// Qt's readers name the turn to apply; the sink takes the tag's value it came from.
Orientation OrientationOf(QImageIOHandler::Transformations transformation);

} // namespace picture::helper
