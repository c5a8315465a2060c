// Fuzzes the helper's decoding of an AVIF file: libavif, dav1d, and our cropping and turning.
#include "fuzz/pictures/FuzzRender.h"

#include <avif/avif.h>

namespace {

bool DeclaredTooLarge(const std::uint8_t* data, std::size_t size) {
    avifDecoder* decoder = avifDecoderCreate();
    bool large = false;
    if (avifDecoderSetIOMemory(decoder, data, size) == AVIF_RESULT_OK &&
        avifDecoderParse(decoder) == AVIF_RESULT_OK) {
        large = static_cast<long long>(decoder->image->width) * decoder->image->height >
                fuzz::kMaxDeclaredPixels;
    }
    avifDecoderDestroy(decoder);
    return large;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!DeclaredTooLarge(data, size)) {
        fuzz::RenderInput(picture::protocol::PictureKind::Avif, data, size);
    }
    return 0;
}
