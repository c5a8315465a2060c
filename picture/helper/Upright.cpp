// Hands a picture decoded whole to a sink as it is shown: turned and mirrored upright.
#include "picture/helper/Upright.h"

#include <cstring>
#include <vector>

namespace picture::helper {

namespace {

// Turns a picture held whole in memory by reading its stored pixels in the order they are shown,
// without building a turned copy. DeliverUpright reduces each orientation to a starting offset and
// two byte steps, one for moving right and one for moving down, then runs the same loop for all
// but the upright case. It calls Plan, Start and Row on the sink itself, with the size from
// ShownSize.
bool TurnsAQuarter(Orientation orientation) {
    return orientation == Orientation::Transposed || orientation == Orientation::TurnedRight ||
           orientation == Orientation::Transverse || orientation == Orientation::TurnedLeft;
}

} // namespace

Size ShownSize(Size stored, Orientation orientation) {
    return TurnsAQuarter(orientation) ? Size{stored.height, stored.width} : stored;
}

void DeliverUpright(const std::uint8_t* pixels, std::ptrdiff_t stride, Size stored, Layout layout,
                    Orientation orientation, RowSink& sink) {
    const Size shown = ShownSize(stored, orientation);
    const std::ptrdiff_t bytes = BytesPerPixel(layout);
    const std::ptrdiff_t right = stored.width - 1;
    const std::ptrdiff_t bottom = stored.height - 1;
    // The stored pixel shown at (x, y) lies at first + x * across + y * down.
    std::ptrdiff_t first = 0;
    std::ptrdiff_t across = bytes;
    std::ptrdiff_t down = stride;
    switch (orientation) {
    case Orientation::Upright:
        break;
    case Orientation::Mirrored:
        first = right * bytes, across = -bytes, down = stride;
        break;
    case Orientation::UpsideDown:
        first = bottom * stride + right * bytes, across = -bytes, down = -stride;
        break;
    case Orientation::Flipped:
        first = bottom * stride, across = bytes, down = -stride;
        break;
    case Orientation::Transposed:
        first = 0, across = stride, down = bytes;
        break;
    case Orientation::TurnedRight:
        // For 3 x 2 pixels of 4 bytes and a stride of 12, first is 12, across -12 and down 4: the
        // first shown row reads offsets 12 and 0, the left column from the bottom up.
        first = bottom * stride, across = -stride, down = bytes;
        break;
    case Orientation::Transverse:
        first = bottom * stride + right * bytes, across = -stride, down = -bytes;
        break;
    case Orientation::TurnedLeft:
        // With the same picture first is 8, across 12 and down -4: the first shown row reads
        // offsets 8 and 20, the right column from the top down.
        first = right * bytes, across = stride, down = -bytes;
        break;
    }
    sink.Plan(shown);
    sink.Start(shown, layout);
    // Nothing needs reordering here, so the sink gets the stored rows directly, without a copy.
    if (orientation == Orientation::Upright) {
        for (int y = 0; y < shown.height; ++y) {
            sink.Row(pixels + y * stride);
        }
        return;
    }
    std::vector<std::uint8_t> row(static_cast<std::size_t>(shown.width) *
                                  static_cast<std::size_t>(bytes));
    for (std::ptrdiff_t y = 0; y < shown.height; ++y) {
        const std::uint8_t* from = pixels + first + y * down;
        std::uint8_t* to = row.data();
        for (int x = 0; x < shown.width; ++x, from += across, to += bytes) {
            std::memcpy(to, from, static_cast<std::size_t>(bytes));
        }
        sink.Row(row.data());
    }
}

} // namespace picture::helper
