// Decodes one picture file of any kind and renders it at the sizes the game asked for: the Qt
// helper's work.
#pragma once

#include "picture/helper/Request.h"

namespace picture::helper {

// Whether kind needs a GUI application object (vector pictures are drawn with text).
bool NeedsGui(protocol::PictureKind kind);

// Never throws; every failure is a Result that did not load.
Result Render(const Request& request);

} // namespace picture::helper
