// Fuzzes the helper's decoding of a HEIF file: libheif's parsing and our HEVC decoder around
// libde265.
#include "fuzz/pictures/FuzzRender.h"
#include "picture/helper/HeifReader.h"

#include <libheif/heif.h>

namespace {

// Only the file's structure is parsed here, no pixels decoded. When parsing fails or there is no
// primary image, large stays false, so a damaged file still goes to RenderInput and the decoder's
// error paths get tried.
bool DeclaredTooLarge(const std::uint8_t* data, std::size_t size) {
    heif_context* context = heif_context_alloc();
    heif_image_handle* handle = nullptr;
    bool large = false;
    if (heif_context_read_from_memory_without_copy(context, data, size, nullptr).code ==
            heif_error_Ok &&
        heif_context_get_primary_image_handle(context, &handle).code == heif_error_Ok) {
        large = static_cast<long long>(heif_image_handle_get_ispe_width(handle)) *
                    heif_image_handle_get_ispe_height(handle) >
                fuzz::kMaxDeclaredPixels;
        // The handle exists only once both calls have succeeded, hence its release inside the
        // branch.
        heif_image_handle_release(handle);
    }
    // The context was given data without a copy, so it must not outlive the input buffer.
    heif_context_free(context);
    return large;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    picture::helper::PrepareHeif();
    if (!DeclaredTooLarge(data, size)) {
        fuzz::RenderInput(picture::protocol::PictureKind::Heif, data, size);
    }
    return 0;
}
