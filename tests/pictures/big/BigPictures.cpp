// Pictures of up to hundreds of megapixels written row by row, for the tests and benchmarks of
// the picture helper.
#include "tests/pictures/big/BigPictures.h"

#include <cstdio>
#include <memory>
#include <vector>

#include <png.h>
#include <tiffio.h>
#include <webp/encode.h>
#include <zlib.h>

namespace big_pictures {

// Writes large synthetic pictures whose pixels are computed from their position, so a reader can
// work out the expected colour anywhere without keeping a copy. Red grows from left to right and
// green from top to bottom, each from 0 to 255, over a constant blue; a side of one pixel stays at
// 0. PNG and TIFF hold only a row or a tile in memory at a time, while WebP needs the whole
// picture and then the whole encoded file. Each writer returns false when the file can't be
// opened.
void Colour(int x, int y, int width, int height, std::uint8_t rgb[3]) {
    rgb[0] = static_cast<std::uint8_t>(static_cast<long long>(x) * 255 / std::max(1, width - 1));
    rgb[1] = static_cast<std::uint8_t>(static_cast<long long>(y) * 255 / std::max(1, height - 1));
    rgb[2] = 96;
}

namespace {

// Lets unique_ptr close the file on every return path; it isn't called for a null pointer.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// A zTXt body: keyword, compression method, then textBytes of spaces deflated a megabyte at a time.
std::vector<std::uint8_t> CompressedText(long long textBytes) {
    // The first zero ends the keyword; the second is the compression method, deflate.
    std::vector<std::uint8_t> body = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};
    z_stream z{};
    deflateInit(&z, Z_BEST_COMPRESSION);
    const std::vector<std::uint8_t> spaces(1 << 20, ' ');
    std::vector<std::uint8_t> out(1 << 16);
    // Feeds the same buffer again and again: 2.5 MiB goes in as 1, 1 and 0.5 MiB, the last with
    // Z_FINISH. With textBytes at 0 the first round already finishes, giving a valid empty stream.
    for (long long left = textBytes;;) {
        const long long n = std::min<long long>(left, static_cast<long long>(spaces.size()));
        left -= n;
        z.next_in = const_cast<Bytef*>(spaces.data());
        z.avail_in = static_cast<uInt>(n);
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        int status = Z_OK;
        // A full output buffer may mean that more is pending, so deflate is called again until it
        // leaves room, and on the last piece until the stream's end is reported.
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            status = deflate(&z, flush);
            body.insert(body.end(), out.data(), out.data() + (out.size() - z.avail_out));
        } while (z.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
        if (left == 0) {
            break;
        }
    }
    deflateEnd(&z);
    return body;
}

} // namespace

bool WritePng(const std::string& path, int width, int height, const PngOptions& options) {
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, with setjmp then returning nonzero.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, options.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Leaves a file of signature and IHDR alone, which declares the full size but has no image
    // data; the text chunks are skipped too. The flush shows whether those bytes could be written.
    if (options.headerOnly) {
        png_destroy_write_struct(&png, &info);
        return std::fflush(file.get()) == 0;
    }
    if (options.textChunks > 0) {
        // Compressed once and written textChunks times; png_write_chunk adds the length and
        // checksum. The chunks land before the image data because no row has been written yet.
        const std::vector<std::uint8_t> text = CompressedText(options.textBytes);
        for (int i = 0; i < options.textChunks; ++i) {
            png_write_chunk(png, reinterpret_cast<png_const_bytep>("zTXt"), text.data(),
                            text.size());
        }
    }
    // Seven passes for Adam7, otherwise one. Every pass must be given all the full rows, from
    // which libpng picks the pixels it needs.
    const int passes = png_set_interlace_handling(png);
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                Colour(x, y, width, height, &row[static_cast<std::size_t>(x) * 3]);
            }
            png_write_row(png, row.data());
        }
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool WriteTiff(const std::string& path, int width, int height, const TiffOptions& options) {
    // The 8 asks for BigTIFF, whose 64-bit offsets allow files beyond 4 GiB.
    TIFF* tif = TIFFOpen(path.c_str(), "w8");
    if (tif == nullptr) {
        return false;
    }
    const int samples = options.grey ? 1 : 3;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(height));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, options.grey ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    bool ok = true;
    // Grey takes the green value, so a grey picture varies only from top to bottom.
    const auto pixel = [&](int x, int y, std::uint8_t* out) {
        std::uint8_t rgb[3];
        Colour(x, y, width, height, rgb);
        for (int c = 0; c < samples; ++c) {
            out[c] = options.grey ? rgb[1] : rgb[c];
        }
    };
    if (options.tiled) {
        const int tile = 256;
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, tile);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, tile);
        std::vector<std::uint8_t> buffer(static_cast<std::size_t>(tile) * tile * samples);
        for (int ty = 0; ty < height && ok; ty += tile) {
            for (int tx = 0; tx < width && ok; tx += tile) {
                for (int y = 0; y < tile; ++y) {
                    for (int x = 0; x < tile; ++x) {
                        // Tiles are written whole, so those over the edge repeat the last column
                        // or row: at width 600 the tile at 512 has 88 real columns, then column
                        // 599 again.
                        pixel(std::min(tx + x, width - 1), std::min(ty + y, height - 1),
                              &buffer[(static_cast<std::size_t>(y) * tile + x) * samples]);
                    }
                }
                ok = TIFFWriteTile(tif, buffer.data(), static_cast<std::uint32_t>(tx),
                                   static_cast<std::uint32_t>(ty), 0, 0) >= 0;
            }
        }
    } else {
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, static_cast<std::uint32_t>(options.rowsPerStrip));
        std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * samples);
        // Rows go in ascending order, which LZW strips require, as a compressed strip can't be
        // entered midway.
        for (int y = 0; y < height && ok; ++y) {
            for (int x = 0; x < width; ++x) {
                pixel(x, y, &row[static_cast<std::size_t>(x) * samples]);
            }
            ok = TIFFWriteScanline(tif, row.data(), static_cast<std::uint32_t>(y), 0) >= 0;
        }
    }
    TIFFClose(tif);
    return ok;
}

bool WriteWebp(const std::string& path, int width, int height, bool lossless) {
    WebPConfig config;
    WebPPicture picture;
    if (WebPConfigInit(&config) == 0 || WebPPictureInit(&picture) == 0) {
        return false;
    }
    config.lossless = lossless ? 1 : 0;
    config.method = 0;
    config.quality = lossless ? 0 : 75;
    picture.width = width;
    picture.height = height;
    // Decides whether WebPPictureAlloc provides the ARGB or the YUV planes, so it must be set,
    // like the size, before that call.
    picture.use_argb = lossless ? 1 : 0;
    if (WebPPictureAlloc(&picture) == 0) {
        return false;
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t rgb[3];
            Colour(x, y, width, height, rgb);
            if (lossless) {
                picture.argb[static_cast<std::size_t>(y) * picture.argb_stride + x] =
                    0xFF000000U | rgb[0] << 16 | rgb[1] << 8 | rgb[2];
            } else {
                // Near enough to the colour for a rendering's check; the encoder works in YUV.
                picture.y[static_cast<std::size_t>(y) * picture.y_stride + x] =
                    static_cast<std::uint8_t>(
                        (66 * rgb[0] + 129 * rgb[1] + 25 * rgb[2] + 128) / 256 + 16);
            }
        }
    }
    if (!lossless) {
        // Chroma has half the resolution, rounded up: width 5 needs 3 samples, taken at columns 0,
        // 2 and 4, so 2 * x stays inside the picture. Each sample uses the top left pixel of its 2
        // x 2 block, not an average.
        for (int y = 0; y < (height + 1) / 2; ++y) {
            for (int x = 0; x < (width + 1) / 2; ++x) {
                std::uint8_t rgb[3];
                Colour(2 * x, 2 * y, width, height, rgb);
                const std::size_t i = static_cast<std::size_t>(y) * picture.uv_stride + x;
                picture.u[i] = static_cast<std::uint8_t>(
                    (-38 * rgb[0] - 74 * rgb[1] + 112 * rgb[2] + 128) / 256 + 128);
                picture.v[i] = static_cast<std::uint8_t>(
                    (112 * rgb[0] - 94 * rgb[1] - 18 * rgb[2] + 128) / 256 + 128);
            }
        }
    }
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &writer;
    // The encoder appends to writer through custom_ptr, so writer must outlive this call. Its
    // buffer is separate from the picture, which can be freed before the file is written.
    const bool encoded = WebPEncode(&config, &picture) != 0;
    WebPPictureFree(&picture);
    bool ok = false;
    if (encoded) {
        // Opened only after encoding succeeds, so a refused picture, such as one with a side over
        // WebP's 16383 pixels, leaves any existing file untouched.
        const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
        ok = file && std::fwrite(writer.mem, 1, writer.size, file.get()) == writer.size;
    }
    WebPMemoryWriterClear(&writer);
    return ok;
}

} // namespace big_pictures
