// Takes the colour profile a reader presents on its way to the next sink, and converts the
// finished renderings to sRGB with it.
#include "picture/helper/ColourSink.h"

#include "picture/helper/ColourProfile.h"

namespace picture::helper {

void RenderingsToSrgb(const std::vector<std::uint8_t>& profile, Result& result) {
    if (profile.empty()) {
        return; // the common case: nothing to parse, every byte as decoded
    }
    const std::unique_ptr<ColourTransform> transform =
        ColourTransform::ToSrgb(profile, ProfiledPixels::Bgra);
    if (!transform) {
        return;
    }
    for (Raster& rendering : result.renderings) {
        for (int y = 0; y < rendering.size.height; ++y) {
            transform->Convert(rendering.Row(y), rendering.Row(y),
                               static_cast<std::size_t>(rendering.size.width));
        }
    }
}

void ColourSink::Present(const Presentation& presentation) {
    profile_ = presentation.iccProfile;
    next_.Present(presentation);
}

} // namespace picture::helper
