// Colour profiles made with lcms2 for the colour tests, and lcms2's own conversion of one pixel.
#include "tests/pictures/colour/TestProfiles.h"

#include <lcms2.h>

namespace colour_test {

namespace {

// Takes over the profile and closes it whether or not saving works, so callers must not use it
// afterwards. A null profile or a failed save gives an empty array.
QByteArray Saved(cmsHPROFILE profile) {
    QByteArray bytes;
    cmsUInt32Number size = 0;
    // The first call, without a buffer, only reports the size; the second fills the bytes.
    if (profile != nullptr && cmsSaveProfileToMem(profile, nullptr, &size) != 0) {
        bytes.resize(size);
        if (cmsSaveProfileToMem(profile, bytes.data(), &size) == 0) {
            bytes.clear();
        }
    }
    if (profile != nullptr) {
        cmsCloseProfile(profile);
    }
    return bytes;
}

const cmsCIExyY kD65 = {0.3127, 0.3290, 1.0};

// Takes over curve: all three channels share the one pointer, so it is freed once, after the
// profile is saved. Callers pass a newly built curve each time.
QByteArray Rgb(const cmsCIExyYTRIPLE& primaries, cmsToneCurve* curve) {
    cmsToneCurve* curves[3] = {curve, curve, curve};
    const QByteArray bytes = Saved(cmsCreateRGBProfile(&kD65, &primaries, curves));
    cmsFreeToneCurve(curve);
    return bytes;
}

cmsToneCurve* SrgbCurve() {
    const cmsFloat64Number parameters[] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
    return cmsBuildParametricToneCurve(nullptr, 4, parameters);
}

// Ink absorbs light in proportion: each channel's linear light is (1 - ink) * (1 - black), seen
// through sRGB's primaries (adapted to D50, the connection space's white).
cmsInt32Number InkToLab(const cmsUInt16Number in[], cmsUInt16Number out[], void*) {
    const double k = 1 - in[3] / 65535.0;
    const double r = (1 - in[0] / 65535.0) * k, g = (1 - in[1] / 65535.0) * k,
                 b = (1 - in[2] / 65535.0) * k;
    // Without ink r, g and b are 1 and the rows add up to 0.9643, 1.0000, 0.8251, the D50 white,
    // so bare paper comes out as L 100 with a and b near 0.
    const cmsCIEXYZ xyz = {0.4361 * r + 0.3851 * g + 0.1431 * b,
                           0.2225 * r + 0.7169 * g + 0.0606 * b,
                           0.0139 * r + 0.0971 * g + 0.7141 * b};
    cmsCIELab lab;
    cmsXYZ2Lab(cmsD50_XYZ(), &lab, &xyz);
    cmsFloat2LabEncoded(out, &lab);
    // Zero would stop the sampling of the table.
    return 1;
}

// The pixel's bytes must be laid out as format says. When no transform can be made the result is
// an invalid QColor, distinct from a real black.
QColor Transformed(const QByteArray& profile, cmsUInt32Number format, const void* pixel) {
    cmsHPROFILE in =
        cmsOpenProfileFromMem(profile.constData(), static_cast<cmsUInt32Number>(profile.size()));
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM transform =
        cmsCreateTransform(in, format, srgb, TYPE_RGB_8, INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE);
    unsigned char rgb[3] = {};
    if (transform != nullptr) {
        cmsDoTransform(transform, pixel, rgb, 1);
        cmsDeleteTransform(transform);
    }
    cmsCloseProfile(srgb);
    if (in != nullptr) {
        cmsCloseProfile(in);
    }
    return transform == nullptr ? QColor() : QColor(rgb[0], rgb[1], rgb[2]);
}

} // namespace

QByteArray DisplayP3() {
    return Rgb({{0.680, 0.320, 1.0}, {0.265, 0.690, 1.0}, {0.150, 0.060, 1.0}}, SrgbCurve());
}

QByteArray AdobeRgb() {
    return Rgb({{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}},
               cmsBuildGamma(nullptr, 563.0 / 256));
}

QByteArray Srgb() {
    return Saved(cmsCreate_sRGBProfile());
}

// Differs from Srgb() in the tone curve alone, the primaries and white being the same.
QByteArray SrgbPrimaries(double gamma) {
    return Rgb({{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}},
               cmsBuildGamma(nullptr, gamma));
}

QByteArray Grey() {
    cmsToneCurve* curve = cmsBuildGamma(nullptr, 2.2);
    const QByteArray bytes = Saved(cmsCreateGrayProfile(cmsD50_xyY(), curve));
    cmsFreeToneCurve(curve);
    return bytes;
}

// Holds only the table from ink to Lab, so the profile can describe a source but not serve as a
// destination. AToB0 is the tag of the perceptual intent, the one Transformed asks for.
QByteArray Cmyk() {
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(profile, 4.3);
    cmsSetDeviceClass(profile, cmsSigOutputClass);
    cmsSetColorSpace(profile, cmsSigCmykData);
    cmsSetPCS(profile, cmsSigLabData);
    cmsPipeline* toLab = cmsPipelineAlloc(nullptr, 4, 3);
    // Five grid points for each of four inks make 625 nodes of three values. InkToLab is run at
    // each node, and lcms2 interpolates between them.
    cmsStage* table = cmsStageAllocCLut16bit(nullptr, 5, 4, 3, nullptr);
    cmsStageSampleCLut16bit(table, InkToLab, nullptr, 0);
    // The shape lcms2 stores as lutAtoBType: curves (here none), the table, curves.
    cmsPipelineInsertStage(toLab, cmsAT_END, cmsStageAllocToneCurves(nullptr, 4, nullptr));
    cmsPipelineInsertStage(toLab, cmsAT_END, table);
    cmsPipelineInsertStage(toLab, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
    cmsWriteTag(profile, cmsSigAToB0Tag, toLab);
    // The pipeline owns the stages inserted into it, so this frees the table and curves too; it
    // comes after the tag is written from them.
    cmsPipelineFree(toLab);
    return Saved(profile);
}

QColor RgbToSrgb(const QByteArray& profile, QColor colour) {
    const unsigned char rgb[3] = {static_cast<unsigned char>(colour.red()),
                                  static_cast<unsigned char>(colour.green()),
                                  static_cast<unsigned char>(colour.blue())};
    return Transformed(profile, TYPE_RGB_8, rgb);
}

// The bytes are not changed; the format tells lcms2 how to read them. A sample of 255 is full ink
// in the plain format and no ink in the reversed one.
QColor CmykToSrgb(const QByteArray& profile, const unsigned char cmyk[4], bool inverted) {
    return Transformed(profile, inverted ? TYPE_CMYK_8_REV : TYPE_CMYK_8, cmyk);
}

} // namespace colour_test
