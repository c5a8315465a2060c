// Decodes a JPEG XL file through libjxl, whole.
#include "picture/helper/JxlReader.h"

#include "picture/helper/DecodeError.h"
#include "picture/helper/Premultiply.h"
#include "picture/helper/ReadFile.h"
#include "picture/protocol/PictureCaps.h"

#include <memory>
#include <new>
#include <string>
#include <vector>

#include <jxl/decode.h>
#include <jxl/version.h>

namespace picture::helper {

namespace {

// Decodes a JPEG XL picture in one piece and then passes it on row by row. The whole file goes
// into memory first, and a loop answers the decoder's events in turn: the header fixes the size
// and pixel format, the colour event yields the profile, and the buffer request gets memory for
// all pixels. Each step relies on what the earlier ones stored. The sink gets its rows only once
// the frame is complete, so a failed decode leaves it with at most a profile.
struct DecoderDestroy {
    void operator()(JxlDecoder* d) const { JxlDecoderDestroy(d); }
};

// For calls that either succeed or fail. The statuses of JxlDecoderProcessInput are events and
// must not come through here.
void Check(JxlDecoderStatus status) {
    if (status != JXL_DEC_SUCCESS) {
        throw DecodeError{};
    }
}

// Asks for the profile's length, then fills a buffer of that length. No profile, or one of length
// 0, gives an empty vector, but a profile that is announced and then cannot be fetched throws.
std::vector<std::uint8_t> IccProfile(const JxlDecoder* decoder, const JxlPixelFormat& format) {
    std::size_t size = 0;
    std::vector<std::uint8_t> profile;
#if JPEGXL_NUMERIC_VERSION >= JPEGXL_COMPUTE_NUMERIC_VERSION(0, 9, 0)
    (void)format; // no longer asked for
    if (JxlDecoderGetICCProfileSize(decoder, JXL_COLOR_PROFILE_TARGET_DATA, &size) ==
            JXL_DEC_SUCCESS &&
        size > 0) {
        profile.resize(size);
        Check(JxlDecoderGetColorAsICCProfile(decoder, JXL_COLOR_PROFILE_TARGET_DATA, profile.data(),
                                             size));
    }
#else
    if (JxlDecoderGetICCProfileSize(decoder, &format, JXL_COLOR_PROFILE_TARGET_DATA, &size) ==
            JXL_DEC_SUCCESS &&
        size > 0) {
        profile.resize(size);
        Check(JxlDecoderGetColorAsICCProfile(decoder, &format, JXL_COLOR_PROFILE_TARGET_DATA,
                                             profile.data(), size));
    }
#endif
    return profile;
}

} // namespace

void DecodeJxl(int fd, RowSink& sink) {
    std::string file;
    if (!ReadFile(fd, file, protocol::kMaxPictureFileBytes + 1)) {
        throw DecodeError{protocol::Failure::CannotRead};
    }
    const std::unique_ptr<JxlDecoder, DecoderDestroy> decoder(JxlDecoderCreate(nullptr));
    if (!decoder) {
        throw std::bad_alloc();
    }
    JxlDecoder* d = decoder.get();
    Check(JxlDecoderSubscribeEvents(d, JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING |
                                           JXL_DEC_FULL_IMAGE));
    Check(JxlDecoderSetKeepOrientation(d, JXL_FALSE)); // libjxl turns it upright
    // libjxl keeps this pointer and does not copy the bytes, so file must stay unchanged while
    // decoding goes on.
    Check(JxlDecoderSetInput(d, reinterpret_cast<const std::uint8_t*>(file.data()), file.size()));
    JxlDecoderCloseInput(d);

    JxlBasicInfo info{};
    JxlPixelFormat format{3, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    Size shown;
    std::vector<std::uint8_t> pixels;
    for (;;) {
        const JxlDecoderStatus status = JxlDecoderProcessInput(d);
        if (status == JXL_DEC_BASIC_INFO) {
            Check(JxlDecoderGetBasicInfo(d, &info));
            // An empty side is tested by itself because its product, 0, would pass the cap. The
            // product is taken in 64 bits, as two 32-bit sides can overflow 32.
            if (info.xsize < 1 || info.ysize < 1 ||
                static_cast<long long>(info.xsize) * info.ysize > protocol::kMaxWholePixels) {
                throw DecodeError{protocol::Failure::TooLarge};
            }
            format.num_channels = info.alpha_bits > 0 ? 4 : 3;
            // Orientations 5 to 8 turn the picture a quarter: its sides swap.
            const bool quarter = info.orientation >= JXL_ORIENT_TRANSPOSE;
            shown = quarter ? Size{static_cast<int>(info.ysize), static_cast<int>(info.xsize)}
                            : Size{static_cast<int>(info.xsize), static_cast<int>(info.ysize)};
        } else if (status == JXL_DEC_COLOR_ENCODING) {
            Presentation presentation;
            presentation.iccProfile = IccProfile(d, format);
            sink.Present(presentation);
        } else if (status == JXL_DEC_NEED_IMAGE_OUT_BUFFER) {
            std::size_t size = 0;
            Check(JxlDecoderImageOutBufferSize(d, &format, &size));
            // The later loop assumes rows without padding: 200 x 100 with alpha must be exactly
            // 80000 bytes.
            if (size != static_cast<std::size_t>(shown.width) *
                            static_cast<std::size_t>(shown.height) * format.num_channels) {
                throw DecodeError{};
            }
            // The decoder writes through this pointer until the frame is complete, so pixels must
            // not be resized again.
            pixels.resize(size);
            Check(JxlDecoderSetImageOutBuffer(d, &format, pixels.data(), size));
        } else if (status == JXL_DEC_FULL_IMAGE) {
            break; // the first frame
        } else {
            // An error, input ending before the first frame, or a file without one.
            throw DecodeError{};
        }
    }

    const bool alpha = format.num_channels == 4;
    sink.Plan(shown);
    sink.Start(shown, alpha ? Layout::Bgra : Layout::Rgb);
    const std::size_t stride = static_cast<std::size_t>(shown.width) * format.num_channels;
    // Stays empty without alpha, when rows go to the sink straight from pixels.
    std::vector<std::uint8_t> row(alpha ? stride : 0);
    for (int y = 0; y < shown.height; ++y) {
        const std::uint8_t* from = pixels.data() + static_cast<std::size_t>(y) * stride;
        if (alpha) {
            PremultipliedBgra(from, row.data(), static_cast<std::size_t>(shown.width));
            from = row.data();
        }
        sink.Row(from);
    }
}

} // namespace picture::helper
