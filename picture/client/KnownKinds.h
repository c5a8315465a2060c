// The kinds of picture file known without asking Qt which readers it has.
#pragma once

#include "HelperRequest.h"

#include <optional>
#include <string>

namespace picture::client {

// Our own six extensions, and PNG, whose reader Qt always has built in; suffix in lower case.
// Nothing for every other extension, which only Qt's list of readers decides (Extensions.h).
std::optional<protocol::PictureKind> KnownKindOf(const std::string& suffix);

} // namespace picture::client
