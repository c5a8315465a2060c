// Writes a Display P3 colour profile (the P3 primaries, D65 white, the sRGB curve), made with
// lcms2, to the file named, for the colour benchmark to embed in its pictures.
#include <cstdio>

#include <lcms2.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.icc\n", argv[0]);
        return 2;
    }
    const cmsCIExyY white = {0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries = {
        {0.680, 0.320, 1.0}, {0.265, 0.690, 1.0}, {0.150, 0.060, 1.0}};
    const cmsFloat64Number srgbCurve[] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
    cmsToneCurve* curve = cmsBuildParametricToneCurve(nullptr, 4, srgbCurve);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    const bool saved = profile != nullptr && cmsSaveProfileToFile(profile, argv[1]) != 0;
    if (profile != nullptr) {
        cmsCloseProfile(profile);
    }
    cmsFreeToneCurve(curve);
    return saved ? 0 : 1;
}
