// Decodes a HEIF file (HEIC, the phone cameras' photos) through libheif, whole.
#include "picture/helper/HeifReader.h"

#include "picture/helper/DecodeError.h"
#include "picture/helper/HevcDecoder.h"
#include "picture/helper/Premultiply.h"
#include "picture/helper/ReadFile.h"
#include "picture/protocol/PictureCaps.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include <libheif/heif.h>

namespace picture::helper {

namespace {

// Reads the whole file into memory, has libheif decode its primary image to interleaved 8-bit RGB
// or RGBA, and feeds the rows to a sink. The small structs let unique_ptr release libheif's
// objects on every way out, exceptions included, and Check turns libheif's error codes into those
// exceptions. The sink is called in a fixed order: Present with the ICC profile before the
// decoding, then Plan, Start and one Row for each line from the top.
struct ContextFree {
    void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HandleRelease {
    void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct ImageRelease {
    void operator()(heif_image* i) const { heif_image_release(i); }
};
struct OptionsFree {
    void operator()(heif_decoding_options* o) const { heif_decoding_options_free(o); }
};

// Running out of memory is kept apart from a bad file: it leaves as std::bad_alloc, any other
// error as a DecodeError with its default, NotValid.
void Check(const heif_error& error) {
    if (error.code == heif_error_Memory_allocation_error) {
        throw std::bad_alloc();
    }
    if (error.code != heif_error_Ok) {
        throw DecodeError{};
    }
}

std::vector<std::uint8_t> IccProfile(const heif_image_handle* handle) {
    const heif_color_profile_type type = heif_image_handle_get_color_profile_type(handle);
    if (type != heif_color_profile_type_prof && type != heif_color_profile_type_rICC) {
        return {}; // none, or an nclx description libheif converts by
    }
    std::vector<std::uint8_t> profile(heif_image_handle_get_raw_color_profile_size(handle));
    // An empty or unreadable profile counts as none, so it does not stop the picture from being
    // decoded.
    if (profile.empty() ||
        heif_image_handle_get_raw_color_profile(handle, profile.data()).code != heif_error_Ok) {
        return {};
    }
    return profile;
}

} // namespace

void PrepareHeif() {
    // The static's initialiser runs once per process, so the call in DecodeHeif costs nothing
    // after an earlier one.
    static const bool prepared = [] {
        (void)heif_init(nullptr); // without it libheif still decodes, with its built-in plugins
        RegisterHevcDecoder();
        return true;
    }();
    (void)prepared;
}

void DecodeHeif(int fd, RowSink& sink) {
    PrepareHeif();
    std::string file;
    if (!ReadFile(fd, file, protocol::kMaxPictureFileBytes + 1)) {
        throw DecodeError{protocol::Failure::CannotRead};
    }
    const std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
    if (!context) {
        throw std::bad_alloc();
    }
    // Tiles decoded on this thread: 1 would be a thread of its own.
    heif_context_set_max_decoding_threads(context.get(), 0);
    // libheif goes on reading from file's own buffer, so file is declared before context and
    // destroyed after it, and must not change in between.
    Check(heif_context_read_from_memory_without_copy(context.get(), file.data(), file.size(),
                                                     nullptr));
    heif_image_handle* primary = nullptr;
    Check(heif_context_get_primary_image_handle(context.get(), &primary));
    const std::unique_ptr<heif_image_handle, HandleRelease> handle(primary);
    // The size shown (cropped, turned) and the size coded, which libheif decodes first.
    const long long width = heif_image_handle_get_width(primary);
    const long long height = heif_image_handle_get_height(primary);
    const long long coded = static_cast<long long>(heif_image_handle_get_ispe_width(primary)) *
                            heif_image_handle_get_ispe_height(primary);
    // Both sizes count: a 100 x 100 crop of a huge coded image passes the first test, yet would
    // cost the decoding of all of it. The products are made in long long, where two ints cannot
    // overflow.
    if (width < 1 || height < 1 || width * height > protocol::kMaxWholePixels ||
        coded > protocol::kMaxWholePixels) {
        throw DecodeError{protocol::Failure::TooLarge};
    }
    const bool alpha = heif_image_handle_has_alpha_channel(primary) != 0;
    Presentation presentation;
    presentation.iccProfile = IccProfile(primary);
    sink.Present(presentation);

    const std::unique_ptr<heif_decoding_options, OptionsFree> options(
        heif_decoding_options_alloc());
    if (!options) {
        throw std::bad_alloc();
    }
    options->convert_hdr_to_8bit = 1;
    options->decoder_id = kHevcDecoderId; // never a plugin that may start threads
    heif_image* decoded = nullptr;
    Check(heif_decode_image(primary, &decoded, heif_colorspace_RGB,
                            alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                            options.get()));
    const std::unique_ptr<heif_image, ImageRelease> image(decoded);
    int stride = 0;
    const std::uint8_t* pixels =
        heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
    const Size own{heif_image_get_width(decoded, heif_channel_interleaved),
                   heif_image_get_height(decoded, heif_channel_interleaved)};
    // The decoded image is measured again, because the loop below goes by its size and not by the
    // header's.
    if (pixels == nullptr || own.width < 1 || own.height < 1 ||
        static_cast<long long>(own.width) * own.height > protocol::kMaxWholePixels) {
        throw DecodeError{};
    }
    sink.Plan(own);
    sink.Start(own, alpha ? Layout::Bgra : Layout::Rgb);
    // Only pixels with alpha need a buffer, to be premultiplied and reordered in; RGB rows go to
    // the sink straight from libheif's plane.
    std::vector<std::uint8_t> row(alpha ? static_cast<std::size_t>(own.width) * 4 : 0);
    for (int y = 0; y < own.height; ++y) {
        // Rows lie stride bytes apart, which may be more than their pixels fill.
        const std::uint8_t* from = pixels + static_cast<std::ptrdiff_t>(y) * stride;
        if (!alpha) {
            sink.Row(from);
            continue;
        }
        PremultipliedBgra(from, row.data(), static_cast<std::size_t>(own.width));
        sink.Row(row.data());
    }
}

} // namespace picture::helper
