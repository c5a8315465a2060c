// Converts every pixel of a binary PPM (8-bit) from a colour profile to sRGB with lcms2, at the
// intent the helper uses: the colour benchmark's reference for converting before the reduction.
//
//   picture-ppm-to-srgb-bench PROFILE.icc IN.ppm OUT.ppm
#include <cstdio>
#include <vector>

#include <lcms2.h>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s PROFILE.icc IN.ppm OUT.ppm\n", argv[0]);
        return 2;
    }
    std::FILE* in = std::fopen(argv[2], "rb");
    int width = 0, height = 0, top = 0;
    if (in == nullptr || std::fscanf(in, "P6 %d %d %d", &width, &height, &top) != 3 || top != 255 ||
        std::fgetc(in) == EOF || width <= 0 || height <= 0) {
        std::fprintf(stderr, "%s: not an 8-bit binary PPM\n", argv[2]);
        return 1;
    }
    cmsHPROFILE from = cmsOpenProfileFromFile(argv[1], "r");
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM transform =
        from == nullptr
            ? nullptr
            : cmsCreateTransform(from, TYPE_RGB_8, srgb, TYPE_RGB_8, INTENT_PERCEPTUAL, 0);
    if (transform == nullptr) {
        std::fprintf(stderr, "%s: no transform to sRGB\n", argv[1]);
        return 1;
    }
    std::FILE* out = std::fopen(argv[3], "wb");
    if (out == nullptr) {
        return 1;
    }
    std::fprintf(out, "P6\n%d %d\n255\n", width, height);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        if (std::fread(row.data(), 1, row.size(), in) != row.size()) {
            return 1;
        }
        cmsDoTransform(transform, row.data(), row.data(), static_cast<cmsUInt32Number>(width));
        std::fwrite(row.data(), 1, row.size(), out);
    }
    cmsDeleteTransform(transform);
    cmsCloseProfile(srgb);
    cmsCloseProfile(from);
    std::fclose(in);
    return std::fclose(out) == 0 ? 0 : 1;
}
