// The orientation one of Qt's readers found in a picture, as the EXIF value.
#include "picture/helper/QtOrientation.h"

namespace picture::helper {

Orientation OrientationOf(QImageIOHandler::Transformations transformation) {
    // Qt's own reading of the tag, in reverse.
    switch (transformation.toInt()) {
    case QImageIOHandler::TransformationMirror:
        return Orientation::Mirrored;
    case QImageIOHandler::TransformationRotate180:
        return Orientation::UpsideDown;
    case QImageIOHandler::TransformationFlip:
        return Orientation::Flipped;
    case QImageIOHandler::TransformationFlipAndRotate90:
        return Orientation::Transposed;
    case QImageIOHandler::TransformationRotate90:
        return Orientation::TurnedRight;
    case QImageIOHandler::TransformationMirrorAndRotate90:
        return Orientation::Transverse;
    case QImageIOHandler::TransformationRotate270:
        return Orientation::TurnedLeft;
    default:
        return Orientation::Upright;
    }
}

} // namespace picture::helper
