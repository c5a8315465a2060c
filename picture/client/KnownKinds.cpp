// The kinds of picture file known without asking Qt which readers it has.
#include "KnownKinds.h"

namespace picture::client {

std::optional<protocol::PictureKind> KnownKindOf(const std::string& suffix) {
    using protocol::PictureKind;
    if (suffix == "jpg" || suffix == "jpeg") {
        return PictureKind::Jpeg;
    }
    if (suffix == "bmp") {
        return PictureKind::Bitmap;
    }
    if (suffix == "ico") {
        return PictureKind::Icon;
    }
    if (suffix == "emf") {
        return PictureKind::Emf;
    }
    if (suffix == "wmf") {
        return PictureKind::Wmf;
    }
    if (suffix == "png") {
        return PictureKind::QtFormat;
    }
    return std::nullopt;
}

} // namespace picture::client
