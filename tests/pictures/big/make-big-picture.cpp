// make-big-picture KIND WIDTH HEIGHT PATH: writes one of the pictures of BigPictures.h, for the
// benchmarks. KIND: png, png-interlaced, png-text (small, with three zTXt chunks of 256 MiB of
// text), png-many-texts (small, with 20,000 zTXt chunks), tiff, tiff-one-strip, tiff-tiled, webp,
// webp-lossless.
#include "tests/pictures/big/BigPictures.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fputs("usage: make-big-picture KIND WIDTH HEIGHT PATH\n", stderr);
        return 2;
    }
    const std::string kind = argv[1];
    const int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
    const std::string path = argv[4];
    bool ok = false;
    if (kind == "png") {
        ok = big_pictures::WritePng(path, width, height);
    } else if (kind == "png-interlaced") {
        ok = big_pictures::WritePng(path, width, height, {.interlaced = true});
    } else if (kind == "png-text") {
        ok = big_pictures::WritePng(path, width, height,
                                    {.textChunks = 150, .textBytes = 7LL << 20});
    } else if (kind == "png-many-texts") {
        ok = big_pictures::WritePng(path, width, height,
                                    {.textChunks = 20000, .textBytes = 64 << 10});
    } else if (kind == "tiff") {
        ok = big_pictures::WriteTiff(path, width, height);
    } else if (kind == "tiff-one-strip") {
        ok = big_pictures::WriteTiff(path, width, height, {.rowsPerStrip = height});
    } else if (kind == "tiff-tiled") {
        ok = big_pictures::WriteTiff(path, width, height, {.tiled = true});
    } else if (kind == "webp") {
        ok = big_pictures::WriteWebp(path, width, height);
    } else if (kind == "webp-lossless") {
        ok = big_pictures::WriteWebp(path, width, height, true);
    } else {
        std::fprintf(stderr, "make-big-picture: unknown kind %s\n", kind.c_str());
        return 2;
    }
    if (!ok) {
        std::fprintf(stderr, "make-big-picture: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
