// The kinds of picture file the table of kinds names, told without asking Qt which readers it has.
#pragma once

#include "picture/protocol/HelperRequest.h"

#include <optional>
#include <string>

namespace picture::runner {

// What the helper is asked to decode a file as: its kind, and the FORMAT of its command line.
struct FileKind {
    protocol::PictureKind kind;
    std::string format;
};

// The kind of a file with this extension (lower case) when the table of kinds has a row for it
// (PictureKinds.h); nothing for every other extension, which only Qt's list of readers decides
// (Extensions.h).
std::optional<FileKind> KnownKindOf(const std::string& suffix);

} // namespace picture::runner
