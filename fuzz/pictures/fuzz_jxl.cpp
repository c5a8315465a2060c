// Fuzzes the helper's decoding of a JPEG XL file through libjxl.
#include "fuzz/pictures/FuzzRender.h"

#include <jxl/decode.h>

namespace {

// An input whose header cannot be read counts as not too large, so broken headers still reach
// RenderInput.
bool DeclaredTooLarge(const std::uint8_t* data, std::size_t size) {
    JxlDecoder* decoder = JxlDecoderCreate(nullptr);
    bool large = false;
    JxlBasicInfo info;
    if (JxlDecoderSubscribeEvents(decoder, JXL_DEC_BASIC_INFO) == JXL_DEC_SUCCESS &&
        JxlDecoderSetInput(decoder, data, size) == JXL_DEC_SUCCESS) {
        JxlDecoderCloseInput(decoder);
        // Basic info is the only event subscribed to, so one call stops at the header, before any
        // pixels.
        if (JxlDecoderProcessInput(decoder) == JXL_DEC_BASIC_INFO &&
            JxlDecoderGetBasicInfo(decoder, &info) == JXL_DEC_SUCCESS) {
            // Widened before multiplying: in 32 bits, 65536 x 65536 would wrap to 0 and pass as
            // small.
            large = static_cast<long long>(info.xsize) * info.ysize > fuzz::kMaxDeclaredPixels;
        }
    }
    JxlDecoderDestroy(decoder);
    return large;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!DeclaredTooLarge(data, size)) {
        fuzz::RenderInput(picture::protocol::PictureKind::JpegXl, data, size);
    }
    return 0;
}
