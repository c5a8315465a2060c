// The kinds of picture file known without asking Qt which readers it has.
#include "KnownKinds.h"

namespace picture::client {

std::optional<protocol::PictureKind> KnownKindOf(const std::string& suffix) {
    for (const KnownKind& known : kClassicKinds) {
        if (suffix == known.suffix) {
            return known.kind;
        }
    }
    for (const KnownKind& known : kLibraryKinds) {
        if (suffix == known.suffix) {
            return known.kind;
        }
    }
    if (suffix == "png") {
        return protocol::PictureKind::QtFormat;
    }
    return std::nullopt;
}

} // namespace picture::client
