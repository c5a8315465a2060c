// Decodes an AVIF file through libavif, whole.
#include "picture/helper/AvifReader.h"

#include "picture/helper/DecodeError.h"
#include "picture/helper/ReadFile.h"
#include "picture/helper/Upright.h"
#include "picture/protocol/PictureCaps.h"

#include <memory>
#include <new>
#include <string>

#include <avif/avif.h>

namespace picture::helper {

namespace {

// Reads the whole file into memory, has libavif parse it and decode one image, and passes the
// 8-bit pixels to DeliverUpright for the sink. DecodeAvif checks the pixel count between parsing
// and decoding, hands over the ICC profile, converts YUV to RGB, and leaves cropping and turning
// to the last step, where CropOf picks the start and size and OrientationOf the turn. libavif's
// result codes become exceptions in Check, and the two deleters release the decoder and the pixels
// when one is thrown.
struct DecoderDestroy {
    void operator()(avifDecoder* d) const { avifDecoderDestroy(d); }
};
struct PixelsFree {
    void operator()(avifRGBImage* rgb) const { avifRGBImageFreePixels(rgb); }
};

void Check(avifResult result) {
    if (result == AVIF_RESULT_OUT_OF_MEMORY) {
        throw std::bad_alloc();
    }
    if (result != AVIF_RESULT_OK) {
        throw DecodeError{};
    }
}

// irot turns a quarter anticlockwise angle times, then imir mirrors the turned picture: as an
// EXIF orientation.
Orientation OrientationOf(const avifImage& image) {
    const int angle = (image.transformFlags & AVIF_TRANSFORM_IROT) != 0 ? image.irot.angle % 4 : 0;
    if ((image.transformFlags & AVIF_TRANSFORM_IMIR) == 0) {
        constexpr Orientation kTurned[] = {Orientation::Upright, Orientation::TurnedLeft,
                                           Orientation::UpsideDown, Orientation::TurnedRight};
        return kTurned[angle];
    }
    // Mirrored left to right (mode 1) after each turn; top to bottom is that after a half turn.
    constexpr Orientation kMirrored[] = {Orientation::Mirrored, Orientation::Transverse,
                                         Orientation::Flipped, Orientation::Transposed};
#if AVIF_VERSION_MAJOR >= 1
    const bool leftToRight = image.imir.axis == 1; // named mode in 0.11, with the same meaning
#else
    const bool leftToRight = image.imir.mode == 1;
#endif
    // Without a left-to-right mirror the index moves on by a half turn: angle 1 mirrored top to
    // bottom gives (1 + 2) % 4 = 3, Transposed.
    return kMirrored[leftToRight ? angle : (angle + 2) % 4];
}

// The clean aperture the picture is cropped to, or all of it.
avifCropRect CropOf(const avifImage& image) {
    avifCropRect rect{0, 0, image.width, image.height};
    if ((image.transformFlags & AVIF_TRANSFORM_CLAP) != 0) {
        avifDiagnostics diagnostics;
        avifCropRect clean;
        // When libavif cannot convert the aperture to a whole-pixel rectangle, it is ignored and
        // rect keeps the full picture.
        if (avifCropRectConvertCleanApertureBox(&clean, &image.clap, image.width, image.height,
                                                image.yuvFormat, &diagnostics) != 0) {
            rect = clean;
        }
    }
    return rect;
}

} // namespace

void DecodeAvif(int fd, RowSink& sink) {
    std::string file;
    if (!ReadFile(fd, file, protocol::kMaxPictureFileBytes + 1)) {
        throw DecodeError{protocol::Failure::CannotRead};
    }
    const std::unique_ptr<avifDecoder, DecoderDestroy> decoder(avifDecoderCreate());
    if (!decoder) {
        throw std::bad_alloc();
    }
    decoder->maxThreads = 1; // dav1d then decodes on this thread
    decoder->codecChoice = AVIF_CODEC_CHOICE_DAV1D;
    decoder->ignoreExif = AVIF_TRUE;
    decoder->ignoreXMP = AVIF_TRUE;
    decoder->strictFlags = AVIF_STRICT_DISABLED; // as lenient as other viewers with what is sound
    // The decoder reads from file's own buffer without copying it, so file is declared first and
    // outlives the decoder.
    Check(avifDecoderSetIOMemory(decoder.get(), reinterpret_cast<const std::uint8_t*>(file.data()),
                                 file.size()));
    Check(avifDecoderParse(decoder.get()));
    const avifImage& header = *decoder->image;
    if (header.width < 1 || header.height < 1 ||
        static_cast<long long>(header.width) * header.height > protocol::kMaxWholePixels) {
        throw DecodeError{protocol::Failure::TooLarge};
    }
    Check(avifDecoderNextImage(decoder.get()));
    const avifImage& image = *decoder->image;
    // Checked again because the decoded image may differ in size from what parsing announced, and
    // the pixel buffer below is sized from it.
    if (static_cast<long long>(image.width) * image.height > protocol::kMaxWholePixels) {
        throw DecodeError{protocol::Failure::TooLarge};
    }
    Presentation presentation;
    presentation.iccProfile.assign(image.icc.data, image.icc.data + image.icc.size);
    sink.Present(presentation);

    const bool alpha = image.alphaPlane != nullptr;
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, &image);
    rgb.format = alpha ? AVIF_RGB_FORMAT_BGRA : AVIF_RGB_FORMAT_RGB;
    rgb.depth = 8;
    // AreaReducer averages channels separately, which is right for see-through pixels only when
    // they are premultiplied.
    rgb.alphaPremultiplied = alpha ? AVIF_TRUE : AVIF_FALSE;
#if AVIF_VERSION_MAJOR >= 1
    Check(avifRGBImageAllocatePixels(&rgb));
#else
    avifRGBImageAllocatePixels(&rgb);
#endif
    const std::unique_ptr<avifRGBImage, PixelsFree> pixels(&rgb);
    // In the branch without a result code, a null pointer is the only sign that the allocation
    // failed.
    if (rgb.pixels == nullptr) {
        throw std::bad_alloc();
    }
    Check(avifImageYUVToRGB(&image, &rgb));
    const avifCropRect crop = CropOf(image);
    const Layout layout = alpha ? Layout::Bgra : Layout::Rgb;
    // Cropping copies nothing: for a crop at x 10, y 5 in RGB the start is 5 rows and 30 bytes in,
    // and the stride stays that of the full row.
    const std::uint8_t* first = rgb.pixels + static_cast<std::size_t>(crop.y) * rgb.rowBytes +
                                static_cast<std::size_t>(crop.x) * BytesPerPixel(layout);
    DeliverUpright(first, static_cast<std::ptrdiff_t>(rgb.rowBytes),
                   Size{static_cast<int>(crop.width), static_cast<int>(crop.height)}, layout,
                   OrientationOf(image), sink);
}

} // namespace picture::helper
