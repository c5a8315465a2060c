// The kinds of picture file known without asking Qt which readers it has.
#pragma once

#include "HelperRequest.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace picture::client {

struct KnownKind {
    std::string_view suffix; // lower case
    protocol::PictureKind kind;
};

// Our own six extensions, in the order the open dialog names them.
inline constexpr std::array<KnownKind, 6> kClassicKinds = {{
    {"jpg", protocol::PictureKind::Jpeg},
    {"jpeg", protocol::PictureKind::Jpeg},
    {"bmp", protocol::PictureKind::Bitmap},
    {"ico", protocol::PictureKind::Icon},
    {"emf", protocol::PictureKind::Emf},
    {"wmf", protocol::PictureKind::Wmf},
}};

// The formats our own decoders read through their libraries, in the order the open dialog names
// them; Qt has no reader for them.
inline constexpr std::array<KnownKind, 5> kLibraryKinds = {{
    {"heic", protocol::PictureKind::Heif},
    {"heif", protocol::PictureKind::Heif},
    {"hif", protocol::PictureKind::Heif},
    {"avif", protocol::PictureKind::Avif},
    {"jxl", protocol::PictureKind::JpegXl},
}};

// The six classic extensions, the library kinds, and PNG, whose reader Qt always has built in;
// suffix in lower case. Nothing for every other extension, which only Qt's list of readers decides
// (Extensions.h).
std::optional<protocol::PictureKind> KnownKindOf(const std::string& suffix);

} // namespace picture::client
