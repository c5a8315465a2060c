// tessaroll-metafile: turns an EMF into SVG or renders a WMF into raw pixels, for the game's
// loader.
//
// Both decoding libraries crash, abort or run away with memory on some damaged files, so they run
// here, in a throw-away process that the loader starts under resource limits. Deliberately free of
// Qt: libwmf's headers define names (U8, U16, U32...) that clash with it.
//
//   tessaroll-metafile emf FILE                 -> "svg\n" then the SVG document
//   tessaroll-metafile wmf FILE WIDTH HEIGHT [fit]
//       -> "raster OWNW OWNH W H\n" then W*H*4 bytes, premultiplied BGRA: the picture stretched to
//          WIDTH x HEIGHT, or with "fit" reduced to fit inside it keeping its proportions
// Exit status 0 on success; anything else means the file is not a usable metafile.

#include "EmfToSvg.h"
#include "WmfToRaster.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int Usage() {
    std::fputs("usage: tessaroll-metafile emf FILE | wmf FILE WIDTH HEIGHT [fit]\n", stderr);
    return 2;
}

bool ParseSide(const char* text, int& value) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < 1 || v > 8192)
        return false;
    value = static_cast<int>(v);
    return true;
}

bool WriteAll(const void* data, std::size_t size) {
    return std::fwrite(data, 1, size, stdout) == size;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return Usage();
    const std::string kind = argv[1];
    const char* path = argv[2];

    if (kind == "emf" && argc == 3) {
        std::string svg;
        if (!metafile::EmfToSvg(path, svg))
            return 1;
        static const char header[] = "svg\n";
        if (!WriteAll(header, sizeof header - 1) || !WriteAll(svg.data(), svg.size()))
            return 1;
        return std::fflush(stdout) == 0 ? 0 : 1;
    }

    if (kind == "wmf" && (argc == 5 || (argc == 6 && std::strcmp(argv[5], "fit") == 0))) {
        int width = 0, height = 0;
        if (!ParseSide(argv[3], width) || !ParseSide(argv[4], height))
            return Usage();
        metafile::Raster raster;
        if (!metafile::WmfToRaster(path, width, height, argc == 6, raster))
            return 1;
        char header[96];
        const int n = std::snprintf(header, sizeof header, "raster %d %d %d %d\n", raster.ownWidth,
                                    raster.ownHeight, raster.width, raster.height);
        if (!WriteAll(header, static_cast<std::size_t>(n)) ||
            !WriteAll(raster.bgra.data(), raster.bgra.size()))
            return 1;
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    return Usage();
}
