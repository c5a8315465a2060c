// Why a picture did not load, and the one place that words it for the player.
#include "LoadFailure.h"

#include <cstring>

namespace picture::client {

namespace {

using protocol::Failure;
using protocol::PictureKind;

QString Text(const UnknownExtension& f) {
    return QStringLiteral("Unknown picture file extension (.%1)").arg(f.suffix);
}

QString Text(const CannotOpen& f) {
    return QStringLiteral("Cannot open file \"%1\". %2")
        .arg(f.path, QString::fromLocal8Bit(std::strerror(f.error)));
}

// A JPEG always fails with one of libjpeg's messages: the helper's own when libjpeg stopped, else
// the one that says the same.
int JpegCode(const NotLoaded& f) {
    switch (f.failure) {
    case Failure::Jpeg:
        return f.jpegCode;
    case Failure::CannotRead:
        return protocol::kJpegFileRead;
    case Failure::NotValid:
    case Failure::TooLarge:
        break;
    }
    return protocol::kJpegOutOfMemory;
}

QString Text(const NotLoaded& f) {
    switch (f.kind) {
    case PictureKind::Jpeg:
        return QStringLiteral("JPEG error #%1").arg(JpegCode(f));
    case PictureKind::Icon:
        return QStringLiteral("Icon image is not valid");
    case PictureKind::Emf:
    case PictureKind::Wmf:
        return QStringLiteral("Metafile is not valid");
    case PictureKind::Bitmap:
    case PictureKind::Svg:
    case PictureKind::QtFormat:
        break;
    }
    return QStringLiteral("Bitmap image is not valid");
}

} // namespace

QString FailureText(const LoadFailure& failure) {
    return std::visit([](const auto& f) { return Text(f); }, failure);
}

} // namespace picture::client
