// Streams a PNG file through libpng row by row.
#include "picture/helper/PngReader.h"

#include "picture/helper/ColourProfile.h"
#include "picture/helper/DecodeError.h"
#include "picture/helper/ExifOrientation.h"
#include "picture/helper/Premultiply.h"
#include "picture/protocol/PictureCaps.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <png.h>
#include <unistd.h>

namespace picture::helper {

namespace {

// Every chunk libpng knows that does not change a pixel: skipped like a private chunk, never
// inflated. Gamma alone and sRGB are left out too, as the game shows stored values; the colour
// profile (iCCP) and eXIf, for its orientation, are read.
constexpr png_byte kIgnored[] = "bKGD\0cHRM\0gAMA\0hIST\0iTXt\0oFFs\0pCAL\0pHYs\0"
                                "sBIT\0sCAL\0sPLT\0sRGB\0tEXt\0tIME\0zTXt";
constexpr int kIgnoredCount = 15;

struct Decoder {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::FILE* file = nullptr;
    std::vector<png_byte> row;
    std::vector<png_byte> whole; // the picture, for interlaced files only
    std::vector<png_bytep> wholeRows;
    Presentation presentation; // here, not in Run, which a longjmp may leave
    DecodeError error;

    ~Decoder() {
        png_destroy_read_struct(&png, info == nullptr ? nullptr : &info, nullptr);
        if (file != nullptr) {
            std::fclose(file);
        }
    }
};

[[noreturn]] void Stop(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void Ignore(png_structp, png_const_charp) {}

// Returns false when libpng or a cap stopped it, with the reason in d.error. Keep objects with
// destructors out of this function: libpng leaves it with longjmp.
bool Run(Decoder& d, RowSink& sink) {
    if (setjmp(png_jmpbuf(d.png))) {
        return false;
    }
    png_init_io(d.png, d.file);
    png_set_keep_unknown_chunks(d.png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_set_keep_unknown_chunks(d.png, PNG_HANDLE_CHUNK_NEVER, kIgnored, kIgnoredCount);
    png_read_info(d.png, d.info);

    const png_uint_32 width = png_get_image_width(d.png, d.info);
    const png_uint_32 height = png_get_image_height(d.png, d.info);

    png_set_expand(d.png); // palette and small greys to 8 bits, a transparent colour to alpha
    png_set_scale_16(d.png);
    png_set_gray_to_rgb(d.png);
    png_set_bgr(d.png);
    png_set_add_alpha(d.png, 0xff, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(d.png);
    png_read_update_info(d.png, d.info);
    if (png_get_rowbytes(d.png, d.info) != static_cast<std::size_t>(width) * 4U) {
        d.error.failure = protocol::Failure::NotValid;
        return false;
    }

    // Only an eXIf before the pixels is seen: the rows are decoded before any later chunk is read.
    png_uint_32 exifBytes = 0;
    png_bytep exif = nullptr;
    if (png_get_eXIf_1(d.png, d.info, &exifBytes, &exif) != 0) {
        d.presentation.orientation = ExifOrientation(exif, exifBytes);
    }
    png_charp name = nullptr;
    int compression = 0;
    png_bytep icc = nullptr;
    png_uint_32 length = 0;
    // libpng inflates a profile to no more than its chunk limit (8 MB), and drops one that is not
    // an ICC profile of the picture's colours.
    if (png_get_iCCP(d.png, d.info, &name, &compression, &icc, &length) != 0 &&
        length <= kMaxProfileBytes) {
        d.presentation.iccProfile.assign(icc, icc + length);
    }
    sink.Present(d.presentation);
    const Size own{static_cast<int>(width), static_cast<int>(height)};
    sink.Plan(own);
    sink.Start(own, Layout::Bgra);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    if (passes > 1) {
        // Every pass adds pixels all over the picture: it is held whole, within
        // protocol::kMaxWholePixels.
        d.whole.resize(rowBytes * height);
        d.wholeRows.resize(height);
        for (png_uint_32 y = 0; y < height; ++y) {
            d.wholeRows[y] = d.whole.data() + rowBytes * y;
        }
        png_read_image(d.png, d.wholeRows.data());
        for (png_uint_32 y = 0; y < height; ++y) {
            Premultiply(d.wholeRows[y], width);
            sink.Row(d.wholeRows[y]);
        }
        return true;
    }
    d.row.resize(rowBytes);
    for (png_uint_32 y = 0; y < height; ++y) {
        png_read_row(d.png, d.row.data(), nullptr);
        Premultiply(d.row.data(), width);
        sink.Row(d.row.data());
    }
    // What follows the last row is not needed.
    return true;
}

// The size and interlacing the header chunk declares, which a PNG file starts with; the caps are
// decided from it before libpng reads on (the chunks up to the pixels may be many, or missing).
bool WithinCaps(int fd) {
    png_byte head[29] = {};
    if (::pread(fd, head, sizeof head, 0) != static_cast<ssize_t>(sizeof head) ||
        png_sig_cmp(head, 0, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) {
        return true; // not a PNG: libpng says so
    }
    const auto width = png_get_uint_32(head + 16), height = png_get_uint_32(head + 20);
    if (width > PNG_UINT_31_MAX || height > PNG_UINT_31_MAX) {
        return true; // no valid size (libpng says so), and a product past 64 bits
    }
    const bool interlaced = head[28] != PNG_INTERLACE_NONE;
    return static_cast<long long>(width) * height <=
           (interlaced ? protocol::kMaxWholePixels : protocol::kMaxStreamedPixels);
}

} // namespace

void DecodePng(int fd, RowSink& sink) {
    if (!WithinCaps(fd)) {
        throw DecodeError{protocol::Failure::TooLarge};
    }
    Decoder d;
    const int own = ::dup(fd); // closing the stream leaves the caller's descriptor open
    d.file = own < 0 ? nullptr : ::fdopen(own, "rb");
    if (d.file == nullptr) {
        if (own >= 0) {
            ::close(own);
        }
        throw DecodeError{protocol::Failure::CannotRead};
    }
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Stop, Ignore);
    if (d.png == nullptr) {
        throw DecodeError{protocol::Failure::TooLarge};
    }
    d.info = png_create_info_struct(d.png);
    if (d.info == nullptr) {
        throw DecodeError{protocol::Failure::TooLarge};
    }
    if (!Run(d, sink)) {
        throw d.error;
    }
}

} // namespace picture::helper
