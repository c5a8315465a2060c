// What the fuzz targets of the whole-picture decoders share: rendering an input as the helper does.
#pragma once

#include "picture/helper/Codecs.h"

#include <cstddef>
#include <cstdint>

namespace fuzz {

// A picture declared larger than this costs only time, the same code at any size: the targets skip
// it, and keep to hundreds of inputs a second.
constexpr long long kMaxDeclaredPixels = 1024 * 1024;

// Renders data as a file of kind to two tiny sizes, as the codecs helper does.
void RenderInput(picture::protocol::PictureKind kind, const std::uint8_t* data, std::size_t size);

} // namespace fuzz
