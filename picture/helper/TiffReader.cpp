// Streams a TIFF file through libtiff, a strip, a row of tiles or a row at a time.
#include "picture/helper/TiffReader.h"

#include "picture/helper/ColourProfile.h"
#include "picture/helper/DecodeError.h"
#include "picture/helper/Orientation.h"
#include "picture/helper/Premultiply.h"
#include "picture/protocol/PictureCaps.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <memory>
#include <vector>

#include <tiffio.h>
#include <unistd.h>

namespace picture::helper {

namespace {

// Checks the size a TIFF claims, hands its profile and orientation to the sink, then sends its
// pixels as rows of BGRA. DecodeTiff opens the file, calls Present and Plan, and lets IsPlain
// choose between two paths: DecodeScanlines converts simple 8-bit files itself, and DecodeBands
// leaves the rest to libtiff's RGBA conversion. Either path calls Start once, then Row for each
// stored row in order. The TIFF handle sits in a unique_ptr, so a DecodeError thrown on the way
// still closes it.
int Quiet(TIFF*, void*, const char*, const char*, va_list) {
    return 1; // handled: nothing is printed
}

struct TiffCloser {
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};
struct OptionsFree {
    void operator()(TIFFOpenOptions* o) const { TIFFOpenOptionsFree(o); }
};
// Frees what TIFFRGBAImageBegin allocated inside the struct, not the struct itself, which is a
// local of DecodeBands.
struct ImageEnd {
    void operator()(TIFFRGBAImage* img) const { TIFFRGBAImageEnd(img); }
};

std::unique_ptr<TIFF, TiffCloser> Open(int fd) {
    std::unique_ptr<TIFFOpenOptions, OptionsFree> options(TIFFOpenOptionsAlloc());
    if (!options) {
        throw DecodeError{protocol::Failure::TooLarge};
    }
    // A strip or tile whose header asks for more than this in one allocation makes libtiff fail,
    // rather than use up the helper's memory.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), protocol::kMaxTiffAllocation);
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), Quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), Quiet, nullptr);
    const int own = ::dup(fd); // libtiff closes the descriptor it is given
    if (own < 0) {
        throw DecodeError{protocol::Failure::CannotRead};
    }
    // "m": read, never map: a file cut short while mapped would end the helper with a bus error.
    std::unique_ptr<TIFF, TiffCloser> tif(TIFFFdOpenExt(own, "picture", "rm", options.get()));
    // When the open fails libtiff has not taken over the descriptor, so the copy is closed here;
    // after a success TIFFClose does it.
    if (!tif) {
        ::close(own);
        throw DecodeError{};
    }
    return tif;
}

// T must be exactly the type libtiff stores for the tag, since the pointer goes through a variable
// argument list that checks nothing. A tag that is absent and has no default leaves the value 0,
// which is how DecodeTiff notices a missing width or height.
template <class T> T Field(TIFF* tif, ttag_t tag) {
    T value{};
    TIFFGetFieldDefaulted(tif, tag, &value);
    return value;
}

// 8-bit grey or RGB, each pixel's samples together, maybe with alpha: read a row at a time, which
// also suits a picture stored as one huge strip.
bool IsPlain(TIFF* tif) {
    const auto photometric = Field<std::uint16_t>(tif, TIFFTAG_PHOTOMETRIC);
    const auto samples = Field<std::uint16_t>(tif, TIFFTAG_SAMPLESPERPIXEL);
    const std::uint16_t colours = photometric == PHOTOMETRIC_RGB ? 3 : 1;
    // RGB with 3 or 4 samples and grey with 1 or 2 pass. Tiled, palette, 16-bit or separate-plane
    // files fail one of these tests and go to DecodeBands.
    return TIFFIsTiled(tif) == 0 && Field<std::uint16_t>(tif, TIFFTAG_BITSPERSAMPLE) == 8 &&
           Field<std::uint16_t>(tif, TIFFTAG_PLANARCONFIG) == PLANARCONFIG_CONTIG &&
           (photometric == PHOTOMETRIC_RGB || photometric == PHOTOMETRIC_MINISBLACK ||
            photometric == PHOTOMETRIC_MINISWHITE) &&
           samples >= colours && samples <= colours + 1 &&
           Field<std::uint16_t>(tif, TIFFTAG_SAMPLEFORMAT) == SAMPLEFORMAT_UINT;
}

// Relies on IsPlain having accepted the file: the loop takes one byte per sample and at most one
// sample after the colours.
void DecodeScanlines(TIFF* tif, Size own, RowSink& sink) {
    const auto photometric = Field<std::uint16_t>(tif, TIFFTAG_PHOTOMETRIC);
    const auto samples = Field<std::uint16_t>(tif, TIFFTAG_SAMPLESPERPIXEL);
    const std::uint16_t colours = photometric == PHOTOMETRIC_RGB ? 3 : 1;
    bool straightAlpha = false;
    if (samples > colours) {
        std::uint16_t count = 0;
        std::uint16_t* types = nullptr;
        // The array types points to belongs to libtiff and must not be freed.
        TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &count, &types);
        // Associated alpha is already multiplied into the colours, so only unassociated alpha
        // needs Premultiply; doing it twice would darken translucent pixels.
        straightAlpha = count > 0 && types[0] == EXTRASAMPLE_UNASSALPHA;
    }
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(TIFFScanlineSize(tif)));
    // The pixel loop reads width * samples bytes of each row, so a shorter scanline would be read
    // past its end. For 100 RGBA pixels at least 400 bytes are needed.
    if (raw.size() < static_cast<std::size_t>(own.width) * samples) {
        throw DecodeError{};
    }
    std::vector<std::uint8_t> bgra(static_cast<std::size_t>(own.width) * 4);
    sink.Start(own, Layout::Bgra);
    for (int y = 0; y < own.height; ++y) {
        // Rows are asked for in rising order, because compressed strips can only be decoded
        // forwards.
        if (TIFFReadScanline(tif, raw.data(), static_cast<std::uint32_t>(y), 0) < 0) {
            throw DecodeError{};
        }
        const std::uint8_t* in = raw.data();
        std::uint8_t* out = bgra.data();
        for (int x = 0; x < own.width; ++x, in += samples, out += 4) {
            std::uint8_t r = in[0], g = in[0], b = in[0];
            if (colours == 3) {
                g = in[1];
                b = in[2];
            } else if (photometric == PHOTOMETRIC_MINISWHITE) {
                // Here 0 means white, so the value is inverted: 0 becomes 255 and 200 becomes 55.
                r = g = b = static_cast<std::uint8_t>(255 - in[0]);
            }
            out[0] = b;
            out[1] = g;
            out[2] = r;
            // The extra sample follows the colours: in[3] for RGB, in[1] for grey.
            out[3] = samples > colours ? in[colours] : 255;
        }
        if (straightAlpha) {
            Premultiply(bgra.data(), bgra.size() / 4);
        }
        sink.Row(bgra.data());
    }
}

// Every other layout, through libtiff's own conversion, one band of strips or tiles at a time so
// that each is decoded once.
void DecodeBands(TIFF* tif, Size own, RowSink& sink) {
    char message[1024] = {};
    TIFFRGBAImage image{};
    // The argument 1 makes libtiff stop at the first read error, so a damaged strip fails the load
    // instead of leaving a gap in the picture.
    if (TIFFRGBAImageOK(tif, message) == 0 || TIFFRGBAImageBegin(&image, tif, 1, message) == 0) {
        throw DecodeError{};
    }
    const std::unique_ptr<TIFFRGBAImage, ImageEnd> end(&image);
    // Asking for the orientation the file already has keeps libtiff from flipping anything;
    // otherwise its flip would be added to the turn the sink makes.
    image.req_orientation = image.orientation; // rows as stored
    // Without the tag, rows per strip defaults to the largest 32-bit number, so a picture 600 rows
    // high gets a band of 600. The lower bound of 1 keeps the loop below moving forward.
    const auto band = static_cast<int>(std::clamp<std::uint32_t>(
        TIFFIsTiled(tif) != 0 ? Field<std::uint32_t>(tif, TIFFTAG_TILELENGTH)
                              : Field<std::uint32_t>(tif, TIFFTAG_ROWSPERSTRIP),
        1, static_cast<std::uint32_t>(own.height)));
    // Tested before the band's buffer is allocated: 4096 rows of 5000 pixels are 20,480,000, over
    // the cap of 16,777,216.
    if (static_cast<long long>(band) * own.width > protocol::kMaxTiffBandPixels) {
        throw DecodeError{protocol::Failure::TooLarge};
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(band) *
                                      static_cast<std::size_t>(own.width));
    sink.Start(own, Layout::Bgra);
    for (int top = 0; top < own.height; top += band) {
        // The last band may be shorter: 1000 rows in bands of 300 come as 300, 300, 300 and 100.
        const int rows = std::min(band, own.height - top);
        image.row_offset = top;
        if (TIFFRGBAImageGet(&image, pixels.data(), static_cast<std::uint32_t>(own.width),
                             static_cast<std::uint32_t>(rows)) == 0) {
            throw DecodeError{};
        }
        for (int y = 0; y < rows; ++y) {
            // libtiff's pixels are R, G, B, A from the lowest byte up, alpha premultiplied.
            auto* px = reinterpret_cast<std::uint8_t*>(pixels.data() +
                                                       static_cast<std::size_t>(y) * own.width);
            for (int x = 0; x < own.width; ++x) {
                std::swap(px[x * 4], px[x * 4 + 2]);
            }
            sink.Row(px);
        }
    }
}

} // namespace

void DecodeTiff(int fd, RowSink& sink) {
    const std::unique_ptr<TIFF, TiffCloser> tif = Open(fd);
    const auto width = Field<std::uint32_t>(tif.get(), TIFFTAG_IMAGEWIDTH);
    const auto height = Field<std::uint32_t>(tif.get(), TIFFTAG_IMAGELENGTH);
    if (width == 0 || height == 0) {
        throw DecodeError{};
    }
    // Two 32-bit sizes: their product needs all 64 bits.
    if (static_cast<unsigned long long>(width) * height >
        static_cast<unsigned long long>(protocol::kMaxStreamedPixels)) {
        throw DecodeError{protocol::Failure::TooLarge};
    }
    Presentation presentation;
    std::uint32_t length = 0;
    const std::uint8_t* icc = nullptr;
    // The bytes belong to libtiff, so they are copied. A missing or oversized profile is left out
    // and the picture still loads.
    if (TIFFGetField(tif.get(), TIFFTAG_ICCPROFILE, &length, &icc) != 0 && icc != nullptr &&
        length <= kMaxProfileBytes) {
        presentation.iccProfile.assign(icc, icc + length);
    }
    // The casts cannot overflow: neither side is 0 and their product is within the cap of 100
    // million, so each side fits an int.
    const Size own{static_cast<int>(width), static_cast<int>(height)};
    // Both paths below deliver the rows as stored; the sink turns the result.
    presentation.orientation = OrientationOf(Field<std::uint16_t>(tif.get(), TIFFTAG_ORIENTATION));
    sink.Present(presentation);
    sink.Plan(own);
    if (IsPlain(tif.get())) {
        DecodeScanlines(tif.get(), own, sink);
    } else {
        DecodeBands(tif.get(), own, sink);
    }
}

} // namespace picture::helper
