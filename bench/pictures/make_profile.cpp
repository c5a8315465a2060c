// Writes a colour profile made with lcms2 to the file named, for the colour benchmark to embed in
// its pictures: Display P3 (the P3 primaries, D65 white, the sRGB curve) or lcms2's own sRGB.
//
//   picture-make-profile-bench p3|srgb OUT.icc
#include <cstdio>
#include <cstring>

#include <lcms2.h>

namespace {

cmsHPROFILE DisplayP3() {
    const cmsCIExyY white = {0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries = {
        {0.680, 0.320, 1.0}, {0.265, 0.690, 1.0}, {0.150, 0.060, 1.0}};
    const cmsFloat64Number srgbCurve[] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
    cmsToneCurve* curve = cmsBuildParametricToneCurve(nullptr, 4, srgbCurve);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(curve);
    return profile;
}

} // namespace

int main(int argc, char** argv) {
    const bool p3 = argc == 3 && std::strcmp(argv[1], "p3") == 0;
    if (argc != 3 || (!p3 && std::strcmp(argv[1], "srgb") != 0)) {
        std::fprintf(stderr, "usage: %s p3|srgb OUT.icc\n", argv[0]);
        return 2;
    }
    cmsHPROFILE profile = p3 ? DisplayP3() : cmsCreate_sRGBProfile();
    const bool saved = profile != nullptr && cmsSaveProfileToFile(profile, argv[2]) != 0;
    if (profile != nullptr) {
        cmsCloseProfile(profile);
    }
    return saved ? 0 : 1;
}
