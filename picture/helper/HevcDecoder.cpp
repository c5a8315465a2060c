// An HEVC decoder for libheif that decodes on the calling thread.
#include "picture/helper/HevcDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include <libde265/de265.h>
#include <libheif/heif.h>
#include <libheif/heif_plugin.h>

namespace picture::helper {

namespace {

// Wraps libde265 as a decoder plugin for libheif, written as plain functions that are collected in
// the table kPlugin. libheif creates a decoder, pushes the NAL units into it, and asks for the
// picture, which is copied out of libde265 into an image of libheif's own. The de265 context
// travels between these calls as the void pointer and is the only state they share. The older
// interface flushes and decodes in one call, DecodeImage; the newer one does so in two, Flush and
// DecodeNext2, and both end in DecodeNext.
const heif_error kOk = {heif_error_Ok, heif_suberror_Unspecified, "Success"};

bool Ok(de265_error error) {
    return de265_isOK(error) != 0;
}

// A heif_error holds only the pointer, so message has to outlive it; the callers pass string
// literals.
heif_error Failure(const char* message) {
    return {heif_error_Decoder_plugin_error, heif_suberror_Unspecified, message};
}

const char* Name() {
    return "libde265 on the calling thread";
}

int Supports(heif_compression_format format) {
    // Above libheif's own plugins (100), and chosen by name anyway.
    return format == heif_compression_HEVC ? 200 : 0;
}

heif_error NewDecoder(void** decoder) {
    de265_decoder_context* context = de265_new_decoder();
    if (context == nullptr) {
        return {heif_error_Memory_allocation_error, heif_suberror_Unspecified, "No decoder"};
    }
    // No de265_start_worker_threads: without workers libde265 decodes every slice itself.
    *decoder = context;
    return kOk;
}

void FreeDecoder(void* decoder) {
    de265_free_decoder(static_cast<de265_decoder_context*>(decoder));
}

// A strict decoder holds back pictures with faults in them instead of handing them out.
void SetStrict(void* decoder, int strict) {
    de265_set_parameter_bool(static_cast<de265_decoder_context*>(decoder),
                             DE265_DECODER_PARAM_SUPPRESS_FAULTY_PICTURES, strict);
}

// libheif hands over the NAL units each behind its size in 4 bytes, most significant first.
heif_error PushData(void* decoder, const void* data, std::size_t size) {
    auto* context = static_cast<de265_decoder_context*>(decoder);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::size_t at = 0;
    while (at < size) {
        if (size - at < 4) {
            return Failure("Truncated NAL unit size");
        }
        // The bytes 0, 0, 1, 2 give 258. They are widened to unsigned before the shift, since a
        // first byte of 128 or more would not fit a signed int.
        const std::uint32_t length = (std::uint32_t{bytes[at]} << 24) |
                                     (std::uint32_t{bytes[at + 1]} << 16) |
                                     (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
        at += 4;
        // Compared with what is left rather than as at + length, a sum that could wrap where
        // size_t has 32 bits.
        if (length > size - at) {
            return Failure("NAL unit past the data");
        }
        if (!Ok(de265_push_NAL(context, bytes + at, static_cast<int>(length), 0, nullptr))) {
            return Failure("NAL unit refused");
        }
        at += length;
    }
    return kOk;
}

heif_chroma ChromaOf(de265_chroma chroma) {
    switch (chroma) {
    case de265_chroma_mono:
        return heif_chroma_monochrome;
    case de265_chroma_420:
        return heif_chroma_420;
    case de265_chroma_422:
        return heif_chroma_422;
    case de265_chroma_444:
        // 4:4:4 shares the last return, which also gives the function a result for a value outside
        // the list.
        break;
    }
    return heif_chroma_444;
}

// Copies the picture into a new image, which belongs to the caller on success. On failure out is
// left untouched and nothing remains to be released.
heif_error Convert(const de265_image* picture, heif_image** out) {
    const de265_chroma chroma = de265_get_chroma_format(picture);
    const bool mono = chroma == de265_chroma_mono;
    heif_image* image = nullptr;
    heif_error error = heif_image_create(
        de265_get_image_width(picture, 0), de265_get_image_height(picture, 0),
        mono ? heif_colorspace_monochrome : heif_colorspace_YCbCr, ChromaOf(chroma), &image);
    if (error.code != heif_error_Ok) {
        return error;
    }
    const heif_channel channels[] = {heif_channel_Y, heif_channel_Cb, heif_channel_Cr};
    // A monochrome picture has the luma plane alone; the others add two chroma planes, which may
    // be smaller, so each plane is asked for its own size.
    for (int c = 0; c < (mono ? 1 : 3); ++c) {
        const int width = de265_get_image_width(picture, c);
        const int height = de265_get_image_height(picture, c);
        const int bits = de265_get_bits_per_pixel(picture, c);
        int from_stride = 0;
        const std::uint8_t* from = de265_get_image_plane(picture, c, &from_stride);
        error = heif_image_add_plane(image, channels[c], width, height, bits);
        // The image is not yet the caller's, so it is released here before any error goes back.
        if (error.code != heif_error_Ok || from == nullptr || bits < 1 || bits > 16) {
            heif_image_release(image);
            return error.code != heif_error_Ok ? error : Failure("Picture without a plane");
        }
        int to_stride = 0;
        std::uint8_t* to = heif_image_get_plane(image, channels[c], &to_stride);
        // Samples deeper than 8 bits take two bytes each: a row of 100 is 100 bytes at 8 bits and
        // 200 at 10.
        const std::size_t row = static_cast<std::size_t>(width) * (bits > 8 ? 2 : 1);
        // The two libraries may pad their rows differently, so the copy goes row by row, each side
        // by its own stride.
        for (int y = 0; y < height; ++y) {
            std::memcpy(to + static_cast<std::ptrdiff_t>(y) * to_stride,
                        from + static_cast<std::ptrdiff_t>(y) * from_stride, row);
        }
    }
    *out = image;
    return kOk;
}

// Decodes what was pushed; out is the last picture of the stream (a still image has one), or null.
heif_error DecodeNext(de265_decoder_context* context, heif_image** out) {
    *out = nullptr;
    int more = 1;
    while (more != 0) {
        // Cleared before each call, so the loop goes on only when libde265 asks for another round.
        more = 0;
        // An error ends the loop without being returned: a picture found earlier is kept, and
        // without one out stays null, which DecodeImage turns into a failure.
        if (!Ok(de265_decode(context, &more))) {
            break;
        }
        if (const de265_image* picture = de265_get_next_picture(context)) {
            heif_image* image = nullptr;
            const heif_error error = Convert(picture, &image);
            // Convert has copied the pixels, so the picture can go back to libde265 whether or not
            // that succeeded.
            de265_release_next_picture(context);
            // The earlier image is dropped before the error is looked at, so a failure returns
            // with out null and no image leaked.
            if (*out != nullptr) {
                heif_image_release(*out);
                *out = nullptr;
            }
            if (error.code != heif_error_Ok) {
                return error;
            }
            *out = image;
        }
    }
    return kOk;
}

heif_error DecodeImage(void* decoder, heif_image** out) {
    auto* context = static_cast<de265_decoder_context*>(decoder);
    *out = nullptr;
    // Tells libde265 that no more data comes, so that it finishes the picture it is still holding.
    if (!Ok(de265_flush_data(context))) {
        return Failure("Cannot flush");
    }
    const heif_error error = DecodeNext(context, out);
    // Decoding without an error but also without a picture is a failure too, so success here means
    // that out is set.
    return error.code != heif_error_Ok || *out != nullptr ? error : Failure("No picture decoded");
}

#if LIBHEIF_HAVE_VERSION(1, 21, 0)
// From libheif 1.21 on a decoder has the interface of version 5, which lets it decode a sequence;
// 1.23 takes no other.
int Supports2(const heif_decoder_plugin_compressed_format_description* format) {
    return Supports(format->format);
}

heif_error NewDecoder2(void** decoder, const heif_decoder_plugin_options* options) {
    const heif_error error = NewDecoder(decoder); // options->num_threads: none, whatever it says
    if (error.code == heif_error_Ok) {
        // Set only once a decoder exists; after a failure there is none to set it on.
        SetStrict(*decoder, options->strict_decoding);
    }
    return error;
}

heif_error PushData2(void* decoder, const void* data, std::size_t size, std::uintptr_t) {
    return PushData(decoder, data, size);
}

// Here the end of the data is a call of its own, which is why DecodeNext2 does not flush.
heif_error Flush(void* decoder) {
    return Ok(de265_flush_data(static_cast<de265_decoder_context*>(decoder)))
               ? kOk
               : Failure("Cannot flush");
}

heif_error DecodeNext2(void* decoder, heif_image** out, std::uintptr_t* user_data,
                       const heif_security_limits*) {
    if (user_data != nullptr) {
        *user_data = 0;
    }
    // Unlike DecodeImage, this passes on a null out as success: no picture came.
    return DecodeNext(static_cast<de265_decoder_context*>(decoder), out);
}
#endif

// From 1.21 on the table holds both sets of functions, and those ending in 2 pass their work to
// the same code as the older ones, so a change there reaches both.
const heif_decoder_plugin kPlugin = {
#if LIBHEIF_HAVE_VERSION(1, 21, 0)
    .plugin_api_version = 5,
#else
    .plugin_api_version = 3,
#endif
    .get_plugin_name = Name,
    .init_plugin = nullptr,
    .deinit_plugin = nullptr,
    .does_support_format = Supports,
    .new_decoder = NewDecoder,
    .free_decoder = FreeDecoder,
    .push_data = PushData,
    .decode_image = DecodeImage,
    .set_strict_decoding = SetStrict,
    .id_name = kHevcDecoderId,
#if LIBHEIF_HAVE_VERSION(1, 21, 0)
    .decode_next_image = nullptr,
    .minimum_required_libheif_version = LIBHEIF_MAKE_VERSION(1, 21, 0),
    .does_support_format2 = Supports2,
    .new_decoder2 = NewDecoder2,
    .push_data2 = PushData2,
    .flush_data = Flush,
    .decode_next_image2 = DecodeNext2,
#endif
};

} // namespace

void RegisterHevcDecoder() {
    de265_set_verbosity(0);
    (void)heif_register_decoder_plugin(&kPlugin); // if refused, decoding by its name fails
}

} // namespace picture::helper
